// The menu dialogs (see dialogs.h).
#include "menus/dialogs.h"

#include "menus/menu_sprites.h"
#include "shell/unit_pr.h"

TMenuDialogs::TMenuDialogs(TForm1& form) : Form(form) {
    Form.States.Register(gsExitTheGame, {[this] { EnterExitTheGame(); }, [this] { TickExitTheGame(); },
                                         [this] { LeaveExitTheGame(); }});
    Form.States.Register(gsClearHiScores, {[this] { EnterClearHiScores(); }, [this] { TickClearHiScores(); },
                                           [this] { LeaveClearHiScores(); }});
}

void TMenuDialogs::EnterExitTheGame() {
    TForm1& f = Form;
    f.ClearKeyReleased();
    f.GameState = gsExitTheGame;
    f.BeginControls();
    f.AddButton(0, "0", f.OmegaImageList1, "b_yes", 252, 339, [this] { QuitProgram(); });
    f.AddButton(1, "1", f.OmegaImageList1, "b_no", 404, 339, [&f] {
        f.LeaveState(gsExitTheGame);
        f.PlaySound("check");
        f.EnterState(gsMainMenu);
    });
    f.EndControls();
    Panel = f.CreatePanel(true, 255, "exitthegame", "scr_ExitTheGame", 500);
    f.MenuTicks = 0;
}

void TMenuDialogs::TickExitTheGame() {
    TForm1& f = Form;
    if (f.TakeReleased(27)) {
        f.PlaySound("check2");
        f.LeaveState(gsExitTheGame);
        f.EnterState(gsMainMenu);
        return;
    }
    if (f.TakeReleased(13)) {
        QuitProgram();
        return;
    }
    f.BeginFrame();
    f.DrawImage(f.OmegaImageList1, "undermenu", 1, 0, 0);
    f.OmegaSprite1.Draw();
    if (Panel) Panel->Draw();
    f.OmegaGUI1.Draw();
    f.OmegaSprite1.Move(0);
    for (TLight* light : f.Lights)
        if (light) light->Draw();
    f.DrawCursor();
    f.EndFrame();
}

void TMenuDialogs::QuitProgram() {
    TForm1& f = Form;
    SaveConfig(ConfigFileName, f, f);
    f.LeaveState(gsExitTheGame);
    f.EnterState(gsShareScreen);
}

void TMenuDialogs::LeaveExitTheGame() {
    Form.CloseScreen(Panel);
}

void TMenuDialogs::EnterClearHiScores() {
    TForm1& f = Form;
    f.ClearKeyReleased();
    f.GameState = gsClearHiScores;
    f.BeginControls();
    f.AddButton(0, "0", f.OmegaImageList1, "b_yes", 252, 339, [&f] {
        f.ResetHiScores();
        f.LeaveState(gsClearHiScores);
        f.PlaySound("check");
        f.EnterState(gsHiScores);
    });
    f.AddButton(1, "1", f.OmegaImageList1, "b_no", 404, 339, [&f] {
        f.LeaveState(gsClearHiScores);
        f.PlaySound("check");
        f.EnterState(gsHiScores);
    });
    f.EndControls();
    Panel = f.CreatePanel(true, 255, "clearhiscr", "scr_clearhiscr", 22);
}

void TMenuDialogs::TickClearHiScores() {
    TForm1& f = Form;
    if (f.TakeReleased(27)) {
        f.PlaySound("check2");
        f.LeaveState(gsClearHiScores);
        f.EnterState(gsHiScores);
        return;
    }
    f.BeginFrame();
    f.DrawImage(f.OmegaImageList1, "undermenu", 0, 0, 0);
    f.OmegaSprite1.DeadClear();
    f.OmegaSprite1.Move(0);
    f.OmegaSprite1.Draw();
    f.OmegaGUI1.Draw();
    f.DrawCursor();
    f.EndFrame();
}

void TMenuDialogs::LeaveClearHiScores() {
    Form.Kill(Panel);
    Form.OmegaSprite1.DeadClear();
    Form.FreeControls();
}
