// Instrument synthesis (see instruments.h). Sustained tones are sums of harmonics whose
// frequencies fit whole cycles into the loop, so the loop point is seamless by construction.
#include "instruments.h"

#include "synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace music {

using namespace synth;

namespace {

constexpr double MiddleC = 261.6255653005986;

double TickSeconds(int bpm) {
    return 2.5 / bpm;
}

// An envelope from (seconds, level 0..64) points.
xm::TEnvelope Envelope(std::initializer_list<std::pair<double, int>> points, int sustain, int bpm) {
    xm::TEnvelope e;
    int last = -1;
    for (const auto& p : points) {
        int tick = std::max(last + 1, int(std::lround(p.first / TickSeconds(bpm))));
        e.Points.push_back({uint16_t(tick), uint8_t(p.second)});
        last = tick;
    }
    e.Sustain = sustain;
    return e;
}

// The fade-out after release that takes about `seconds` to silence.
uint16_t Fadeout(double seconds, int bpm) {
    double ticks = std::max(1.0, seconds / TickSeconds(bpm));
    return uint16_t(std::clamp(std::lround(32768.0 / ticks), 1L, 4095L));
}

void Vibrato(xm::TInstrument& ins, double hz, int depth, double sweepSeconds, int bpm) {
    ins.VibratoType = 0; // sine
    ins.VibratoRate = uint8_t(std::clamp(std::lround(256.0 * hz * TickSeconds(bpm)), 1L, 63L));
    ins.VibratoDepth = uint8_t(depth);
    ins.VibratoSweep = uint8_t(std::clamp(std::lround(sweepSeconds / TickSeconds(bpm)), 0L, 255L));
}

// Turns a signal into an instrument whose sample sounds at `pitchHz`.
xm::TInstrument Make(const std::string& name, TSignal s, double pitchHz, uint32_t loopStart,
                     uint32_t loopLength, uint8_t pan) {
    NormalizePeak(s, -0.5);
    xm::TInstrument ins;
    ins.Name = name;
    ins.Sample.Name = name;
    ins.Sample.Data = ToPcm16(s);
    ins.Sample.LoopStart = loopStart;
    ins.Sample.LoopLength = loopLength;
    ins.Sample.Panning = pan;
    xm::Tune(ins.Sample, Rate, pitchHz);
    return ins;
}

// A drum: a one-shot at its natural speed on middle C, faded to silence at its end.
xm::TInstrument Drum(const std::string& name, TSignal s, uint8_t pan) {
    Fade(s, 0.0005, 0.01);
    return Make(name, std::move(s), MiddleC, 0, 0, pan);
}

struct TVoice {
    int Cycles; // whole cycles of the fundamental in the loop
    double Level;
    bool OddOnly; // square-like: odd harmonics only
};

// Sums the harmonics of the voices over `frames`; harmonic k of a voice has the amplitude
// level(frequency, k, seconds), asked once when `steady`, else at every frame. Frequencies fit
// the loop, so any `loop` frames where the levels hold still repeat without a seam.
TSignal Harmonics(int frames, int loop, const std::vector<TVoice>& voices, double maxHz, bool steady,
                  const std::function<double(double, int, double)>& level, uint32_t seed) {
    TSignal s(size_t(frames), 0.0f);
    TRandom rnd(seed);
    for (const TVoice& v : voices) {
        double f0 = double(v.Cycles) * Rate / loop;
        for (int k = 1; k * f0 < maxHz; ++k) {
            double phase = 2 * Pi * rnd.Unit();
            if (v.OddOnly && k % 2 == 0) continue;
            double w = 2 * Pi * k * f0 / Rate;
            double c = std::cos(phase), sn = std::sin(phase), cw = std::cos(w), sw = std::sin(w);
            double a = v.Level * level(k * f0, k, 0.0);
            for (int i = 0; i < frames; ++i) {
                if (!steady) a = v.Level * level(k * f0, k, double(i) / Rate);
                s[size_t(i)] += float(a * sn);
                double c2 = c * cw - sn * sw;
                sn = sn * cw + c * sw;
                c = c2;
            }
        }
    }
    return s;
}

// Gentle two-pole low-pass response at `f` for a cut-off `fc`.
double Rolloff(double f, double fc) {
    return 1.0 / std::sqrt(1.0 + std::pow(f / fc, 4));
}

// A fall from 1 to 0 over `seconds` that stays exactly 0 after (so loops after it hold still).
double Settle(double t, double seconds) {
    double x = std::max(0.0, 1.0 - t / seconds);
    return x * x;
}

} // namespace

