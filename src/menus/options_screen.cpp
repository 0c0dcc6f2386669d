// The options screen (see options_screen.h).
#include "menus/options_screen.h"

#include "menus/menu_sprites.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "shell/unit_pr.h"
#include "world/z_layers.h"

#include <algorithm>

namespace {

// The volume every sound gets for a volume step: 75 at step 0 up to 100 at step 5.
int VolumeForStep(int step) {
    // Traced: step 0 gives 75 + 2/5 = 75, step 1 gives 75 + 27/5 = 80, step 2 gives 85, step 5
    // gives 75 + 127/5 = 100, so each step adds 5.
    return 75 + (25 * step + 2) / 5;
}

} // namespace

TOptionsScreen::TOptionsScreen(TForm1& form) : Form(form), Kit(form.Kit) {
    // Enter, Tick and Leave are registered for gsOptions; the state machine calls them, not the
    // form directly.
    Form.States.Register(gsOptions, {[this] { Enter(); }, [this] { Tick(); }, [this] { Leave(); }});
}

void TOptionsScreen::ShowToggle(int slot, bool on) {
    // The slot is indexed without a range check, so it must be 0 to 7; an empty slot is skipped.
    TOmegaButton* b = Kit.Buttons[size_t(slot)];
    if (!b) return;
    // The toggles have only a rest picture, frame 1, whether the mouse is over them or not.
    b->Image = Kit.OmegaImageList1.Find(on ? "b_on" : "b_off");
    // Frame 1 with no hover image makes the toggle look the same under the mouse; the size is
    // taken again from the new tile.
    b->ImageIndex = 1;
    b->OverImage = nullptr;
    b->Width = b->Image ? b->Image->PatternWidth() : 0;
    b->Height = b->Image ? b->Image->PatternHeight() : 0;
}

void TOptionsScreen::Enter() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    f.GameState = gsOptions;
    k.BeginControls();
    TOmegaImageList& menu = k.OmegaImageList1;
    // Slots 0 to 5: Apply, Cancel, the full-screen toggle, the volume arrows and the music toggle;
    // each toggle is added with "b_on" and ShowToggle then shows the real state.
    k.AddButton(0, "0", menu, "b_apply", 294, 364, [this] { Apply(); });
    k.AddButton(1, "0", menu, "b_cancel", 407, 364, [this] { Cancel(); });
    k.AddButton(2, "1", menu, "b_on", 552, 200, [this] { ToggleFullScreen(); });
    ShowToggle(2, f.FullScreenOption);
    k.AddButton(3, "2", menu, "b_menuleft", 433, 295, [this] { VolumeDown(); });
    k.AddButton(4, "2", menu, "b_menuright", 571, 295, [this] { VolumeUp(); });
    k.AddButton(5, "2", menu, "b_on", 552, 236, [this] { ToggleMusic(); });
    ShowToggle(5, f.MusicOn);

    // The font is built before AddEdit, which takes it for the text box.
    k.OmegaGUI1.Font.Build("Verdana", 14, false, 255, 230, 230);
    k.Edit = k.GUI2.AddEdit(k.OmegaGUI1.Font);
    k.Edit->Name = "Edit";
    k.Edit->Background = menu.Find("Edit");
    k.Edit->Left = 394;
    k.Edit->Top = 330;
    k.Edit->Width = k.Edit->Background ? k.Edit->Background->PatternWidth() : 189;
    k.Edit->Height = k.Edit->Background ? k.Edit->Background->PatternHeight() : 22;
    k.Edit->MaxLength = 12;
    k.Edit->LeftMargin = 3;
    k.Edit->CaretText = ".";
    k.Edit->TextRed = 255, k.Edit->TextGreen = 230, k.Edit->TextBlue = 230;
    // A trailing "%" is stripped here, since Apply refuses text that ends with one.
    k.Edit->Text = WithoutTrailingPercent(f.AddText);
    // A click only turns on the caret blink in Tick; Backspace works whether or not the box was
    // clicked.
    k.Edit->OnClick = [this] { OptionsEditFocused = true; };

    k.Bar = k.GUI2.AddScrollBar();
    k.Bar->Left = 451;
    k.Bar->Top = 295;
    k.Bar->Width = 120;
    k.Bar->Height = 20;
    k.Bar->Min = 0;
    k.Bar->Max = 5;
    // A stored volume outside 0..5 is clamped before it positions the bar.
    k.Bar->Position = std::clamp(f.SoundVolume, 0, 5);
    // The click passes the mouse x and 20, the same width per step that OnDraw uses to place the
    // knob.
    k.Bar->OnClick = [&f, &k] { k.Bar->ClickAt(f.App.MouseX(), 20); };
    k.Bar->OnDraw = [&k](TOmegaScrollBar& bar) {
        if (TOmegaImageItem* picture = k.OmegaImageList1.Find("opt_bar")) {
            picture->StretchDraw(1, bar.Left, bar.Top, bar.Width, bar.Height);
            // The knob is a 20 by 20 region of frame 0 at Left + 20 × Position: position 5 puts it
            // 100 pixels in, inside the 120-pixel bar stretched from frame 1.
            picture->DrawRegion(0, 0, 20, 20, bar.Left + 20 * bar.Position, bar.Top);
        }
    };
    k.EndControls();

    Panel = k.CreatePanel(true, 255, "scrOptions", "scr_opt", zl::MenuPanel);
    // The snapshot is taken on every opening; Cancel and Escape restore these values.
    SavedSoundVolume = f.SoundVolume;
    SavedMusicOn = f.MusicOn;
    SavedFullScreenOption = f.FullScreenOption;
    SavedAddText = f.AddText;
    OptionsEditFocused = false;
}

