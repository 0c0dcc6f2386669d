// The timing of the screens after a race: which figures and buttons each drawn tick shows.
#include "menus/race_screens.h"

#include <gtest/gtest.h>

namespace {

// The race-over screen as it enters (RaceOverStep 2, DelayTicks 2000), ticked up to `ticks`:
// what the last tick draws (the step its texts use) and whether the button is up by then.
struct TRaceOverView {
    int Step;
    bool ButtonShown; // shown during an earlier tick, so drawn in this one
};

TRaceOverView RaceOverAt(int ticks) {
    int menuTicks = 0, delayTicks = 2000, step = 2;
    bool shown = false, shownBefore = false;
    for (int t = 1; t <= ticks; ++t) {
        shownBefore = shown;
        if (RaceOverTick(menuTicks, delayTicks, step)) shown = true;
    }
    return {step, shownBefore};
}

TEST(RaceScreens, RaceOverShowsCarsThenScoreThenTheButton) {
    struct {
        int Tick, Step;
        bool Button;
    } table[] = {
        {1, 2, false},   {110, 2, false}, {111, 3, false}, {180, 3, false}, {181, 4, false},
        {250, 4, false}, {351, 4, false}, {352, 4, true},  {5000, 4, true},
    };
    for (const auto& row : table) {
        TRaceOverView v = RaceOverAt(row.Tick);
        EXPECT_EQ(v.Step, row.Step) << "tick " << row.Tick;
        EXPECT_EQ(v.ButtonShown, row.Button) << "tick " << row.Tick;
    }
}

TEST(RaceScreens, RaceOverCountersSettleAndTheButtonStaysUp) {
    int menuTicks = 0, delayTicks = 2000, step = 2;
    for (int t = 0; t < 100000; ++t) RaceOverTick(menuTicks, delayTicks, step);
    EXPECT_EQ(menuTicks, 251);
    EXPECT_EQ(delayTicks, 101);
    EXPECT_TRUE(RaceOverTick(menuTicks, delayTicks, step));
}

TEST(RaceScreens, YourScoreShowsTheScoreFromTick102AndTheButtonFromTick202) {
    int menuTicks = 0;
    int firstScoreTick = 0, firstButtonTick = 0;
    bool shown = false;
    for (int t = 1; t <= 1000; ++t) {
        // A tick writes the score before it counts, and draws the button only once shown.
        if (menuTicks > 100 && !firstScoreTick) firstScoreTick = t;
        if (shown && !firstButtonTick) firstButtonTick = t;
        if (YourScoreTick(menuTicks)) shown = true;
    }
    EXPECT_EQ(firstScoreTick, 102);
    EXPECT_EQ(firstButtonTick, 202);
    EXPECT_EQ(menuTicks, 201);
}

} // namespace
