// The lament of the final score screen: short and sad, D minor at 70 beats a minute, 8 bars
// (about 27 s). Slow strings, a falling piano line with its echo, a bass that barely moves;
// the last bar resolves to D minor and the loop begins again on it.
#include "instruments.h"
#include "score.h"
#include "songs.h"

namespace music {

namespace {

constexpr int Bpm = 70;
constexpr int Bars = 8;
enum EInstrument { InsStrings = 1, InsPiano, InsBass };
const std::vector<int> StringsCh = {0, 1, 2}, KeysCh = {6, 7};
constexpr int BassCh = 3, MelodyCh = 4, EchoCh = 5;

const char* Chords = "Dm | Bb | Gm | A7 | Dm | Gm | Dm/A A7 | Dm";
const char* Lament = "A5:6 G5:2 F5:4 E5:4 | F5:6 E5:2 D5:8 | Bb4:6 C5:2 D5:4 G5:4 | E5:8 C#5:8 |"
                     "A5:6 G5:2 F5:4 D5:4 | Bb5:6 A5:2 G5:4 D5:4 | F5:4 D5:4 E5:4 C#5:4 | D5:12 r:4";

} // namespace

xm::TModule LoseMusic() {
    TScore s(8, 1.4);
    auto chords = Progression(Chords, 0);
    Pad(s, StringsCh, InsStrings, chords, NoteNumber("D4"), 30);
    Arpeggio(s, KeysCh, InsPiano, chords, "0...1...2...1...", NoteNumber("F4"), 16);
    Bass(s, BassCh, InsBass, chords, "1-------5-------", NoteNumber("C2"), 44);
    Phrase(s, MelodyCh, InsPiano, 0, Bars, Lament, 40, TEcho{EchoCh, 4, 14});
    Release(s, {StringsCh[0], StringsCh[1], StringsCh[2], BassCh}, Bars * 16 - 3);
    return s.Build("Vorlatch lament", Bpm, Bars * 16, 64, {Strings(Bpm), Piano(Bpm), SoftBass(Bpm)});
}

} // namespace music
