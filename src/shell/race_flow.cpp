// The race and crash states, the clock and the race's trace line (see race_flow.h).
#include "shell/race_flow.h"

#include "menus/menu_sprites.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "platform/trace.h"
#include "shell/attract_mode.h"
#include "shell/unit_pr.h"
#include "vehicles/player.h"
#include "vehicles/spawner.h"
#include "world/dashboard.h"
#include "world/effects.h"
#include "world/finish.h"
#include "world/race.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Sprites that the race's teardown leaves for their owners (the cursor, the dashboard bars,
// opponents, the bike and its shadow) or never owned.
bool KeptAtTeardown(const std::string& name) {
    for (const char* keep : {"cursor", "gp", "healthbar", "fuelbar", "enemycar", "shadow", "player"})
        if (name == keep) return true;
    return false;
}

} // namespace

TRaceFlow::TRaceFlow(TForm1& form) : Form(form), R(*form.RaceData) {
    Form.States.Register(gsRace, {[this] { EnterRace(); }, [this] { TickRace(); }, [this] { LeaveRace(); }});
    Form.States.Register(gsCrash,
                         {[this] { EnterCrash(); }, [this] { TickCrash(); }, [this] { LeaveCrash(); }});
}

void TRaceFlow::NewGame() {
    R.Lives = 3;
    R.Score = 0;
    R.ResetLevelSettings();
}

void TRaceFlow::NextLevel() {
    R.AdvanceLevel();
}

void TRaceFlow::RaceTimerTimer() {
    if (R.ClockStep()) Form.EnterState(gsTimesUp);
}

bool TRaceFlow::EnsureRaceImages() {
    if (Form.RaceImagesLoaded) return true;
    if (!Form.GameImageList.LoadFromFile("Data/data2.oil")) {
        Form.QuitForMissingData();
        return false;
    }
    Form.GameImageList.Prepare();
    Form.RaceImagesLoaded = true;
    return true;
}

void TRaceFlow::StartAtLevel(int level) {
    Form.ClearKeyReleased();
    if (Form.MusicOn) {
        Form.StopMusic("menumusic");
        Form.StartMusic("gamemusic");
    }
    if (!EnsureRaceImages()) return;
    NewGame();
    while (R.LevelNumber < level) R.AdvanceLevel();
    Form.EnterState(gsRace);
}

void TRaceFlow::WriteCentred(int fontIndex, int x, int y, const std::string& text) {
    TOmegaFont& font = fontIndex == 1 ? Form.OmegaFont1 : fontIndex == 2 ? Form.OmegaFont2 : Form.OmegaFont3;
    Form.Kit.WriteCentred(font, x, y, text);
}

void TRaceFlow::DrawRaceFigures() {
    DrawDashboardFigures(Form.OmegaFont2, R);
}

void TRaceFlow::DrawAndMove() {
    Form.OmegaScreen1.Clear(0, 0, 0, 255);
    Form.OmegaSprite1.DeadClear();
    Form.OmegaScreen1.BeginScene();
    Form.OmegaSprite1.Draw();
    Form.OmegaSprite1.Move(0);
}

void TRaceFlow::EnterRace() {
    Form.ClearKeyReleased();
    Form.OmegaFont1.SetFont("Arial", 30, true, 0, 160, 98);
    Form.OmegaFont2.SetFont("Tahoma", 7, true, 20, 20, 20);
    Form.OmegaFont3.SetFont("Arial", 12, true, 255, 0, 0);
    Form.GameState = gsRace;
    CrashUnderWay = false;
    R.BuildLevel();
    if (R.Player) R.Player->Health = 100;
    R.CrashRequest = false;
    Form.MenuTicks = 0;
    if (Form.Kit.Cursor) Form.Kit.Cursor->Visible = false;
}

void TRaceFlow::FinishDelay() {
    if (!R.RaceFinished) return;
    if (Form.DelayTicks == 150) {
        R.RaceTimer.SetEnabled(false);
        Form.EnterState(gsRaceOver);
    } else {
        Form.DelayTicks += 1;
    }
}

void TRaceFlow::EndTick() {
    if (Form.Attract && Form.Attract->Running()) WriteCentred(1, 400, 20, "DEMO");
    DrawRaceFigures();
    R.ScrollWayPoints();
    FinishDelay();
    Form.OmegaScreen1.EndScene();
    Form.OmegaScreen1.Present();
    DialogKeys();
}

