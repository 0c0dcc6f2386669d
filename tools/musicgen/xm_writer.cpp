// Encoding of extended modules (see xm_writer.h). Every size field is computed from what is
// actually written, so headers, instruments and samples always agree with the bytes after them.
#include "xm_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace xm {

namespace {

constexpr uint32_t ModuleHeaderSize = 276; // from the size field to the end of the order table
constexpr uint32_t PatternHeaderSize = 9;
constexpr uint32_t InstrumentHeaderSize = 263; // with one sample: the full header players read
constexpr uint32_t SampleHeaderSize = 40;
constexpr double MiddleC = 261.6255653005986; // what note 49 must sound like
constexpr double MiddleCRate = 8363.0;        // the rate note 49 plays an untuned sample at

class TWriter {
  public:
    void U8(unsigned v) { Bytes.push_back(uint8_t(v)); }
    void U16(unsigned v) { U8(v & 0xFF), U8((v >> 8) & 0xFF); }
    void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    // A fixed-size text field, padded with zeros (cut when too long).
    void Text(const std::string& s, size_t size) {
        for (size_t i = 0; i < size; ++i) U8(i < s.size() ? uint8_t(s[i]) : 0);
    }
    void Zeros(size_t n) { Bytes.insert(Bytes.end(), n, 0); }
    size_t Size() const { return Bytes.size(); }
    std::vector<uint8_t> Bytes;
};

std::vector<uint8_t> PackPattern(const TPattern& p, int channels) {
    std::vector<uint8_t> out;
    for (int i = 0; i < p.Rows * channels; ++i) {
        const TCell& c = p.Cells[size_t(i)];
        // A leading byte with the top bit set says which of the five fields follow.
        uint8_t mask = 0x80 | (c.Note ? 1 : 0) | (c.Instrument ? 2 : 0) | (c.Volume ? 4 : 0) |
                       (c.Effect ? 8 : 0) | (c.Param ? 16 : 0);
        out.push_back(mask);
        if (c.Note) out.push_back(c.Note);
        if (c.Instrument) out.push_back(c.Instrument);
        if (c.Volume) out.push_back(c.Volume);
        if (c.Effect) out.push_back(c.Effect);
        if (c.Param) out.push_back(c.Param);
    }
    return out;
}

void Check(bool ok, const char* what) {
    if (!ok) throw std::invalid_argument(std::string("xm: ") + what);
}

} // namespace

void Tune(TSample& sample, double sampleRate, double pitchHz) {
    // The rate note 49 must play at, in semitones (and 1/128 parts) above 8363 Hz.
    double rate = MiddleC / pitchHz * sampleRate;
    long total = std::lround(12.0 * 128.0 * std::log2(rate / MiddleCRate));
    long rel = long(std::floor(double(total) / 128.0));
    sample.RelativeNote = int8_t(rel);
    sample.Finetune = int8_t(total - rel * 128);
}

