// The promotion page's parser (see promo_file.h). The file is read line by line; once a check
// has failed, every later read yields nothing and leaves the values as they were.
#include "menus/promo_file.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace {

// No real page has more buttons than this; a larger count is a damaged file.
constexpr int MaxShareButtons = 64;

class TLineReader {
  public:
    TLineReader(const std::string& text, bool& valid) : Valid(valid) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Lines.push_back(line);
            start = end + 1;
        }
    }

    // A line of `count` integers: leading spaces skipped, numbers separated by single
    // spaces, anything after the needed numbers ignored. A missing or empty line, or a
    // needed number that is absent or not an integer, makes the file invalid (and reads 0).
    void Numbers(std::initializer_list<int*> out) {
        if (!Valid) return;
        if (Next >= Lines.size()) return Fail();
        const std::string& line = Lines[Next++];
        size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos) return Fail();
        for (int* value : out) {
            size_t end = std::min(line.find(' ', at), line.size());
            if (!ParseInt(line.substr(at, end - at), *value)) return Fail();
            at = end + 1;
            if (at > line.size() && value != *(out.end() - 1)) return Fail(); // a needed number is absent
        }
    }

    // A text line: leading spaces skipped, the rest taken unchanged. A missing line makes the
    // file invalid, except where it is optional (then it reads as empty).
    std::string Text(bool optional = false) {
        if (!Valid) return std::string();
        if (Next >= Lines.size()) {
            if (!optional) Fail();
            return std::string();
        }
        const std::string& line = Lines[Next++];
        size_t at = line.find_first_not_of(' ');
        return at == std::string::npos ? std::string() : line.substr(at);
    }

  private:
    static bool ParseInt(const std::string& text, int& out) {
        out = 0;
        size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        if (i == text.size()) return false;
        long long v = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            v = v * 10 + (text[i] - '0');
            if (v > INT_MAX) return false;
        }
        out = int(text[0] == '-' ? -v : v);
        return true;
    }
    void Fail() { Valid = false; }

    std::vector<std::string> Lines;
    size_t Next = 0;
    bool& Valid;
};

// Files named in the page use "/" or "\" between folders.
std::string FileName(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

} // namespace

TPromoPage ParsePromoPage(const std::string& text,
                          const std::function<bool(const std::string&)>& fileExists) {
    TPromoPage page;
    bool& valid = page.Valid;
    TLineReader in(text, valid);
    auto existing = [&](const std::string& file) {
        if (valid && (file.empty() || !fileExists(file))) valid = false;
        return file;
    };
    in.Numbers({&page.ButtonCount});
    // A page needs its exit button; no real page has dozens of buttons.
    if (valid && (page.ButtonCount < 1 || page.ButtonCount > MaxShareButtons)) valid = false;
    page.BackgroundFile = existing(FileName(in.Text()));
    for (int i = 0; valid && i < page.ButtonCount; ++i) {
        TShareButton b;
        in.Numbers({&b.HoverX, &b.HoverY, &b.Spare1, &b.Spare2});
        in.Numbers({&b.RestX, &b.RestY, &b.RestWidth, &b.RestHeight});
        bool exit = i == page.ButtonCount - 1;
        if (exit) in.Numbers({&b.InactiveX, &b.InactiveY, &b.Spare3, &b.Spare4});
        b.RestFile = existing(FileName(in.Text()));
        b.HoverFile = existing(FileName(in.Text()));
        if (exit) {
            b.InactiveFile = existing(FileName(in.Text()));
            b.Action = "exit";
            b.Active = false;
        } else {
            b.Action = existing(FileName(in.Text()));
            b.InactiveFile = b.RestFile;
        }
        if (valid) page.Buttons.push_back(b);
    }
    int seconds = 0;
    in.Numbers({&page.CentreX, &page.CentreY});
    in.Numbers({&seconds});
    in.Numbers({&page.Color1, &page.Color2, &page.Color3});
    // The size flag may be left out altogether: the file then ends after the colour.
    page.SizeGiven = valid && in.Text(true) == "TRUE";
    if (page.SizeGiven) in.Numbers({&page.FontSize});
    page.Countdown = seconds < 1 ? 0 : int(std::min<long long>(100LL * seconds - 100, INT_MAX));
    if (!valid) page.Buttons.clear();
    return page;
}
