// The game's sound list and module list: every named effect with its file and volume, and the
// three music modules. RegisterGameSounds hands them to the sound component at start-up.
#pragma once

#include "platform/sound.h"

#include <array>

struct TSoundListEntry {
    const char* Name;
    const char* File;
    int Volume; // percent of full loudness
};

struct TModuleListEntry {
    const char* Name;
    const char* File;
};

inline constexpr std::array<TSoundListEntry, 26> GameSoundList = {{
    {"check", "Sounds/check1.wav", 100},    {"check2", "Sounds/check2.wav", 100},
    {"begin", "Sounds/start.wav", 95},      {"finish", "Sounds/finish.wav", 90},
    {"timesup", "Sounds/timesup.wav", 100}, {"sweep", "Sounds/sweep.wav", 100},
    {"time", "Sounds/time.wav", 100},       {"exp", "Sounds/exp.wav", 100},
    {"coin", "Sounds/coin.wav", 100},       {"skid", "Sounds/skid.wav", 100},
    {"repair", "Sounds/repair.wav", 100},   {"horn", "Sounds/horn.wav", 100},
    {"oil", "Sounds/oil.wav", 100},         {"life", "Sounds/life.wav", 100},
    {"bazooka", "Sounds/bazooka.wav", 100}, {"rifle", "Sounds/rifle.wav", 100},
    {"gun", "Sounds/gun.wav", 100},         {"shotgun", "Sounds/shotgun.wav", 100},
    {"pula", "Sounds/pula.wav", 100},       {"carcrush", "Sounds/carcrush.wav", 100},
    {"death", "Sounds/death.wav", 100},     {"shield", "Sounds/shield.wav", 100},
    {"weapon", "Sounds/weapon.wav", 100},   {"woodbreak", "Sounds/woodbreak.wav", 100},
    {"siren", "Sounds/siren.wav", 100},     {"metalbreak", "Sounds/metalbreak.wav", 100},
}};

inline constexpr std::array<TModuleListEntry, 3> GameModuleList = {{
    {"menumusic", "Sounds/1.xm"},
    {"gamemusic", "Sounds/2.xm"},
    {"losemusic", "Sounds/3.xm"},
}};

// Adds every sound and module above to `sound`.
void RegisterGameSounds(TOmegaSound3D& sound);
