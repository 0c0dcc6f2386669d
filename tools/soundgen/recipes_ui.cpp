// Recipes of the interface, clock and pickup sounds, and the police siren. These are heard
// often, so they stay soft-edged: short attacks without harsh highs, tails that ring briefly.
#include "recipe_kit.h"
#include "recipes.h"

#include <algorithm>
#include <cmath>

namespace sfx {

// A soft "tock": a sine blip that drops a little in pitch, with a faint tick on top.
static TSignal Tock(double from, double to, double decay, uint32_t seed) {
    TSignal s = Osc(EWave::Sine, DieAway(0.0008, decay), Glide({{0, from}, {0.03, to}}), Perc(0.0008, decay));
    Mix(s, Burst(seed, 0.0003, 0.003, 2000, 6000), 0.2);
    LowPass(s, 5000);
    return s;
}

TSignal Check() {
    return Tock(1500, 1100, 0.010, 11);
}

// Two tocks, rising: a confirmation rather than a plain click.
TSignal Check2() {
    TSignal s = Tock(1000, 800, 0.009, 12);
    Mix(s, Tock(1350, 1050, 0.012, 13), 1.0, 0.055);
    return s;
}

// The starter cranks with a chugging whirr, the engine catches, revs once and settles to idle.
TSignal Begin() {
    const double len = 2.0;
    TSignal starter =
        Osc(EWave::Saw, 0.75, Line({{0, 150}, {0.7, 190}}), Line({{0, 0}, {0.03, 1}, {0.6, 1}, {0.75, 0}}));
    Shape(starter, [](double t) {
        double c = 0.5 + 0.5 * std::sin(2 * Pi * 7.5 * t);
        return 0.3 + 0.7 * c * c;
    });
    BandPass(starter, 900, 1.2);

    TCurve firing = Glide({{0.55, 14}, {0.7, 30}, {0.95, 78}, {1.25, 60}, {1.6, 36}, {len, 34}});
    TCurve level = Line({{0, 0}, {0.55, 0}, {0.65, 1}, {1.0, 1}, {1.6, 0.75}, {len, 0}});
    TSignal engine = Osc(EWave::Saw, len, firing, level);
    Mix(engine, Osc(EWave::Square, len, Times(firing, 0.5), level), 0.6);
    Mix(engine, Noise(len, 14, level), 0.15);
    LowPass(engine, Glide({{0.55, 300}, {0.95, 1400}, {1.6, 500}}), 1.4);
    Drive(engine, 2.0);
    LowPass(engine, 3500);
    Mix(starter, engine, 1.2);
    return starter;
}

// A brass note: two slightly detuned saws opening up like a horn, with late vibrato.
static TSignal Brass(double freq, double seconds) {
    TCurve vibrato = [freq](double t) {
        double depth = std::clamp((t - 0.2) / 0.2, 0.0, 1.0) * 0.006;
        return freq * (1.0 + depth * std::sin(2 * Pi * 5.5 * t));
    };
    TCurve env = Line({{0, 0}, {0.015, 1}, {seconds - 0.06, 0.8}, {seconds, 0}});
    TSignal s = Osc(EWave::Saw, seconds, vibrato, env);
    Mix(s, Osc(EWave::Saw, seconds, Times(vibrato, 1.004), env), 0.8);
    LowPass(s, Glide({{0, freq * 2}, {0.04, std::min(6000.0, freq * 8)}, {0.25, std::min(4000.0, freq * 5)}}),
            0.9);
    return s;
}

// A short fanfare: G, C, E, then a held G over a C major chord.
TSignal Finish() {
    TSignal s;
    const double steps[] = {392.00, 523.25, 659.26};
    for (int i = 0; i < 3; ++i) Mix(s, Brass(steps[i], 0.13), 0.8, 0.12 * i);
    Mix(s, Brass(783.99, 0.95), 1.0, 0.36);
    for (double f : {261.63, 329.63, 392.00}) Mix(s, Brass(f, 0.95), 0.45, 0.36);
    Echo(s, 0.09, 0.3, 0.2, 2);
    return s;
}

// Beeps that fall steadily in pitch: the clock has run out.
TSignal TimesUp() {
    const double len = 1.5;
    TCurve pitch = Glide({{0, 1000}, {1.4, 300}});
    TCurve gate = [](double t) {
        double g = std::clamp(3.0 * std::sin(2 * Pi * 6.0 * t), 0.0, 1.0);
        return t < 1.42 ? g : 0.0;
    };
    TSignal s = Osc(EWave::Square, len, pitch, gate);
    LowPass(s, 2500);
    Mix(s, Osc(EWave::Sine, len, pitch, gate), 0.8);
    return s;
}

// A clock tick with a short bright beep.
TSignal Time() {
    TSignal s = Ping(EWave::Sine, 1760, 0.002, 0.025);
    Mix(s, Ping(EWave::Triangle, 3520, 0.001, 0.015), 0.2);
    Mix(s, Burst(15, 0.0002, 0.002, 3000, 9000), 0.3);
    return s;
}

// Two bell notes a fourth apart, the second ringing on.
TSignal Coin() {
    TSignal s = Bell(987.77, 0.05);
    Mix(s, Bell(1318.51, 0.1), 1.0, 0.075);
    return s;
}

// A wrench's ratchet: two strokes of five metallic clicks.
TSignal Repair() {
    TSignal s;
    for (int stroke = 0; stroke < 2; ++stroke) {
        double tune = stroke == 0 ? 1.0 : 1.06;
        for (int i = 0; i < 5; ++i) {
            std::vector<TMode> modes = {{2300 * tune, 1.0, 0.05},
                                        {3900 * tune, 0.6, 0.035},
                                        {5600 * tune, 0.4, 0.025},
                                        {1200 * tune, 0.5, 0.03}};
            TSignal click = Struck(100 + stroke * 10 + i, modes, 0.06);
            Mix(click, Ping(EWave::Sine, 700, 0.0005, 0.005), 0.3);
            Mix(s, click, i % 2 ? 0.8 : 1.0, 0.3 * stroke + 0.045 * i);
        }
    }
    return s;
}

// A car horn: two buzzy tones a third apart sounding together.
TSignal Horn() {
    const double len = 0.5;
    TCurve env = Line({{0, 0}, {0.02, 1}, {0.42, 0.95}, {len, 0}});
    TSignal s = Osc(EWave::Saw, len, 415, env);
    Mix(s, Osc(EWave::Saw, len, 523, env), 0.9);
    Mix(s, Osc(EWave::Square, len, 207.5, env), 0.3);
    LowPass(s, 2000, 1.0);
    TSignal formant = s;
    BandPass(formant, 1200, 2.0);
    Mix(s, formant, 0.8);
    Drive(s, 1.5);
    LowPass(s, 4500);
    return s;
}

// Fuel poured in: three round bubbles rising in pitch over a low gurgle.
TSignal Oil() {
    TSignal s;
    const struct { double At, From, To; } glugs[] = {{0.0, 170, 380}, {0.13, 200, 430}, {0.28, 160, 360}};
    for (const auto& g : glugs) {
        Mix(s, Osc(EWave::Sine, 0.4, Glide({{0, g.From}, {0.1, g.To}}), Perc(0.004, 0.045)), 1.0, g.At);
        TSignal gurgle = Noise(DieAway(0.005, 0.03), uint32_t(g.From), Perc(0.005, 0.03));
        LowPass(gurgle, 450, 1.5);
        Mix(s, gurgle, 0.5, g.At);
    }
    LowPass(s, 1500);
    return s;
}

// A rising arpeggio of bell notes: C, E, G, C, E.
TSignal Life() {
    TSignal s;
    const double notes[] = {523.25, 659.26, 783.99, 1046.50, 1318.51};
    for (int i = 0; i < 5; ++i) {
        double decay = i == 4 ? 0.2 : 0.08;
        TSignal n = Bell(notes[i], decay);
        TSignal edge = Ping(EWave::Square, notes[i], 0.002, 0.03);
        LowPass(edge, 3000);
        Mix(n, edge, 0.15);
        Mix(s, n, 1.0, 0.065 * i);
    }
    return s;
}

// Shimmering energy rising: detuned partials glide up an octave and two, with a fast tremolo.
TSignal Shield() {
    const double len = 1.0;
    TCurve base = Glide({{0, 260}, {0.8, 1040}});
    TCurve env = Line({{0, 0}, {0.12, 1}, {0.7, 0.85}, {len, 0}});
    TCurve shimmer = [](double t) { return 0.65 + 0.35 * std::sin(2 * Pi * 16 * t); };
    TSignal s;
    const double ratios[] = {1.0, 1.5, 2.0, 3.0, 4.0}, levels[] = {1.0, 0.5, 0.45, 0.25, 0.15};
    for (int i = 0; i < 5; ++i) {
        Mix(s, Osc(EWave::Sine, len, Times(base, ratios[i] * 0.996), env * shimmer), levels[i]);
        Mix(s, Osc(EWave::Sine, len, Times(base, ratios[i] * 1.004), env), levels[i] * 0.7);
    }
    TSignal sparkle = Noise(len, 16, env * shimmer);
    HighPass(sparkle, 6000);
    Mix(s, sparkle, 0.08);
    return s;
}

// A weapon cocked: the slide drawn back (light click, a short rasp) and let forward (heavier).
TSignal Weapon() {
    TSignal s = Struck(21, {{1900, 1.0, 0.04}, {3300, 0.7, 0.03}, {4700, 0.5, 0.02}, {820, 0.4, 0.03}}, 0.05);
    Mix(s, Thump(400, 250, 0.02, 0.008), 0.5);
    TSignal rasp = Noise(0.14, 22, Line({{0, 0}, {0.03, 0.12}, {0.12, 0.05}, {0.14, 0}}));
    BandPass(rasp, 3000, 1.5);
    Mix(s, rasp, 1.0, 0.02);
    TSignal back =
        Struck(23, {{1500, 1.0, 0.05}, {2700, 0.8, 0.04}, {4100, 0.5, 0.03}, {650, 0.5, 0.04}}, 0.06);
    Mix(back, Thump(320, 180, 0.02, 0.01), 0.6);
    Mix(s, back, 1.2, 0.17);
    Drive(s, 3.0); // clicks are all peak: saturation gives them body at a sane level
    return s;
}

// One wail of a police siren, up and back down. Plays are one period apart and overlap by a
// little with equal-power fades, so a run of plays sounds as one continuous siren.
TSignal Siren() {
    const double len = SirenPeriod + SirenOverlap;
    TCurve pitch = [](double t) {
        double x = 0.5 - 0.5 * std::cos(2 * Pi * t / SirenPeriod);
        return 640 + 720 * x;
    };
    TSignal s = Osc(EWave::Triangle, len, pitch);
    Mix(s, Osc(EWave::Square, len, pitch), 0.35);
    LowPass(s, 1800, 0.8);
    Drive(s, 1.3);
    Shape(s, [len](double t) {
        if (t < SirenOverlap) return std::sin(0.5 * Pi * t / SirenOverlap);
        if (t > len - SirenOverlap)
            return std::cos(0.5 * Pi * std::min(1.0, (t - (len - SirenOverlap)) / SirenOverlap));
        return 1.0;
    });
    return s;
}

} // namespace sfx
