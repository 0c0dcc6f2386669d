// The replay file: text header lines, then the steps, packed as bytes and deflated (see
// replay.h and docs/replay-format.md).
#include "persist/replay.h"

#include "persist/decimal.h"

#include <zlib.h>

#include <cstdio>

namespace {

// The first header line must equal this text exactly, or ParseHeader refuses the file as "not a
// replay of this game".
constexpr const char* Magic = "VORLATCH-REPLAY 1";

// Step codes. A byte below FirstCode is a tick after that many firings of timer 0: a game
// spends nearly all its ticks so, and deflate packs the long runs of them.
enum : uint8_t {
    // A tick byte holds the count of timer-0 firings since the last entry, so it can only hold 0
    // to 0x3f. For example, three firings and then a tick are written as the single byte 0x03. A
    // run of 64 or more is first written as a CodeFire entry, followed by the tick byte 0x00.
    FirstCode = 0x40,
    CodeFire = 0x40, // timer, count
    CodeKeyDown = 0x41,
    CodeKeyUp = 0x42,
    CodeMouseMove = 0x43,
    CodeMouseDown = 0x44,
    CodeMouseUp = 0x45,
    CodeText = 0x46,
    CodeClose = 0x47,
    CodeFocusLost = 0x48,
    CodeFocusGained = 0x49,
};
// A CodeFire entry's timer must be below this. The writer records an out-of-range timer as 0, and
// the reader refuses the entry.
constexpr int MaxTimers = 8;
// The largest count one CodeFire entry may carry. The writer starts a new entry at this count, and
// the reader refuses a larger one.
constexpr uint32_t MaxFiringRun = 100000;
constexpr int MaxCoordinate = 100000;

// Little-endian base-128: seven bits per byte, low bits first, and the high bit means another byte
// follows. For example, 300 becomes 0xAC 0x02.
void PutUnsigned(std::string& out, uint32_t value) {
    while (value >= 0x80) {
        out += char(uint8_t(value | 0x80));
        value >>= 7;
    }
    out += char(uint8_t(value));
}

// Zigzag mapping keeps small magnitudes in one byte: 0, -1, 1 and -2 become 0, 1, 2 and 3. For a
// negative value, value >> 31 is all ones.
void PutSigned(std::string& out, int value) {
    PutUnsigned(out, (uint32_t(value) << 1) ^ uint32_t(value >> 31));
}

// Reads at most five bytes. The fifth may carry only four value bits and no continuation bit, so
// the result fits 32 bits. It is false when the input ends first. `pos` stays advanced past the
// bytes read even on failure.
bool GetUnsigned(const std::string& in, std::size_t& pos, uint32_t& value) {
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (pos >= in.size()) return false;
        const uint8_t b = uint8_t(in[pos++]);
        if (shift == 28 && b > 0x0f) return false;
        value |= uint32_t(b & 0x7f) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

// Undoes the zigzag, so raw 3 gives 1 ^ -1 = -2. It accepts only the range that the writer's clamp
// produces.
bool GetSigned(const std::string& in, std::size_t& pos, int& value) {
    uint32_t raw = 0;
    if (!GetUnsigned(in, pos, raw)) return false;
    value = int(raw >> 1) ^ -int(raw & 1);
    return value >= -MaxCoordinate && value <= MaxCoordinate;
}

// One coded entry at `pos`: either `firings` of `timer` followed by a tick when `tick`, or one
// input event. False on anything this writer never produces.
struct TEntry {
    int Timer = 0;
    uint32_t Firings = 0;
    // True only for a byte below FirstCode. A CodeFire entry's firings are not followed by a tick.
    bool Tick = false;
    bool HasEvent = false;
    TInputEvent Event;
};

// Precondition: pos < in.size(). The code byte is read without a check, and every caller tests
// this first.
bool DecodeEntry(const std::string& in, std::size_t& pos, TEntry& entry) {
    // Clears the fields left by the previous entry, since callers reuse one TEntry.
    entry = TEntry();
    const uint8_t code = uint8_t(in[pos++]);
    if (code < FirstCode) {
        entry.Firings = code;
        entry.Tick = true;
        return true;
    }
    TInputEvent& e = entry.Event;
    entry.HasEvent = true;
    uint32_t value = 0;
    switch (code) {
    case CodeFire: {
        uint32_t count = 0;
        // A zero count is refused because FlushFirings never writes an empty run.
        if (!GetUnsigned(in, pos, value) || value >= MaxTimers || !GetUnsigned(in, pos, count) ||
            count == 0 || count > MaxFiringRun)
            return false;
        // Firings are not an event, although HasEvent was set above for the event cases.
        entry.HasEvent = false;
        entry.Timer = int(value);
        entry.Firings = count;
        return true;
    }
    case CodeKeyDown:
    case CodeKeyUp:
        if (!GetUnsigned(in, pos, value) || value > 255) return false;
        e.Kind = code == CodeKeyDown ? TInputEvent::KeyDown : TInputEvent::KeyUp;
        e.Code = int(value);
        return true;
    case CodeMouseMove:
        e.Kind = TInputEvent::MouseMove;
        return GetSigned(in, pos, e.X) && GetSigned(in, pos, e.Y);
    case CodeMouseDown:
    case CodeMouseUp:
        if (!GetUnsigned(in, pos, value) || value < 1 || value > 3) return false;
        e.Kind = code == CodeMouseDown ? TInputEvent::MouseDown : TInputEvent::MouseUp;
        e.Code = int(value);
        return GetSigned(in, pos, e.X) && GetSigned(in, pos, e.Y);
    case CodeText:
        // The length must be 1 to MaxReplayTextBytes and fit in the remaining bytes. GetUnsigned
        // leaves pos at most in.size(), so the subtraction cannot wrap.
        if (!GetUnsigned(in, pos, value) || value == 0 || value > MaxReplayTextBytes ||
            value > in.size() - pos)
            return false;
        e.Kind = TInputEvent::Text;
        e.Chars = in.substr(pos, value);
        pos += value;
        return true;
    case CodeClose:
        e.Kind = TInputEvent::Close;
        return true;
    case CodeFocusLost:
        e.Kind = TInputEvent::FocusLost;
        return true;
    case CodeFocusGained:
        e.Kind = TInputEvent::FocusGained;
        return true;
    // Codes from 0x4a upward are never written.
    default:
        return false;
    }
}

// Always exactly 16 lower-case digits with leading zeros, the only form ParseHex16 takes. For
// example, 255 becomes "00000000000000ff".
std::string Hex16(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", (unsigned long long)value);
    return text;
}

// Upper-case digits and any length other than 16 are refused.
bool ParseHex16(const std::string& text, uint64_t& value) {
    if (text.size() != 16) return false;
    value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        value = value << 4 | uint64_t(digit);
    }
    return true;
}

// The bounds are inclusive, and a text starting with '+' is refused.
bool ParseInt(const std::string& text, long long low, long long high, long long& value) {
    return ParseDecimal(text, value) && value >= low && value <= high && text[0] != '+';
}

// The header up to and including the "data" line; `bodyStart` is where the body begins and
// `stepBytes` what the "size" line promises.
bool ParseHeader(const std::string& bytes, TReplayHeader& h, std::size_t& bodyStart, std::size_t& stepBytes,
                 std::string& reason) {
    std::size_t pos = 0;
    // A line longer than 1024 bytes, or one without a closing '\n', reads as a cut-short header.
    auto nextLine = [&](std::string& line) {
        const std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos || end - pos > 1024) return false;
        line = bytes.substr(pos, end - pos);
        pos = end + 1;
        return true;
    };
    std::string line;
    if (!nextLine(line) || line != Magic) return reason = "not a replay of this game", false;
    // The score line is optional, so its seen-flag is h.HasScore itself.
    bool build = false, seed = false, level = false, name = false, mouse = false, held = false, size = false;
    for (int lines = 0;; ++lines) {
        if (lines > 32 || !nextLine(line)) return reason = "the header is cut short", false;
        if (line == "data") break;
        // The key is the text before the first space. A line with no space has an empty value.
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        long long n = 0;
        bool* seen = nullptr;
        bool good = true;
        if (key == "build") {
            seen = &build;
            h.Build = value;
            good = !value.empty();
        } else if (key == "seed") {
            seen = &seed;
            good = ParseHex16(value, h.Seed);
        } else if (key == "level") {
            seen = &level;
            good = ParseInt(value, 1, 1000, n);
            h.Level = int(n);
        } else if (key == "name") {
            seen = &name;
            // The length limit applies to the escaped text, before unescaping.
            good = value.size() <= MaxReplayNameBytes && UnescapeReplayName(value, h.Name);
        } else if (key == "score") {
            seen = &h.HasScore;
            good = ParseInt(value, -2000000000, 2000000000, h.Score);
        } else if (key == "mouse") {
            seen = &mouse;
            const std::size_t gap = value.find(' ');
            long long y = 0;
            good = gap != std::string::npos &&
                   ParseInt(value.substr(0, gap), -MaxCoordinate, MaxCoordinate, n) &&
                   ParseInt(value.substr(gap + 1), -MaxCoordinate, MaxCoordinate, y);
            h.MouseX = int(n);
            h.MouseY = int(y);
        } else if (key == "held") {
            seen = &held;
            h.Held.clear();
            // Space-separated key codes from 0 to 255, at most 256 of them. An empty value gives
            // an empty list.
            for (std::size_t at = 0; good && at < value.size();) {
                std::size_t gap = value.find(' ', at);
                if (gap == std::string::npos) gap = value.size();
                good = ParseInt(value.substr(at, gap - at), 0, 255, n) && h.Held.size() < 256;
                h.Held.push_back(int(n));
                at = gap + 1;
            }
        } else if (key == "size") {
            seen = &size;
            good = ParseInt(value, 0, (long long)MaxReplayStepBytes, n);
            stepBytes = std::size_t(n);
        } else {
            return reason = "the header has an unknown line \"" + key + "\"", false;
        }
        // A repeated key is reported as repeated even when its value is also bad, because this
        // test comes first.
        if (*seen) return reason = "the header has two " + key + " lines", false;
        if (!good) return reason = "the header's " + key + " line is not valid", false;
        *seen = true;
    }
    // Every line except score is required.
    for (auto [have, what] : {std::pair<bool, const char*>{build, "build"},
                              {seed, "seed"},
                              {level, "level"},
                              {name, "name"},
                              {mouse, "mouse"},
                              {held, "held"},
                              {size, "size"}})
        if (!have) return reason = std::string("the header has no ") + what + " line", false;
    // The deflated steps start right after "data\n".
    bodyStart = pos;
    return true;
}

} // namespace

