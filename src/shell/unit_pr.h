// The main form TForm1: owns every component of the game (screen, image lists, sprite engine,
// fonts, timers, sound) and the game-wide state, runs start-up and shutdown, receives the
// keyboard and mouse, and dispatches the frame tick to the current state's handler.
#pragma once

#include "persist/config_file.h"
#include "persist/players.h"
#include "platform/app.h"
#include "platform/font.h"
#include "platform/image_list.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "shell/game_state.h"
#include "shell/key_state.h"
#include "shell/state_machine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TCursor;
class TLight;
class TTitleScreen;

class TForm1 : public TGameSettings, public TPlayerData, public TKeyState, public TAppHandler {
  public:
    // Creating the form runs FormCreate.
    explicit TForm1(TApplication& app);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    TApplication& App;

    // Components.
    TOmegaScreen OmegaScreen1;
    TOmegaImageList OmegaImageList1{&OmegaScreen1}; // menu images, Data/data1.oil
    TOmegaImageList GameImageList{&OmegaScreen1};   // race images, Data/data2.oil
    TOmegaImageList ShareList{&OmegaScreen1};       // exit promotion pictures
    TOmegaFont OmegaFont1{&OmegaScreen1}, OmegaFont2{&OmegaScreen1}, OmegaFont3{&OmegaScreen1},
        OmegaFont4{&OmegaScreen1};
    TTimer RaceTimer; // the race clock, 10 ms
    // The sprite engine comes last among the components: it is destroyed first, while the
    // images its sprites draw still exist.
    TOmegaSprite OmegaSprite1;

    // Game-wide state.
    uint8_t GameState = gsLogo;
    int MenuTicks = 0, DelayTicks = 0, CaretTicks = 0;
    bool RaceImagesLoaded = false;
    int Score = 0, Lives = 0, LevelNumber = 0;
    TCursor* Cursor = nullptr;
    std::array<TLight*, 2> Lights{}; // the two most recent menu lights

    // Form events.
    void FormCreate();
    void FormShow();
    // The window may close only from the exit promotion screen once its countdown is over.
    bool FormCloseQuery();
    void FormDestroy();
    void FormMouseDown(int button, int x, int y);
    void OmegaTimer1Timer();
    void RaceTimerTimer();
    // Asks the form to close: when FormCloseQuery agrees, FormDestroy runs and the program ends.
    void Close();

    // The state machine.
    void EnterState(int code) { States.EnterState(code); }
    void LeaveState(int code) { States.LeaveState(code); }
    void TickState(int code) { States.TickState(code); }
    TStateMachine States;

    // Shared helpers of the screens.
    // Creates the two menu lights (keeping them as the form's two most recent lights).
    void CreateLights();
    // Frame pattern: clear to opaque black and begin the scene; end the scene and present.
    void BeginFrame();
    void EndFrame();

    // TAppHandler: what the loop delivers.
    void KeyDown(int virtualKey) override { FormKeyDown(virtualKey); }
    void KeyUp(int virtualKey) override { FormKeyUp(virtualKey); }
    void MouseMove(int x, int y) override;
    void MouseDown(int button, int x, int y) override;
    void MouseUp(int button, int x, int y) override;
    void TextInput(const std::string& text) override;
    void CloseRequested() override { Close(); }
    void Tick() override { OmegaTimer1Timer(); }

  private:
    std::unique_ptr<TTitleScreen> Title;
    bool Closing = false;
};

// The one main form, while it exists.
extern TForm1* Form1;
