// The score and its writing helpers (see score.h).
#include "score.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

namespace music {

namespace {

// Reads a letter C to B and one optional '#' or 'b' at `pos`, then leaves `pos` just past them, so
// NoteNumber can go on to read the octave and ParseChord the chord quality. It throws when `pos`
// is at the end or not on one of those letters.
int PitchClass(const std::string& name, size_t& pos) {
    static const std::map<char, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                {'G', 7}, {'A', 9}, {'B', 11}};
    auto it = pos < name.size() ? letters.find(name[pos]) : letters.end();
    if (it == letters.end()) throw std::invalid_argument("not a note: " + name);
    int pc = it->second;
    ++pos;
    if (pos < name.size() && name[pos] == '#')
        ++pc, ++pos;
    else if (pos < name.size() && name[pos] == 'b')
        --pc, ++pos;
    // A flat C gives -1 and a sharp B gives 12; adding 12 and taking the remainder folds both into
    // 0..11 (Cb becomes 11, B# becomes 0).
    return (pc + 12) % 12;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The pitch of `pc` in the octave starting at `low`.
int InOctave(int pc, int low) {
    // The result always lies in low..low+11. For example, pc 0 with low 38 gives (0 - 2) % 12 = -2
    // in C++, then (-2 + 12) % 12 = 10, so the result is 48, the C above that D.
    return low + ((pc - low % 12) % 12 + 12) % 12;
}

// Picks `count` notes of the chord near `centre`, as close as it can to the previous voicing,
// keeping the third (the chord's colour) and avoiding semitone clusters.
std::vector<int> Voice(const TChord& chord, int centre, size_t count, const std::vector<int>& previous) {
    // Collects the chord's distinct pitch classes in interval order; an added ninth such as the 2
    // of add9 counts as one more tone.
    std::vector<int> pcs;
    for (int i : chord.Intervals) {
        int pc = (chord.Root + i) % 12;
        if (std::find(pcs.begin(), pcs.end(), pc) == pcs.end()) pcs.push_back(pc);
    }
    std::vector<int> candidates;
    // The candidates cover 16 semitones around `centre`, from a fourth below to a minor seventh
    // above.
    for (int n = centre - 5; n <= centre + 10; ++n)
        if (std::find(pcs.begin(), pcs.end(), n % 12) != pcs.end()) candidates.push_back(n);

    std::vector<int> best, pick;
    double bestScore = 1e9;
    // Searches every subset of `count` candidates. Each pick comes from a later index, so a
    // voicing is always ascending; the semitone check compares neighbours and the spread is back
    // minus front for that reason.
    std::function<void(size_t)> search = [&](size_t from) {
        if (pick.size() == count) {
            std::vector<int> used;
            for (int n : pick) used.push_back(n % 12);
            std::sort(used.begin(), used.end());
            size_t distinct = size_t(std::unique(used.begin(), used.end()) - used.begin());
            // A voicing may double a tone only after covering the chord. With 4 voices over a
            // triad, all three tones must appear and one is doubled.
            if (distinct < std::min(count, pcs.size())) return; // cover the chord before doubling
            double score = 0;
            for (size_t i = 0; i < count; ++i)
                score += previous.size() == count ? std::abs(pick[i] - previous[i])
                                                  : 0.5 * std::abs(pick[i] - (centre + int(i) * 4));
            auto has = [&](int pc) { return std::find(used.begin(), used.end(), pc) != used.end(); };
            // Penalties are +6 for a missing third, +2 for a missing seventh in chords of four or
            // more intervals, +3 for each adjacent semitone, and +4 for a span over 14. Since the
            // comparison is a strict <, a tie keeps the voicing found first.
            if (!has(chord.Degree(3))) score += 6;
            if (chord.Intervals.size() >= 4 && !has(chord.Degree(7))) score += 2;
            for (size_t i = 1; i < count; ++i)
                if (pick[i] - pick[i - 1] == 1) score += 3;
            if (pick.back() - pick.front() > 14) score += 4;
            if (score < bestScore) bestScore = score, best = pick;
            return;
        }
        for (size_t i = from; i < candidates.size(); ++i) {
            pick.push_back(candidates[i]);
            search(i + 1);
            pick.pop_back();
        }
    };
    search(0);
    return best;
}

} // namespace

// The octave follows the letter, MIDI style: "C4" is 12*(4+1)+0 = 60 and "A4" is 69. It throws
// when no octave follows the letter.
int NoteNumber(const std::string& name) {
    size_t pos = 0;
    int pc = PitchClass(name, pos);
    if (pos >= name.size()) throw std::invalid_argument("note without octave: " + name);
    return 12 * (std::stoi(name.substr(pos)) + 1) + pc;
}

// Returns the pitch class of the first interval found in preference order, or the root when none
// is present. Sus chords answer the 3rd with their 2 or 4, and a 6 chord answers the 7th with its
// sixth (9).
int TChord::Degree(int degree) const {
    auto find = [&](std::initializer_list<int> wanted) {
        for (int w : wanted)
            if (std::find(Intervals.begin(), Intervals.end(), w) != Intervals.end()) return (Root + w) % 12;
        return Root;
    };
    switch (degree) {
    case 3:
        return find({3, 4, 2, 5});
    case 5:
        return find({7, 6, 8});
    case 7:
        return find({10, 11, 9});
    default:
        return Root;
    }
}

// Splits a symbol into root, quality up to an optional slash, and bass after it. "D/F#" is a D
// major triad over bass 6, and "Dm/A" is D minor over bass 9. Without a slash the bass is the
// root.
TChord ParseChord(const std::string& symbol) {
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},     {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},  {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},      {"7sus4", {0, 5, 7, 10}},
        {"add9", {0, 4, 7, 2}}, {"madd9", {0, 3, 7, 2}}, {"m9", {0, 3, 7, 10, 2}}, {"maj9", {0, 4, 7, 11, 2}},
        {"6", {0, 4, 7, 9}},    {"m6", {0, 3, 7, 9}},    {"dim", {0, 3, 6}},       {"9", {0, 4, 7, 10, 2}}};
    TChord c;
    size_t pos = 0;
    c.Root = c.Bass = PitchClass(symbol, pos);
    size_t slash = symbol.find('/', pos);
    auto q = qualities.find(symbol.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos));
    if (q == qualities.end()) throw std::invalid_argument("unknown chord: " + symbol);
    c.Intervals = q->second;
    if (slash != std::string::npos) {
        size_t bassPos = slash + 1;
        c.Bass = PitchClass(symbol, bassPos);
    }
    return c;
}

