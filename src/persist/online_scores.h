// The score server: the world high-score table opened in the player's browser.
#pragma once

#include <string>

// The address of the world table: the server's base address, "/cgi/version.pl" and the
// query "prg=Vorlatch&show&type=0".
std::string WorldScoresAddress();

// Asks the desktop to open the world table; the game neither waits nor checks.
void OpenWorldScores();
