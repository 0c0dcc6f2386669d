// The main menu (see main_menu.h).
#include "menus/main_menu.h"

#include "menus/menu_sprites.h"
#include "platform/system.h"
#include "shell/unit_pr.h"

TMainMenu::TMainMenu(TForm1& form) : Form(form) {
    Form.States.Register(gsMainMenu, {[this] { Enter(); }, [this] { Tick(); }, [this] { Leave(); }});
}

void TMainMenu::OpenLinkFile() {
    if (FileExists("play.url")) ShellOpen("play.url");
}

void TMainMenu::Enter() {
    TForm1& f = Form;
    f.GameState = gsMainMenu;
    f.OmegaSprite1.Move(0);
    f.ClearKeyReleased();
    f.BeginControls();
    auto go = [&f](int state) {
        return [&f, state] {
            f.LeaveState(gsMainMenu);
            f.PlaySound("check");
            f.EnterState(state);
        };
    };
    TOmegaImageList& menu = f.OmegaImageList1;
    f.AddButton(0, "0", menu, "b_stgame", 163, 152, [this] { StartGame(); });
    f.AddButton(1, "1", menu, "b_opt", 54, 199, go(gsOptions));
    f.AddButton(2, "2", menu, "b_hiscr", 16, 311, go(gsHiScores));
    f.AddButton(3, "3", menu, "b_help", 16, 253, go(gsHelp));
    f.AddButton(4, "4", menu, "b_visit", 54, 367, [&f] {
        f.PlaySound("check");
        OpenLinkFile();
    });
    f.AddButton(5, "5", menu, "b_exit", 163, 415, go(gsExitTheGame));
    f.AddButton(6, "0", menu, "b_logo", 0, 517, [&f] {
        f.PlaySound("check");
        OpenLinkFile();
    });
    f.AddButton(7, "0", menu, "b_presshere", 605, 540, [&f] {
        f.PlaySound("check");
        f.LeaveState(gsMainMenu);
        f.EnterState(gsChangePlayer);
    });
    f.EndControls();
    f.OmegaFont1.SetFont("Verdana", 11, true, 0, 0, 0);
    for (TLight* light : f.Lights)
        if (light) light->Visible = false;
    f.MenuTicks = 0;
}

void TMainMenu::Tick() {
    TForm1& f = Form;
    if (f.TakeReleased(27)) {
        f.PlaySound("check2");
        if (f.Buttons[5] && f.Buttons[5]->OnClick) {
            auto exit = f.Buttons[5]->OnClick; // the handler frees the button it belongs to
            exit();
        }
        return;
    }
    f.BeginFrame();
    f.DrawImage(f.OmegaImageList1, "mainback", 1, 0, 0);
    f.OmegaSprite1.Move(0);
    f.OmegaSprite1.Draw();
    f.OmegaGUI1.Draw();
    f.WriteCentred(f.OmegaFont1, 675, 520, "Hello, " + f.CurrentPlayerName + "!");
    for (TLight* light : f.Lights)
        if (light) light->Draw();
    f.DrawCursor();
    f.EndFrame();
}

void TMainMenu::Leave() {
    for (TLight* light : Form.Lights)
        if (light) light->Visible = false;
    Form.FreeControls();
}

void TMainMenu::StartGame() {
    TForm1& f = Form;
    f.ClearKeyReleased();
    if (f.MusicOn) {
        f.StopMusic("menumusic");
        f.StartMusic("gamemusic");
    }
    f.LeaveState(gsMainMenu);
    for (TLight*& light : f.Lights) f.Kill(light);
    f.OmegaSprite1.DeadClear();
    if (!f.RaceImagesLoaded) {
        // The picture stays on screen while the race images load.
        f.BeginFrame();
        f.DrawImage(f.OmegaImageList1, "undermenu", 0, 0, 0);
        f.DrawImage(f.OmegaImageList1, "loading", 0, 602, 534);
        f.EndFrame();
        f.GameImageList.LoadFromFile("Data/data2.oil");
        f.GameImageList.Prepare();
        f.RaceImagesLoaded = true;
    }
    f.NewGame();
    f.EnterState(gsRace);
}