void TRaceFlow::DialogKeys() {
    if (Form.TakeReleased(vk::Escape)) {
        Form.PlaySound("check2");
        Form.EnterState(gsMenuExitGame);
        // Both released in one tick: the quit dialog wins, the pause waits for its own press.
        return;
    }
    const bool p = Form.TakeReleased(vk::KeyP);
    const bool f1 = Form.TakeReleased(vk::F1);
    if (p || f1) {
        Form.PlaySound("check2");
        Form.EnterState(gsPause);
    }
}

void TRaceFlow::TickRace() {
    // A dialog opened during the fall hands back to the race state; the fall goes on where it
    // stood instead: no countdown word over the rider, no second crash.
    if (CrashUnderWay) {
        Form.GameState = gsCrash;
        TickCrash();
        return;
    }
    TPlayer* player = R.Player;
    SpawnTick();
    DrawAndMove();

    const int ticks = Form.MenuTicks;
    if (ticks == 100 || ticks == 200 || ticks == 300) R.Engine.Spawn<TWords>(ticks / 100 - 1);
    if (ticks > 0 && ticks < 100) WriteCentred(1, 400, 245, "Level " + std::to_string(R.LevelNumber));
    if (ticks == 300) {
        if (player) player->Controllable = true;
        R.RaceTimer.SetEnabled(true);
    }
    if (ticks == 330) Form.OmegaSprite1.DeadClear();
    if (ticks >= 0 && ticks <= 330) Form.MenuTicks += 1;

    if (player && player->BackDistance < -300 && player->TrackVelocity > 0)
        WriteCentred(3, 400, 290, "Wrong way!");
    EndTick();
    const bool h = Form.TakeReleased(vk::KeyH);
    const bool pad8 = Form.TakeReleased(vk::Numpad8);
    if (h || pad8) Form.PlaySound("horn");

    if (player && player->BackDistance < -1000) {
        player->Heading = -90;
        player->Course = -90;
        player->Speed = 0;
        player->NextWayPoint = std::max(1, player->NextWayPoint - 1);
        // Never back onto road that has been freed: the first way point on laid road instead.
        player->NextWayPoint = R.WayPointWithRoad(player->NextWayPoint, player->Y);
        PutOnWayPoint(player->NextWayPoint, Random(3));
        R.CrashRequest = false;
        player->Controllable = true;
        player->StartBlinking();
        player->BackDistance = 0;
    }
    // A dialog or result screen entered earlier in this tick keeps the screen: the crash waits
    // for the race to resume.
    if (R.CrashRequest && Form.GameState == gsRace) Form.EnterState(gsCrash);
}

namespace {
const char* CrashCauseName(TRace::TCrashCause cause) {
    switch (cause) {
    case TRace::TCrashCause::Wall:
        return "wall";
    case TRace::TCrashCause::Car:
        return "car";
    case TRace::TCrashCause::Worn:
        return "worn";
    case TRace::TCrashCause::None:
        break;
    }
    return "none";
}
} // namespace

void TRaceFlow::PutOnWayPoint(int w, int lane) {
    TPlayer* player = R.Player;
    if (!player || R.WayPointCount < 1) return;
    w = std::min(std::max(w, 1), R.WayPointCount);
    lane = std::min(std::max(lane, 0), 5);
    const TWayPoint& wp = R.WayPoints[size_t(w)];
    const int kind = std::min(std::max(wp.Kind, 0), 6);
    const double dx = player->X - (wp.X + LaneOffsets[lane][kind]);
    const double dy = player->Y - wp.Y;
    R.ShiftWorld(dx, dy);
}

void TRaceFlow::EnterCrash() {
    TPlayer* player = R.Player;
    Form.GameState = gsCrash;
    CrashUnderWay = true;
    Trace("crash", CrashCauseName(R.CrashCause));
    if (!player) return;
    player->Controllable = false;
    player->Health = 1;
    // The fall is shown whole: a respawn's blinking ends here.
    player->Blinking = false;
    player->Visible = true;
    Form.MenuTicks = 0;
    FallCounter = 0;
    if (player->Shadow) player->Shadow->Visible = false;
    Form.PlaySound("death");
    player->SetImage(R.Image("biker_fall"));
    player->SetPatternIndex(3);
    if (Random(100) > 50) player->MirrorX = true;
}

