// The SDL objects behind TOmegaScreen. Included by the platform's own sources only.
#pragma once

#include <SDL.h>

struct TScreenNative {
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    // In a window every frame is drawn into this 800 x 600 texture, which Present scales into
    // the window (letterboxed in full screen); screenshots read it at its own size.
    SDL_Texture* Frame = nullptr;
    bool Headless = false;
};

// Renderer of a screen, or nullptr when the screen has none or drawing is switched off.
class TOmegaScreen;
SDL_Renderer* ActiveRenderer(TOmegaScreen* screen);
