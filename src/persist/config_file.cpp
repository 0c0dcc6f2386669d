// Reading and writing Config.cfg: the fixed line layout, the "%" fill that keeps every value a
// whole number of codec blocks, and the rules for files that are short, long or damaged.
#include "persist/config_file.h"

#include "persist/decimal.h"
#include "persist/text_codec.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/trace.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// Line numbers (1-based) of the fixed part of the file.
constexpr int LineFullScreen = 1;
constexpr int LineMusic = 2;
constexpr int LineVolume = 3;
constexpr int LineAddText = 4;
constexpr int LineCurrentName = 5;
constexpr int LineFirstHiScore = 6;
constexpr int LinePlayerCount = 26;
constexpr int LinePlayerIndex = 27;
constexpr int FixedLineCount = 27;

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Appends "%" until the length is a multiple of `multiple`; the empty text stays empty.
std::string Filled(std::string text, std::size_t multiple) {
    while (text.size() % multiple != 0) text.push_back('%');
    return text;
}

} // namespace

bool EndsWithPercent(const std::string& text) {
    return !text.empty() && text.back() == '%';
}

std::string TrailingPercentRefusal(const std::string& what) {
    return what + " cannot end with \"%\": add a character after it, or remove it.";
}

void TrimTrailingPercent(std::string& text) {
    const std::size_t end = text.find_last_not_of('%');
    text.erase(end == std::string::npos ? 0 : end + 1);
}

std::string WithoutTrailingPercent(std::string text) {
    TrimTrailingPercent(text);
    return text;
}

namespace {

// A text value of lines 4 and 5: the variable itself loses its trailing "%", the file keeps
// the filled text.
std::string FillAndTrim(std::string& text) {
    std::string filled = Filled(text, 5);
    TrimTrailingPercent(text);
    return filled;
}

// Reads numbered lines and notes every sign of damage it meets.
class LineReader {
  public:
    LineReader(const std::string& data, std::vector<std::string>& problems)
        : Lines(SplitConfigLines(data)), Problems(problems) {}

    int Count() const { return static_cast<int>(Lines.size()); }
    bool Has(int n) const { return n >= 1 && n <= Count(); }

