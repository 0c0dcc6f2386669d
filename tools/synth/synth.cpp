// The synthesiser's building blocks (see synth.h). Plain loops over float buffers: every
// sound of the game is well under a second or two, so clarity wins over speed here.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

using TPointList = std::vector<std::pair<double, double>>;

// Finds the segment of a breakpoint list holding `t` and the position within it (0..1).
template <class Blend> double Between(const TPointList& p, double t, Blend blend) {
    // Times before the first point or after the last hold the end values, so curves stay flat
    // outside their breakpoints; the list must not be empty. Example: for {0, 6000}, {0.15, 1800}
    // and t = 0.075, the scan stops at i = 1 and x = 0.5.
    if (t <= p.front().first) return p.front().second;
    if (t >= p.back().first) return p.back().second;
    size_t i = 1;
    while (p[i].first < t) ++i;
    double span = p[i].first - p[i - 1].first;
    // A zero-width span yields the later point's value instead of dividing by zero.
    double x = span > 0 ? (t - p[i - 1].first) / span : 1.0;
    return blend(p[i - 1].second, p[i].second, x);
}

// Correction of a naive saw or square step so the edge is band-limited (polynomial BLEP).
double PolyBlep(double t, double dt) {
    // Just after a wrap, the correction runs from -1 up to 0. Example: dt = 0.1 and phase 0.05
    // give t = 0.5 and a correction of -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the wrap, the correction rises from 0 toward 1, so the jump is smoothed over two
    // samples.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Topology-preserving state-variable filter; stable while its cut-off moves.
enum class EFilterOut { Low, Band, High };
// The cut-off curve is read in seconds at every sample, so a filter can sweep; both integrator
// states start at zero on each call, and k = 1/q sets the damping.
void Svf(TSignal& s, const TCurve& cutoff, double q, EFilterOut out) {
    double ic1 = 0, ic2 = 0;
    const double k = 1.0 / q;
    for (size_t i = 0; i < s.size(); ++i) {
        // The clamp keeps tan finite: as fc nears Rate/2, tan(Pi*fc/Rate) grows without bound.
        double fc = std::clamp(cutoff(double(i) / Rate), 10.0, Rate * 0.45);
        double g = std::tan(Pi * fc / Rate);
        double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v0 = s[i];
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        // Low and band are the two integrator outputs; high is what remains once both are taken
        // from the input.
        double y = out == EFilterOut::Low ? v2 : out == EFilterOut::Band ? v1 : v0 - k * v1 - v2;
        s[i] = float(y);
    }
}

// A biquad section for the loudness weighting.
struct TBiquad {
    double B0, B1, B2, A1, A2;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    // Direct form I: the A terms are the feedback side, with the leading coefficient already
    // normalised to 1.
    double Step(double x) {
        double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
        X2 = X1, X1 = x, Y2 = Y1, Y1 = y;
        return y;
    }
};

// The ear-like weighting of loudness meters: a high shelf of about +4 dB above 1.7 kHz and a
// gentle high-pass near 38 Hz, derived for our sample rate.
std::vector<double> KWeighted(const TSignal& s) {
    double k = std::tan(Pi * 1681.974450955533 / Rate), q = 0.7071752369554196;
    double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    TBiquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    k = std::tan(Pi * 38.13547087602444 / Rate), q = 0.5003270373238773;
    a0 = 1.0 + k / q + k * k;
    TBiquad high{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    std::vector<double> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = high.Step(shelf.Step(s[i]));
    return out;
}

// Silence maps to -200 dB rather than minus infinity, so later sums and comparisons stay finite.
double Db(double amplitude) {
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -200.0;
}

} // namespace

// The points are copied into the closure, so the curve outlives the list it was built from.
TCurve Line(TPoints points) {
    TPointList p(points);
    return TCurve([p](double t) {
        return Between(p, t, [](double a, double b, double x) { return a + (b - a) * x; });
    });
}

// Interpolates geometrically, which suits pitches and cut-offs. Example: halfway from 6000 to 1800
// gives 6000 * 0.3^0.5, about 3286 Hz. Point values need to be positive.
TCurve Glide(TPoints points) {
    TPointList p(points);
    return TCurve([p](double t) {
        return Between(p, t, [](double a, double b, double x) { return a * std::pow(b / a, x); });
    });
}

// A linear attack, then an exponential fall with `decay` as the time constant: at attack + decay
// the level is 1/e, about 0.37.
TCurve Perc(double attack, double decay) {
    return TCurve([attack, decay](double t) {
        if (t < 0) return 0.0;
        if (t < attack) return t / attack;
        return std::exp(-(t - attack) / decay);
    });
}

// Both curves are moved into the product, so the result owns them.
TCurve operator*(TCurve a, TCurve b) {
    return TCurve([a = std::move(a), b = std::move(b)](double t) { return a(t) * b(t); });
}

// Places `rate` random knots per second, plus spares for the end. Example: 0.75 s at 25 per second
// gives 18 + 3 = 21 knots. Negative times read the first knot; past the end, the index and blend
// clamp so the last knot holds.
TCurve Wobble(uint32_t seed, double rate, double seconds) {
    TRandom rnd(seed);
    std::vector<double> knots(size_t(seconds * rate) + 3);
    for (double& k : knots) k = rnd.Bipolar();
    return TCurve([knots, rate](double t) {
        double x = std::max(0.0, t * rate);
        size_t i = std::min(size_t(x), knots.size() - 2);
        double f = std::min(1.0, x - double(i));
        double w = 0.5 - 0.5 * std::cos(Pi * f); // cosine blend: no corners
        return knots[i] + (knots[i + 1] - knots[i]) * w;
    });
}

// The phase runs in cycles from 0 to 1 and advances by freq/Rate each sample. Saw and square get
// edge corrections; sine and triangle have no jumps and need none.
TSignal Osc(EWave wave, double seconds, const TCurve& freq, const TCurve& amp, double phase) {
    TSignal s(Samples(seconds));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        // Capping the step at half a cycle keeps the edge correction's window inside one period.
        double dt = std::min(freq(t) / Rate, 0.5);
        double v = 0;
        switch (wave) {
        case EWave::Sine:
            v = std::sin(2 * Pi * phase);
            break;
        case EWave::Triangle:
            v = 1.0 - 4.0 * std::fabs(phase - 0.5);
            break;
        case EWave::Saw:
            v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            break;
        case EWave::Square:
            // A square has two edges, at phases 0 and 0.5, and each gets its own correction.
            v = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
            break;
        }
        s[i] = float(v * amp(t));
        phase += dt;
        phase -= std::floor(phase);
    }
    return s;
}

