// The main form TForm1: owns every component of the game (screen, image lists, sprite engine,
// fonts, timers, sound) and the game-wide state, runs start-up and shutdown, receives the
// keyboard and mouse, and dispatches the frame tick to the current state's handler.
#pragma once

#include "persist/config_file.h"
#include "persist/online_scores.h"
#include "persist/players.h"
#include "platform/app.h"
#include "platform/font.h"
#include "platform/gui.h"
#include "platform/image_list.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "shell/game_state.h"
#include "shell/key_state.h"
#include "shell/state_machine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TCursor;
class TLight;
class TMenuScreen;
class TGameMenuScreen;
class TTitleScreen;
class TMainMenu;
class TOptionsScreen;
class TPlayerScreens;
class TScoresAndHelp;
class TMenuDialogs;
class TShareScreen;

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
    TOmegaSound3D Sound3D;
    TOmegaGUI OmegaGUI1{&OmegaScreen1};
    // The one control list of the menus and its slots: up to eight buttons, one text box, one bar.
    TOmegaGUIList GUI2;
    std::array<TOmegaButton*, 8> Buttons{};
    TOmegaEdit* Edit = nullptr;
    TOmegaScrollBar* Bar = nullptr;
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

    // The exit promotion screen, read at start-up.
    std::unique_ptr<TShareScreen> ShareScreen;

    // A game's start: three lives, no score, the first level.
    void NewGame();

    // Sends Score with CurrentPlayerName and AddText to the score server in the background
    // (the handshake, then the submission); "Can't connect to server!" when the handshake
    // fails. For the send button of the end of a game, after the high-score table is updated.
    void SendScore();
    // Runs the sendings: answers are taken at the start of each tick, and the form's end waits
    // for a sending under way.
    TScoreSender ScoreSender{App.Options().Headless};

    // Shared helpers of the screens.
    // Starts building controls: hover state reset, the list named "GUI2" and brought to the front.
    void BeginControls();
    // Puts a button into a slot: image frame 0 at rest, frame 1 under the mouse, sized by its tile.
    TOmegaButton* AddButton(int slot, const std::string& name, TOmegaImageList& images,
                            const std::string& image, int left, int top, std::function<void()> click);
    // Finishes building: the control under the mouse shows its hover frame at once.
    void EndControls() { OmegaGUI1.UpdateHover(); }
    // Takes the focus from the text box and frees every control of the list.
    void FreeControls();
    // The usual end of a screen: its controls freed, its panel killed, dead sprites freed.
    void CloseScreen(TMenuScreen*& panel);
    // A disabled button is invisible and cannot be clicked; screens draw its frame 2 themselves.
    void SetButtonAvailable(int slot, bool available);
    TMenuScreen* CreatePanel(bool visible, int alpha, const std::string& name, const std::string& image,
                             int z, int y = 164, int x = 166);
    TGameMenuScreen* CreateGamePanel(bool visible, int alpha, const std::string& name,
                                     const std::string& image, int z, int y = 164, int x = 166);
    // Marks a sprite dead and forgets it.
    template <class T> void Kill(T*& sprite) {
        if (sprite) sprite->Dead();
        sprite = nullptr;
    }
    // Draws a frame of a named image unscaled at full colour.
    void DrawImage(TOmegaImageList& images, const std::string& name, int frame, int x, int y);
    // Writes a text centred at x (x minus half its width) with its top at y.
    void WriteCentred(TOmegaFont& font, int x, int y, const std::string& text);
    // The text box's caret: always after the text, blinking "_" for 31 ticks and nothing for 32.
    void CaretStep();
    // Backspace released: removes the text box's last character.
    void BackspaceStep();
    // The cursor once more, on top of everything a screen drew itself.
    void DrawCursor();
    void PlaySound(const std::string& name) { Sound3D.PlaySound(name); }
    void StartMusic(const std::string& name) { Sound3D.StartMusic(name); }
    void StopMusic(const std::string& name) { Sound3D.StopMusic(name); }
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
    std::unique_ptr<TMainMenu> MainMenu;
    std::unique_ptr<TOptionsScreen> Options;
    std::unique_ptr<TPlayerScreens> PlayerScreens;
    std::unique_ptr<TScoresAndHelp> ScoresAndHelp;
    std::unique_ptr<TMenuDialogs> Dialogs;
    bool Closing = false;
};

// The one main form, while it exists.
extern TForm1* Form1;
