// Small pieces several recipes share: noise bursts, pitched thumps, bell notes and struck
// bodies. Each is a line or two over the synthesiser, named for what it sounds like.
#pragma once

#include "synth.h"

#include <vector>

namespace sfx {

using namespace synth;

// How long a struck sound lasts until it has died away (about -70 dB), so no part of a recipe
// ends while still audible.
inline double DieAway(double attack, double decay) {
    return attack + 8.0 * decay;
}

// A burst of noise with a struck envelope, band-limited to [lowCut, highCut] (0 = open).
inline TSignal Burst(uint32_t seed, double attack, double decay, double lowCut, double highCut) {
    TSignal s = Noise(DieAway(attack, decay), seed, Perc(attack, decay));
    if (highCut > 0) LowPass(s, highCut);
    if (lowCut > 0) HighPass(s, lowCut);
    return s;
}

// A sine that drops from `from` to `to` Hz within `glide` seconds and dies away: kicks, thuds.
inline TSignal Thump(double from, double to, double glide, double decay) {
    return Osc(EWave::Sine, DieAway(0.001, decay), Glide({{0, from}, {glide, to}}), Perc(0.001, decay));
}

// A struck tone of steady pitch.
inline TSignal Ping(EWave wave, double freq, double attack, double decay) {
    return Osc(wave, DieAway(attack, decay), freq, Perc(attack, decay));
}

// A frequency curve scaled by a constant ratio.
inline TCurve Times(TCurve f, double ratio) {
    return TCurve([f = std::move(f), ratio](double t) { return f(t) * ratio; });
}

// A bell-like note: the fundamental rings longest, the upper partials fade sooner.
inline TSignal Bell(double freq, double decay) {
    TSignal s = Ping(EWave::Sine, freq, 0.002, decay);
    Mix(s, Ping(EWave::Sine, freq * 1.003, 0.002, decay), 0.35);
    Mix(s, Ping(EWave::Sine, freq * 2.0, 0.0015, decay * 0.45), 0.3);
    Mix(s, Ping(EWave::Sine, freq * 3.0, 0.001, decay * 0.25), 0.12);
    return s;
}

// A hard object struck once: a short click exciting the given ringing modes.
inline TSignal Struck(uint32_t seed, const std::vector<TMode>& modes, double tail) {
    return Resonate(Burst(seed, 0.0002, 0.0012, 800, 0), modes, tail);
}

} // namespace sfx