    // The line decoded as it stands; "" for a missing or overlong line.
    std::string Decoded(int n) {
        if (!Has(n)) return std::string();
        std::string_view line = Lines[n - 1];
        if (line.size() > MaxConfigLineLength) {
            Problem(n, "is over " + std::to_string(MaxConfigLineLength) + " characters long");
            return std::string();
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t symbols = 0;
        bool foreign = false;
        for (char c : line) {
            if (std::find(SymbolAlphabet, SymbolAlphabet + 32, c) != SymbolAlphabet + 32)
                ++symbols;
            else
                foreign = true;
        }
        if (foreign) Problem(n, "holds characters outside the alphabet");
        // Every value from line 3 on is filled to whole blocks of 5 bytes, 8 symbols each.
        else if (n >= LineVolume && symbols % 8 != 0)
            Problem(n, "has symbols missing or added");
        return DecodeText(std::string(line));
    }

    // The line decoded, less its trailing "%" fill.
    std::string Value(int n) {
        std::string text = Decoded(n);
        TrimTrailingPercent(text);
        return text;
    }

    // A name or free text: longer than can be typed only in an edited file, and then cut to
    // what the screens have room for.
    std::string Name(int n) {
        std::string text = Value(n);
        if (text.size() > MaxNameLength) {
            Problem(n, "holds a text of " + std::to_string(text.size()) + " characters, over " +
                           std::to_string(MaxNameLength));
            text.resize(MaxNameLength);
            TrimTrailingPercent(text); // a cut may end at a "%" the file could not give back
        }
        return text;
    }

    // True when line n holds a decimal integer; `value` is then brought into [low, high].
    bool Integer(int n, int low, int high, int& value) {
        if (!Has(n)) return false;
        long long number = 0;
        if (!ParseDecimal(Value(n), number)) {
            Problem(n, "is not an integer");
            return false;
        }
        value = ClampToRange(number, low, high);
        if (value != number)
            Problem(n, "holds " + std::to_string(number) + ", outside " + std::to_string(low) + " to " +
                           std::to_string(high));
        return true;
    }

    void Problem(int n, const std::string& text) {
        Problems.push_back("line " + std::to_string(n) + " " + text);
    }
    void Problem(const std::string& text) { Problems.push_back(text); }

  private:
    std::vector<std::string_view> Lines;
    std::vector<std::string>& Problems;
};

} // namespace

std::vector<std::string_view> SplitConfigLines(std::string_view data) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        if (end == std::string_view::npos) end = data.size();
        lines.push_back(data.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool ParseConfig(const std::string& data, TGameSettings& settings, TPlayerData& players,
                 std::vector<std::string>& problems) {
    LineReader reader(data, problems);

    // Only an exact "false" means windowed; a missing line keeps the default.
    const bool fullScreen = reader.Has(LineFullScreen) && reader.Decoded(LineFullScreen) != "false";
    if (fullScreen) settings.FullScreenOption = settings.FullScreenActive = true;
    if (reader.Has(LineMusic) && reader.Decoded(LineMusic) == "false") settings.MusicOn = false;
    reader.Integer(LineVolume, 0, 5, settings.SoundVolume);
    if (reader.Has(LineAddText)) settings.AddText = reader.Name(LineAddText);
    if (reader.Has(LineCurrentName)) players.CurrentPlayerName = reader.Name(LineCurrentName);

    // An empty entry keeps the default row.
    for (int row = 0; row < HiScoreRowCount; ++row) {
        const std::string name = reader.Name(LineFirstHiScore + 2 * row);
        const std::string score = reader.Value(LineFirstHiScore + 2 * row + 1);
        if (!name.empty()) players.HiScores[row].NameText = name;
        if (!score.empty()) players.HiScores[row].ScoreText = score;
    }

    // A damaged count must not cost the player list: count the player lines instead.
    int count = 0;
    const bool countRead = reader.Integer(LinePlayerCount, 0, MaxPlayers, count);
    if (!countRead && reader.Count() > FixedLineCount)
        count = std::min(MaxPlayers, (reader.Count() - FixedLineCount + 1) / 2);
    const int expectedLines = FixedLineCount + 2 * count;
    int index = players.CurrentPlayerIndex;
    reader.Integer(LinePlayerIndex, INT_MIN, INT_MAX, index);

    // The list ends at the first player whose name line is missing.
    int read = 0;
    for (; read < count; ++read) {
        const int nameLine = FixedLineCount + 1 + 2 * read;
        if (!reader.Has(nameLine)) break;
        players.Players[read].PlayerName = reader.Name(nameLine);
        reader.Integer(nameLine + 1, INT_MIN, INT_MAX, players.Players[read].SavedNumber);
    }
    players.PlayerCount = read;
    const int lastIndex = std::max(0, read - 1);
    players.CurrentPlayerIndex = std::clamp(index, 0, lastIndex);
    if (players.CurrentPlayerIndex != index && reader.Has(LinePlayerIndex))
        reader.Problem(LinePlayerIndex, "holds player " + std::to_string(index) + ", outside the list");

    if (reader.Count() < expectedLines)
        reader.Problem("the file ends after line " + std::to_string(reader.Count()) + " of " +
                       std::to_string(expectedLines));
    else if (reader.Count() > expectedLines)
        reader.Problem("the file has " + std::to_string(reader.Count()) + " lines, not " +
                       std::to_string(expectedLines));
    return fullScreen;
}

std::string FormatConfig(TGameSettings& settings, TPlayerData& players) {
    std::string out;
    auto line = [&out](const std::string& value) {
        out += EncodeText(value);
        out += "\r\n";
    };
    // "true" is written without fill, so it reads back with a code-0 byte in front; readers
    // only ever compare with "false".
    line(settings.FullScreenOption ? "true" : "false");
    line(settings.MusicOn ? "true" : "false");
    line(Filled(std::to_string(settings.SoundVolume), 10));
    line(FillAndTrim(settings.AddText));
    line(FillAndTrim(players.CurrentPlayerName));
    for (const THiScoreRow& row : players.HiScores) {
        line(Filled(row.NameText, 5));
        line(Filled(row.ScoreText, 5));
    }
    const int count = std::clamp(players.PlayerCount, 0, MaxPlayers);
    line(Filled(std::to_string(count), 10));
    line(Filled(std::to_string(players.CurrentPlayerIndex), 10));
    for (int i = 0; i < count; ++i) {
        line(Filled(players.Players[i].PlayerName, 10));
        line(Filled(std::to_string(players.Players[i].SavedNumber), 10));
    }
    return out;
}

namespace {

// A damaged or unreadable file that could not be set aside yet. It must not be replaced until
// it has been: the next save tries again first.
struct TOriginal {
    std::string Path;
    bool Readable = true; // readable: a copy of Data is written; unreadable: the file is renamed
    std::string Data;
};
std::vector<TOriginal> NotSetAside;

// Keeps the original out of harm's way under a name no earlier copy has: a copy of a damaged
// file as PATH.bak (PATH.bak-2, ...), an unreadable file renamed to PATH.unreadable (-2, ...).
// Returns the name it went to, or "" with `error` set.
std::string SetAside(const TOriginal& original, std::string& error) {
    if (original.Readable) {
        const std::string copy = FreeNumberedName(original.Path + ".bak");
        Trace("save", BaseName(copy));
        return WriteFileAtomically(copy, original.Data, error) ? copy : std::string();
    }
    const std::string aside = FreeNumberedName(original.Path + ".unreadable");
    return RenamePath(original.Path, aside, error) ? aside : std::string();
}

// Sets aside the original at `path` still waiting for it. False with `error` when it cannot be.
bool SetAsideWaitingOriginal(const std::string& path, std::string& error) {
    auto it = std::find_if(NotSetAside.begin(), NotSetAside.end(),
                           [&](const TOriginal& o) { return o.Path == path; });
    if (it == NotSetAside.end()) return true;
    std::string reason;
    if (SetAside(*it, reason).empty()) {
        error = BaseName(path) + " is damaged and must be kept, but it cannot be set aside: " + reason;
        return false;
    }
    NotSetAside.erase(it);
    return true;
}

} // namespace

bool LoadConfig(const std::string& path, TGameSettings& settings, TPlayerData& players) {
    NotSetAside.erase(std::remove_if(NotSetAside.begin(), NotSetAside.end(),
                                     [&](const TOriginal& o) { return o.Path == path; }),
                      NotSetAside.end());
    if (!PathExists(path)) return false;
    std::string data;
    std::string error;
    bool readable = ReadWholeFile(path, data, error, MaxConfigFileBytes + 1);
    if (readable && data.size() > MaxConfigFileBytes) {
        readable = false;
        error = path + " is over " + std::to_string(MaxConfigFileBytes / (1024 * 1024)) + " MiB long";
    }
    const std::string name = BaseName(path);
    if (!readable) {
        // Out of the way, so that the next save cannot overwrite what we could not read.
        const TOriginal original{path, false, std::string()};
        std::string asideError;
        const std::string aside = SetAside(original, asideError);
        if (aside.empty()) NotSetAside.push_back(original);
        ShowMessage("Your settings, players and high scores could not be read (" + error +
                    "). The game starts with the defaults. " +
                    (aside.empty() ? "The file could not be set aside (" + asideError +
                                         "), so it will not be saved over until it can be."
                                   : "The file is kept as " + BaseName(aside) + "."));
        return false;
    }

    std::vector<std::string> problems;
    const bool fullScreen = ParseConfig(data, settings, players, problems);
    if (!problems.empty()) {
        // What could not be read is lost at the next save unless a copy stays behind.
        const TOriginal original{path, true, data};
        std::string copyError;
        const std::string copy = SetAside(original, copyError);
        if (copy.empty()) NotSetAside.push_back(original);
        const std::string more = problems.size() > 1
                                     ? " (and " + std::to_string(problems.size() - 1) +
                                           (problems.size() == 2 ? " more problem)" : " more problems)")
                                     : "";
        ShowMessage(name + " is damaged: " + problems.front() + more +
                    ". The game goes on with what could be read. " +
                    (copy.empty() ? "No copy of the file could be kept (" + copyError +
                                        "), so it will not be saved over until one can be."
                                  : "A copy of the file as it was is kept as " + BaseName(copy) + "."));
    }
    return fullScreen;
}

bool SaveConfig(const std::string& path, TGameSettings& settings, TPlayerData& players, bool tellPlayer) {
    Trace("save", BaseName(path));
    const std::string data = FormatConfig(settings, players);
    std::string error;
    if (SetAsideWaitingOriginal(path, error) && WriteFileAtomically(path, data, error)) return true;
    const std::string text = "The settings could not be saved: " + error;
    if (tellPlayer)
        ShowMessage(text);
    else
        std::fprintf(stderr, "vorlatch: %s\n", text.c_str());
    return false;
}
