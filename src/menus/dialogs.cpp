// The menu dialogs (see dialogs.h).
#include "menus/dialogs.h"

#include "menus/menu_sprites.h"
#include "platform/keys.h"
#include "shell/unit_pr.h"
#include "world/z_layers.h"

// Each state gets its enter, tick and leave handlers, in that order. The lambdas hold `this`, so
// this object has to live as long as the registrations in Form.States.
TMenuDialogs::TMenuDialogs(TForm1& form) : Form(form), Kit(form.Kit) {
    Form.States.Register(gsExitTheGame, {[this] { EnterExitTheGame(); }, [this] { TickExitTheGame(); },
                                         [this] { LeaveExitTheGame(); }});
    Form.States.Register(gsClearHiScores, {[this] { EnterClearHiScores(); }, [this] { TickClearHiScores(); },
                                           [this] { LeaveClearHiScores(); }});
}

void TMenuDialogs::EnterExitTheGame() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    // Drops key releases left over from the previous screen, so a Return let go just before the
    // dialog opened cannot quit at once through TickExitTheGame.
    f.ClearKeyReleased();
    f.GameState = gsExitTheGame;
    // The yes handler quits; the no handler returns to the main menu by hand: leave, the "check"
    // sound, then enter.
    k.BuildYesNo(
        TMenuKit::TYesNoOver::Menus, 252, 404, 339, [this] { QuitProgram(); },
        [&f] {
            f.LeaveState(gsExitTheGame);
            f.PlaySound("check");
            f.EnterState(gsMainMenu);
        });
    Panel = k.CreatePanel(true, 255, "exitthegame", "scr_ExitTheGame", zl::MenuFront);
    f.MenuTicks = 0;
}

// Keys come before drawing, and each key returns, so no frame is drawn for a state that is being
// left. Escape works like "no" but plays "check2"; Return works like "yes".
void TMenuDialogs::TickExitTheGame() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    if (f.TakeReleased(vk::Escape)) {
        f.PlaySound("check2");
        f.ChangeState(gsMainMenu);
        return;
    }
    if (f.TakeReleased(vk::Return)) {
        QuitProgram();
        return;
    }
    // The background comes first and the cursor last, so the cursor lies over the panel, the GUI
    // and the lights.
    k.BeginFrame();
    k.DrawImage(k.OmegaImageList1, "undermenu", 1, 0, 0);
    k.OmegaSprite1.Draw();
    if (Panel) Panel->Draw();
    k.OmegaGUI1.Draw();
    k.OmegaSprite1.Move(0);
    for (TLight* light : k.Lights)
        if (light) light->Draw();
    k.DrawCursor();
    k.EndFrame();
}

// The configuration is saved here, so it is stored whichever way the player quits: Return or the
// yes button. Then gsShareScreen takes over.
void TMenuDialogs::QuitProgram() {
    TForm1& f = Form;
    SaveConfig(ConfigFileName, f, f);
    f.ChangeState(gsShareScreen);
}

void TMenuDialogs::LeaveExitTheGame() {
    Kit.CloseScreen(Panel);
}

void TMenuDialogs::EnterClearHiScores() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    f.GameState = gsClearHiScores;
    // "Yes" resets and saves the high scores before going back to gsHiScores. "No" only goes back.
    k.BuildYesNo(
        TMenuKit::TYesNoOver::Menus, 252, 404, 339,
        [&f] {
            f.ResetHiScores();
            f.SaveSettings();
            f.LeaveState(gsClearHiScores);
            f.PlaySound("check");
            f.EnterState(gsHiScores);
        },
        [&f] {
            f.LeaveState(gsClearHiScores);
            f.PlaySound("check");
            f.EnterState(gsHiScores);
        });
    Panel = k.CreatePanel(true, 255, "clearhiscr", "scr_clearhiscr", zl::MenuDialog);
}

// Unlike the exit dialog, Return does nothing here: only Escape or the two buttons leave it.
void TMenuDialogs::TickClearHiScores() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    if (f.TakeReleased(vk::Escape)) {
        f.PlaySound("check2");
        f.ChangeState(gsHiScores);
        return;
    }
    k.BeginFrame();
    k.DrawImage(k.OmegaImageList1, "undermenu", 0, 0, 0);
    k.OmegaSprite1.DeadClear();
    k.OmegaSprite1.Move(0);
    k.OmegaSprite1.Draw();
    k.OmegaGUI1.Draw();
    k.DrawCursor();
    k.EndFrame();
}

// Frees the panel, the sprites marked dead and the yes/no controls that BuildYesNo made.
void TMenuDialogs::LeaveClearHiScores() {
    Kit.Kill(Panel);
    Kit.OmegaSprite1.DeadClear();
    Kit.FreeControls();
}
