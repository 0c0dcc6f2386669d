// The title screen (see title_screen.h).
#include "menus/title_screen.h"

#include "menus/menu_sprites.h"
#include "shell/unit_pr.h"
#include "world/z_layers.h"

TTitleScreen::TTitleScreen(TForm1& form) : Form(form), Kit(form.Kit) {
    Form.States.Register(gsLogo, {[this] { Enter(); }, [this] { Tick(); }, [this] { Leave(); }});
}

void TTitleScreen::Enter() {
    Form.GameState = gsLogo;
    // Centred by the size of the whole logo picture.
    TOmegaImageItem* logo = Kit.OmegaImageList1.Find("logo");
    int w = logo ? logo->Width() : 0, h = logo ? logo->Height() : 0;
    Panel = Kit.OmegaSprite1.Spawn<TMenuScreen>(Kit.OmegaImageList1, true, 0, "logo", "logo", zl::MenuPanel,
                                                (600 - h) / 2, (800 - w) / 2);
    Kit.OmegaSprite1.Move(0);
}

void TTitleScreen::Tick() {
    if (Form.MenuTicks > 30 && Form.MenuTicks < 285 && Panel) Panel->SetAlpha(Panel->Alpha + 1);
    Kit.BeginFrame();
    Kit.OmegaSprite1.Move(0);
    Kit.OmegaSprite1.Draw();
    if (Kit.Cursor) Kit.Cursor->Draw();
    Kit.EndFrame();
    // Keys and clicks do not shorten the title: it always lasts 450 ticks.
    if (Form.MenuTicks++ == 449) {
        Form.ChangeState(Form.PlayerCount >= 1 ? gsMainMenu : gsAddPlayer);
    }
}

void TTitleScreen::Leave() {
    if (Panel) Panel->Dead();
    Panel = nullptr;
    Kit.OmegaSprite1.DeadClear();
    Kit.CreateLights();
}