// Every output byte is printable and not '\n', so the name stays on its header line. For example,
// byte 0x07 becomes "\x07" and "\" becomes "\\".
std::string EscapeReplayName(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c > 0x7e) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

// Inverse of EscapeReplayName. A control or non-ASCII byte in the text is refused, as is a "\"
// followed by anything but "\" or "x" and two lower-case hex digits.
bool UnescapeReplayName(const std::string& text, std::string& name) {
    name.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = (unsigned char)text[i];
        if (c < 0x20 || c > 0x7e) return false;
        if (c != '\\') {
            name += char(c);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            name += '\\';
            ++i;
            continue;
        }
        // "\xHH" needs indices i+1 to i+3, which means i + 3 < size.
        if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
        uint64_t value = 0;
        // Left-padding to 16 characters lets ParseHex16 read the two digits. For example, "\x41"
        // gives 'A'.
        const std::string digits = "00000000000000" + text.substr(i + 2, 2);
        if (!ParseHex16(digits, value)) return false;
        name += char(value);
        i += 3;
    }
    return true;
}

// Writes the waiting timer-0 firings as an explicit CodeFire entry. Its callers need this so that
// the firings stay before a following input or other timer, and so that a run too long for a tick
// byte is still kept.
void TReplayWriter::FlushFirings() {
    if (PendingFirings == 0) return;
    Steps += char(CodeFire);
    PutUnsigned(Steps, 0);
    PutUnsigned(Steps, uint32_t(PendingFirings));
    PendingFirings = 0;
}

