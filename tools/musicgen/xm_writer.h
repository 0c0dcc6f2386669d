// Our own writer of extended tracker modules (XM, version 1.04): the module, its patterns and
// its instruments with one 16-bit sample each, encoded exactly as players expect them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xm {

// Note numbers of a pattern cell: 1 is C-0, 49 is C-4 (middle C); 97 releases the note.
constexpr uint8_t KeyOff = 97;

struct TEnvelopePoint {
    uint16_t Tick;
    uint8_t Value; // 0..64
};

// A volume envelope: up to 12 points; the note holds at `Sustain` until released.
struct TEnvelope {
    std::vector<TEnvelopePoint> Points;
    int Sustain = -1; // index of the sustain point, -1 for none
};

struct TSample {
    std::string Name;
    std::vector<int16_t> Data;
    uint32_t LoopStart = 0, LoopLength = 0; // in sample frames; no loop when the length is 0
    uint8_t Volume = 64;
    int8_t Finetune = 0;     // 1/128 semitone
    int8_t RelativeNote = 0; // semitones
    uint8_t Panning = 128;
};

struct TInstrument {
    std::string Name;
    TSample Sample; // every note of the instrument plays this one sample
    TEnvelope Volume;
    uint16_t Fadeout = 0; // volume lost per tick after release, of 32768
    uint8_t VibratoType = 0, VibratoSweep = 0, VibratoDepth = 0, VibratoRate = 0;
};

struct TCell {
    uint8_t Note = 0, Instrument = 0, Volume = 0, Effect = 0, Param = 0;
    bool Empty() const { return !Note && !Instrument && !Volume && !Effect && !Param; }
    bool operator==(const TCell& o) const {
        return Note == o.Note && Instrument == o.Instrument && Volume == o.Volume && Effect == o.Effect &&
               Param == o.Param;
    }
};

struct TPattern {
    int Rows = 64;
    std::vector<TCell> Cells; // row by row, `Channels` cells each
};

struct TModule {
    std::string Name;
    int Channels = 8;
    int Speed = 6; // ticks per row
    int Bpm = 125; // ticks per second = Bpm * 2 / 5
    int Restart = 0;
    std::vector<uint8_t> Order;
    std::vector<TPattern> Patterns;
    std::vector<TInstrument> Instruments; // numbered from 1 in cells
};

// Sets relative note and finetune so that a sample which sounds at `pitchHz` when played at
// `sampleRate` plays in tune: note 49 (C-4) then sounds at 261.63 Hz.
void Tune(TSample& sample, double sampleRate, double pitchHz);

// The module as a file image. Throws std::invalid_argument on a module the format cannot hold.
std::vector<uint8_t> Encode(const TModule& module);

// Writes the file; throws std::runtime_error when it cannot.
void Save(const std::string& path, const TModule& module);

// Seconds one pass through the order list takes (no tempo changes inside patterns).
double Duration(const TModule& module);

} // namespace xm
