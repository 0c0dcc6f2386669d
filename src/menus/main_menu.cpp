// The main menu (see main_menu.h).
#include "menus/main_menu.h"

#include "menus/menu_sprites.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "shell/unit_pr.h"

TMainMenu::TMainMenu(TForm1& form) : Form(form), Kit(form.Kit) {
    Form.States.Register(gsMainMenu, {[this] { Enter(); }, [this] { Tick(); }, [this] { Leave(); }});
}

// When "play.url" is absent, nothing happens and no message is shown.
void TMainMenu::OpenLinkFile() {
    if (FileExists("play.url")) ShellOpen("play.url");
}

void TMainMenu::Enter() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.GameState = gsMainMenu;
    k.OmegaSprite1.Move(0);
    f.ClearKeyReleased();
    k.BeginControls();
    // `state` is captured by value because it is a parameter of `go` and ends when `go` returns.
    // Each handler leaves gsMainMenu, plays "check" and enters its state.
    auto go = [&f](int state) {
        return [&f, state] {
            f.LeaveState(gsMainMenu);
            f.PlaySound("check");
            f.EnterState(state);
        };
    };
    TOmegaImageList& menu = k.OmegaImageList1;
    // The button indices matter: Tick treats Escape as a click on index 5, so the exit button has
    // to stay at 5.
    k.AddButton(0, "0", menu, "b_stgame", 163, 152, [this] { StartGame(); });
    k.AddButton(1, "1", menu, "b_opt", 54, 199, go(gsOptions));
    k.AddButton(2, "2", menu, "b_hiscr", 16, 311, go(gsHiScores));
    k.AddButton(3, "3", menu, "b_help", 16, 253, go(gsHelp));
    // The visit and logo buttons open the link without leaving the menu.
    k.AddButton(4, "4", menu, "b_visit", 54, 367, [&f] {
        f.PlaySound("check");
        OpenLinkFile();
    });
    k.AddButton(5, "5", menu, "b_exit", 163, 415, go(gsExitTheGame));
    k.AddButton(6, "0", menu, "b_logo", 0, 517, [&f] {
        f.PlaySound("check");
        OpenLinkFile();
    });
    k.AddButton(7, "0", menu, "b_presshere", 605, 540, [&f] {
        f.PlaySound("check");
        f.ChangeState(gsChangePlayer);
    });
    k.EndControls();
    f.OmegaFont1.SetFont("Verdana", 11, true, 0, 0, 0);
    for (TLight* light : k.Lights)
        if (light) light->Visible = false;
    f.MenuTicks = 0;
}

void TMainMenu::Tick() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    // Escape only plays "check2" when button 5 or its handler is missing. It returns either way,
    // so nothing is drawn after the state changes.
    if (f.TakeReleased(vk::Escape)) {
        f.PlaySound("check2");
        if (k.Buttons[5] && k.Buttons[5]->OnClick) {
            auto exit = k.Buttons[5]->OnClick; // the handler frees the button it belongs to
            exit();
        }
        return;
    }
    k.BeginFrame();
    k.DrawImage(k.OmegaImageList1, "mainback", 1, 0, 0);
    k.OmegaSprite1.Move(0);
    k.OmegaSprite1.Draw();
    k.OmegaGUI1.Draw();
    k.WriteCentred(f.OmegaFont1, 675, 520, "Hello, " + f.CurrentPlayerName + "!");
    for (TLight* light : k.Lights)
        if (light) light->Draw();
    k.DrawCursor();
    k.EndFrame();
}

void TMainMenu::Leave() {
    for (TLight* light : Kit.Lights)
        if (light) light->Visible = false;
    Kit.FreeControls();
}

// The music changes only when music is on. The lights are taken by reference, so Kill gets the
// slot in Lights itself.
void TMainMenu::StartGame() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    if (f.MusicOn) {
        f.StopMusic("menumusic");
        f.StartMusic("gamemusic");
    }
    f.LeaveState(gsMainMenu);
    for (TLight*& light : k.Lights) k.Kill(light);
    k.OmegaSprite1.DeadClear();
    // The race images load only once. The flag is set only after the load and Prepare succeed.
    // When the load fails, the program quits without starting a game.
    if (!f.RaceImagesLoaded) {
        // The picture stays on screen while the race images load.
        k.BeginFrame();
        k.DrawImage(k.OmegaImageList1, "undermenu", 0, 0, 0);
        k.DrawImage(k.OmegaImageList1, "loading", 0, 602, 534);
        k.EndFrame();
        if (!k.GameImageList.LoadFromFile("Data/data2.oil")) {
            f.QuitForMissingData();
            return;
        }
        k.GameImageList.Prepare();
        f.RaceImagesLoaded = true;
    }
    f.NewGame();
    f.EnterState(gsRace);
}