void TReplayWriter::AddAtTickStart(const TInputEvent& event) {
    // This acts only directly after a tick that was written. Add clears LastWasTick before its
    // size cap, so a dropped tick leaves nothing here to take back.
    if (!LastWasTick) return;
    // The tick's byte is the last one written: take it back, with the firings it carried.
    PendingFirings = long(uint8_t(Steps.back()));
    Steps.pop_back();
    --TickCount;
    TLoopStep step;
    step.Kind = TLoopStep::Input;
    step.Event = event;
    Add(step);
    Add(TLoopStep());
}

void TReplayWriter::Add(const TLoopStep& step) {
    LastWasTick = false;
    // Past the cap every later step is dropped, ticks too, so Ticks() stops growing.
    if (Steps.size() > MaxReplayStepBytes - 512) return; // a game of days: the rest is not kept
    switch (step.Kind) {
    case TLoopStep::Tick:
        // For example, with 70 pending firings the entries CodeFire 0 70 and then tick byte 0x00
        // are written.
        if (PendingFirings >= FirstCode) FlushFirings();
        Steps += char(uint8_t(PendingFirings));
        PendingFirings = 0;
        ++TickCount;
        LastWasTick = true;
        return;
    case TLoopStep::Fire:
        // Timer-0 firings wait to ride on the next tick byte. Any other timer, or a timer-0 firing
        // at the run cap, is written as its own entry with count 1, after the waiting run.
        if (step.Timer == 0 && PendingFirings < long(MaxFiringRun)) {
            ++PendingFirings;
            return;
        }
        FlushFirings();
        Steps += char(CodeFire);
        PutUnsigned(Steps, uint32_t(step.Timer < 0 || step.Timer >= MaxTimers ? 0 : step.Timer));
        PutUnsigned(Steps, 1);
        return;
    case TLoopStep::Input:
        // Firings that came before the input must stay before it on playback.
        FlushFirings();
        AddInput(step.Event);
        return;
    }
}

