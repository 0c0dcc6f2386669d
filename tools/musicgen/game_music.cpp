// The race music: driving and bright, E minor at 140 beats a minute, 48 bars (about 82 s).
// Intro (bass riff and beat) - A (the hook) - A' (the hook answered, arpeggios join) -
// B (build on the minor four) - break (half time, rising roll) - chorus twice, ending on the
// dominant so the loop falls straight back into the intro.
#include "instruments.h"
#include "score.h"
#include "songs.h"

namespace music {

namespace {

constexpr int Bpm = 140;
constexpr int Bars = 48;
enum EInstrument {
    InsKick = 1,
    InsSnare,
    InsClosedHat,
    InsOpenHat,
    InsBass,
    InsLead,
    InsPluck,
    InsPad,
    InsCrash
};
constexpr int KickCh = 0, SnareCh = 1, HatCh = 2, BassCh = 3, LeadCh = 4, EchoCh = 5, CymbalCh = 11;
const std::vector<int> ArpCh = {6, 7}, PadCh = {8, 9, 10};

int Row(int bar) {
    return bar * 16;
}

const char* Verse = "Em | C | G | D | Em | C | G | D";
const char* Build = "Am | Em | C | G | Am | Em | C | B7";
const char* Chorus = "C | D | Bm | Em | C | D | B7 | B7";

const char* Hook = "E5:2 r:2 E5:2 G5:2 r:2 B5:2 A5:2 G5:2 | E5:2 r:2 E5:2 G5:2 r:2 C6:2 B5:2 G5:2 |"
                   "D5:2 r:2 D5:2 G5:2 r:2 B5:2 A5:2 G5:2 | F#5:4 A5:4 F#5:4 D5:4 |"
                   "E5:2 r:2 E5:2 G5:2 r:2 B5:2 A5:2 G5:2 | E6:4 D6:2 C6:2 B5:4 G5:4 |"
                   "D6:4 B5:2 G5:2 A5:4 B5:4 | A5:6 G5:2 F#5:8";
const char* HookAnswer =
    "G5:2 A5:2 B5:4 E6:4 D6:2 B5:2 | C6:4 B5:2 A5:2 G5:4 E5:4 | D5:2 G5:2 B5:4 D6:4 B5:2 G5:2 |"
    "A5:8 F#5:4 A5:4 | G5:2 A5:2 B5:4 E6:6 D6:2 | E6:6 D6:2 C6:4 B5:4 | B5:4 D6:4 G5:4 B5:4 |"
    "A5:12 r:4";
const char* Climb =
    "A5:8 C6:4 B5:4 | G5:8 E5:8 | E5:4 G5:4 C6:4 E6:4 | D6:12 r:4 | A5:4 C6:4 E6:8 | D6:4 B5:4 G5:8 |"
    "E6:4 D6:4 C6:4 G5:4 | F#5:4 A5:4 B5:4 D#6:4";
const char* Anthem = "G5:4 E6:6 D6:2 C6:4 | D6:6 C6:2 B5:4 A5:4 | B5:6 A5:2 F#5:4 D6:4 | E6:12 r:2 E5:2 |"
                     "G5:4 E6:6 D6:2 C6:4 | D6:6 E6:2 F#6:4 A5:4 | F#6:6 D#6:2 B5:4 A5:4 | F#5:8 D#5:4 F#5:4";
const char* AnthemEnd = "G5:4 E6:6 D6:2 C6:4 | D6:6 C6:2 B5:4 A5:4 | B5:6 A5:2 F#5:4 D6:4 | E6:8 B5:4 G5:4 |"
                        "A5:4 C6:4 E6:4 C6:4 | D6:4 F#6:4 A5:4 D6:4 | D#6:6 B5:2 A5:4 F#5:4 | B5:12 r:4";

// The full beat: four on the floor, backbeat, eighth hats; `openHats` adds open hats off the beat.
void Beat(TScore& s, int bar, int bars, bool openHats) {
    Drums(s, KickCh, InsKick, Row(bar), Row(bars), "X...X...X...X...");
    Drums(s, SnareCh, InsSnare, Row(bar), Row(bars), "....X.......X...", 56);
    Drums(s, HatCh, InsClosedHat, Row(bar), Row(bars), openHats ? "x...x...x...x..." : "x.o.x.o.x.o.x.o.", 64,
          34, 22);
    if (openHats) Drums(s, HatCh, InsOpenHat, Row(bar), Row(bars), "..x...x...x...x.", 64, 26, 18);
}

// A snare fill over the last bar of a section.
void Fill(TScore& s, int bar) {
    Drums(s, SnareCh, InsSnare, Row(bar), Row(1), "....X.....x.xXXX", 58, 40, 26);
}

} // namespace

xm::TModule GameMusic() {
    TScore s(12);
    const int padCentre = NoteNumber("E4"), arpCentre = NoteNumber("B4"), bassLow = NoteNumber("C2");
    const TEcho echo{EchoCh, 3, 16};

    // Intro: the bass riff over kick and hats, then backbeat and arpeggio, a fill into the hook.
    Drums(s, KickCh, InsKick, Row(0), Row(4), "X...X...X...X...");
    Drums(s, HatCh, InsClosedHat, Row(0), Row(4), "x.o.x.o.x.o.x.o.", 64, 34, 22);
    Drums(s, SnareCh, InsSnare, Row(2), Row(1), "....X.......X...", 56);
    Fill(s, 3);
    Bass(s, BassCh, InsBass, Progression("Em | Em | Em | Em", Row(0)), "1.1.8.1.1.1.8.5.", bassLow, 52);
    Arpeggio(s, ArpCh, InsPluck, Progression("Em | Em", Row(2)), "0..1..2.0..1..2.", arpCentre, 20);

    // A and A': the hook over the riff; the answer brings arpeggios and a soft pad.
    for (int pass = 0; pass < 2; ++pass) {
        int bar = 4 + 8 * pass;
        auto chords = Progression(Verse, Row(bar));
        Beat(s, bar, 7, false);
        Drums(s, KickCh, InsKick, Row(bar + 7), Row(1), "X...X...X...X...");
        Drums(s, HatCh, InsClosedHat, Row(bar + 7), Row(1), "x.o.x.o.x.o.x.o.", 64, 34, 22);
        Fill(s, bar + 7);
        Bass(s, BassCh, InsBass, chords, "1.1.8.1.1.1.8.1.", bassLow, 52);
        s.Note(CymbalCh, Row(bar), NoteNumber("C4"), InsCrash, 40);
        if (pass == 1) {
            Arpeggio(s, ArpCh, InsPluck, chords, "0123012301230123", arpCentre, 18);
            Pad(s, PadCh, InsPad, chords, padCentre, 18);
        }
    }
    Phrase(s, LeadCh, InsLead, 4, 8, Hook, 44, echo);
    Phrase(s, LeadCh, InsLead, 12, 8, HookAnswer, 44, echo);

    // B: the build; driving sixteenth hats, pad swelling under a climbing line.
    auto build = Progression(Build, Row(20));
    Drums(s, KickCh, InsKick, Row(20), Row(8), "X...X...X...X.x.");
    Drums(s, SnareCh, InsSnare, Row(20), Row(7), "....X.......X...", 56);
    Drums(s, HatCh, InsClosedHat, Row(20), Row(8), "xoxoxoxoxoxoxoxo", 64, 32, 18);
    Fill(s, 27);
    Bass(s, BassCh, InsBass, build, "1.1.1.1.5.5.8.8.", bassLow, 52);
    Pad(s, PadCh, InsPad, build, padCentre, 26);
    Arpeggio(s, ArpCh, InsPluck, build, "0.1.2.3.4.3.2.1.", arpCentre, 18);
    s.Note(CymbalCh, Row(20), NoteNumber("C4"), InsCrash, 40);
    Phrase(s, LeadCh, InsLead, 20, 8, Climb, 46, echo);

    // Break: half time, pad and arpeggio alone with the bass; a roll rises into the chorus.
    auto pause = Progression("C | D | Em | Em", Row(28));
    Drums(s, KickCh, InsKick, Row(28), Row(3), "X.......X.......", 60);
    Drums(s, SnareCh, InsSnare, Row(28), Row(3), "........x.......", 64, 44);
    Drums(s, SnareCh, InsSnare, Row(31), Row(1), "o.o.o.o.xxxxXXXX", 60, 42, 24);
    Bass(s, BassCh, InsBass, pause, "1-------1-------", bassLow, 50);
    Pad(s, PadCh, InsPad, pause, padCentre, 32);
    Arpeggio(s, ArpCh, InsPluck, pause, "0.1.2.3.4.3.2.1.", arpCentre, 24);

    // Chorus, twice: everything at once, the anthem on top.
    for (int pass = 0; pass < 2; ++pass) {
        int bar = 32 + 8 * pass;
        auto chords = Progression(Chorus, Row(bar));
        Beat(s, bar, 7, true);
        Drums(s, KickCh, InsKick, Row(bar + 7), Row(1), "X...X...X...X...");
        Drums(s, HatCh, InsClosedHat, Row(bar + 7), Row(1), "x...x...x...x...", 64, 34, 22);
        Drums(s, HatCh, InsOpenHat, Row(bar + 7), Row(1), "..x...x...x...x.", 64, 26, 18);
        Fill(s, bar + 7);
        Bass(s, BassCh, InsBass, chords, "1.1.8.1.1.1.8.5.", bassLow, 54);
        Pad(s, PadCh, InsPad, chords, padCentre, 26);
        Arpeggio(s, ArpCh, InsPluck, chords, "0123012301230123", arpCentre, 18);
        s.Note(CymbalCh, Row(bar), NoteNumber("C4"), InsCrash, 46);
    }
    Phrase(s, LeadCh, InsLead, 32, 8, Anthem, 48, echo);
    Phrase(s, LeadCh, InsLead, 40, 8, AnthemEnd, 48, echo);
    Release(s, {PadCh[0], PadCh[1], PadCh[2], LeadCh, EchoCh}, Row(Bars) - 2);

    return s.Build("Vorlatch race", Bpm, Row(Bars), 64,
                   {Kick(Bpm), Snare(Bpm), ClosedHat(Bpm), OpenHat(Bpm), PluckBass(Bpm), Lead(Bpm),
                    Pluck(Bpm), music::Pad(Bpm), Crash(Bpm)});
}

} // namespace music
