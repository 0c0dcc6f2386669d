// Settings that come from the build and the environment rather than from Config.cfg: the
// score server's base address and the submission key character.
#pragma once

#include <string>

// VORLATCH_SCORE_SERVER when set and not empty, else the address fixed at build time
// (the CMake option VORLATCH_SCORE_SERVER), without a trailing "/".
std::string ScoreServerAddress();

// The first character of VORLATCH_SCORE_KEY when set and not empty, else the build's
// VORLATCH_SCORE_KEY.
char ScoreKey();
