// The screens around the race (see race_screens.h).
#include "menus/race_screens.h"

#include "menus/menu_kit.h"
#include "menus/menu_sprites.h"
#include "platform/keys.h"
#include "shell/unit_pr.h"
#include "vehicles/player.h"
#include "world/race.h"
#include "world/z_layers.h"

#include <string>

// Traced from the race-over screen's start (MenuTicks 0, DelayTicks 2000, RaceOverStep 2): the
// checks run before the increment, so the call that finds menuTicks at 110 is the 111th and sets
// step 3, the 181st sets step 4, and the 251st resets delayTicks to 0 and raises it to 1 in the
// same call. The 2000 lies outside 0 to 100, so nothing counts before then. Call 351 takes
// delayTicks to 101 and returns true; both counters then stop, so every later call returns true as
// well.
bool RaceOverTick(int& menuTicks, int& delayTicks, int& raceOverStep) {
    if (menuTicks == 110) raceOverStep = 3;
    if (menuTicks == 180) raceOverStep = 4;
    if (menuTicks == 250) delayTicks = 0;
    if (menuTicks <= 250) ++menuTicks;
    if (delayTicks >= 0 && delayTicks <= 100) ++delayTicks;
    return delayTicks == 101;
}

// Counts from 0 up to 201 and then stops, so the 201st call is the first to return true and every
// later one does too; a negative start never counts.
bool YourScoreTick(int& menuTicks) {
    if (menuTicks >= 0 && menuTicks <= 200) ++menuTicks;
    return menuTicks == 201;
}

// Each state gets an enter, tick and leave handler. The race-over, final-score and send-score
// screens build buttons, so their leave is CloseDialog, which also frees controls; time's up and
// game over add no controls and only drop their panel.
TRaceScreens::TRaceScreens(TForm1& form) : Form(form), Kit(form.Kit) {
    TStateMachine& s = Form.States;
    s.Register(gsPause, {[this] { EnterPause(); }, [this] { TickPause(); }, [this] { LeavePause(); }});
    s.Register(gsMenuExitGame, {[this] { EnterMenuExitGame(); }, [this] { TickMenuExitGame(); },
                                [this] { LeaveMenuExitGame(); }});
    s.Register(gsRaceOver,
               {[this] { EnterRaceOver(); }, [this] { TickRaceOver(); }, [this] { CloseDialog(); }});
    auto closePanel = [this] {
        Kit.Kill(Panel);
        Kit.OmegaSprite1.DeadClear();
    };
    s.Register(gsTimesUp, {[this] { EnterTimesUp(); }, [this] { TickTimesUp(); }, closePanel});
    s.Register(gsGameOver, {[this] { EnterGameOver(); }, [this] { TickGameOver(); }, closePanel});
    s.Register(gsYourScore,
               {[this] { EnterYourScore(); }, [this] { TickYourScore(); }, [this] { CloseDialog(); }});
    s.Register(gsSendScore,
               {[this] { EnterSendScore(); }, [this] { TickSendScore(); }, [this] { CloseDialog(); }});
}

void TRaceScreens::StopRaceClock() {
    Race->RaceTimer.SetEnabled(false);
}

void TRaceScreens::RestartRaceClock() {
    // With no player, or a player without control, the clock stays stopped; after EnterTimesUp
    // takes control away, this call leaves the clock off.
    if (Race->Player && Race->Player->Controllable) Race->RaceTimer.SetEnabled(true);
}

void TRaceScreens::ShowCursor(bool shown) {
    if (Kit.Cursor) Kit.Cursor->Visible = shown;
}

void TRaceScreens::ShowPlayer() {
    if (Race->Player) Race->Player->Visible = true;
}

void TRaceScreens::BeginDialogFrame(bool overlay) {
    Kit.BeginFrame();
    Kit.OmegaSprite1.Draw();
    if (overlay) Kit.DrawImage(Kit.GameImageList, "undermenu", 0, 0, 0);
    if (Panel) Panel->Draw();
    Kit.OmegaGUI1.Draw();
    if (Kit.Cursor) Kit.Cursor->DoMove(0);
}