xm::TInstrument Kick(int) {
    TSignal s = Osc(EWave::Sine, 0.45, Glide({{0, 170}, {0.04, 70}, {0.3, 45}}), Perc(0.001, 0.16));
    TSignal click = Noise(0.01, 201, Perc(0.0002, 0.002));
    LowPass(click, 5000);
    Mix(s, click, 0.5);
    Drive(s, 1.6);
    return Drum("kick", s, 128);
}

xm::TInstrument SoftKick(int) {
    TSignal s = Osc(EWave::Sine, 0.4, Glide({{0, 120}, {0.05, 60}, {0.3, 48}}), Perc(0.003, 0.14));
    return Drum("soft kick", s, 128);
}

xm::TInstrument Snare(int) {
    TSignal s = Osc(EWave::Sine, 0.4, Glide({{0, 230}, {0.03, 180}}), Perc(0.001, 0.05));
    Mix(s, Osc(EWave::Sine, 0.4, 330, Perc(0.001, 0.03)), 0.5);
    TSignal noise = Noise(0.4, 202, Perc(0.001, 0.12));
    BandPass(noise, 3500, 0.7);
    HighPass(noise, 1200);
    Mix(s, noise, 1.6);
    Drive(s, 1.3);
    return Drum("snare", s, 124);
}

xm::TInstrument Rim(int) {
    TSignal s = Osc(EWave::Sine, 0.12, Glide({{0, 900}, {0.02, 780}}), Perc(0.0005, 0.012));
    TSignal noise = Noise(0.12, 203, Perc(0.0005, 0.02));
    BandPass(noise, 2500, 2.0);
    Mix(s, noise, 0.8);
    Echo(s, 0.03, 0.3, 0.25, 2);
    return Drum("rim", s, 116);
}

xm::TInstrument ClosedHat(int) {
    TSignal s = Noise(0.15, 204, Perc(0.0005, 0.025));
    HighPass(s, 7000, 0.8);
    return Drum("closed hat", s, 156);
}

xm::TInstrument OpenHat(int) {
    TSignal s = Noise(0.7, 205, Perc(0.002, 0.2));
    HighPass(s, 6000, 0.8);
    return Drum("open hat", s, 156);
}

xm::TInstrument Shaker(int) {
    TSignal s = Noise(0.12, 206, Line({{0, 0}, {0.012, 1}, {0.04, 0.35}, {0.1, 0}}));
    BandPass(s, 6500, 1.2);
    HighPass(s, 3000);
    return Drum("shaker", s, 164);
}

xm::TInstrument Crash(int) {
    TSignal s = Noise(1.8, 207, Perc(0.002, 0.5));
    HighPass(s, 3000);
    TSignal ring = Resonate(Noise(0.02, 208, Perc(0.0005, 0.004)),
                            {{3170, 1, 1.2}, {4230, 0.8, 1.0}, {5390, 0.6, 0.9}, {6880, 0.5, 0.8}}, 1.8);
    Mix(s, ring, 0.2);
    LowPass(s, 14000);
    return Drum("crash", s, 148);
}

xm::TInstrument PluckBass(int bpm) {
    const int loop = 674, attack = Samples(0.2); // 674 frames: one cycle of about C2
    TSignal s = Harmonics(
        attack + loop, loop, {{1, 1.0, false}}, 9000, false,
        [](double f, int k, double t) {
            double fc = 380 + 2400 * std::pow(Settle(t, 0.2), 1.5);
            return (k == 1 ? 1.6 : 1.0) / k * Rolloff(f, fc);
        },
        210);
    Drive(s, 1.5); // still periodic: saturation has no memory
    xm::TInstrument ins = Make("pluck bass", s, double(Rate) / loop, uint32_t(attack), loop, 128);
    ins.Volume = Envelope({{0, 64}, {0.1, 54}, {0.16, 0}}, 1, bpm);
    ins.Fadeout = Fadeout(0.3, bpm);
    return ins;
}

xm::TInstrument SoftBass(int bpm) {
    const int loop = 674, attack = Samples(0.35);
    TSignal s = Harmonics(
        attack + loop, loop, {{1, 1.0, false}}, 2000, false,
        [](double, int k, double t) {
            switch (k) {
            case 1:
                return 1.0;
            case 2:
                return 0.12 + 0.3 * Settle(t, 0.35);
            case 3:
                return 0.04 + 0.15 * Settle(t, 0.25);
            case 4:
                return 0.1 * Settle(t, 0.2);
            default:
                return 0.0;
            }
        },
        211);
    xm::TInstrument ins = Make("soft bass", s, double(Rate) / loop, uint32_t(attack), loop, 128);
    ins.Volume = Envelope({{0, 0}, {0.006, 64}, {0.5, 46}, {0.62, 0}}, 2, bpm);
    ins.Fadeout = Fadeout(0.5, bpm);
    return ins;
}

