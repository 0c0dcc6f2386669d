// The exit promotion screen (see share.h). The file is read line by line; once a check has
// failed, every later read yields nothing and leaves the values as they were.
#include "menus/share.h"

#include "menus/menu_sprites.h"
#include "platform/files.h"
#include "platform/system.h"
#include "shell/unit_pr.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

constexpr size_t MaxPromoFileBytes = 1 << 20;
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

TShareScreen::TShareScreen(TForm1& form) : Form(form) {
    Form.States.Register(gsShareScreen, {[this] { Enter(); }, [this] { Tick(); }, nullptr});
}

void TShareScreen::ReadConfig(const std::string& path) {
    Valid = true;
    Buttons.clear();
    std::string text, error;
    if (!FileExists(path) || !ReadWholeFile(path, text, error, MaxPromoFileBytes)) {
        Valid = false;
        return;
    }
    TLineReader in(text, Valid);
    auto existing = [this](const std::string& file) {
        if (Valid && (file.empty() || !FileExists(file))) Valid = false;
        return file;
    };
    in.Numbers({&ButtonCount});
    if (Valid && (ButtonCount < 1 || ButtonCount > MaxShareButtons)) Valid = false;
    BackgroundFile = existing(FileName(in.Text()));
    for (int i = 0; Valid && i < ButtonCount; ++i) {
        TShareButton b;
        in.Numbers({&b.HoverX, &b.HoverY, &b.Spare1, &b.Spare2});
        in.Numbers({&b.RestX, &b.RestY, &b.RestWidth, &b.RestHeight});
        bool exit = i == ButtonCount - 1;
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
        if (Valid) Buttons.push_back(b);
    }
    int seconds = 0;
    in.Numbers({&CentreX, &CentreY});
    in.Numbers({&seconds});
    in.Numbers({&Color1, &Color2, &Color3});
    // The size flag may be left out altogether: the file then ends after the colour.
    SizeGiven = Valid && in.Text(true) == "TRUE";
    if (SizeGiven) in.Numbers({&FontSize});
    Countdown = seconds < 1 ? 0 : int(std::min<long long>(100LL * seconds - 100, INT_MAX));
    if (!Valid) {
        Buttons.clear();
        return;
    }
    Background = LoadPicture(BackgroundFile);
    for (TShareButton& b : Buttons) {
        b.Rest = LoadPicture(b.RestFile);
        b.Hover = LoadPicture(b.HoverFile);
        b.Inactive = LoadPicture(b.InactiveFile);
    }
    if (!Valid) {
        // A picture that cannot be decoded: show no page rather than a broken one.
        Form.ShareList.Clear();
        Buttons.clear();
        Background = nullptr;
        return;
    }
    Form.ShareList.Prepare();
    const TShareButton& exitButton = Buttons.back();
    if (SizeGiven) {
        Form.OmegaFont4.SetFont("Verdana", FontSize, false, uint8_t(Color1), uint8_t(Color2),
                                uint8_t(Color3));
    } else {
        int size = int(std::lround(0.6 * exitButton.RestHeight));
        Form.OmegaFont4.SetFont("Verdana", size, false, uint8_t(Color1), uint8_t(Color3), uint8_t(Color2));
    }
}

TOmegaImageItem* TShareScreen::LoadPicture(const std::string& file) {
    if (TOmegaImageItem* item = Form.ShareList.Find(file)) return item;
    if (!Form.ShareList.AddFromFile(file, file)) {
        std::fprintf(stderr, "vorlatch: the promotion picture %s cannot be loaded\n", file.c_str());
        Valid = false;
        return nullptr;
    }
    return Form.ShareList.Find(file);
}

void TShareScreen::Enter() {
    Form.GameState = gsShareScreen;
    Form.OmegaScreen1.ShowSystemCursor(true);
    Form.OmegaGUI1.SetMouseEnabled(false);
    if (!Valid) {
        Countdown = 0;
        Form.Close();
    }
}

void TShareScreen::Tick() {
    TForm1& f = Form;
    if (Countdown > 0) --Countdown;
    f.BeginFrame();
    // The mouse arrives in virtual-screen coordinates, so the hit rectangles are tested there.
    int x = f.App.MouseX(), y = f.App.MouseY();
    for (TShareButton& b : Buttons)
        b.Hovered = b.RestX <= x && x <= b.RestX + b.RestWidth && b.RestY <= y && y <= b.RestY + b.RestHeight;
    if (Background) Background->Draw(0, 0, 0);
    for (const TShareButton& b : Buttons) {
        if (!b.Shown) continue;
        if (!b.Active) {
            if (b.Inactive) b.Inactive->Draw(0, b.InactiveX, b.InactiveY);
        } else if (b.Hovered) {
            if (b.Hover) b.Hover->Draw(0, b.HoverX, b.HoverY);
        } else if (b.Rest) {
            b.Rest->Draw(0, b.RestX, b.RestY);
        }
    }
    if (Countdown == 0) {
        for (TShareButton& b : Buttons)
            if (b.Action == "exit") b.Active = true;
    } else {
        std::string number = std::to_string(((Countdown / 10) + 1) / 10 + 1);
        int w = f.OmegaFont4.TextWidth(number), h = f.OmegaFont4.TextHeight(number);
        f.OmegaFont4.TextOut(int(std::lround(CentreX - w / 2.0)), int(std::lround(CentreY - h / 2.0)),
                             number);
    }
    if (f.Cursor) {
        f.Cursor->DoMove(0);
        f.Cursor->Draw();
    }
    f.EndFrame();
}

void TShareScreen::Click(int, int) {
    // Copy: closing ends the program, and opening files must not see a changed list.
    std::vector<TShareButton> buttons = Buttons;
    for (const TShareButton& b : buttons) {
        if (!b.Hovered) continue;
        if (b.Action == "exit")
            Form.Close();
        else if (FileExists(b.Action))
            ShellOpen(b.Action);
    }
}