void TRaceScreens::EndDialogFrame() {
    Kit.DrawCursor();
    Kit.EndFrame();
}

void TRaceScreens::CloseDialog() {
    Kit.FreeControls();
    Kit.Kill(Panel);
    Kit.OmegaSprite1.DeadClear();
}

// ---- Pause ----

void TRaceScreens::EnterPause() {
    // Flags released before the pause are cleared, so a release still flagged from before cannot
    // end the pause on its first tick.
    Form.ClearKeyReleased();
    Form.GameState = gsPause;
    StopRaceClock();
    ShowCursor(true);
    ShowPlayer();
}

void TRaceScreens::TickPause() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    auto& released = f.KeyReleased;
    if (released[vk::Escape] || released[vk::KeyP] || released[vk::F1]) {
        f.PlaySound("check2");
        // All three flags are cleared together so none of them is still set when the race's tick
        // runs again.
        released[vk::Escape] = released[vk::KeyP] = released[vk::F1] = 0;
        RestartRaceClock();
        f.LeaveState(gsPause);
        // Back to the race where it stood: its enter handler would build a new level.
        f.GameState = gsRace;
        return;
    }
    // The sprites are drawn but not moved, which keeps the race frozen behind the text; the cursor
    // is stepped and drawn here rather than through DrawCursor.
    k.BeginFrame();
    k.OmegaSprite1.Draw();
    if (k.Cursor) {
        k.Cursor->DoMove(0);
        k.Cursor->Draw();
    }
    k.WriteCentred(f.OmegaFont3, 400, 290, "Pause");
    f.DrawRaceFigures();
    k.EndFrame();
}

void TRaceScreens::LeavePause() {
    Kit.OmegaSprite1.DeadClear();
    ShowCursor(false);
}

// ---- Quitting the race ----

void TRaceScreens::EnterMenuExitGame() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    f.GameState = gsMenuExitGame;
    StopRaceClock();
    // Yes quits to the main menu; no resumes the race.
    k.BuildYesNo(
        TMenuKit::TYesNoOver::Race, 252, 404, 339, [this] { QuitRace(); }, [this] { ResumeRace(); });
    Panel = k.CreateGamePanel(true, 255, "menuexitgame", "scr_exitgame", zl::RacePanel);
    // A finish delay under way starts over when the race resumes.
    f.DelayTicks = 0;
    ShowCursor(true);
    ShowPlayer();
}

void TRaceScreens::TickMenuExitGame() {
    TForm1& f = Form;
    // Escape resumes as the no button does, but with the check2 sound; Return quits as yes does.
    if (f.TakeReleased(vk::Escape)) {
        f.PlaySound("check2");
        RestartRaceClock();
        f.LeaveState(gsMenuExitGame);
        f.GameState = gsRace;
        ShowCursor(false);
        return;
    }
    if (f.TakeReleased(vk::Return)) {
        QuitRace();
        return;
    }
    BeginDialogFrame(true);
    EndDialogFrame();
}

void TRaceScreens::ResumeRace() {
    TForm1& f = Form;
    f.LeaveState(gsMenuExitGame);
    f.PlaySound("check");
    f.GameState = gsRace;
    RestartRaceClock();
    ShowCursor(false);
}

// The music is switched only when it is on. Both the dialog's state and the race's are left before
// the main menu is entered, so the dialog's panel and controls are gone first.
void TRaceScreens::QuitRace() {
    TForm1& f = Form;
    if (f.MusicOn) {
        f.StopMusic("gamemusic");
        f.StartMusic("menumusic");
    }
    f.LeaveState(gsMenuExitGame);
    f.LeaveState(gsRace);
    f.PlaySound("check");
    Kit.CreateLights();
    f.EnterState(gsMainMenu);
}

