// The state host a race under test asks: a state code and a finish delay the test sets and reads.
#pragma once

#include "shell/game_state.h"

#include <cstdint>

struct TStateHostStub : TStateHost {
    uint8_t GameState = gsRace;
    int DelayTicks = 0;
    uint8_t CurrentState() const override { return GameState; }
    void RestartFinishDelay() override { DelayTicks = 0; }
};