// Splits the text at '|' and shares each bar's rows evenly among its chords, so "A7sus4 A7" over
// 16 rows gives two spans of 8. A bar with no symbols is skipped and does not advance the row.
std::vector<TSpan> Progression(const std::string& bars, int startRow, int rowsPerBar) {
    std::vector<TSpan> spans;
    std::istringstream in(bars);
    int row = startRow;
    for (std::string bar; std::getline(in, bar, '|');) {
        std::vector<std::string> symbols = Words(bar);
        if (symbols.empty()) continue;
        int each = rowsPerBar / int(symbols.size());
        for (const std::string& s : symbols) {
            spans.push_back({row, row + each, ParseChord(s)});
            row += each;
        }
    }
    return spans;
}

// Cells are stored row by row, with Channels cells per row. Writing past the end grows the grid up
// to that row, and Build treats rows beyond it as empty.
xm::TCell& TScore::At(int channel, int row) {
    if (channel < 0 || channel >= Channels || row < 0) throw std::out_of_range("score cell");
    size_t index = size_t(row) * size_t(Channels) + size_t(channel);
    if (Cells.size() <= index) Cells.resize((size_t(row) + 1) * size_t(Channels));
    return Cells[index];
}

void TScore::Note(int channel, int row, int midi, int instrument, int volume) {
    // Tracker notes 1..96 correspond to MIDI 12..107.
    int note = midi - 11; // MIDI 60 is tracker note 49, C-4
    if (note < 1 || note > 96) throw std::out_of_range("note out of the tracker's range");
    xm::TCell& c = At(channel, row);
    c.Note = uint8_t(note);
    c.Instrument = uint8_t(instrument);
    // Volume goes in the volume column as 0x10 plus 0..64 after scaling by Gain. For example, 44
    // with Gain 1.2 gives 52.8 + 0.5, which rounds to 53, so the column holds 0x45. A negative
    // volume leaves the column at 0.
    c.Volume = volume >= 0 ? uint8_t(0x10 + std::min(int(volume * Gain + 0.5), 64)) : 0;
}

