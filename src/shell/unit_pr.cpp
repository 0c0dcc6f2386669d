// The main form: start-up in its fixed order, the key and mouse events, the frame tick and
// shutdown (see unit_pr.h).
#include "shell/unit_pr.h"

#include "menus/menu_sprites.h"
#include "menus/title_screen.h"
#include "platform/system.h"
#include "platform/trace.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TApplication& app) : App(app) {
    Form1 = this;
    App.AddTimer(&RaceTimer);
    RaceTimer.Interval = 10;
    RaceTimer.OnTimer = [this] { RaceTimerTimer(); };
    Title = std::make_unique<TTitleScreen>(*this);
    FormCreate();
}

TForm1::~TForm1() {
    // Sprites go before the components they draw with.
    Cursor = nullptr;
    Lights = {};
    while (OmegaSprite1.Count() > 0) OmegaSprite1.Free(OmegaSprite1.Items(OmegaSprite1.Count() - 1));
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate() {
    // The random generator was seeded by the application (from the clock or --seed); the
    // settings and tables start at their defaults (TGameSettings, TPlayerData).
    Score = 0;
    RaceImagesLoaded = false;
    ClearKeyReleased();
    OmegaImageList1.LoadFromFile("Data/data1.oil");
    OmegaScreen1.Initialize("Vorlatch", App.Options().Headless);
    OmegaImageList1.Prepare();
    OmegaScreen1.SetTextureFilterLinear(true);
    OmegaScreen1.ShowSystemCursor(false);
    Cursor = OmegaSprite1.Spawn<TCursor>(OmegaImageList1);
    if (FileExists(ConfigFileName) && LoadConfig(ConfigFileName, *this, *this)) {
        if (App.Options().Windowed)
            FullScreenActive = false;
        else
            OmegaScreen1.ToggleFullScreen();
    }
    OmegaFont1.SetFont("Arial", 30, true, 255, 255, 255);
    MenuTicks = 0;
}

void TForm1::FormShow() {
    App.FrameTimerEnabled = true;
    EnterState(gsLogo);
}

bool TForm1::FormCloseQuery() {
    return false;
}

void TForm1::FormDestroy() {
    if (FileExists("play.url")) ShellOpen("play.url");
}

void TForm1::Close() {
    if (Closing || !FormCloseQuery()) return;
    Closing = true;
    FormDestroy();
    Trace("quit");
    App.Terminate();
}

void TForm1::FormMouseDown(int, int, int) {}

void TForm1::MouseMove(int, int) {}

void TForm1::MouseDown(int button, int x, int y) {
    FormMouseDown(button, x, y);
}

void TForm1::MouseUp(int, int, int) {}

void TForm1::TextInput(const std::string&) {}

void TForm1::OmegaTimer1Timer() {
    TickState(GameState);
}

void TForm1::RaceTimerTimer() {}

void TForm1::CreateLights() {
    Lights[0] = OmegaSprite1.Spawn<TLight>(OmegaImageList1, 0);
    Lights[1] = OmegaSprite1.Spawn<TLight>(OmegaImageList1, 1);
}

void TForm1::BeginFrame() {
    OmegaScreen1.Clear(0, 0, 0, 255);
    OmegaScreen1.BeginScene();
}

void TForm1::EndFrame() {
    OmegaScreen1.EndScene();
    OmegaScreen1.Present();
}
