// Names of the state codes, for the trace.
#include "shell/game_state.h"

const char* StateName(int code) {
    switch (code) {
    case gsMenuExitGame:
        return "gsMenuExitGame";
    case gsAddPlayer:
        return "gsAddPlayer";
    case gsLogo:
        return "gsLogo";
    case gsMainMenu:
        return "gsMainMenu";
    case gsHelp:
        return "gsHelp";
    case gsOptions:
        return "gsOptions";
    case gsHiScores:
        return "gsHiScores";
    case gsClearHiScores:
        return "gsClearHiScores";
    case gsExitTheGame:
        return "gsExitTheGame";
    case gsRace:
        return "gsRace";
    case gsGameOver:
        return "gsGameOver";
    case gsRaceOver:
        return "gsRaceOver";
    case gsPause:
        return "gsPause";
    case gsAddPlayerFromList:
        return "gsAddPlayerFromList";
    case gsChangePlayer:
        return "gsChangePlayer";
    case gsDeletePlayer:
        return "gsDeletePlayer";
    case gsTimesUp:
        return "gsTimesUp";
    case gsYourScore:
        return "gsYourScore";
    case gsSendScore:
        return "gsSendScore";
    case gsCrash:
        return "gsCrash";
    case gsShareScreen:
        return "gsShareScreen";
    default:
        return nullptr;
    }
}
