// The options screen (see options_screen.h).
#include "menus/options_screen.h"

#include "menus/menu_sprites.h"
#include "shell/unit_pr.h"

#include <algorithm>

namespace {

// The volume every sound gets for a volume step: 75 at step 0 up to 100 at step 5.
int VolumeForStep(int step) {
    return 75 + (25 * step + 2) / 5;
}

} // namespace

TOptionsScreen::TOptionsScreen(TForm1& form) : Form(form) {
    Form.States.Register(gsOptions, {[this] { Enter(); }, [this] { Tick(); }, [this] { Leave(); }});
}

void TOptionsScreen::ShowToggle(int slot, bool on) {
    TOmegaButton* b = Form.Buttons[size_t(slot)];
    if (!b) return;
    // The toggles have only a rest picture, frame 1, whether the mouse is over them or not.
    b->Image = Form.OmegaImageList1.Find(on ? "b_on" : "b_off");
    b->ImageIndex = 1;
    b->OverImage = nullptr;
    b->Width = b->Image ? b->Image->PatternWidth() : 0;
    b->Height = b->Image ? b->Image->PatternHeight() : 0;
}

void TOptionsScreen::Enter() {
    TForm1& f = Form;
    f.ClearKeyReleased();
    f.GameState = gsOptions;
    f.BeginControls();
    TOmegaImageList& menu = f.OmegaImageList1;
    f.AddButton(0, "0", menu, "b_apply", 294, 364, [this] { Apply(); });
    f.AddButton(1, "0", menu, "b_cancel", 407, 364, [this] { Cancel(); });
    f.AddButton(2, "1", menu, "b_on", 552, 200, [this] { ToggleFullScreen(); });
    ShowToggle(2, f.FullScreenOption);
    f.AddButton(3, "2", menu, "b_menuleft", 433, 295, [this] { VolumeDown(); });
    f.AddButton(4, "2", menu, "b_menuright", 571, 295, [this] { VolumeUp(); });
    f.AddButton(5, "2", menu, "b_on", 552, 236, [this] { ToggleMusic(); });
    ShowToggle(5, f.MusicOn);

    f.OmegaGUI1.Font.Build("Verdana", 14, false, 255, 230, 230);
    f.Edit = f.GUI2.AddEdit(f.OmegaGUI1.Font);
    f.Edit->Name = "Edit";
    f.Edit->Background = menu.Find("Edit");
    f.Edit->Left = 394;
    f.Edit->Top = 330;
    f.Edit->Width = f.Edit->Background ? f.Edit->Background->PatternWidth() : 189;
    f.Edit->Height = f.Edit->Background ? f.Edit->Background->PatternHeight() : 22;
    f.Edit->MaxLength = 12;
    f.Edit->LeftMargin = 3;
    f.Edit->CaretText = ".";
    f.Edit->TextRed = 255, f.Edit->TextGreen = 230, f.Edit->TextBlue = 230;
    f.Edit->Text = WithoutTrailingPercent(f.AddText);
    f.Edit->OnClick = [this] { OptionsEditFocused = true; };

    f.Bar = f.GUI2.AddScrollBar();
    f.Bar->Left = 451;
    f.Bar->Top = 295;
    f.Bar->Width = 120;
    f.Bar->Height = 20;
    f.Bar->Min = 0;
    f.Bar->Max = 5;
    f.Bar->Position = std::clamp(f.SoundVolume, 0, 5);
    f.Bar->OnClick = [&f] { f.Bar->ClickAt(f.App.MouseX(), 20); };
    f.Bar->OnDraw = [&f](TOmegaScrollBar& bar) {
        if (TOmegaImageItem* picture = f.OmegaImageList1.Find("opt_bar")) {
            picture->StretchDraw(1, bar.Left, bar.Top, bar.Width, bar.Height);
            picture->DrawRegion(0, 0, 20, 20, bar.Left + 20 * bar.Position, bar.Top);
        }
    };
    f.EndControls();

    Panel = f.CreatePanel(true, 255, "scrOptions", "scr_opt", 20);
    SavedSoundVolume = f.SoundVolume;
    SavedMusicOn = f.MusicOn;
    SavedFullScreenOption = f.FullScreenOption;
    SavedAddText = f.AddText;
    OptionsEditFocused = false;
}

