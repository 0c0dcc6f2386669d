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

// The draws into the frame go through these, so the frame recorder (frame_record.h) sees them.
void FrameCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst);
void FrameCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst,
                 SDL_RendererFlip flip);
void FrameCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst,
                 double angle, const SDL_FPoint* centre, SDL_RendererFlip flip);
void FrameClear(SDL_Renderer* renderer, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Marks the end of a recorded frame (after its present).
void FramePresentRecorded();
