// Finish line, its marker and the countdown words (see finish.h).
#include "world/finish.h"

#include "platform/app.h"
#include "shell/game_state.h"
#include "vehicles/player.h"
#include "world/race.h"
#include "world/world_sprite.h"
#include "world/z_layers.h"

#include <algorithm>

// The picture comes from the race's image set, or stays empty when no race exists; (x, y) is used
// as the top-left corner as given, with no centring.
TFLineImage::TFLineImage(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
    SetImage(Race ? Race->Image("zapravka") : nullptr);
    SetName("inplace");
    SetPatternIndex(0);
    CenterX = 0.5f;
    CenterY = 0.5f;
    SetZ(zl::FinishMarker);
    SetX(float(x));
    SetY(float(y));
}

TFinishLine::TFinishLine(TOmegaSprite* engine, double x, double y, double angle)
    : TSprite(engine), LineAngle(angle) {
    SetImage(Race ? Race->Image("fline") : nullptr);
    SetName("fline");
    SetPatternIndex(0);
    CenterX = 0.5f;
    CenterY = 0.5f;
    SetZ(zl::FinishLine);
    Angle = float(LineAngle);
    // Only a trigger area: the player sees the marker.
    Visible = false;
    world::CentreSprite(*this, x, y);
    // Quad starts as the unturned rectangle, and CornerAngles keep each corner's direction from
    // the centre so that every frame can rebuild the turned quad from Angle.
    Quad = world::SpriteRect(*this);
    CornerAngles = world::RectCornerAngles(Width, Height);
    Marker = engine->Spawn<TFLineImage>(0.0, 0.0);
    // Out of the way until the line's first frame places it.
    Marker->SetX(float(x - Marker->Width / 2.0 - 504));
    Marker->SetY(float(y - 130 - Marker->Height / 2.0 - 200));
}

void TFinishLine::DoMove(int) {
    world::ScrollWithPlayer(*this);
    if (Marker) {
        // Keeps the marker's centre 105 to the left of and 130 above the line's centre: a line
        // centred on (400, -5000) puts the marker's centre at (295, -5130).
        Marker->SetX(float(X + Width / 2.0 - Marker->Width / 2.0 - 105));
        Marker->SetY(float(Y + Height / 2.0 - Marker->Height / 2.0 - 130));
    }
    // Rebuilt after the scroll, so the overlap test below uses this frame's position.
    Quad = Turned.Corners(*this, CornerAngles);
    TPlayer* p = world::RacePlayer();
    if (!p || !p->CanFinish || !QuadsOverlap(p->Corners, Quad)) return;
    // Fires once: the flag is never raised again during the race.
    p->CanFinish = false;
    p->Controllable = false;
    Race->RaceFinished = true;
    Race->RaceTimer.SetEnabled(false);
    Race->Host.RestartFinishDelay();
}

TWords::TWords(TOmegaSprite* engine, int word) : TSprite(engine), Word(word) {
    SetImage(Race ? Race->Image("r_s_g") : nullptr);
    SetPatternIndex(Word);
    SetName("bonusimage");
    Angle = 0;
    SetAlpha(100);
    ScaleX = ScaleY = 0.5f;
    CenterX = 0.5f;
    CenterY = 0.5f;
    SetZ(zl::Words);
    world::CentreSprite(*this, 420, 300);
}

void TWords::DoMove(int) {
    // FrameTicks starts at 1 and is raised first, so the first frame sees 2: frames 2 to 49 grow
    // the word from 0.5 towards 1 and its alpha from 100 to 244, frames 50 to 60 hold it, frames
    // 61 to 99 shrink and fade it, and frame 100 removes it.
    int n = ++FrameTicks;
    if (n >= 1 && n <= 49) {
        if (ScaleX < 1) ScaleX += 0.01f;
        if (ScaleY < 1) ScaleY += 0.01f;
        if (Alpha < 255) SetAlpha(std::min(255, Alpha + 3));
    } else if (n >= 61 && n <= 99) {
        if (ScaleX > 0.2f) ScaleX -= 0.02f;
        if (ScaleY > 0.2f) ScaleY -= 0.02f;
        if (Alpha > 10) SetAlpha(Alpha - 8);
    } else if (n == 100) {
        Dead();
    }
}
