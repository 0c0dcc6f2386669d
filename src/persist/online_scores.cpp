// The score server's world table (see online_scores.h).
#include "persist/online_scores.h"

#include "platform/settings.h"
#include "platform/system.h"

std::string WorldScoresAddress() {
    return ScoreServerAddress() + "/cgi/version.pl?prg=Vorlatch&show&type=0";
}

void OpenWorldScores() {
    ShellOpen(WorldScoresAddress());
}