void TScore::Off(int channel, int row) {
    xm::TCell& c = At(channel, row);
    // Writing order matters: a Note written later in the same cell replaces this key-off.
    if (c.Note == 0) c.Note = xm::KeyOff; // a note starting here already ends the old one
}

void TScore::Effect(int channel, int row, uint8_t effect, uint8_t param) {
    xm::TCell& c = At(channel, row);
    c.Effect = effect;
    c.Param = param;
}

// Cuts the rows into patterns of `rowsPerPattern` (the last one may be shorter) and plays
// identical patterns again through the order list, so repeated sections cost one pattern. For
// example, 768 rows in patterns of 64 gives 12 orders.
xm::TModule TScore::Build(const std::string& name, int bpm, int totalRows, int rowsPerPattern,
                          std::vector<xm::TInstrument> instruments) const {
    xm::TModule m;
    m.Name = name;
    m.Channels = Channels;
    m.Bpm = bpm;
    m.Speed = 6;
    m.Instruments = std::move(instruments);
    for (int start = 0; start < totalRows; start += rowsPerPattern) {
        xm::TPattern p;
        p.Rows = std::min(rowsPerPattern, totalRows - start);
        for (int r = start; r < start + p.Rows; ++r)
            for (int ch = 0; ch < Channels; ++ch) {
                size_t index = size_t(r) * size_t(Channels) + size_t(ch);
                p.Cells.push_back(index < Cells.size() ? Cells[index] : xm::TCell());
            }
        auto same = std::find_if(m.Patterns.begin(), m.Patterns.end(), [&](const xm::TPattern& q) {
            return q.Rows == p.Rows && q.Cells == p.Cells;
        });
        if (same != m.Patterns.end()) {
            m.Order.push_back(uint8_t(same - m.Patterns.begin()));
        } else {
            m.Order.push_back(uint8_t(m.Patterns.size()));
            m.Patterns.push_back(std::move(p));
        }
    }
    return m;
}

// Tokens are "pitch:length" or "pitch:length@volume", with "r" for a rest. The whole line is
// parsed before anything is placed, so each note can see whether the next one starts where it
// ends. The return value is the number of rows covered.
int Melody(TScore& score, int channel, int instrument, int row, const std::string& line, int volume,
           TEcho echo) {
    struct TPlaced {
        int Start, End, Midi, Volume;
    };
    std::vector<TPlaced> notes;
    int at = row;
    std::string spaced = line;
    std::replace(spaced.begin(), spaced.end(), '|', ' '); // bar lines are for the reader
    for (const std::string& token : Words(spaced)) {
        size_t colon = token.find(':'), vol = token.find('@');
        if (colon == std::string::npos) throw std::invalid_argument("note without length: " + token);
        int length = std::stoi(
            token.substr(colon + 1, vol == std::string::npos ? std::string::npos : vol - colon - 1));
        std::string pitch = token.substr(0, colon);
        if (pitch != "r")
            notes.push_back({at, at + length, NoteNumber(pitch),
                             vol == std::string::npos ? volume : std::stoi(token.substr(vol + 1))});
        at += length;
    }
    auto place = [&](int ch, int delay, double gain) {
        for (size_t i = 0; i < notes.size(); ++i) {
            const TPlaced& n = notes[i];
            score.Note(ch, n.Start + delay, n.Midi, instrument, int(n.Volume * gain + 0.5));
            // A note followed directly by another gets no key-off, because the next trigger ends
            // it; before a rest, a key-off marks the note's end.
            bool legato = i + 1 < notes.size() && notes[i + 1].Start == n.End;
            if (!legato) score.Off(ch, n.End + delay);
        }
    };
    place(channel, 0, 1.0);
    // The echo repeats the line `Delay` rows later, scaled so that the base volume becomes
    // echo.Volume: 44 scaled to 14 gives a gain of about 0.32, and per-note @ volumes keep their
    // proportion.
    if (echo.Channel >= 0) place(echo.Channel, echo.Delay, double(echo.Volume) / volume);
    return at - row;
}

