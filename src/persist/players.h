// The two tables the game keeps for good: the player profiles (up to ten names, one current)
// and the local high-score table of ten rows. The main form inherits TPlayerData.
#pragma once

#include <array>
#include <cstddef>
#include <string>

constexpr int MaxPlayers = 10;
constexpr int HiScoreRowCount = 10;
// The longest name (and free text) that can be typed; the screens are laid out for it.
constexpr std::size_t MaxNameLength = 12;

struct TGamePlayer {
    std::string PlayerName; // at most 12 characters as typed
    int SavedNumber = 0;    // stored with the player, used for nothing else
};

// One row of the high-score table. RankText never changes ("1" to "10"); ScoreText is the
// score in decimal digits.
struct THiScoreRow {
    std::string RankText;
    std::string NameText;
    std::string ScoreText;
};

struct TPlayerData {
    TPlayerData() { ResetHiScores(); }

    // Slots 0 to PlayerCount - 1 are in use, in the order the players were added.
    std::array<TGamePlayer, MaxPlayers> Players{};
    int PlayerCount = 0;
    int CurrentPlayerIndex = 0;
    // Normally the name of the current player; kept and stored on its own.
    std::string CurrentPlayerName;
    // HiScores[0] is row 1, the best; the rows stay sorted by score, highest first.
    std::array<THiScoreRow, HiScoreRowCount> HiScores{};

    // Row r gets rank r, "Anonymous" and 1100 - 100 r: 1000 down to 100.
    void ResetHiScores();

    // Puts the score into the first row whose score is less than or equal to it (so a tie goes
    // above the older entry), moving the rows below down by one and dropping row 10. A row
    // whose ScoreText is not a decimal integer counts as lower than any score. Returns whether
    // the score entered the table.
    bool EnterHiScore(const std::string& name, int score);
};
