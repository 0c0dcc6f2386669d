// The SDL objects behind TOmegaScreen. Included by the platform's own sources only.
#pragma once

#include <SDL.h>

struct TScreenNative {
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    bool Headless = false;
};

// Renderer of a screen, or nullptr when the screen has none or drawing is switched off.
class TOmegaScreen;
SDL_Renderer* ActiveRenderer(TOmegaScreen* screen);