void TRaceScreens::LeaveMenuExitGame() {
    Kit.Kill(Panel);
    Kit.OmegaSprite1.DeadClear();
    Kit.FreeControls();
}

// ---- Race over ----

void TRaceScreens::EnterRaceOver() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    f.ClearKeyHeld();
    f.GameState = gsRaceOver;
    f.OmegaFont1.SetFont("Arial", 15, true, 255, 255, 255);
    ShowPlayer();
    RaceOverStep = 2;
    k.BeginControls();
    k.AddButton(0, "0", k.GameImageList, "bro_next", 349, 356, [this] { NextRace(); });
    // The next-race button exists from the start but stays unavailable until RaceOverTick says it
    // is due.
    k.SetButtonAvailable(0, false);
    k.EndControls();
    f.PlaySound("finish");
    Panel = k.CreateGamePanel(true, 255, "raceover", "scr_raceover", zl::RacePanel);
    f.MenuTicks = 0;
    f.DelayTicks = 2000; // idle until the score has shown
    ShowCursor(true);
}

void TRaceScreens::TickRaceOver() {
    TForm1& f = Form;
    BeginDialogFrame(true);
    // Once RaceOverTick returns true it keeps doing so, so the button is made available again on
    // every later tick. The cars figure appears from step 3, the score from step 4.
    if (RaceOverTick(f.MenuTicks, f.DelayTicks, RaceOverStep)) Kit.SetButtonAvailable(0, true);
    if (RaceOverStep > 2) Kit.WriteCentred(f.OmegaFont1, 514, 251, std::to_string(Race->CarsDestroyed));
    if (RaceOverStep > 3) Kit.WriteCentred(f.OmegaFont1, 514, 293, std::to_string(Race->Score));
    EndDialogFrame();
}

// The level is advanced between leaving the race and entering it again, so the race's enter
// handler builds the next level rather than the one just finished.
void TRaceScreens::NextRace() {
    TForm1& f = Form;
    f.PlaySound("check");
    RaceOverStep = 0;
    f.LeaveState(gsRaceOver);
    f.LeaveState(gsRace);
    Race->AdvanceLevel();
    f.EnterState(gsRace);
}

// ---- Time's up and game over ----

void TRaceScreens::EnterTimesUp() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    f.PlaySound("timesup");
    TrimTrailingPercent(f.CurrentPlayerName);
    f.GameState = gsTimesUp;
    StopRaceClock();
    // Without control, RestartRaceClock can no longer start the clock again.
    if (Race->Player) Race->Player->Controllable = false;
    k.CaretTicks = 0;
    f.MenuTicks = 0;
    Panel = k.CreateGamePanel(false, 255, "yourscoreis", "scr_timesup", zl::RacePanel);
    k.OmegaSprite1.Move(0);
    ShowPlayer();
}

void TRaceScreens::TickTimesUp() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    // MenuTicks runs to 500 and stops. The 300th tick shows the panel, and from then on the race
    // stops moving and the dark overlay is drawn; the 500th tick goes to the final-score screen
    // without drawing that frame.
    if (f.MenuTicks < 500) ++f.MenuTicks;
    if (f.MenuTicks == 300 && Panel) Panel->Visible = true;
    if (f.MenuTicks == 500) {
        f.ChangeState(gsYourScore);
        return;
    }
    k.BeginFrame();
    // The race rolls on, its clock stopped, until the panel shows.
    if (f.MenuTicks < 300) {
        k.OmegaSprite1.DeadClear();
        k.OmegaSprite1.Move(0);
    }
    k.OmegaSprite1.Draw();
    if (f.MenuTicks >= 300) k.DrawImage(k.GameImageList, "undermenu", 0, 0, 0);
    if (Panel) Panel->Draw();
    k.OmegaGUI1.Draw();
    if (k.Cursor) k.Cursor->DoMove(0);
    EndDialogFrame();
}

