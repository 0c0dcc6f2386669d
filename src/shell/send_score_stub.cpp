// Sending the score (see unit_pr.h).
#include "shell/unit_pr.h"

// STUB: the online scores send the player's score here.
void TForm1::SendScore() {}
