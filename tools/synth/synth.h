// The small synthesiser behind every sound effect and every instrument of the music: curves
// over time, oscillators, noise, filters, resonators and the finishing steps (fades, levels).
// Signals are mono float buffers at one sample rate; everything is deterministic.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace synth {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

// A mono signal at `Rate`, nominal full scale +-1.
using TSignal = std::vector<float>;

// A value that changes over time (seconds): a frequency, a level, a filter cut-off.
class TCurve {
  public:
    TCurve(double constant) : Fn([constant](double) { return constant; }) {}
    template <class F, class = decltype(std::declval<F>()(0.0))> TCurve(F fn) : Fn(std::move(fn)) {}
    double operator()(double t) const { return Fn(t); }

  private:
    std::function<double(double)> Fn;
};

using TPoints = std::initializer_list<std::pair<double, double>>;

// Straight lines between (time, value) points; the first and last values hold outside them.
TCurve Line(TPoints points);
// Like Line but geometric between points (values > 0): even glides for pitches and cut-offs.
TCurve Glide(TPoints points);
// A struck envelope: a linear rise over `attack`, then an exponential fall with time constant `decay`.
TCurve Perc(double attack, double decay);
// Multiplies two curves.
TCurve operator*(TCurve a, TCurve b);
// A smooth random curve between -1 and 1 that changes about `rate` times a second: jitter, wobble.
TCurve Wobble(uint32_t seed, double rate, double seconds);

// A deterministic noise source (xorshift).
class TRandom {
  public:
    explicit TRandom(uint32_t seed) : State(seed * 2654435761u + 0x9E3779B9u) { Next(); }
    uint32_t Next() {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }
    double Unit() { return (Next() >> 8) / double(1 << 24); } // 0 <= x < 1
    double Bipolar() { return 2.0 * Unit() - 1.0; }           // -1 <= x < 1

  private:
    uint32_t State;
};

enum class EWave { Sine, Triangle, Saw, Square };

inline int Samples(double seconds) {
    return int(seconds * Rate + 0.5);
}
inline double Seconds(const TSignal& s) {
    return double(s.size()) / Rate;
}

// An oscillator: band-limited saw and square, so high notes do not alias.
TSignal Osc(EWave wave, double seconds, const TCurve& freq, const TCurve& amp = 1.0, double phase = 0.0);
// White noise.
TSignal Noise(double seconds, uint32_t seed, const TCurve& amp = 1.0);
// Sparse random clicks of random sign and size: crackle, debris, bubbles' pops.
TSignal Crackle(double seconds, uint32_t seed, const TCurve& perSecond, const TCurve& amp = 1.0);

// Two-pole state-variable filters with cut-off (Hz) and Q that may move over time.
void LowPass(TSignal& s, const TCurve& cutoff, double q = 0.707);
void HighPass(TSignal& s, const TCurve& cutoff, double q = 0.707);
void BandPass(TSignal& s, const TCurve& centre, double q = 1.0);

// A ringing mode of a struck body: frequency, level and the time its ring takes to fall by 60 dB.
struct TMode {
    double Freq, Level, Ring;
};
// Feeds `in` through a bank of resonators (metal, wood, glass); the result rings on after `in`.
TSignal Resonate(const TSignal& in, const std::vector<TMode>& modes, double tail);

// Multiplies by a curve over time.
void Shape(TSignal& s, const TCurve& amp);
// Adds `src` times `gain` into `dst` starting `at` seconds in, growing `dst` as needed.
void Mix(TSignal& dst, const TSignal& src, double gain = 1.0, double at = 0.0);
// Soft saturation: warmer and denser with larger `drive`, peak kept near 1.
void Drive(TSignal& s, double drive);
// Feedback echo; grows the signal by the echoes' tail.
void Echo(TSignal& s, double delay, double feedback, double wet, int repeats);
// Linear fade-in and a smooth (raised-cosine) fade-out at the ends, so nothing clicks.
void Fade(TSignal& s, double in, double out);
// Cuts the tail once it stays below `thresholdDb` under the peak, keeping a short fade.
void Trim(TSignal& s, double thresholdDb, double fadeOut);
// Removes any DC offset and rumble below `hz`.
void DcBlock(TSignal& s, double hz = 25.0);

struct TLevels {
    double PeakDb;     // highest sample, dB of full scale
    double RmsDb;      // whole signal
    double LoudnessDb; // loudest 400 ms, weighted like the ear (K-weighting), LUFS-like
};
TLevels Measure(const TSignal& s);

// Scales so the loudest 400 ms reaches `loudnessDb`, unless the peak would then pass `ceilingDb`.
void Normalize(TSignal& s, double loudnessDb, double ceilingDb);
// Scales so the peak is exactly `peakDb`.
void NormalizePeak(TSignal& s, double peakDb);

// Converts to 16-bit samples with rounding (the caller keeps the peak below full scale).
std::vector<int16_t> ToPcm16(const TSignal& s);

} // namespace synth
