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

} // namespace

bool ParseScript(const std::string& text, TScript& script, std::string& error) {
    script.clear();
    std::map<long, std::vector<TInputEvent>> releases, events;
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
        try {
            size_t used = 0;
            tick = std::stol(first, &used);
            if (used != first.size() || tick < 1) return Fail(error, lineNumber, "bad tick " + first);
        } catch (...) {
            return Fail(error, lineNumber, "bad tick " + first);
        }
        if (!(words >> kind)) return Fail(error, lineNumber, "missing event");
        TInputEvent e;
        if (kind == "text") {
            // Everything after "text" and one space, spaces (and "#") included.
            size_t at = raw.find("text");
            e.Kind = TInputEvent::Text;
            e.Chars = at + 5 <= raw.size() ? raw.substr(at + 5) : std::string();
            events[tick].push_back(e);
            continue;
        }
        std::istringstream args(WithoutComment(raw));
        args >> first >> kind;
        auto number = [&](int& out) { return bool(args >> out); };
        if (kind == "key" || kind == "down" || kind == "up") {
            if (!number(e.Code) || e.Code < 0 || e.Code > 255) return Fail(error, lineNumber, "bad key code");
            e.Kind = kind == "up" ? TInputEvent::KeyUp : TInputEvent::KeyDown;
            events[tick].push_back(e);
            if (kind == "key") {
                e.Kind = TInputEvent::KeyUp;
                releases[tick + 1].push_back(e);
            }
        } else if (kind == "mouse" || kind == "click") {
            if (!number(e.X) || !number(e.Y)) return Fail(error, lineNumber, "bad position");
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
            return Fail(error, lineNumber, "unknown event " + kind);
        }
        std::string extra;
        if (args >> extra) return Fail(error, lineNumber, "unexpected " + extra);
    }
    for (auto& [tick, list] : releases) script[tick] = list;
    for (auto& [tick, list] : events) script[tick].insert(script[tick].end(), list.begin(), list.end());
    return true;
}