void TOptionsScreen::Tick() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    // While the screen is open the bar drives the volume: whatever moved it, its position is
    // copied to SoundVolume and the sound volume is set again on every tick, so changes are heard
    // at once.
    if (k.Bar) f.SoundVolume = k.Bar->Position;
    f.Sound3D.SetSoundVolume(VolumeForStep(f.SoundVolume));
    if (OptionsEditFocused) k.CaretStep();
    k.BackspaceStep();
    if (f.TakeReleased(vk::Escape)) {
        f.PlaySound("check2");
        // Cancelling is set before LeaveState so that Leave skips its own save; the restores below
        // come after leaving, so they overwrite the AddText that Leave copied from the box.
        Cancelling = true;
        f.LeaveState(gsOptions);
        f.FullScreenOption = f.FullScreenActive;
        f.SoundVolume = SavedSoundVolume;
        f.MusicOn = SavedMusicOn; // the music itself is left as it is
        f.FullScreenActive = SavedFullScreenOption;
        f.AddText = SavedAddText;
        f.EnterState(gsMainMenu);
        // The file gets back what the screen was opened with, not the abandoned values.
        f.SaveSettings();
        return;
    }
    // Drawing order: background, sprites, dead sprites freed, sprites moved, controls, then the
    // cursor on top.
    k.BeginFrame();
    k.DrawImage(k.OmegaImageList1, "undermenu", 0, 0, 0);
    k.OmegaSprite1.Draw();
    k.OmegaSprite1.DeadClear();
    k.OmegaSprite1.Move(0);
    k.OmegaGUI1.Draw();
    k.DrawCursor();
    k.EndFrame();
}

void TOptionsScreen::Leave() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    // The text is copied before CloseScreen frees the controls and empties the Edit slot.
    if (k.Edit) f.AddText = k.Edit->Text;
    k.OmegaGUI1.SetFocus(nullptr);
    // Cancel and Escape save once they have restored the values.
    if (!Cancelling) SaveConfig(ConfigFileName, f, f);
    // Reset here so the next opening saves on leaving again.
    Cancelling = false;
    k.CloseScreen(Panel);
}

