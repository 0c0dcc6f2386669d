// The demo race of the main menu (see attract_mode.h).
#include "shell/attract_mode.h"

#include "menus/menu_sprites.h"
#include "platform/random.h"
#include "shell/autopilot.h"
#include "shell/race_flow.h"
#include "shell/unit_pr.h"
#include "world/race.h"

void TAttractMode::Input() {
    // During the demo any input only requests the end, which the next Tick carries out; on the
    // menu it restarts the idle count.
    if (Demo)
        EndRequested = true;
    else
        IdleTicks = 0;
}

void TAttractMode::Tick() {
    if (Demo) {
        // The demo shows only the race: any screen after it (or a pause) ends it.
        if (EndRequested || (Form.GameState != gsRace && Form.GameState != gsCrash)) End();
        return;
    }
    if (Form.GameState != gsMainMenu) {
        IdleTicks = 0;
        return;
    }
    // The demo starts after IdleTicksBeforeDemo consecutive menu ticks; any tick on another screen
    // or any input starts the count again.
    if (++IdleTicks >= IdleTicksBeforeDemo) Start();
}

void TAttractMode::Start() {
    IdleTicks = 0;
    Demo = true;
    EndRequested = false;
    // An existing autopilot is reused; OwnAutopilot makes End discard only one made here.
    if (!Form.Autopilot) {
        Form.Autopilot = std::make_unique<TAutopilot>();
        OwnAutopilot = true;
    }
    Form.LeaveState(gsMainMenu);
    for (TLight*& light : Form.Kit.Lights) Form.Kit.Kill(light);
    Form.OmegaSprite1.DeadClear();
    Form.RaceFlow->StartAtLevel(Random(6) + 1);
}

void TAttractMode::End() {
    Demo = false;
    EndRequested = false;
    // A demo ended on another screen leaves that screen first, then the race.
    if (Form.GameState != gsRace && Form.GameState != gsCrash) Form.LeaveState(Form.GameState);
    Form.LeaveState(gsRace);
    Form.RaceTimer.SetEnabled(false);
    Form.ClearKeyHeld();
    Form.ClearKeyReleased();
    if (OwnAutopilot) Form.Autopilot.reset();
    OwnAutopilot = false;
    if (Form.MusicOn) {
        Form.StopMusic("gamemusic");
        Form.StartMusic("menumusic");
    }
    Form.Kit.CreateLights();
    Form.EnterState(gsMainMenu);
}