void TReplayWriter::AddInput(const TInputEvent& e) {
    switch (e.Kind) {
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp:
        // Keys outside 0 to 255 are dropped, since the reader refuses them.
        if (e.Code < 0 || e.Code > 255) return;
        Steps += char(e.Kind == TInputEvent::KeyDown ? CodeKeyDown : CodeKeyUp);
        PutUnsigned(Steps, uint32_t(e.Code));
        return;
    case TInputEvent::MouseMove:
        Steps += char(CodeMouseMove);
        break;
    case TInputEvent::MouseDown:
    case TInputEvent::MouseUp:
        Steps += char(e.Kind == TInputEvent::MouseDown ? CodeMouseDown : CodeMouseUp);
        // A button outside 1 to 3 is recorded as 3.
        PutUnsigned(Steps, uint32_t(e.Code < 1 || e.Code > 3 ? 3 : e.Code));
        break;
    case TInputEvent::Text:
        // Typed text comes in short pieces; a longer one is cut into several.
        for (std::size_t at = 0; at < e.Chars.size(); at += MaxReplayTextBytes) {
            const std::string piece = e.Chars.substr(at, MaxReplayTextBytes);
            Steps += char(CodeText);
            PutUnsigned(Steps, uint32_t(piece.size()));
            Steps += piece;
        }
        return;
    case TInputEvent::Close:
        Steps += char(CodeClose);
        return;
    case TInputEvent::FocusLost:
        Steps += char(CodeFocusLost);
        return;
    case TInputEvent::FocusGained:
        Steps += char(CodeFocusGained);
        return;
    }
    // Only the three mouse cases reach here. The coordinates are clamped to the range GetSigned
    // accepts.
    auto clamp = [](int v) {
        return v < -MaxCoordinate ? -MaxCoordinate : v > MaxCoordinate ? MaxCoordinate : v;
    };
    PutSigned(Steps, clamp(e.X));
    PutSigned(Steps, clamp(e.Y));
}

std::string TReplayWriter::Finish(const TReplayHeader& h) {
    // Firings after the last tick are kept as a trailing CodeFire entry.
    FlushFirings();
    std::string held;
    for (int key : h.Held) held += (held.empty() ? "" : " ") + std::to_string(key);
    std::string out = std::string(Magic) + "\n";
    out += "build " + h.Build + "\n";
    out += "seed " + Hex16(h.Seed) + "\n";
    out += "level " + std::to_string(h.Level) + "\n";
    out += "name " + EscapeReplayName(h.Name) + "\n";
    if (h.HasScore) out += "score " + std::to_string(h.Score) + "\n";
    out += "mouse " + std::to_string(h.MouseX) + " " + std::to_string(h.MouseY) + "\n";
    out += "held " + held + "\n";
    // The unpacked size of the steps. ReadReplay inflates exactly this many bytes.
    out += "size " + std::to_string(Steps.size()) + "\n";
    out += "data\n";
    uLongf packedSize = compressBound(uLong(Steps.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                  reinterpret_cast<const Bytef*>(Steps.data()), uLong(Steps.size()), 9) != Z_OK)
        packedSize = 0;
    packed.resize(packedSize);
    return out + packed;
}