void TRaceFlow::TickCrash() {
    TPlayer* player = R.Player;
    DrawAndMove();
    if (player && player->PatternIndex < 9) {
        if (FallCounter % 8 == 0) {
            player->SetPatternIndex(player->PatternIndex + 1);
            FallCounter = 1;
        }
        FallCounter += 1;
    }
    if (Form.MenuTicks >= 0 && Form.MenuTicks <= 200) Form.MenuTicks += 1;
    EndTick();

    // The hand-over waits while another screen is up (a pause, the quit dialog, the finish);
    // after a pause that came on the 200th tick it runs on the first tick back.
    if (Form.MenuTicks < 200 || Form.GameState != gsCrash || !player) return;
    if (R.Lives < 2) {
        Form.EnterState(gsGameOver);
        return;
    }
    const int lane = Random(4);
    int nearest = 1;
    double best = 1000000;
    for (int n = 1; n <= R.WayPointCount; ++n) {
        const TWayPoint& wp = R.WayPoints[size_t(n)];
        const int kind = std::min(std::max(wp.Kind, 0), 6);
        const double d = std::hypot(wp.X + LaneOffsets[lane][kind] - player->X, wp.Y - player->Y);
        if (d < best) {
            best = d;
            nearest = n;
        }
    }
    const int w = R.WayPointWithRoad(std::max(nearest, 3) - 2, player->Y);
    Form.LeaveState(gsCrash);
    player->Heading = -90;
    player->Course = -90;
    player->Speed = 0;
    player->Health = 100;
    PutOnWayPoint(w, lane);
    R.Lives -= 1;
    R.CrashRequest = false;
    player->Controllable = true;
    player->StartBlinking();
    // A pause during the crash stopped the clock and could not restart it (the bike was not
    // controllable then): the race runs again now, so must its clock.
    if (!R.RaceFinished) R.RaceTimer.SetEnabled(true);
    Form.MenuTicks = 301;
    Form.GameState = gsRace;
}

void TRaceFlow::LeaveCrash() {
    CrashUnderWay = false;
    TPlayer* player = R.Player;
    if (!player) return;
    player->SetImage(R.Image("biker1"));
    if (player->Shadow) player->Shadow->Visible = true;
    player->SetPatternIndex(3);
    player->MirrorX = false;
}

void TRaceFlow::LeaveRace() {
    CrashUnderWay = false;
    RestoreDashboardBars(R);
    TOmegaSprite& engine = Form.OmegaSprite1;
    for (int i = 0; i < engine.Count(); ++i) {
        TSprite* s = engine.Items(i);
        if (s && !KeptAtTeardown(s->Name)) s->Dead();
    }
    if (TPlayer* player = R.Player) {
        if (player->Shadow) player->Shadow->Dead();
        if (player->HealthBar) player->HealthBar->Dead();
        if (player->FuelBar) player->FuelBar->Dead();
        player->Dead();
    }
    // Opponents go with everything they own, before the engine frees what they point at.
    RemoveOpponents();
    engine.DeadClear();
    R.Player = nullptr;
    R.LastSegment = nullptr;
}

std::string TRaceFlow::RaceLine() const {
    const TRaceClock& c = R.RaceClock;
    const TPlayer* p = R.Player;
    char line[200];
    std::snprintf(line, sizeof line,
                  "level=%d clock=%d:%02d.%02d score=%d lives=%d health=%d speed=%.2f waypoint=%d cars=%d",
                  R.LevelNumber, c.Minutes, c.Seconds, c.Hundredths, R.Score, R.Lives, p ? p->Health : 0,
                  p ? p->Speed : 0.0, p ? p->NextWayPoint : 0, R.CarCount);
    return line;
}

void TRaceFlow::TraceTick(long tick) {
    const bool racing = Form.GameState == gsRace || Form.GameState == gsCrash;
    // The line is only built when a trace is written.
    if (TraceEnabled() && ((racing && tick % 90 == 0) || (WasRacing && !racing))) Trace("race " + RaceLine());
    WasRacing = racing;
}
