// The title screen (see title_screen.h).
#include "menus/title_screen.h"

#include "menus/menu_sprites.h"
#include "shell/unit_pr.h"

TTitleScreen::TTitleScreen(TForm1& form) : Form(form) {
    Form.States.Register(gsLogo, {[this] { Enter(); }, [this] { Tick(); }, [this] { Leave(); }});
}

void TTitleScreen::Enter() {
    Form.GameState = gsLogo;
    // Centred by the size of the whole logo picture.
    TOmegaImageItem* logo = Form.OmegaImageList1.Find("logo");
    int w = logo ? logo->Width() : 0, h = logo ? logo->Height() : 0;
    Panel = Form.OmegaSprite1.Spawn<TMenuScreen>(Form.OmegaImageList1, true, 0, "logo", "logo", 20,
                                                 (600 - h) / 2, (800 - w) / 2);
    Form.OmegaSprite1.Move(0);
}

void TTitleScreen::Tick() {
    if (Form.MenuTicks > 30 && Form.MenuTicks < 285 && Panel) Panel->SetAlpha(Panel->Alpha + 1);
    Form.BeginFrame();
    Form.OmegaSprite1.Move(0);
    Form.OmegaSprite1.Draw();
    if (Form.Cursor) Form.Cursor->Draw();
    Form.EndFrame();
    // Keys and clicks do not shorten the title: it always lasts 450 ticks.
    if (Form.MenuTicks++ == 449) {
        Form.LeaveState(gsLogo);
        Form.EnterState(Form.PlayerCount >= 1 ? gsMainMenu : gsAddPlayer);
    }
}

void TTitleScreen::Leave() {
    if (Panel) Panel->Dead();
    Panel = nullptr;
    Form.OmegaSprite1.DeadClear();
    Form.CreateLights();
}
