// The options screen (gsOptions): full screen, music, the sound volume in six steps and the
// free text sent with online scores. Music changes at once, the screen mode on Apply; Cancel
// and Escape restore what the screen was opened with.
#pragma once

#include <string>

class TForm1;
class TMenuKit;
class TMenuScreen;

class TOptionsScreen {
  public:
    explicit TOptionsScreen(TForm1& form);
    void Enter();
    void Tick();
    void Leave();

    void ToggleFullScreen();
    void ToggleMusic();
    void VolumeDown();
    void VolumeUp();
    void Apply();
    void Cancel();
    // The screen mode was switched while the screen is open (Alt+Enter): the toggle shows it,
    // and Cancel and Escape keep it, since it has already happened.
    void ScreenModeChanged();
    // The program is being shut down on the screen: the options go back to what the screen was
    // opened with (the screen mode to the one in effect), as on Cancel, without touching the music.
    void RestoreOpenedValues();

  private:
    void ShowToggle(int slot, bool on);
    TForm1& Form;
    TMenuKit& Kit;
    TMenuScreen* Panel = nullptr;
    int SavedSoundVolume = 0;
    bool SavedMusicOn = true, SavedFullScreenOption = false;
    std::string SavedAddText;
    bool OptionsEditFocused = false;
    bool Cancelling = false; // Cancel or Escape is leaving: they save after restoring
};
