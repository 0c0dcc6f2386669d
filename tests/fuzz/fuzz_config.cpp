// Fuzz target: any Config.cfg reads into values in range, and what is saved reads back the same.
#include "persist/config_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TGameSettings settings;
    TPlayerData players;
    std::vector<std::string> problems;
    // The text is built with an explicit size, so embedded zero bytes reach the parser instead of
    // ending the input early.
    ParseConfig(std::string(reinterpret_cast<const char*>(data), size), settings, players, problems);
    // Whatever the text held, the parsed values must be in range: 0 to MaxPlayers players, volume
    // 0 to 5, and, when there are players, a current index naming one of them.
    if (players.PlayerCount < 0 || players.PlayerCount > MaxPlayers || settings.SoundVolume < 0 ||
        settings.SoundVolume > 5 ||
        (players.PlayerCount > 0 &&
         (players.CurrentPlayerIndex < 0 || players.CurrentPlayerIndex >= players.PlayerCount)))
        __builtin_trap();
    std::string saved = FormatConfig(settings, players);
    TGameSettings settings2;
    TPlayerData players2;
    ParseConfig(saved, settings2, players2, problems);
    // Formatting again after the second parse must give the same bytes, so saving a loaded config
    // is stable.
    if (FormatConfig(settings2, players2) != saved) __builtin_trap();
    return 0;
}
