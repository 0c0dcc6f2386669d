// The menu theme: calm and melodic, D major at 88 beats a minute, 40 bars (about 109 s).
// Intro (pad and piano) - A (the theme) - A' (the theme answered) - B (the bridge, higher) -
// A'' (the theme resolved) - outro, which turns on the dominant back into the intro.
#include "instruments.h"
#include "score.h"
#include "songs.h"

namespace music {

namespace {

constexpr int Bpm = 88;
constexpr int Bars = 40;
enum EInstrument { InsPad = 1, InsPiano, InsBass, InsKick, InsRim, InsShaker, InsLead, InsOpenHat, InsCrash };
const std::vector<int> PadCh = {0, 1, 2}, KeysCh = {3, 4};
constexpr int BassCh = 5, KickCh = 6, RimCh = 7, ShakerCh = 8, LeadCh = 9, EchoCh = 10, CymbalCh = 11;

int Row(int bar) {
    return bar * 16;
}

const char* Verse = "Dmaj7 | Bm7 | Gmaj7 | A7sus4 A7 | Dmaj7 | Bm7 | Em7 | Gmaj7/A";
const char* Bridge = "Em7 | F#m7 | Gmaj7 | D/F# | Em7 | F#m7 | Gmaj7 | A7sus4 A7";
const char* Reprise = "Dmaj7 | Bm7 | Gmaj7 | A7sus4 A7 | Dmaj7 | Bm7 | Em7 A7 | Dmaj7";

const char* ThemeA = "F#5:6 E5:2 D5:4 A4:4 | B4:6 C#5:2 D5:4 F#5:4 | E5:6 D5:2 B4:4 D5:4 | E5:12 r:4 |"
                     "F#5:6 E5:2 D5:4 A5:4 | B5:6 A5:2 F#5:4 D5:4 | G5:6 F#5:2 E5:4 D5:4 | E5:10 r:2 A4:4";
const char* ThemeAnswer =
    "r:2 A4:2 F#5:4 E5:2 D5:2 E5:4 | D5:6 C#5:2 B4:4 r:4 | r:2 B4:2 G5:4 F#5:2 E5:2 D5:4 |"
    "E5:4 D5:4 C#5:8 | r:2 A4:2 F#5:4 A5:4 F#5:4 | B5:4 A5:4 F#5:4 E5:4 |"
    "D5:4 E5:4 G5:4 B5:4 | A5:12 r:4";
const char* ThemeBridge = "B5:8 A5:4 G5:4 | A5:8 C#6:4 A5:4 | B5:6 A5:2 G5:4 F#5:4 | F#5:12 r:4 |"
                          "G5:4 B5:4 E6:8 | C#6:8 A5:4 E5:4 | D6:6 B5:2 A5:4 G5:4 | A5:4 G5:4 E5:8";
const char* ThemeResolved =
    "F#5:6 E5:2 D5:4 A4:4 | B4:6 C#5:2 D5:4 F#5:4 | E5:6 D5:2 B4:4 D5:4 | E5:4 D5:4 C#5:8 |"
    "F#5:6 E5:2 D5:4 A5:4 | B5:6 A5:2 F#5:4 D5:4 | G5:4 F#5:4 E5:4 C#5:4 | D5:12 r:4";
const char* Farewell = "D5:4 B4:4 A4:8 | F#4:16 | r:16 | r:16";

// Eight bars of the band under the melody: pad, piano figure, bass and a light kit.
struct TGroove {
    int Bar;
    const char *Chords, *Figure, *BassRhythm, *KickLine, *ShakerLine;
    int PadVolume;
};
void Groove(TScore& s, const TGroove& g) {
    auto chords = Progression(g.Chords, Row(g.Bar));
    Pad(s, PadCh, InsPad, chords, NoteNumber("E4"), g.PadVolume);
    Arpeggio(s, KeysCh, InsPiano, chords, g.Figure, NoteNumber("A4"), 24);
    Bass(s, BassCh, InsBass, chords, g.BassRhythm, NoteNumber("C2"), 48);
    Drums(s, KickCh, InsKick, Row(g.Bar), Row(8), g.KickLine, 56, 44, 30);
    Drums(s, RimCh, InsRim, Row(g.Bar), Row(8), "....x.......x...", 64, 34, 20);
    Drums(s, ShakerCh, InsShaker, Row(g.Bar), Row(8), g.ShakerLine, 64, 28, 16);
}

} // namespace

xm::TModule MenuMusic() {
    TScore s(12, 1.2);
    const int padCentre = NoteNumber("E4"), keysCentre = NoteNumber("A4"), bassLow = NoteNumber("C2");
    const TEcho echo{EchoCh, 3, 14};

    // Intro: pad and piano alone; the bass and a shaker join halfway.
    auto intro = Progression("Dmaj7 | Gmaj7 | Dmaj7 | Gmaj7", Row(0));
    Pad(s, PadCh, InsPad, intro, padCentre, 34);
    Arpeggio(s, KeysCh, InsPiano, intro, "0.1.2.3.2.1.3.2.", keysCentre, 30);
    Bass(s, BassCh, InsBass, Progression("Dmaj7 | Gmaj7", Row(2)), "1---------------", bassLow, 44);
    Drums(s, ShakerCh, InsShaker, Row(2), 32, "..o...o...o...o.", 64, 30, 16);

    // A and A': the theme, then its answer, over a light groove.
    Groove(s, {4, Verse, "0.1.2.3.2.1.3.2.", "1-----1-5-----3-", "X.........x.....", "o.x.o.x.o.x.o.x.", 28});
    Groove(s,
           {12, Verse, "0.1.2.3.4.3.2.1.", "1-----1-5-----3-", "X.........x...x.", "o.x.o.x.o.x.o.x.", 28});
    Phrase(s, LeadCh, InsLead, 4, 8, ThemeA, 44, echo);
    Phrase(s, LeadCh, InsLead, 12, 8, ThemeAnswer, 44, echo);

    // B: the bridge climbs higher; the groove opens up with a hat every other bar.
    Groove(s,
           {20, Bridge, "0.2.1.3.0.2.1.3.", "1-------1---5---", "X.....x...x.....", "x.o.x.o.x.o.x.o.", 30});
    Drums(s, CymbalCh, InsOpenHat, Row(20), Row(8), "..............................o.", 64, 30, 18);
    s.Note(CymbalCh, Row(20), NoteNumber("C4"), InsCrash, 26);
    Phrase(s, LeadCh, InsLead, 20, 8, ThemeBridge, 46, echo);

    // A'': the theme comes home to D.
    Groove(s,
           {28, Reprise, "0.1.2.3.4.3.2.1.", "1-----1-5-----3-", "X.........x...x.", "o.x.o.x.o.x.o.x.", 28});
    s.Note(CymbalCh, Row(28), NoteNumber("C4"), InsCrash, 22);
    Phrase(s, LeadCh, InsLead, 28, 8, ThemeResolved, 44, echo);

    // Outro: the groove thins out and the last chord leans back into the intro.
    auto outro = Progression("Gmaj7 | D/F# | Em7 | A7sus4", Row(36));
    Pad(s, PadCh, InsPad, outro, padCentre, 30);
    Arpeggio(s, KeysCh, InsPiano, outro, "0...1...2...3...", keysCentre, 26);
    Bass(s, BassCh, InsBass, outro, "1---------------", bassLow, 44);
    Drums(s, KickCh, InsKick, Row(36), Row(2), "X...............", 50, 40, 30);
    Drums(s, ShakerCh, InsShaker, Row(36), Row(2), "..o...o...o...o.", 64, 30, 16);
    Phrase(s, LeadCh, InsLead, 36, 4, Farewell, 40, echo);
    Release(s, {PadCh[0], PadCh[1], PadCh[2], BassCh}, Row(Bars) - 3);

    return s.Build("Vorlatch menu", Bpm, Row(Bars), 64,
                   {music::Pad(Bpm), Piano(Bpm), SoftBass(Bpm), SoftKick(Bpm), Rim(Bpm), Shaker(Bpm),
                    SoftLead(Bpm), OpenHat(Bpm), Crash(Bpm)});
}

} // namespace music
