// The main form: start-up in its fixed order, the key and mouse events, the frame tick and
// shutdown (see unit_pr.h).
#include "shell/unit_pr.h"

#include "menus/dialogs.h"
#include "menus/main_menu.h"
#include "menus/menu_sprites.h"
#include "menus/options_screen.h"
#include "menus/player_screens.h"
#include "menus/race_screens.h"
#include "menus/scores_help.h"
#include "menus/share.h"
#include "menus/title_screen.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/trace.h"
#include "shell/attract_mode.h"
#include "shell/autopilot.h"
#include "shell/race_flow.h"
#include "shell/sound_list.h"
#include "world/race.h"

TForm1::TForm1(TApplication& app) : App(app) {
    App.AddTimer(&RaceTimer);
    RaceTimer.Interval = 10;
    RaceTimer.OnTimer = [this] { RaceTimerTimer(); };
    RegisterGameSounds(Sound3D);
    RaceData = std::make_unique<TRace>(OmegaSprite1, GameImageList, OmegaImageList1, Sound3D, RaceTimer,
                                       *this, *this);
    RaceFlow = std::make_unique<TRaceFlow>(*this);
    // A playback is driven by its recording alone.
    if (App.Options().Autopilot && !PlaybackRun()) Autopilot = std::make_unique<TAutopilot>();
    Replays = std::make_unique<TReplayKeeper>(*this);
    Attract = std::make_unique<TAttractMode>(*this);
    Title = std::make_unique<TTitleScreen>(*this);
    MainMenu = std::make_unique<TMainMenu>(*this);
    Options = std::make_unique<TOptionsScreen>(*this);
    PlayerScreens = std::make_unique<TPlayerScreens>(*this);
    ScoresAndHelp = std::make_unique<TScoresAndHelp>(*this);
    Dialogs = std::make_unique<TMenuDialogs>(*this);
    RaceScreens = std::make_unique<TRaceScreens>(*this);
    FormCreate();
}

TForm1::~TForm1() {
    // Controls go before the images they draw with; the sprite engine, declared after the
    // image lists, frees its sprites before them too.
    Kit.FreeControls();
}

void TForm1::FormCreate() {
    // The random generator was seeded by the application (from the clock or --seed); the
    // settings and tables start at their defaults (TGameSettings, TPlayerData).
    RaceData->Score = 0;
    RaceImagesLoaded = false;
    ClearKeyReleased();
    // The window opens while the menu images, prefetched since the program started, decode.
    // The first frame waits only for the pictures it draws, and makes only their textures; the
    // archive is checked to its last picture, and the rest prepared, once that frame is shown
    // (CheckMenuImages).
    OmegaScreen1.Initialize("Vorlatch", App.Options().Headless);
    if (!OmegaImageList1.BeginLoading("Data/data1.oil")) {
        QuitForMissingData();
        return;
    }
    OmegaScreen1.SetIcon("Data/vorlatch.png");
    OmegaScreen1.SetTextureFilterLinear(true);
    OmegaScreen1.ShowSystemCursor(false);
    Kit.GUI2.Name = "GUI2";
    Kit.CreateCursor();
    // A verification plays by the replay alone: no settings of this folder's player.
    if (App.Options().VerifyFile.empty() && FileExists(ConfigFileName) &&
        LoadConfig(ConfigFileName, *this, *this)) {
        // A forced window keeps the screen mode honest: the options screen then offers the switch.
        if (App.Options().Windowed)
            FullScreenActive = false;
        else
            OmegaScreen1.ToggleFullScreen();
    }
    OmegaFont1.SetFont("Arial", 30, true, 255, 255, 255);
    MenuTicks = 0;
    Sound3D.CreateAudioPath();
    ShareScreen = std::make_unique<TShareScreen>(*this);
    ShareScreen->ReadConfig("wdata/config.ini");
}

void TForm1::FormShow() {
    if (Closing) return;
    App.FrameTimerEnabled = true;
    StartMusic("menumusic");
    if (!MusicOn) StopMusic("menumusic");
    if (PlaybackRun()) {
        if (!CheckMenuImages()) return;
        // Verifying draws nothing: it only needs the result.
        if (!App.Options().VerifyFile.empty()) OmegaScreen1.SetDrawEnabled(false);
        Replays->StartFromCommandLine();
    } else if (App.Options().RaceLevel > 0) {
        if (!CheckMenuImages()) return;
        Replays->GameStarting(App.Options().RaceLevel);
        RaceFlow->StartAtLevel(App.Options().RaceLevel);
    } else {
        EnterState(gsLogo);
    }
}

bool TForm1::CheckMenuImages() {
    if (MenuImagesChecked) return !Closing;
    MenuImagesChecked = true;
    // A damaged picture is reported here, before any race, and ends the game as a missing
    // archive does: the menus cannot be drawn without it.
    if (!OmegaImageList1.FinishLoading()) {
        QuitForMissingData();
        return false;
    }
    OmegaImageList1.Prepare();
    return true;
}