xm::TInstrument Lead(int bpm) {
    const int loop = Rate / 2; // half a second: the detuned voices beat twice a second
    TSignal s = Harmonics(
        loop, loop, {{262, 1.0, true}, {263, 0.6, false}, {261, 0.4, false}}, 11000, true,
        [](double f, int k, double) { return Rolloff(f, 4500) / k; }, 212);
    xm::TInstrument ins = Make("lead", s, 262.0 * Rate / loop, 0, uint32_t(loop), 128);
    ins.Volume = Envelope({{0, 0}, {0.008, 64}, {0.2, 50}, {0.3, 0}}, 2, bpm);
    ins.Fadeout = Fadeout(0.4, bpm);
    Vibrato(ins, 5.5, 10, 0.3, bpm);
    return ins;
}

xm::TInstrument SoftLead(int bpm) {
    const int loop = Rate / 2;
    TSignal s = Harmonics(
        loop, loop, {{262, 1.0, false}, {263, 0.25, false}}, 6000, true,
        [](double, int k, double) {
            const double levels[] = {0, 1.0, 0.22, 0.12, 0.05, 0.03, 0.015};
            return k < 7 ? levels[k] : 0.0;
        },
        213);
    xm::TInstrument ins = Make("soft lead", s, 262.0 * Rate / loop, 0, uint32_t(loop), 128);
    ins.Volume = Envelope({{0, 0}, {0.06, 64}, {0.4, 56}, {0.55, 0}}, 2, bpm);
    ins.Fadeout = Fadeout(0.4, bpm);
    Vibrato(ins, 5.0, 8, 0.4, bpm);
    return ins;
}

namespace {
// A second of five detuned saws, softly filtered: the body of pads and strings.
TSignal PadTone() {
    return Harmonics(
        Rate, Rate,
        {{260, 0.5, false}, {261, 0.8, false}, {262, 1.0, false}, {263, 0.8, false}, {264, 0.5, false}},
        10000, true, [](double f, int k, double) { return Rolloff(f, 1500) / k; }, 214);
}
} // namespace

xm::TInstrument Pad(int bpm) {
    xm::TInstrument ins = Make("pad", PadTone(), 262.0, 0, uint32_t(Rate), 128);
    ins.Volume = Envelope({{0, 0}, {0.5, 64}, {1.2, 56}, {1.9, 0}}, 2, bpm);
    ins.Fadeout = Fadeout(0.8, bpm);
    return ins;
}

xm::TInstrument Strings(int bpm) {
    xm::TInstrument ins = Make("strings", PadTone(), 262.0, 0, uint32_t(Rate), 128);
    ins.Volume = Envelope({{0, 0}, {0.9, 64}, {1.5, 58}, {2.4, 0}}, 2, bpm);
    ins.Fadeout = Fadeout(1.0, bpm);
    Vibrato(ins, 5.0, 5, 1.0, bpm);
    return ins;
}

xm::TInstrument Piano(int bpm) {
    // Two-operator FM: the brightness of the strike fades faster than the tone.
    const double f = 523.25, len = 2.0;
    TSignal s(size_t(Samples(len)));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        double index = 0.3 + 1.6 * std::exp(-t / 0.25);
        double a = std::sin(2 * Pi * f * t + index * std::sin(2 * Pi * f * t));
        double b = std::sin(2 * Pi * f * 1.0015 * t + index * std::sin(2 * Pi * f * 1.0015 * t));
        double tine = std::sin(2 * Pi * f * 7 * t) * std::exp(-t / 0.03);
        s[i] = float((a + 0.4 * b + 0.08 * tine) * Perc(0.002, 0.7)(t));
    }
    Fade(s, 0, 0.3);
    xm::TInstrument ins = Make("piano", s, f, 0, 0, 108);
    ins.Volume = Envelope({{0, 64}, {0.02, 64}, {0.2, 0}}, 1, bpm);
    ins.Fadeout = Fadeout(0.3, bpm);
    return ins;
}

xm::TInstrument Pluck(int bpm) {
    const double f = 523.25, len = 0.6;
    TSignal s = Osc(EWave::Saw, len, f);
    Mix(s, Osc(EWave::Square, len, f * 1.004), 0.5);
    LowPass(s, Glide({{0, 7000}, {0.12, 1200}, {len, 700}}), 1.3);
    Shape(s, Perc(0.001, 0.14));
    Fade(s, 0, 0.05);
    xm::TInstrument ins = Make("pluck", s, f, 0, 0, 144);
    ins.Volume = Envelope({{0, 64}, {0.02, 64}, {0.1, 0}}, 1, bpm);
    ins.Fadeout = Fadeout(0.2, bpm);
    return ins;
}

} // namespace music
