// Names of the state codes, for the trace, and the class that registers each state's handlers.
#include "shell/game_state.h"

namespace {

// A row per state code: its trace name and the class that registers its enter, tick and leave
// handlers.
struct TStateRow {
    int Code;
    const char* Name;
    const char* RegisteredBy;
};
// Rows follow the codes in ascending order, but lookup scans them all, so the order does not
// matter; codes in the gaps (2, 5, 11 and so on) have no row.
constexpr TStateRow States[] = {
    {gsMenuExitGame, "gsMenuExitGame", "TRaceScreens"},
    {gsAddPlayer, "gsAddPlayer", "TPlayerScreens"},
    {gsLogo, "gsLogo", "TTitleScreen"},
    {gsMainMenu, "gsMainMenu", "TMainMenu"},
    {gsHelp, "gsHelp", "TScoresAndHelp"},
    {gsOptions, "gsOptions", "TOptionsScreen"},
    {gsHiScores, "gsHiScores", "TScoresAndHelp"},
    {gsClearHiScores, "gsClearHiScores", "TMenuDialogs"},
    {gsExitTheGame, "gsExitTheGame", "TMenuDialogs"},
    {gsRace, "gsRace", "TRaceFlow"},
    {gsGameOver, "gsGameOver", "TRaceScreens"},
    {gsRaceOver, "gsRaceOver", "TRaceScreens"},
    {gsPause, "gsPause", "TRaceScreens"},
    {gsAddPlayerFromList, "gsAddPlayerFromList", "TPlayerScreens"},
    {gsChangePlayer, "gsChangePlayer", "TPlayerScreens"},
    {gsDeletePlayer, "gsDeletePlayer", "TPlayerScreens"},
    {gsTimesUp, "gsTimesUp", "TRaceScreens"},
    {gsYourScore, "gsYourScore", "TRaceScreens"},
    {gsSendScore, "gsSendScore", "TRaceScreens"},
    {gsCrash, "gsCrash", "TRaceFlow"},
    {gsShareScreen, "gsShareScreen", "TShareScreen"},
};

} // namespace

// Linear search, first match wins: StateName(12) gives "gsRace", while StateName(2) runs past
// every row and gives nullptr.
const char* StateName(int code) {
    for (const TStateRow& row : States)
        if (row.Code == code) return row.Name;
    return nullptr;
}
