// Recipes of the weapons, impacts, crashes and road sounds. Most are noise shaped by filters
// and struck resonant bodies over a pitched thump; saturation glues the layers together.
#include "recipe_kit.h"
#include "recipes.h"

namespace sfx {

// A fireball: a deep falling boom, a roar that darkens as it spreads, and scattering debris.
TSignal Exp() {
    const double len = 1.6;
    TSignal s = Thump(90, 38, 0.4, 0.25);
    TSignal body = Noise(len, 31, Perc(0.002, 0.4));
    LowPass(body, Glide({{0, 6000}, {0.15, 1800}, {1.2, 250}}), 0.9);
    Mix(s, body, 1.2);
    TSignal rumble = Noise(len, 32, Perc(0.05, 0.5));
    LowPass(rumble, 160, 0.7);
    Mix(s, rumble, 1.5);
    TSignal debris = Crackle(len, 33, Glide({{0, 900}, {1.2, 30}}), Perc(0.01, 0.5));
    BandPass(debris, 1800, 1.2);
    LowPass(debris, 4000);
    Mix(s, debris, 0.5);
    Drive(s, 1.8);
    return s;
}

// Rubber squealing on tarmac: a jittering high tone with stick-slip flutter over a narrow hiss.
TSignal Skid() {
    const double len = 0.75;
    TCurve env = Line({{0, 0}, {0.04, 1}, {0.55, 0.85}, {len, 0}});
    TCurve jitter = Wobble(41, 25, len), flutter = Wobble(42, 40, len);
    TCurve pitch = [jitter](double t) { return 1050 + 70 * jitter(t) - 120 * t; };
    TSignal s = Osc(EWave::Triangle, len, pitch, env);
    Mix(s, Osc(EWave::Sine, len, Times(pitch, 2.0), env), 0.35);
    Shape(s, [flutter](double t) { return 0.7 + 0.3 * flutter(t); });
    TSignal hiss = Noise(len, 43, env);
    BandPass(hiss, 2600, 3.0);
    Mix(s, hiss, 0.5);
    HighPass(s, 300);
    LowPass(s, 7000);
    return s;
}

// A rocket leaves the tube: a low thump and blast, then the motor's whoosh flying away.
TSignal Bazooka() {
    const double len = 1.0;
    TSignal s = Thump(140, 45, 0.12, 0.1);
    Mix(s, Burst(51, 0.001, 0.05, 0, 2500), 0.6);
    TSignal whoosh = Noise(len, 52, Line({{0, 0}, {0.06, 0.9}, {0.25, 1}, {len, 0}}));
    BandPass(whoosh, Glide({{0, 500}, {0.25, 1800}, {len, 700}}), 1.6);
    Mix(s, whoosh, 1.2);
    TSignal roar = Noise(len, 53, Line({{0, 0}, {0.04, 1}, {0.5, 0.3}, {len, 0}}));
    LowPass(roar, 400);
    Mix(s, roar, 0.5);
    Drive(s, 1.5);
    LowPass(s, 6000);
    return s;
}

// A rifle: a supersonic crack, a short snap of the muzzle, and the shot echoing back.
TSignal Rifle() {
    const double len = 0.7;
    TSignal s = Burst(61, 0.0003, 0.006, 1800, 0);
    Mix(s, Burst(62, 0.0005, 0.02, 800, 2500), 0.8);
    Mix(s, Thump(240, 110, 0.05, 0.03), 0.5);
    TSignal tail = Noise(len, 63, Perc(0.008, 0.16));
    LowPass(tail, Glide({{0, 2500}, {0.6, 500}}));
    Mix(s, tail, 0.3);
    Drive(s, 2.5);
    Echo(s, 0.11, 0.3, 0.25, 2);
    return s;
}

// A pistol: a compact bang with some body, darker and shorter than the rifle.
TSignal Gun() {
    const double len = 0.45;
    TSignal s = Noise(len, 71, Perc(0.0004, 0.008));
    BandPass(s, 2200, 0.8);
    TSignal body = Noise(len, 72, Perc(0.001, 0.045));
    LowPass(body, Glide({{0, 2500}, {0.2, 600}}));
    Mix(s, body, 0.9);
    Mix(s, Thump(190, 85, 0.06, 0.05), 0.7);
    TSignal tail = Noise(len, 73, Perc(0.01, 0.09));
    LowPass(tail, 900);
    Mix(s, tail, 0.25);
    Drive(s, 2.0);
    return s;
}

// A shotgun: a heavy boom, the blast closing down from bright to dull, a low tail.
TSignal Shotgun() {
    const double len = 0.9;
    TSignal s = Thump(110, 42, 0.15, 0.16);
    Shape(s, 1.2); // weight in the boom, against the blast
    TSignal blast = Noise(len, 81, Perc(0.001, 0.12));
    LowPass(blast, Glide({{0, 5000}, {0.1, 1500}, {0.6, 300}}));
    Mix(s, blast, 1.0);
    Mix(s, Burst(82, 0.0003, 0.01, 1200, 0), 0.6);
    TSignal tail = Noise(len, 83, Perc(0.02, 0.25));
    LowPass(tail, 350);
    Mix(s, tail, 0.5);
    Drive(s, 2.2);
    return s;
}

// A bullet striking a vehicle: a dull thud, a sharp hit and a brief metallic ping.
TSignal Pula() {
    TSignal s = Thump(260, 120, 0.04, 0.025);
    Mix(s, Burst(91, 0.0003, 0.006, 1500, 6000), 0.9);
    Mix(s, Struck(92, {{2900, 1.0, 0.14}, {4350, 0.6, 0.1}, {6100, 0.3, 0.07}}, 0.15), 0.35);
    Drive(s, 2.0);
    return s;
}

// Two cars wrecked: a few quick metal impacts ringing over a low thump, glass and debris after.
TSignal CarCrush() {
    const double len = 1.3;
    TSignal s = Thump(85, 40, 0.2, 0.18);
    const struct {
        double At, Gain;
    } impacts[] = {{0.0, 1.0}, {0.05, 0.7}, {0.13, 0.8}, {0.27, 0.45}, {0.42, 0.3}};
    int i = 0;
    for (const auto& hit : impacts) {
        double k = 1.0 + 0.07 * i;
        std::vector<TMode> modes = {{310 * k, 1.0, 0.5},   {587 * k, 0.8, 0.45},   {1123 * k, 0.7, 0.35},
                                    {1690 * k, 0.5, 0.3},  {2430 * k, 0.45, 0.25}, {3310 * k, 0.3, 0.2},
                                    {4470 * k, 0.25, 0.15}};
        TSignal metal = Resonate(Burst(140 + i, 0.0005, 0.008, 200, 0), modes, 0.6);
        Mix(s, metal, 0.5 * hit.Gain, hit.At);
        Mix(s, Burst(150 + i, 0.001, 0.05, 600, 3000), 0.8 * hit.Gain, hit.At);
        ++i;
    }
    // Glass and small parts raining down: sparse clicks, each ringing briefly like a shard.
    TSignal shards = Crackle(len, 99, Glide({{0, 400}, {1.2, 15}}), Perc(0.05, 0.35));
    Mix(s,
        Resonate(shards, {{3150, 1.0, 0.04}, {4720, 0.7, 0.03}, {6240, 0.5, 0.025}, {2380, 0.5, 0.05}}, 0.05),
        0.3);
    Drive(s, 1.6);
    return s;
}

// The rider goes down: a heavy thud with a crunch, one smaller bounce and a scrape.
TSignal Death() {
    const double len = 1.4;
    TSignal s = Thump(75, 32, 0.25, 0.22);
    TSignal body = Noise(len, 101, Perc(0.002, 0.12));
    LowPass(body, Glide({{0, 1500}, {0.3, 200}}));
    Mix(s, body, 1.0);
    Mix(s, Burst(102, 0.001, 0.07, 500, 1500), 0.8);
    TSignal bounce = Thump(60, 35, 0.15, 0.15);
    Mix(bounce, Burst(103, 0.002, 0.06, 0, 600), 0.4);
    Mix(s, bounce, 0.5, 0.32);
    TSignal scrape = Noise(len, 104, Line({{0, 0}, {0.35, 0}, {0.45, 0.35}, {1.2, 0}}));
    BandPass(scrape, Glide({{0.35, 1400}, {1.2, 500}}), 2.0);
    LowPass(scrape, 3000);
    Mix(s, scrape, 0.6);
    Drive(s, 1.5);
    return s;
}

// Timber splitting: a sharp crack, knocks of the wood's body and splinters falling.
TSignal WoodBreak() {
    const double len = 0.7;
    TSignal s = Burst(111, 0.0002, 0.004, 700, 0);
    TSignal knocks = Crackle(len, 112, Line({{0, 4000}, {0.05, 600}, {0.3, 30}, {0.4, 0}}), Perc(0.001, 0.1));
    Mix(s,
        Resonate(knocks,
                 {{190, 1.0, 0.12}, {420, 0.8, 0.09}, {730, 0.6, 0.07}, {1150, 0.4, 0.05}, {1700, 0.3, 0.04}},
                 0.15),
        0.8);
    Mix(s, Burst(114, 0.0002, 0.003, 900, 0), 0.6, 0.07);
    TSignal splinters = Crackle(len, 113, Glide({{0, 2000}, {0.35, 40}}), Perc(0.01, 0.12));
    BandPass(splinters, 3000, 0.7);
    Mix(s, splinters, 0.4);
    Drive(s, 2.0);
    return s;
}

// A steel post struck: an inharmonic clang (the modes of a free bar and a plate) over a thunk.
TSignal MetalBreak() {
    const double len = 1.2;
    TSignal s = Resonate(Burst(121, 0.0002, 0.002, 300, 0),
                         {{520, 1.0, 0.9},
                          {1433, 0.7, 0.7},
                          {2810, 0.5, 0.5},
                          {4645, 0.3, 0.35},
                          {780, 0.5, 0.6},
                          {1960, 0.35, 0.4}},
                         len);
    Mix(s, Thump(180, 90, 0.03, 0.04), 0.5);
    Mix(s, Burst(122, 0.0005, 0.03, 1500, 7000), 0.3);
    return s;
}

// Loose gravel and grit: a soft hiss swelling and fading, brushed rather than blown.
TSignal Sweep() {
    const double len = 0.6;
    TSignal s = Noise(len, 131, Line({{0, 0}, {0.08, 1}, {0.3, 0.8}, {len, 0}}));
    BandPass(s, Glide({{0, 2500}, {0.3, 4500}, {len, 3500}}), 0.8);
    HighPass(s, 1200);
    TCurve brush = Wobble(132, 30, len);
    Shape(s, [brush](double t) { return 0.8 + 0.2 * brush(t); });
    return s;
}

} // namespace sfx
