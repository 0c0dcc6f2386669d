// The script parser. "key" and "click" expand into a press before their tick and a release
// before the next one; releases from the previous tick come before the tick's own events.
#include "platform/script.h"

#include <sstream>

namespace {

bool Fail(std::string& error, int line, const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// Strips a comment ("#" to the end of the line).
std::string WithoutComment(const std::string& line) {
    size_t hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

// The tick a line starts with: a whole number from 1 up, or false.
bool ReadTick(const std::string& word, long& tick) {
    try {
        size_t used = 0;
        tick = std::stol(word, &used);
        return used == word.size() && tick >= 1;
    } catch (...) {
        return false;
    }
}

using TEventsByTick = std::map<long, std::vector<TInputEvent>>;

// The event of one line after its tick and kind (read from `args`), into the tick's events and
// the next tick's releases; an empty text when it is good, else what is wrong with it.
std::string ReadEvent(const std::string& kind, std::istringstream& args, long tick, TEventsByTick& events,
                      TEventsByTick& releases) {
    TInputEvent e;
    auto number = [&](int& out) { return bool(args >> out); };
    if (kind == "key" || kind == "down" || kind == "up") {
        if (!number(e.Code) || e.Code < 0 || e.Code > 255) return "bad key code";
        e.Kind = kind == "up" ? TInputEvent::KeyUp : TInputEvent::KeyDown;
        events[tick].push_back(e);
        if (kind == "key") {
            e.Kind = TInputEvent::KeyUp;
            releases[tick + 1].push_back(e);
        }
    } else if (kind == "mouse" || kind == "click") {
        if (!number(e.X) || !number(e.Y)) return "bad position";
        e.Kind = TInputEvent::MouseMove;
        events[tick].push_back(e);
        if (kind == "click") {
            e.Kind = TInputEvent::MouseDown;
            e.Code = 1;
            events[tick].push_back(e);
            e.Kind = TInputEvent::MouseUp;
            releases[tick + 1].push_back(e);
        }
    } else if (kind == "close" || kind == "focus-lost" || kind == "focus-gained") {
        e.Kind = kind == "close"        ? TInputEvent::Close
                 : kind == "focus-lost" ? TInputEvent::FocusLost
                                        : TInputEvent::FocusGained;
        events[tick].push_back(e);
    } else {
        return "unknown event " + kind;
    }
    std::string extra;
    if (args >> extra) return "unexpected " + extra;
    return {};
}

} // namespace

bool ParseScript(const std::string& text, TScript& script, std::string& error) {
    script.clear();
    TEventsByTick releases, events;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        long tick = 0;
        std::string kind;
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        if (!ReadTick(first, tick)) return Fail(error, lineNumber, "bad tick " + first);
        if (!(words >> kind)) return Fail(error, lineNumber, "missing event");
        if (kind == "text") {
            // Everything after "text" and one space, spaces (and "#") included.
            size_t at = raw.find("text");
            TInputEvent e;
            e.Kind = TInputEvent::Text;
            e.Chars = at + 5 <= raw.size() ? raw.substr(at + 5) : std::string();
            events[tick].push_back(e);
            continue;
        }
        std::istringstream args(WithoutComment(raw));
        args >> first >> kind;
        const std::string wrong = ReadEvent(kind, args, tick, events, releases);
        if (!wrong.empty()) return Fail(error, lineNumber, wrong);
    }
    for (auto& [tick, list] : releases) script[tick] = list;
    for (auto& [tick, list] : events) script[tick].insert(script[tick].end(), list.begin(), list.end());
    return true;
}
