// The dashboard's figures over the race (see unit_pr.h).
#include "shell/unit_pr.h"

// STUB: the race flow draws the score, level and lives here.
void TForm1::DrawRaceFigures() {}