bool TForm1::FormCloseQuery() {
    return GameState == gsShareScreen && ShareScreen && ShareScreen->Countdown() == 0;
}

void TForm1::FormDestroy() {
    ScoreSender.Finish();
    for (const char* music : {"losemusic", "gamemusic", "menumusic"}) Sound3D.ReleaseMusic(music);
    if (FileExists("play.url")) ShellOpen("play.url");
}

void TForm1::Close() {
    if (Closing || !FormCloseQuery()) return;
    Closing = true;
    FormDestroy();
    Trace("quit");
    App.Terminate();
}

void TForm1::QuitForMissingData() {
    if (Closing) return;
    Closing = true;
    for (const char* music : {"losemusic", "gamemusic", "menumusic"}) Sound3D.ReleaseMusic(music);
    Trace("quit");
    App.Terminate(1);
}

bool TForm1::SaveSettings() {
    if (PlaybackRun()) return true;
    if (!SaveConfig(ConfigFileName, *this, *this)) return false;
    // Only a table safely saved lets go of the replays of rows it no longer has.
    Replays->PruneTable();
    return true;
}

bool TForm1::PlaybackRun() const {
    return !App.Options().ReplayFile.empty() || !App.Options().VerifyFile.empty();
}

void TForm1::EnterState(int code) {
    States.EnterState(code);
    Replays->StateEntered(code);
}

int TForm1::ShutdownRequested() {
    if (Closing) return 0;
    // What the options screen shows but was not applied is not the player's choice.
    if (GameState == gsOptions) Options->RestoreOpenedValues();
    Replays->RestoreBeforeShutdown();
    const bool saved = PlaybackRun() || SaveConfig(ConfigFileName, *this, *this, false);
    Closing = true;
    ScoreSender.Finish();
    for (const char* music : {"losemusic", "gamemusic", "menumusic"}) Sound3D.ReleaseMusic(music);
    Trace("quit");
    return saved ? 0 : 1;
}

void TForm1::FormMouseDown(int button, int x, int y) {
    if (GameState == gsShareScreen && button == 1 && ShareScreen) ShareScreen->Click(x, y);
}

void TForm1::KeyDown(int virtualKey) {
    Attract->Input();
    FormKeyDown(virtualKey);
}

void TForm1::MouseMove(int x, int y) {
    Attract->Input();
    OmegaGUI1.MouseMove(x, y);
}

void TForm1::MouseDown(int button, int x, int y) {
    Attract->Input();
    OmegaGUI1.MouseDown(button, x, y);
    FormMouseDown(button, x, y);
}

void TForm1::MouseUp(int button, int x, int y) {
    OmegaGUI1.MouseUp(button, x, y);
}

void TForm1::TextInput(const std::string& text) {
    OmegaGUI1.TextInput(text);
}

void TForm1::FocusLost() {
    ClearKeyHeld();
    ClearKeyReleased();
    if (GameState == gsRace) KeyReleased[vk::KeyP] = 1;
}

void TForm1::ToggleFullScreenRequested() {
    OmegaScreen1.ToggleFullScreen();
    FullScreenOption = FullScreenActive = OmegaScreen1.FullScreen();
    if (GameState == gsOptions) Options->ScreenModeChanged();
}

bool TForm1::PointerMode() const {
    return GameState != gsRace && GameState != gsPause && GameState != gsCrash;
}

void TForm1::OmegaTimer1Timer() {
    Replays->Tick();
    ScoreSender.Poll();
    Attract->Tick();
    // A playback's input is the recorded game's alone.
    if (Autopilot && !Replays->Playing()) {
        const auto held = KeyHeld;
        for (const TInputEvent& e : Autopilot->Step(*RaceData, *this, GameState)) App.PostEvent(e);
        // The autopilot drives by holding keys itself: a recording needs them as input.
        if (held != KeyHeld) Replays->AutopilotKeys(held);
    }
    // The first frame is on the screen once the first tick is over: the menu images still
    // decoding are waited for from the second tick on.
    if (App.TickNumber() > 1 && !CheckMenuImages()) return;
    TickState(GameState);
    RaceFlow->TraceTick(App.TickNumber());
}

void TForm1::RaceTimerTimer() {
    RaceFlow->RaceTimerTimer();
}

void TForm1::NewGame() {
    Replays->GameStarting(1);
    RaceFlow->NewGame();
}

void TForm1::DrawRaceFigures() {
    RaceFlow->DrawRaceFigures();
}

void TForm1::SendScore() {
    // The server re-runs the game's replay to mark the score verified.
    ScoreSender.Send(CurrentPlayerName, RaceData->Score, AddText, Replays->FinishedGameReplay());
}