std::vector<uint8_t> Encode(const TModule& m) {
    Check(m.Channels >= 2 && m.Channels <= 32, "2 to 32 channels");
    Check(!m.Order.empty() && m.Order.size() <= 256, "1 to 256 orders");
    Check(!m.Patterns.empty() && m.Patterns.size() <= 256, "1 to 256 patterns");
    Check(m.Instruments.size() <= 128, "at most 128 instruments");
    Check(m.Speed >= 1 && m.Speed <= 31 && m.Bpm >= 32 && m.Bpm <= 255, "speed 1..31, bpm 32..255");
    Check(m.Restart >= 0 && size_t(m.Restart) < m.Order.size(), "restart inside the order list");
    for (uint8_t o : m.Order) Check(o < m.Patterns.size(), "order names an existing pattern");

    TWriter w;
    w.Text("Extended Module: ", 17);
    w.Text(m.Name, 20);
    w.U8(0x1A);
    w.Text("vorlatch musicgen", 20);
    w.U16(0x0104);
    w.U32(ModuleHeaderSize);
    w.U16(unsigned(m.Order.size()));
    w.U16(unsigned(m.Restart));
    w.U16(unsigned(m.Channels));
    w.U16(unsigned(m.Patterns.size()));
    w.U16(unsigned(m.Instruments.size()));
    w.U16(1); // linear frequency table
    w.U16(unsigned(m.Speed));
    w.U16(unsigned(m.Bpm));
    for (size_t i = 0; i < 256; ++i) w.U8(i < m.Order.size() ? m.Order[i] : 0);

    for (const TPattern& p : m.Patterns) {
        Check(p.Rows >= 1 && p.Rows <= 256, "1 to 256 rows a pattern");
        Check(p.Cells.size() == size_t(p.Rows * m.Channels), "a cell for every row and channel");
        std::vector<uint8_t> packed = PackPattern(p, m.Channels);
        Check(packed.size() <= 0xFFFF, "packed pattern fits its size field");
        w.U32(PatternHeaderSize);
        w.U8(0); // packing type
        w.U16(unsigned(p.Rows));
        w.U16(unsigned(packed.size()));
        w.Bytes.insert(w.Bytes.end(), packed.begin(), packed.end());
    }

    for (const TInstrument& ins : m.Instruments) {
        const TSample& s = ins.Sample;
        Check(ins.Volume.Points.size() <= 12, "at most 12 envelope points");
        Check(s.LoopStart + s.LoopLength <= s.Data.size(), "loop inside the sample");
        size_t start = w.Size();
        w.U32(InstrumentHeaderSize);
        w.Text(ins.Name, 22);
        w.U8(0);
        w.U16(1); // one sample
        w.U32(SampleHeaderSize);
        w.Zeros(96); // every note plays sample 0
        for (size_t i = 0; i < 12; ++i) {
            bool used = i < ins.Volume.Points.size();
            w.U16(used ? ins.Volume.Points[i].Tick : 0);
            w.U16(used ? ins.Volume.Points[i].Value : 0);
        }
        w.Zeros(48); // no panning envelope
        w.U8(unsigned(ins.Volume.Points.size()));
        w.U8(0);
        w.U8(ins.Volume.Sustain >= 0 ? unsigned(ins.Volume.Sustain) : 0);
        w.U8(0), w.U8(0); // no envelope loop
        w.U8(0), w.U8(0), w.U8(0);
        unsigned type = ins.Volume.Points.empty() ? 0 : (1 | (ins.Volume.Sustain >= 0 ? 2 : 0));
        w.U8(type);
        w.U8(0);
        w.U8(ins.VibratoType), w.U8(ins.VibratoSweep), w.U8(ins.VibratoDepth), w.U8(ins.VibratoRate);
        w.U16(ins.Fadeout);
        w.U16(0);
        w.Zeros(InstrumentHeaderSize - (w.Size() - start));

        // Sample header: lengths in bytes (two a frame), 16-bit flag, forward loop flag.
        w.U32(uint32_t(s.Data.size() * 2));
        w.U32(s.LoopStart * 2);
        w.U32(s.LoopLength * 2);
        w.U8(s.Volume);
        w.U8(uint8_t(s.Finetune));
        w.U8(0x10 | (s.LoopLength ? 1 : 0));
        w.U8(s.Panning);
        w.U8(uint8_t(s.RelativeNote));
        w.U8(0);
        w.Text(s.Name, 22);

        // Sample data: each value stored as the difference from the one before.
        int16_t previous = 0;
        for (int16_t v : s.Data) {
            w.U16(uint16_t(uint16_t(v) - uint16_t(previous)));
            previous = v;
        }
    }
    return w.Bytes;
}

void Save(const std::string& path, const TModule& module) {
    std::vector<uint8_t> bytes = Encode(module);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

double Duration(const TModule& m) {
    int rows = 0;
    for (uint8_t o : m.Order) rows += m.Patterns[o].Rows;
    return rows * m.Speed * 2.5 / m.Bpm;
}

} // namespace xm