void Phrase(TScore& score, int channel, int instrument, int bar, int bars, const std::string& line,
            int volume, TEcho echo) {
    // Requiring exactly bars*16 rows catches a miscounted length before later sections drift off
    // their bars; the notes are already written when it throws.
    int rows = Melody(score, channel, instrument, bar * 16, line, volume, echo);
    if (rows != bars * 16)
        throw std::invalid_argument("phrase of " + std::to_string(rows) + " rows: " + line);
}

void Release(TScore& score, const std::vector<int>& channels, int row) {
    for (int ch : channels) score.Off(ch, row);
}

// The line repeats over `rows`, so a 16-character line over Row(8) plays eight times. 'X', 'x' and
// 'o' pick the three volumes, and any other character leaves the cell untouched. Every hit is MIDI
// 60, the middle C the drums are tuned to.
void Drums(TScore& score, int channel, int instrument, int row, int rows, const std::string& line,
           int volumeX, int volumex, int volumeo) {
    for (int r = 0; r < rows; ++r) {
        char c = line[size_t(r) % line.size()];
        int volume = c == 'X' ? volumeX : c == 'x' ? volumex : c == 'o' ? volumeo : -1;
        if (volume >= 0) score.Note(channel, row + r, 60, instrument, volume);
    }
}

// Each channel carries one voice. Only voices that change are retriggered, so tones shared with
// the previous chord keep sounding across the change.
void Pad(TScore& score, const std::vector<int>& channels, int instrument, const std::vector<TSpan>& spans,
         int centre, int volume) {
    std::vector<int> previous;
    for (const TSpan& span : spans) {
        std::vector<int> voicing = Voice(span.Chord, centre, channels.size(), previous);
        for (size_t i = 0; i < channels.size(); ++i)
            if (previous.empty() || voicing[i] != previous[i])
                score.Note(channels[i], span.Start, voicing[i], instrument, volume);
        previous = voicing;
    }
    for (int ch : channels) score.Off(ch, spans.back().End);
}

void Bass(TScore& score, int channel, int instrument, const std::vector<TSpan>& spans,
          const std::string& rhythm, int low, int volume) {
    // The rhythm is indexed from the first span's start, so it runs on unbroken across chord
    // changes. '1' plays the chord's bass (the slash note), '8' plays it an octave up, '2' to '7'
    // play that Degree, '.' is a key-off, and '-' holds.
    const int first = spans.front().Start;
    for (const TSpan& span : spans) {
        for (int row = span.Start; row < span.End; ++row) {
            char c = rhythm[size_t(row - first) % rhythm.size()];
            if (c == '-' && row == span.Start) c = '1'; // a new chord never holds the old bass note
            if (c == '.') score.Off(channel, row);
            if (c < '1' || c > '8') continue;
            int pc = c == '1' || c == '8' ? span.Chord.Bass : span.Chord.Degree(c - '0');
            // InOctave keeps the bass in the octave from `low`; with C2 (36) every note lies
            // between 36 and 47, and '8' lifts it to 48..59.
            score.Note(channel, row, InOctave(pc, low) + (c == '8' ? 12 : 0), instrument, volume);
        }
    }
    score.Off(channel, spans.back().End);
}

void Arpeggio(TScore& score, const std::vector<int>& channels, int instrument,
              const std::vector<TSpan>& spans, const std::string& figure, int centre, int volume) {
    // Each chord is voiced as four tones. Digits 0..3 pick a tone and 4..9 the same tones octaves
    // up, so 5 plays tones[1] + 12. Notes rotate through the channels with `next` carried across
    // spans, so each note rings until its channel comes round again; no key-offs are written.
    const int first = spans.front().Start;
    std::vector<int> previous;
    size_t next = 0;
    for (const TSpan& span : spans) {
        std::vector<int> tones = Voice(span.Chord, centre, 4, previous);
        previous = tones;
        for (int row = span.Start; row < span.End; ++row) {
            char c = figure[size_t(row - first) % figure.size()];
            if (c < '0' || c > '9') continue;
            int d = c - '0';
            score.Note(channels[next++ % channels.size()], row, tones[size_t(d % 4)] + 12 * (d / 4),
                       instrument, volume);
        }
    }
}

} // namespace music
