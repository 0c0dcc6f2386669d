// The recipes of the game's sound effects: one short function per sound, built from the
// shared synthesiser. The table lists them with the file each is written to.
#pragma once

#include "synth.h"

#include <vector>

namespace sfx {

struct TRecipe {
    const char* File; // below the Sounds folder
    synth::TSignal (*Make)();
    double LoudnessTrimDb; // against the common loudness target: quieter interface sounds
    bool KeepLength;       // the length is part of the sound (the siren repeats on a beat)
};

const std::vector<TRecipe>& Recipes();

// Interface, clock and pickup sounds (recipes_ui.cpp).
synth::TSignal Check();
synth::TSignal Check2();
synth::TSignal Begin();
synth::TSignal Finish();
synth::TSignal TimesUp();
synth::TSignal Time();
synth::TSignal Coin();
synth::TSignal Repair();
synth::TSignal Horn();
synth::TSignal Oil();
synth::TSignal Life();
synth::TSignal Shield();
synth::TSignal Weapon();
synth::TSignal Siren();

// Weapons, impacts and the road (recipes_hits.cpp).
synth::TSignal Exp();
synth::TSignal Skid();
synth::TSignal Bazooka();
synth::TSignal Rifle();
synth::TSignal Gun();
synth::TSignal Shotgun();
synth::TSignal Pula();
synth::TSignal CarCrush();
synth::TSignal Death();
synth::TSignal WoodBreak();
synth::TSignal MetalBreak();
synth::TSignal Sweep();

// The length of one repeat of the siren: the game plays it every 61 frames at 90 frames a second.
constexpr double SirenPeriod = 61.0 / 90.0;
// The siren overlaps the next play by this much, so the two cross-fade instead of gapping.
constexpr double SirenOverlap = 0.025;

} // namespace sfx