void TRaceScreens::EnterGameOver() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    TrimTrailingPercent(f.CurrentPlayerName);
    f.GameState = gsGameOver;
    StopRaceClock();
    k.CaretTicks = 0;
    f.MenuTicks = 0;
    Panel = k.CreateGamePanel(true, 255, "yourscoreis", "scr_gameover", zl::RacePanel);
    k.OmegaSprite1.Move(0);
}

void TRaceScreens::TickGameOver() {
    TForm1& f = Form;
    // Here the count runs to 200: the 200th tick goes to the final-score screen without drawing.
    if (f.MenuTicks < 200) ++f.MenuTicks;
    if (f.MenuTicks == 200) {
        f.ChangeState(gsYourScore);
        return;
    }
    BeginDialogFrame(true);
    EndDialogFrame();
}

// ---- The final score and sending it ----

void TRaceScreens::EnterYourScore() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    if (f.MusicOn) {
        f.StopMusic("gamemusic");
        f.StartMusic("losemusic");
    }
    f.ClearKeyReleased();
    f.ClearKeyHeld();
    f.GameState = gsYourScore;
    f.OmegaFont1.SetFont("Arial", 20, true, 255, 255, 255);
    k.BeginControls();
    k.AddButton(0, "0", k.GameImageList, "bro_next", 343, 349, [this] {
        Form.PlaySound("check");
        Form.ChangeState(gsSendScore);
    });
    // The go-on button stays unavailable until YourScoreTick returns true.
    k.SetButtonAvailable(0, false);
    k.EndControls();
    Panel = k.CreateGamePanel(true, 255, "yourscore", "scr_yourscore", zl::RacePanel);
    f.MenuTicks = 0;
    ShowCursor(true);
}

void TRaceScreens::TickYourScore() {
    TForm1& f = Form;
    BeginDialogFrame(true);
    // The score is checked before YourScoreTick counts, so it appears on the 102nd tick, the first
    // to find MenuTicks above 100; the button follows on the 201st.
    if (f.MenuTicks > 100) Kit.WriteCentred(f.OmegaFont1, 398, 258, std::to_string(Race->Score));
    if (YourScoreTick(f.MenuTicks)) Kit.SetButtonAvailable(0, true);
    EndDialogFrame();
}

void TRaceScreens::EnterSendScore() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    f.ClearKeyHeld();
    f.GameState = gsSendScore;
    // Both answers end the game; yes also sends the score.
    k.BuildYesNo(
        TMenuKit::TYesNoOver::Race, 272, 424, 349, [this] { FinishGame(true); },
        [this] { FinishGame(false); }, "0");
    Panel = k.CreateGamePanel(true, 255, "sendscore", "scr_send", zl::RacePanel);
    f.MenuTicks = 0;
    ShowCursor(true);
}

void TRaceScreens::TickSendScore() {
    BeginDialogFrame(true);
    EndDialogFrame();
}

void TRaceScreens::FinishGame(bool send) {
    TForm1& f = Form;
    if (f.MusicOn) {
        f.StopMusic("losemusic");
        f.StartMusic("menumusic");
    }
    f.PlaySound("check");
    // CloseDialog is the send-score screen's own leave handler, called here before the race's
    // state is left.
    CloseDialog();
    f.LeaveState(gsRace);
    // EnterHiScore reports whether the score made the table; that decides both the immediate save
    // and the next screen.
    bool entered = f.EnterHiScore(f.CurrentPlayerName, Race->Score);
    // A score in the table is kept at once, not at the next save; its replay reaches the disk
    // before the table that shows it.
    if (entered) {
        f.Replays->KeepForTable();
        f.SaveSettings();
    }
    Kit.CreateLights();
    f.EnterState(entered ? gsHiScores : gsMainMenu);
    // The next screen is already up: a failed send reports itself over it.
    if (send) f.SendScore();
}
