// Panels, cursor and menu lights (see menu_sprites.h).
#include "menus/menu_sprites.h"

#include "platform/app.h"
#include "platform/random.h"
#include "world/z_layers.h"

namespace {

void SetUpPanel(TSprite& s, TOmegaImageList& images, bool visible, int alpha, const std::string& name,
                const std::string& imageName, int z, int y, int x) {
    // Panels take y before x, and both panel kinds go through here, so they differ only in the
    // image list passed in.
    s.SetX(float(x));
    s.SetY(float(y));
    s.SetZ(z);
    s.SetImage(images.Find(imageName));
    s.SetAlpha(alpha);
    s.Visible = visible;
    s.SetName(name);
}

} // namespace

TMenuScreen::TMenuScreen(TOmegaSprite* engine, TOmegaImageList& images, bool visible, int alpha,
                         const std::string& name, const std::string& imageName, int z, int y, int x)
    : TSprite(engine) {
    SetUpPanel(*this, images, visible, alpha, name, imageName, z, y, x);
}

TGameMenuScreen::TGameMenuScreen(TOmegaSprite* engine, TOmegaImageList& images, bool visible, int alpha,
                                 const std::string& name, const std::string& imageName, int z, int y, int x)
    : TSprite(engine) {
    SetUpPanel(*this, images, visible, alpha, name, imageName, z, y, x);
}

TCursor::TCursor(TOmegaSprite* engine, TOmegaImageList& images) : TSprite(engine) {
    // The cursor starts on frame 0 of "mousecursor", with collision and pixel checks on, on the
    // cursor Z layer.
    SetImage(images.Find("mousecursor"));
    SetName("cursor");
    SetPatternIndex(0);
    Collisioned = true;
    PixelCheck = true;
    SetZ(zl::Cursor);
    // Without an application the cursor keeps its default place until DoMove finds one.
    if (TApplication* app = Application()) {
        SetX(float(app->MouseX()));
        SetY(float(app->MouseY()));
    }
}

void TCursor::DoMove(int) {
    // FrameCounter starts at 1 and is reset to 0 and raised to 1 after each change, so the frame
    // moves every fifth call; after frame 5 it wraps to 0, giving six frames.
    if (FrameCounter % 5 == 0) {
        SetPatternIndex(PatternIndex >= 5 ? 0 : PatternIndex + 1);
        FrameCounter = 0;
    }
    ++FrameCounter;
    // The mouse arrives in virtual-screen coordinates, so the cursor's tip (the tile's
    // top-left corner) goes exactly where the mouse is, windowed or full screen.
    if (TApplication* app = Application()) {
        SetX(float(app->MouseX()));
        SetY(float(app->MouseY()));
    }
}

TLight::TLight(TOmegaSprite* engine, TOmegaImageList& images, int kind)
    : TSprite(engine), Wait(200 + Random(200)) {
    SetImage(images.Find(kind == 0 ? "light1" : "light2"));
    // Kind 0 sits at (376, 353) with "light1"; any other kind at (403, 370) with "light2".
    SetX(kind == 0 ? 376.0f : 403.0f);
    SetY(kind == 0 ? 353.0f : 370.0f);
    SetName("light");
    SetPatternIndex(0);
    // The light starts fully transparent with Direction 1, so its first cycle is a fade in.
    SetAlpha(0);
    SetZ(zl::MenuLight);
    Visible = true;
}

void TLight::DoMove(int) {
    // FrameCounter keeps rising during the fade, so only the wait is timed: 255 steps up, one step
    // turning at 255, 255 steps down, and at 0 the direction turns and the counter restarts at 0
    // for a new wait.
    if (FrameCounter > Wait) {
        if (Direction == 1) {
            if (Alpha == 255)
                Direction = -1;
            else
                SetAlpha(Alpha + 1);
        } else {
            if (Alpha == 0) {
                Direction = 1;
                FrameCounter = 0;
            } else {
                SetAlpha(Alpha - 1);
            }
        }
    }
    ++FrameCounter;
}