void TOptionsScreen::Tick() {
    TForm1& f = Form;
    if (f.Bar) f.SoundVolume = f.Bar->Position;
    f.Sound3D.SetSoundVolume(VolumeForStep(f.SoundVolume));
    if (OptionsEditFocused) f.CaretStep();
    f.BackspaceStep();
    if (f.TakeReleased(27)) {
        f.PlaySound("check2");
        f.LeaveState(gsOptions);
        f.FullScreenOption = f.FullScreenActive;
        f.SoundVolume = SavedSoundVolume;
        f.MusicOn = SavedMusicOn; // the music itself is left as it is
        f.FullScreenActive = SavedFullScreenOption;
        f.AddText = SavedAddText;
        f.EnterState(gsMainMenu);
        return;
    }
    f.BeginFrame();
    f.DrawImage(f.OmegaImageList1, "undermenu", 0, 0, 0);
    f.OmegaSprite1.Draw();
    f.OmegaSprite1.DeadClear();
    f.OmegaSprite1.Move(0);
    f.OmegaGUI1.Draw();
    f.DrawCursor();
    f.EndFrame();
}

void TOptionsScreen::Leave() {
    TForm1& f = Form;
    if (f.Edit) f.AddText = f.Edit->Text;
    f.OmegaGUI1.SetFocus(nullptr);
    SaveConfig(ConfigFileName, f, f);
    f.CloseScreen(Panel);
}

void TOptionsScreen::ToggleFullScreen() {
    Form.FullScreenOption = !Form.FullScreenOption;
    Form.PlaySound("check");
    ShowToggle(2, Form.FullScreenOption);
}

void TOptionsScreen::ToggleMusic() {
    TForm1& f = Form;
    f.MusicOn = !f.MusicOn;
    if (f.MusicOn)
        f.StartMusic("menumusic");
    else
        f.StopMusic("menumusic");
    f.PlaySound("check");
    ShowToggle(5, f.MusicOn);
}

void TOptionsScreen::VolumeDown() {
    Form.PlaySound("check");
    if (Form.SoundVolume > 0) {
        --Form.SoundVolume;
        if (Form.Bar) Form.Bar->Position = Form.SoundVolume;
    }
}

void TOptionsScreen::VolumeUp() {
    Form.PlaySound("check");
    if (Form.SoundVolume <= 4) {
        ++Form.SoundVolume;
        if (Form.Bar) Form.Bar->Position = Form.SoundVolume;
    }
}

void TOptionsScreen::Apply() {
    TForm1& f = Form;
    f.PlaySound("check");
    if (f.Bar) f.SoundVolume = f.Bar->Position;
    f.LeaveState(gsOptions);
    if (f.FullScreenActive != f.FullScreenOption) f.OmegaScreen1.ToggleFullScreen();
    f.EnterState(gsMainMenu);
    f.FullScreenActive = f.FullScreenOption;
    SavedSoundVolume = f.SoundVolume;
    SavedMusicOn = f.MusicOn;
    SavedFullScreenOption = f.FullScreenOption;
    SavedAddText = f.AddText;
}

void TOptionsScreen::Cancel() {
    TForm1& f = Form;
    f.LeaveState(gsOptions);
    f.PlaySound("check");
    f.EnterState(gsMainMenu);
    f.FullScreenOption = f.FullScreenActive;
    f.SoundVolume = SavedSoundVolume;
    if (f.MusicOn != SavedMusicOn) {
        if (SavedMusicOn)
            f.StartMusic("menumusic");
        else
            f.StopMusic("menumusic");
    }
    f.MusicOn = SavedMusicOn;
    f.FullScreenActive = SavedFullScreenOption;
    f.AddText = SavedAddText;
}

void TOptionsScreen::ScreenModeChanged() {
    SavedFullScreenOption = Form.FullScreenOption;
    ShowToggle(2, Form.FullScreenOption);
}
