// Config.cfg: the options, the current player, the high-score table and the player list, one
// encoded value per line. Read once at start-up, written whole at fixed moments; see
// docs/config.md for the layout and for how damaged files are read.
#pragma once

#include "persist/players.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The options the file keeps. The main form inherits these fields.
struct TGameSettings {
    bool FullScreenOption = false; // what the options screen asks for
    bool FullScreenActive = false; // the screen mode in effect
    bool MusicOn = true;
    int SoundVolume = 0; // 0 to 5
    std::string AddText; // the free text sent with online scores
};

constexpr const char* ConfigFileName = "Config.cfg";
// Our files have lines under 100 characters; a longer line than this is damage and reads as empty.
constexpr std::size_t MaxConfigLineLength = 4096;
// A larger file is not read at all: it is kept aside as unreadable.
constexpr std::size_t MaxConfigFileBytes = 16 * 1024 * 1024;

// The lines of a file: split at each LF. A CR before the LF stays in the line (the decoder
// skips it); the empty piece after a final line end is not a line. The views point into
// `data`: keep it alive while they are in use.
std::vector<std::string_view> SplitConfigLines(std::string_view data);

// Reads the values of a file's text into the settings and tables, line by line, keeping the
// current value of anything missing or unreadable and bringing counts into range. Appends a
// sentence to `problems` for every sign of damage. Returns true when the file asks for full
// screen (FullScreenOption and FullScreenActive are then set).
bool ParseConfig(const std::string& data, TGameSettings& settings, TPlayerData& players,
                 std::vector<std::string>& problems);

// The whole file text, lines ended by CR LF. Like the game always has, it removes trailing "%"
// from AddText and CurrentPlayerName themselves, not only in the file.
std::string FormatConfig(TGameSettings& settings, TPlayerData& players);

// Values are filled with "%" in the file, so a text typed with a "%" at its end would not come
// back as typed: the screens refuse it, with this sentence ("A name", "The text", ...).
bool EndsWithPercent(const std::string& text);
std::string TrailingPercentRefusal(const std::string& what);

// Removes the "%" characters that fill a value at its end (the screens show values without them).
void TrimTrailingPercent(std::string& text);
std::string WithoutTrailingPercent(std::string text);

// Reads the file at `path` when it exists; a missing file changes nothing. An unreadable or
// absurdly large file is renamed to PATH.unreadable and a damaged one is copied to PATH.bak
// (an earlier copy is never replaced: later ones are PATH.bak-2, -3, ...), so that the next
// save cannot destroy what was in it; a message box tells the player where it went. When it
// cannot be set aside, the file stays as it is and no save replaces it until it can be.
// Returns true when the file asks for full screen: the caller then switches the screen.
bool LoadConfig(const std::string& path, TGameSettings& settings, TPlayerData& players);

// Writes the whole file so that a crash or a failure leaves the old file or the new one whole.
// Traces "save NAME". On failure shows one message box saying why (with `tellPlayer` false,
// at shutdown, writes it on standard error) and returns false; the game goes on with the
// values in memory.
bool SaveConfig(const std::string& path, TGameSettings& settings, TPlayerData& players,
                bool tellPlayer = true);