// Checks neither the file size nor the body.
bool ReadReplayHeader(const std::string& bytes, TReplayHeader& header, std::string& reason) {
    std::size_t bodyStart = 0, stepBytes = 0;
    return ParseHeader(bytes, header, bodyStart, stepBytes, reason);
}

bool ReadReplay(const std::string& bytes, TReplay& replay, std::string& reason) {
    // Reset first, so that a refused file leaves nothing from an earlier read.
    replay = TReplay();
    if (bytes.size() > MaxReplayFileBytes) return reason = "the file is too large", false;
    std::size_t bodyStart = 0, stepBytes = 0;
    if (!ParseHeader(bytes, replay.Header, bodyStart, stepBytes, reason)) return false;
    // Deflate packs at most about 1032 to 1: a promise beyond that is false, and costs nothing.
    if (stepBytes / 1100 > bytes.size() - bodyStart)
        return reason = "the steps are cut short or damaged", false;
    // Inflate exactly the promised size, and not a byte more: a small file cannot make the
    // reader allocate beyond what its header says, and that is bounded.
    replay.Steps.assign(stepBytes, '\0');
    // Zero-initialised, so zlib uses its default allocator.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return reason = "cannot unpack the steps", false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + bodyStart));
    z.avail_in = uInt(bytes.size() - bodyStart);
    // One spare byte shows a stream that holds more than it promised.
    std::string spare(1, '\0');
    // With nothing promised, no inflate call is made here. The result is set to Z_BUF_ERROR with a
    // full buffer, so the spare-byte pass alone inflates the stream.
    z.next_out = reinterpret_cast<Bytef*>(stepBytes ? &replay.Steps[0] : &spare[0]);
    z.avail_out = uInt(stepBytes);
    int result = stepBytes ? inflate(&z, Z_FINISH) : Z_BUF_ERROR;
    // The output filled before the stream ended. A stream that truly ends there reaches
    // Z_STREAM_END without using the spare byte, while an oversized one writes it and total_out
    // passes stepBytes.
    if (result == Z_BUF_ERROR && z.avail_out == 0) {
        z.next_out = reinterpret_cast<Bytef*>(&spare[0]);
        z.avail_out = 1;
        result = inflate(&z, Z_FINISH);
    }
    // The stream must end, give exactly the promised bytes, and leave no input after it.
    const bool whole = result == Z_STREAM_END && z.total_out == stepBytes && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) return reason = "the steps are cut short or damaged", false;
    // Check every step now, so that a playback never starts on a file that breaks later.
    std::size_t pos = 0;
    TEntry entry;
    while (pos < replay.Steps.size()) {
        if (!DecodeEntry(replay.Steps, pos, entry)) return reason = "the steps are not valid", false;
        // Only tick bytes count; CodeFire entries carry no tick.
        if (entry.Tick) ++replay.Ticks;
    }
    return true;
}

// Expands each entry into steps. For example, byte 0x02 gives Fire(0), Fire(0), Tick. CodeFire 3 2
// gives two Fire(3) steps and no tick, and an event gives one Input.
bool TReplaySteps::Next(TLoopStep& step) {
    for (;;) {
        if (PendingFirings > 0) {
            --PendingFirings;
            step = TLoopStep();
            step.Kind = TLoopStep::Fire;
            step.Timer = PendingTimer;
            return true;
        }
        if (PendingTick) {
            PendingTick = false;
            step = TLoopStep();
            step.Kind = TLoopStep::Tick;
            return true;
        }
        if (Pos >= Steps.size()) return false;
        TEntry entry;
        if (!DecodeEntry(Steps, Pos, entry)) {
            // A bad entry ends playback, so every later call also returns false.
            Pos = Steps.size();
            return false;
        }
        if (entry.HasEvent) {
            step = TLoopStep();
            step.Kind = TLoopStep::Input;
            step.Event = entry.Event;
            return true;
        }
        PendingFirings = long(entry.Firings);
        PendingTimer = entry.Timer;
        PendingTick = entry.Tick;
    }
}