void TOptionsScreen::RestoreOpenedValues() {
    TForm1& f = Form;
    // The full-screen choice goes back to the mode in effect; the other values go back to the
    // snapshot taken in Enter.
    f.FullScreenOption = f.FullScreenActive;
    f.SoundVolume = SavedSoundVolume;
    f.MusicOn = SavedMusicOn;
    f.AddText = SavedAddText;
}

void TOptionsScreen::ToggleFullScreen() {
    Form.FullScreenOption = !Form.FullScreenOption;
    Form.PlaySound("check");
    ShowToggle(2, Form.FullScreenOption);
}

void TOptionsScreen::ToggleMusic() {
    TForm1& f = Form;
    f.MusicOn = !f.MusicOn;
    // The music starts or stops on the click; Cancel reverses it by comparing with SavedMusicOn.
    if (f.MusicOn)
        f.StartMusic("menumusic");
    else
        f.StopMusic("menumusic");
    f.PlaySound("check");
    ShowToggle(5, f.MusicOn);
}

void TOptionsScreen::VolumeDown() {
    Form.PlaySound("check");
    // The volume stays within 0..5 (the upper bound is the <= 4 test in VolumeUp); the bar is
    // moved as well, so the next Tick does not copy its old position back.
    if (Form.SoundVolume > 0) {
        --Form.SoundVolume;
        if (Kit.Bar) Kit.Bar->Position = Form.SoundVolume;
    }
}

void TOptionsScreen::VolumeUp() {
    Form.PlaySound("check");
    if (Form.SoundVolume <= 4) {
        ++Form.SoundVolume;
        if (Kit.Bar) Kit.Bar->Position = Form.SoundVolume;
    }
}

void TOptionsScreen::Apply() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    // The file fills values with "%", so a "%" at the end could not come back.
    if (k.Edit && EndsWithPercent(k.Edit->Text)) {
        ShowMessage(TrailingPercentRefusal("The text"));
        return;
    }
    f.PlaySound("check");
    if (k.Bar) f.SoundVolume = k.Bar->Position;
    f.LeaveState(gsOptions);
    // The mode is switched only when the choice differs from the mode in effect, between leaving
    // the screen and entering the main menu.
    if (f.FullScreenActive != f.FullScreenOption) f.OmegaScreen1.ToggleFullScreen();
    f.EnterState(gsMainMenu);
    f.FullScreenActive = f.FullScreenOption;
    // The snapshot now holds the applied values.
    SavedSoundVolume = f.SoundVolume;
    SavedMusicOn = f.MusicOn;
    SavedFullScreenOption = f.FullScreenOption;
    SavedAddText = f.AddText;
}

void TOptionsScreen::Cancel() {
    TForm1& f = Form;
    // Set before LeaveState so that Leave skips its save; this function saves once the values are
    // restored.
    Cancelling = true;
    f.LeaveState(gsOptions);
    f.PlaySound("check");
    f.EnterState(gsMainMenu);
    f.FullScreenOption = f.FullScreenActive;
    f.SoundVolume = SavedSoundVolume;
    // The music is touched only if the toggle changed it, so a tune that is still wanted keeps
    // playing.
    if (f.MusicOn != SavedMusicOn) {
        if (SavedMusicOn)
            f.StartMusic("menumusic");
        else
            f.StopMusic("menumusic");
    }
    f.MusicOn = SavedMusicOn;
    f.FullScreenActive = SavedFullScreenOption;
    f.AddText = SavedAddText;
    f.SaveSettings();
}

void TOptionsScreen::ScreenModeChanged() {
    // The snapshot takes the new mode, so Cancel and Escape keep a switch that has already
    // happened.
    SavedFullScreenOption = Form.FullScreenOption;
    ShowToggle(2, Form.FullScreenOption);
}