// Each seed gives the same noise on every run, so the output files are reproducible.
TSignal Noise(double seconds, uint32_t seed, const TCurve& amp) {
    TRandom rnd(seed);
    TSignal s(Samples(seconds));
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(rnd.Bipolar() * amp(double(i) / Rate));
    return s;
}

// Each sample fires with probability perSecond/Rate, so `perSecond` is the expected count of
// clicks per second. A click has a random sign and a size between 0.3 and 1 times amp; all other
// samples stay zero.
TSignal Crackle(double seconds, uint32_t seed, const TCurve& perSecond, const TCurve& amp) {
    TRandom rnd(seed);
    TSignal s(Samples(seconds));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        if (rnd.Unit() < perSecond(t) / Rate)
            s[i] = float((0.3 + 0.7 * rnd.Unit()) * (rnd.Unit() < 0.5 ? -1 : 1) * amp(t));
    }
    return s;
}

void LowPass(TSignal& s, const TCurve& cutoff, double q) {
    Svf(s, cutoff, q, EFilterOut::Low);
}
void HighPass(TSignal& s, const TCurve& cutoff, double q) {
    Svf(s, cutoff, q, EFilterOut::High);
}
void BandPass(TSignal& s, const TCurve& centre, double q) {
    Svf(s, centre, q, EFilterOut::Band);
}

// The output is longer than the input by `tail`, so the modes can ring on; each mode's resonator
// is summed into it separately.
TSignal Resonate(const TSignal& in, const std::vector<TMode>& modes, double tail) {
    TSignal out(in.size() + Samples(tail));
    for (const TMode& m : modes) {
        // Two-pole resonator; input scaled by sin(w) so an impulse rings at about m.Level.
        double w = 2 * Pi * m.Freq / Rate;
        // Chooses the pole radius so the ring falls to 0.001 (-60 dB) after m.Ring seconds:
        // r^(Ring*Rate) = 0.001.
        double r = std::exp(std::log(0.001) / (m.Ring * Rate));
        double c1 = 2 * r * std::cos(w), c2 = -r * r, g = std::sin(w) * m.Level;
        double y1 = 0, y2 = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            double x = i < in.size() ? in[i] : 0.0;
            double y = g * x + c1 * y1 + c2 * y2;
            y2 = y1, y1 = y;
            out[i] += float(y);
        }
    }
    return out;
}

void Shape(TSignal& s, const TCurve& amp) {
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(s[i] * amp(double(i) / Rate));
}

// The destination grows to fit, so mixing into an empty signal at an offset works; this is how the
// fanfares and clicks are laid out in time.
void Mix(TSignal& dst, const TSignal& src, double gain, double at) {
    size_t start = size_t(Samples(at));
    if (dst.size() < start + src.size()) dst.resize(start + src.size());
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += float(src[i] * gain);
}

