// The composer's desk: a score of rows and channels, written with a few musical helpers
// (melodies in note names, drum lines, chord progressions voiced for pads, bass lines and
// arpeggios), then cut into tracker patterns. One row is a sixteenth note.
#pragma once

#include "xm_writer.h"

#include <string>
#include <vector>

namespace music {

// "C4" is middle C (60), "F#3" 54, "Bb2" 46.
int NoteNumber(const std::string& name);

// A chord by symbol: "D", "Bm7", "Gmaj7", "A7sus4", "Esus2", "Cadd9", "D/F#", "Bdim".
struct TChord {
    int Root = 0;               // pitch class, C = 0
    int Bass = 0;               // pitch class of the lowest note (the slash note, else the root)
    std::vector<int> Intervals; // above the root, root first
    // The pitch class of a chord degree: 1 root, 3 third (or its suspension), 5 fifth, 7 seventh.
    int Degree(int degree) const;
};
TChord ParseChord(const std::string& symbol);

// A chord and the rows it lasts.
struct TSpan {
    int Start, End;
    TChord Chord;
};
// Bars separated by '|', each holding one or more chord symbols that share the bar evenly.
std::vector<TSpan> Progression(const std::string& bars, int startRow, int rowsPerBar = 16);

class TScore {
  public:
    // `gain` scales every note's volume: the level of the whole piece against the others.
    explicit TScore(int channels, double gain = 1.0) : Channels(channels), Gain(gain) {}
    int ChannelCount() const { return Channels; }

    // A note (MIDI number) with an optional volume (0..64, -1 for the sample's own).
    void Note(int channel, int row, int midi, int instrument, int volume = -1);
    void Off(int channel, int row);
    void Effect(int channel, int row, uint8_t effect, uint8_t param);

    // The module: patterns of `rowsPerPattern` rows over `totalRows`, identical ones stored once.
    xm::TModule Build(const std::string& name, int bpm, int totalRows, int rowsPerPattern,
                      std::vector<xm::TInstrument> instruments) const;

  private:
    xm::TCell& At(int channel, int row);
    int Channels;
    double Gain;
    std::vector<xm::TCell> Cells; // row by row
};

// A line of notes: "E5:4 F#5:2 r:2 G5:8@40 |" (name:rows, r for a rest, @ for a volume, '|' to
// read bars). Each note is released where it ends unless the next one starts there.
// An echo, when given, repeats the line `delay` rows later on its own channel, quieter.
struct TEcho {
    int Channel = -1, Delay = 3, Volume = 16;
};
int Melody(TScore& score, int channel, int instrument, int row, const std::string& line, int volume,
           TEcho echo = {});

// A melody that must fill exactly `bars` bars from `bar` on (throws when a rhythm is miscounted).
void Phrase(TScore& score, int channel, int instrument, int bar, int bars, const std::string& line,
            int volume, TEcho echo = {});

// Releases the channels at `row`: sustained parts fade out before the piece loops.
void Release(TScore& score, const std::vector<int>& channels, int row);

// A drum line, one character a row, repeated over `rows`: 'X' accent, 'x' normal, 'o' soft.
void Drums(TScore& score, int channel, int instrument, int row, int rows, const std::string& line,
           int volumeX = 64, int volumex = 46, int volumeo = 26);

// Sustained chords, one channel a voice, moving each voice as little as it can.
void Pad(TScore& score, const std::vector<int>& channels, int instrument, const std::vector<TSpan>& spans,
         int centre, int volume);

// A bass line from a one-bar rhythm repeated over the spans: '1' '3' '5' '7' chord degrees,
// '8' the root an octave up, '-' hold, '.' release. `low` is the lowest note it may use.
void Bass(TScore& score, int channel, int instrument, const std::vector<TSpan>& spans,
          const std::string& rhythm, int low, int volume);

// Broken chords from a one-bar figure: digits pick the chord's notes from low to high (4 and up
// repeat them an octave higher), '.' waits. Notes alternate between the channels given, so each
// rings on under the next.
void Arpeggio(TScore& score, const std::vector<int>& channels, int instrument,
              const std::vector<TSpan>& spans, const std::string& figure, int centre, int volume);

} // namespace music
