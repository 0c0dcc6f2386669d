// The sprites every menu screen shares: the full-screen panel (TMenuScreen from the menu
// images, TGameMenuScreen from the race images for dialogs over the race), the game's own
// mouse cursor (TCursor) and the glowing menu lights (TLight).
#pragma once

#include "platform/sprite.h"

class TOmegaImageList;

// A screen's panel. Created with, in this order: visible, alpha, sprite name, image name,
// Z, Y and X; the image comes from the menu image list.
class TMenuScreen : public TSprite {
  public:
    TMenuScreen(TOmegaSprite* engine, TOmegaImageList& images, bool visible, int alpha,
                const std::string& name, const std::string& imageName, int z, int y, int x);
};

// The same for dialogs drawn over the race, with the image from the race image list.
class TGameMenuScreen : public TSprite {
  public:
    TGameMenuScreen(TOmegaSprite* engine, TOmegaImageList& images, bool visible, int alpha,
                    const std::string& name, const std::string& imageName, int z, int y, int x);
};

// The game's mouse cursor: always on top (Z 90000), animated through its six frames, five
// steps a frame, and placed at the mouse.
class TCursor : public TSprite {
  public:
    TCursor(TOmegaSprite* engine, TOmegaImageList& images);
    // One step of its behaviour: animation, then position. The engine's move calls it, and
    // screens whose sprites stand still call it directly.
    void DoMove(int moveCount) override;

  private:
    int FrameCounter = 1;
};

// A menu decoration that waits 200 to 399 steps, brightens over 255 steps, darkens over 255
// steps and waits again. Kind 0 uses "light1" at (376, 353), kind 1 "light2" at (403, 370).
class TLight : public TSprite {
  public:
    TLight(TOmegaSprite* engine, TOmegaImageList& images, int kind);
    void DoMove(int moveCount) override;

    int FrameCounter = 1;
    int Direction = 1;
    int Wait;
};