// Divides by tanh(drive) so a full-scale input still maps to 1. Example: with drive 2, an input of
// 0.5 becomes tanh(1) * 1.037, about 0.79.
void Drive(TSignal& s, double drive) {
    double norm = 1.0 / std::tanh(drive);
    for (float& v : s) v = float(std::tanh(drive * v) * norm);
}

// Echoes are taken from the dry copy, so they do not feed on each other. Repeat r lands at r*delay
// with a gain of wet * feedback^(r-1); for the rifle, that is 0.25 at 0.11 s and 0.075 at 0.22 s.
void Echo(TSignal& s, double delay, double feedback, double wet, int repeats) {
    size_t d = size_t(Samples(delay));
    TSignal dry = s;
    s.resize(s.size() + d * size_t(repeats));
    double g = wet;
    for (int r = 1; r <= repeats; ++r, g *= feedback)
        for (size_t i = 0; i < dry.size(); ++i) s[i + d * size_t(r)] += float(dry[i] * g);
}

void Fade(TSignal& s, double in, double out) {
    size_t n = s.size();
    // Both lengths are clamped to the signal. A zero length skips its loop, which also avoids
    // dividing by zero.
    size_t fi = std::min(n, size_t(Samples(in))), fo = std::min(n, size_t(Samples(out)));
    for (size_t i = 0; i < fi; ++i) s[i] *= float(double(i) / fi);
    for (size_t i = 0; i < fo; ++i) {
        double x = double(i + 1) / fo; // reaches exactly 0 on the last sample
        s[n - fo + i] *= float(0.5 * (1.0 + std::cos(Pi * x)));
    }
}

// The threshold is relative to the peak: -50 dB keeps samples down to about 0.0032 of it. An
// all-zero signal gets a limit of 0, so nothing is cut. After the cut, `fadeOut` of audio is kept
// and faded to silence.
void Trim(TSignal& s, double thresholdDb, double fadeOut) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    float limit = float(peak * std::pow(10.0, thresholdDb / 20.0));
    size_t last = s.size();
    while (last > 0 && std::fabs(s[last - 1]) < limit) --last;
    size_t keep = std::min(s.size(), last + size_t(Samples(fadeOut)));
    s.resize(keep);
    Fade(s, 0, fadeOut);
}

void DcBlock(TSignal& s, double hz) {
    double r = std::exp(-2 * Pi * hz / Rate);
    double x1 = 0, y1 = 0;
    for (float& v : s) {
        // A one-zero, one-pole high-pass: the zero at DC removes the offset, and r sets how close
        // to 0 Hz the cut sits.
        double y = v - x1 + r * y1;
        x1 = v, y1 = y;
        v = float(y);
    }
}

TLevels Measure(const TSignal& s) {
    double peak = 0, sum = 0;
    for (float v : s) peak = std::max(peak, double(std::fabs(v))), sum += double(v) * v;
    // Loudest 400 ms window of the weighted signal; shorter sounds count as padded with silence.
    std::vector<double> k = KWeighted(s);
    // The running sum adds the newest squared sample and drops the one w samples back, giving
    // every 400 ms window in one pass.
    const size_t w = size_t(Samples(0.4));
    double window = 0, best = 0;
    for (size_t i = 0; i < k.size(); ++i) {
        window += k[i] * k[i];
        if (i >= w) window -= k[i - w] * k[i - w];
        best = std::max(best, window);
    }
    TLevels l;
    l.PeakDb = Db(peak);
    l.RmsDb = s.empty() ? -200.0 : 10.0 * std::log10(std::max(sum / s.size(), 1e-20));
    // Dividing by w even for short sounds counts their missing time as silence.
    l.LoudnessDb = -0.691 + 10.0 * std::log10(std::max(best / w, 1e-20));
    return l;
}

void Normalize(TSignal& s, double loudnessDb, double ceilingDb) {
    TLevels l = Measure(s);
    // Takes the smaller of the two gains, so the ceiling wins for sharp sounds. Example: a sound
    // at -30 loudness and -6 dB peak, with a -16 target and a -1 ceiling, gets +5 dB rather than
    // +14.
    double gainDb = std::min(loudnessDb - l.LoudnessDb, ceilingDb - l.PeakDb);
    double g = std::pow(10.0, gainDb / 20.0);
    for (float& v : s) v = float(v * g);
}

void NormalizePeak(TSignal& s, double peakDb) {
    TLevels l = Measure(s);
    double g = std::pow(10.0, (peakDb - l.PeakDb) / 20.0);
    for (float& v : s) v = float(v * g);
}

std::vector<int16_t> ToPcm16(const TSignal& s) {
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = int16_t(std::clamp(std::lround(double(s[i]) * 32767.0), -32767L, 32767L));
    return out;
}

} // namespace synth
