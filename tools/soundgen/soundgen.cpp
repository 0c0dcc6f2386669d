// soundgen: synthesises every sound effect of the game and writes them as WAV files into the
// game folder's Sounds directory. Usage: soundgen OUTPUT_DIR [--report]
// Each recipe is finished the same way: no DC, a trimmed tail, click-free ends, one loudness.
#include "recipes.h"
#include "wav.h"

#include <cstdio>
#include <exception>
#include <string>

namespace sfx {

// The common level: the loudest 400 ms of every sound meets this, unless its peak would pass
// the ceiling first (short, sharp sounds).
constexpr double TargetLoudnessDb = -16.0;
constexpr double CeilingDb = -1.0;

const std::vector<TRecipe>& Recipes() {
    static const std::vector<TRecipe> table = {
        {"check1.wav", Check, -6, false},    {"check2.wav", Check2, -6, false},
        {"start.wav", Begin, -2, false},     {"finish.wav", Finish, -1, false},
        {"timesup.wav", TimesUp, -2, false}, {"sweep.wav", Sweep, -3, false},
        {"time.wav", Time, -5, false},       {"exp.wav", Exp, 0, false},
        {"coin.wav", Coin, -3, false},       {"skid.wav", Skid, -4, false},
        {"repair.wav", Repair, -3, false},   {"horn.wav", Horn, -3, false},
        {"oil.wav", Oil, -2, false},         {"life.wav", Life, -2, false},
        {"bazooka.wav", Bazooka, 0, false},  {"rifle.wav", Rifle, -1, false},
        {"gun.wav", Gun, -4, false},         {"shotgun.wav", Shotgun, -2, false},
        {"pula.wav", Pula, -3, false},       {"carcrush.wav", CarCrush, 0, false},
        {"death.wav", Death, 0, false},      {"shield.wav", Shield, -3, false},
        {"weapon.wav", Weapon, -3, false},   {"woodbreak.wav", WoodBreak, -1, false},
        {"siren.wav", Siren, -4, true},      {"metalbreak.wav", MetalBreak, -1, false},
    };
    return table;
}

// Renders one recipe and brings it to the common finish.
synth::TSignal Render(const TRecipe& r) {
    synth::TSignal s = r.Make();
    synth::DcBlock(s);
    if (!r.KeepLength) synth::Trim(s, -50.0, 0.03);
    synth::Fade(s, 0.001, 0.003);
    synth::Normalize(s, TargetLoudnessDb + r.LoudnessTrimDb, CeilingDb);
    return s;
}

} // namespace sfx

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR [--report]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool report = argc > 2 && std::string(argv[2]) == "--report";
    try {
        for (const sfx::TRecipe& r : sfx::Recipes()) {
            synth::TSignal s = sfx::Render(r);
            sfx::WriteWav(dir + "/" + r.File, synth::ToPcm16(s), synth::Rate);
            if (report) {
                synth::TLevels l = synth::Measure(s);
                std::printf("%-15s %6.3f s  peak %6.1f dB  rms %6.1f dB  loudness %6.1f\n", r.File,
                            synth::Seconds(s), l.PeakDb, l.RmsDb, l.LoudnessDb);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
