// Query and payload reading (see payload.h).
#include "payload.h"

#include "persist/score_protocol.h"

#include <cctype>
#include <vector>

namespace {

// Returns -1 for a character that is not a hex digit, which callers use as the validity test.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX sequences become bytes; "+" stays (the game never sends one in a value).
std::string PercentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Decodes only a '%' followed by two hex digits; anything else is copied literally. For
        // example "%41" becomes "A", while "%4" at the end or "%zz" stays as is.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool StartsWith(const std::string& text, size_t at, const char* prefix) {
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool IsPrintable(char c) {
    return c >= 0x20 && c <= 0x7E;
}

// At `at`, "|score=S|key=K|p=T|add=": fills the fields and the position after "|add=".
bool MatchMiddle(const std::string& p, size_t at, TSubmission& out, std::string& score, size_t& end) {
    // Example: at "|score=-5|key=V|p=ab12|add=x", `s` becomes "-5", the key 'V' and the token
    // "ab12", and `end` points at 'x'. Nothing in `out` changes unless the whole shape matches.
    size_t i = at;
    if (!StartsWith(p, i, "|score=")) return false;
    i += 7;
    size_t digits = i;
    if (i < p.size() && p[i] == '-') ++i;
    size_t firstDigit = i;
    while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i]))) ++i;
    if (i == firstDigit) return false;
    std::string s = p.substr(digits, i - digits);
    // The second test requires at least one character after "|key=" before reading the key.
    if (!StartsWith(p, i, "|key=") || i + 5 >= p.size()) return false;
    i += 5;
    char key = p[i++];
    if (!StartsWith(p, i, "|p=")) return false;
    i += 3;
    size_t token = i;
    while (i < p.size() && std::isalnum(static_cast<unsigned char>(p[i]))) ++i;
    if (i == token || !StartsWith(p, i, "|add=")) return false;
    out.Key = key;
    out.Token = p.substr(token, i - token);
    score = s;
    end = i + 5;
    return true;
}

} // namespace

// Splits on '&'. Each item must set a flag of its own, and `count` counts every item. Since
// repeats and unrecognised items return Unknown at once, `count` equals the number of flags set.
TScoreQuery ParseScoreQuery(const std::string& query) {
    TScoreQuery result;
    bool version = false, hs = false, show = false, prg = false, type = false, json = false, inf = false,
         replay = false, token = false;
    size_t count = 0;
    size_t start = 0;
    // Using <= means an empty item after a trailing '&', or an empty query, is still examined. Its
    // empty name sets no flag, so the result is Unknown.
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        if (amp == std::string::npos) amp = query.size();
        std::string item = query.substr(start, amp - start);
        start = amp + 1;
        ++count;
        size_t eq = item.find('=');
        std::string name = item.substr(0, eq);
        bool hasValue = eq != std::string::npos;
        std::string value = hasValue ? PercentDecode(item.substr(eq + 1)) : std::string();
        bool* flag = nullptr;
        if (name == "version" && !hasValue)
            flag = &version;
        else if (name == "hs" && !hasValue)
            flag = &hs;
        else if (name == "replay" && !hasValue)
            flag = &replay;
        else if (name == "p" && hasValue) {
            flag = &token;
            result.Token = value;
        } else if (name == "show" && !hasValue)
            flag = &show;
        else if (name == "prg" && value == "Vorlatch")
            flag = &prg;
        else if (name == "type" && value == "0")
            flag = &type;
        else if (name == "format" && value == "json")
            flag = &json;
        else if (name == "inf" && hasValue) {
            flag = &inf;
            result.Inf = value;
        }
        // No flag covers an unknown name, a "prg" other than "Vorlatch" and a wrong "type" or
        // "format". A flag already set means the parameter was repeated.
        if (!flag || *flag) return TScoreQuery{};
        *flag = true;
    }
    if (!prg) return TScoreQuery{};
    // The exact count rules out extra parameters. For example, "version&prg=Vorlatch" is two items
    // with both flags set, which makes a handshake.
    if (version && count == 2)
        result.Kind = TQueryKind::Handshake;
    else if (hs && inf && count == 3)
        result.Kind = TQueryKind::Submission;
    else if (show && type && count == 3)
        result.Kind = TQueryKind::Page;
    else if (show && type && json && count == 4)
        result.Kind = TQueryKind::Json;
    else if (replay && token && count == 3)
        result.Kind = TQueryKind::Replay;
    // Inf and Token are kept only for the kind that uses them, so Unknown returns both empty.
    if (result.Kind != TQueryKind::Submission) result.Inf.clear();
    if (result.Kind != TQueryKind::Replay) result.Token.clear();
    return result;
}

bool ParseScorePayload(const std::string& p, TSubmission& out, std::string& reason) {
    reason = "bad payload";
    const char* head = "type=0|name=";
    // The payload's length must be a multiple of 5. It is checked with the filler, which may be 0
    // to 4 '0's after the last "|z=".
    if (!StartsWith(p, 0, head) || p.size() % 5 != 0) return false;
    // 12 is the length of "type=0|name=".
    const size_t nameStart = 12;
    std::string score;
    size_t textStart = 0;
    size_t middle = nameStart;
    // Tries each "|score=" from the name's start in turn, and the first full match wins. A name
    // such as "a|score=x" fails to match at "x", and the search moves on.
    for (;; ++middle) {
        middle = p.find("|score=", middle);
        if (middle == std::string::npos) return false;
        if (MatchMiddle(p, middle, out, score, textStart)) break;
    }
    // The filler "0"s follow the last "|z=": a "|z=" inside the text comes before it.
    size_t z = p.rfind("|z=");
    if (z == std::string::npos || z < textStart) return false;
    // For "...|z=000" this gives 3.
    size_t filler = p.size() - (z + 3);
    if (filler > 4 || p.find_first_not_of('0', z + 3) != std::string::npos) return false;
    out.Name = p.substr(nameStart, middle - nameStart);
    out.Text = p.substr(textStart, z - textStart);
    // More than 9 digits cannot be a score: read as -1, refused with the other values (after
    // the key and the token), never converted where it could overflow.
    out.Score = score.size() - (score[0] == '-' ? 1 : 0) > 9 ? -1 : std::stoll(score);
    reason.clear();
    return true;
}

std::string StoredName(const std::string& name) {
    // Trims only spaces, not other whitespace. An empty or all-space name gives an empty string.
    size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
}

bool CheckSubmissionValues(TSubmission& s, std::string& reason) {
    // Checks run in the order score, name, text, and the first failure's reason is returned.
    if (s.Score < 0 || s.Score > 999999999) {
        reason = "bad score";
        return false;
    }
    // The name is trimmed in place before its length and characters are checked, and stays trimmed
    // even if the text is refused later.
    s.Name = StoredName(s.Name);
    bool nameOk = !s.Name.empty() && s.Name.size() <= MaxScoreNameLength;
    for (char c : s.Name) nameOk = nameOk && IsPrintable(c);
    if (!nameOk) {
        reason = "bad name";
        return false;
    }
    // The text is not trimmed and may be empty. Only bytes 0x20 to 0x7E pass, so spaces inside a
    // name or text are kept, while bytes above ASCII are refused.
    bool textOk = s.Text.size() <= MaxScoreTextLength;
    for (char c : s.Text) textOk = textOk && IsPrintable(c);
    if (!textOk) {
        reason = "bad text";
        return false;
    }
    return true;
}
