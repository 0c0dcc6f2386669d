// The main form TForm1: owns every component of the game (screen, image lists, sprite engine,
// fonts, timers, sound) and the game-wide state, runs start-up and shutdown, receives the
// keyboard and mouse, and dispatches the frame tick to the current state's handler.
#pragma once

#include "menus/menu_kit.h"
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
#include "shell/replays.h"
#include "shell/state_machine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TTitleScreen;
class TMainMenu;
class TOptionsScreen;
class TPlayerScreens;
class TScoresAndHelp;
class TMenuDialogs;
class TRaceScreens;
class TShareScreen;
class TRace;
class TRaceFlow;
class TAutopilot;
class TAttractMode;

class TForm1 : public TGameSettings,
               public TPlayerData,
               public TKeyState,
               public TAppHandler,
               public TStateHost {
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
    // The menu machinery: controls, panels, cursor, lights (the engine it names is built below).
    TMenuKit Kit{OmegaScreen1, OmegaImageList1, GameImageList, OmegaSprite1, OmegaGUI1, *this};
    // The sprite engine comes last among the components: it is destroyed first, while the
    // images its sprites draw still exist.
    TOmegaSprite OmegaSprite1;

    // Game-wide state.
    uint8_t GameState = gsLogo;
    int MenuTicks = 0, DelayTicks = 0;
    bool RaceImagesLoaded = false;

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
    // A game data file could not be loaded (the image list has said which): the program ends
    // with exit code 1 once the message is closed.
    void QuitForMissingData();
    // Writes Config.cfg now: when a score enters the table, the table is cleared, or the game
    // is shut down. False when it could not be written (the player has been told).
    bool SaveSettings();

    // The state machine.
    // Entering a state also tells the replays (a game's final score ends its recording).
    void EnterState(int code);
    void LeaveState(int code) { States.LeaveState(code); }
    void TickState(int code) { States.TickState(code); }
    // Leaves the current state, then enters `to` (whose enter handler makes it current).
    void ChangeState(int to) {
        LeaveState(GameState);
        EnterState(to);
    }
    // TStateHost: what the race asks.
    uint8_t CurrentState() const override { return GameState; }
    void RestartFinishDelay() override { DelayTicks = 0; }
    TStateMachine States;

    // The race and the game around it (score, lives, level), and the flow of the race states.
    std::unique_ptr<TRace> RaceData;
    std::unique_ptr<TRaceFlow> RaceFlow;
    // The driver of --autopilot runs, when asked for.
    std::unique_ptr<TAutopilot> Autopilot;
    // The demo race of an idle main menu.
    std::unique_ptr<TAttractMode> Attract;
    // Each game's recording, playbacks, and the replays kept with the high-score table.
    std::unique_ptr<TReplayKeeper> Replays;
    // Run from --replay or --verify: the game folder's files are only read.
    bool PlaybackRun() const;

    // The exit promotion screen, read at start-up.
    std::unique_ptr<TShareScreen> ShareScreen;

    // A game's start: three lives, no score, the first level.
    void NewGame();
    // The dashboard's figures (score, level, lives), drawn over the race.
    void DrawRaceFigures();

    // Sends Score with CurrentPlayerName and AddText to the score server in the background
    // (the handshake, then the submission); "Can't connect to server!" when the handshake
    // fails. For the send button of the end of a game, after the high-score table is updated.
    void SendScore();
    // Runs the sendings: answers are taken at the start of each tick, and the form's end waits
    // for a sending under way.
    TScoreSender ScoreSender{App.Options().Headless};

    void PlaySound(const std::string& name) { Sound3D.PlaySound(name); }
    void StartMusic(const std::string& name) { Sound3D.StartMusic(name); }
    void StopMusic(const std::string& name) { Sound3D.StopMusic(name); }

    // TAppHandler: what the loop delivers.
    void KeyDown(int virtualKey) override;
    void KeyUp(int virtualKey) override { FormKeyUp(virtualKey); }
    void MouseMove(int x, int y) override;
    void MouseDown(int button, int x, int y) override;
    void MouseUp(int button, int x, int y) override;
    void TextInput(const std::string& text) override;
    void CloseRequested() override { Close(); }
    // TERM, INT or HUP: the options screen's unapplied changes are dropped, what the game
    // holds is saved, the music is released and the program ends (exit code 0, or 1 when the
    // save failed).
    int ShutdownRequested() override;
    void Tick() override { OmegaTimer1Timer(); }
    // The window lost the focus or was minimised: every key counts as up and releases not yet
    // taken are dropped (the system's own releases of the held keys among them); in the race P
    // then counts as released, so the next race tick pauses as P would.
    void FocusLost() override;
    // Alt+Enter: switches the screen mode; FullScreenOption (saved with the options) and the
    // options screen follow the screen.
    void ToggleFullScreenRequested() override;
    // Everywhere but the race and its pause and crash, the game is played with the cursor.
    bool PointerMode() const override;
    void PlaybackInterrupted() override { Replays->PlaybackInterrupted(); }
    void PlaybackRanOut() override { Replays->PlaybackRanOut(); }

  private:
    std::unique_ptr<TTitleScreen> Title;
    std::unique_ptr<TMainMenu> MainMenu;
    std::unique_ptr<TOptionsScreen> Options;
    std::unique_ptr<TPlayerScreens> PlayerScreens;
    std::unique_ptr<TScoresAndHelp> ScoresAndHelp;
    std::unique_ptr<TMenuDialogs> Dialogs;
    std::unique_ptr<TRaceScreens> RaceScreens;
    bool Closing = false;
    // Waits for the menu images still decoding and reports a damaged archive (once).
    bool CheckMenuImages();
    bool MenuImagesChecked = false;
};
