// Registration of the game's sounds and modules (see sound_list.h).
#include "shell/sound_list.h"

void RegisterGameSounds(TOmegaSound3D& sound) {
    for (const TSoundListEntry& e : GameSoundList) sound.AddSound(e.Name, e.File, e.Volume);
    for (const TModuleListEntry& e : GameModuleList) sound.AddModule(e.Name, e.File);
}
