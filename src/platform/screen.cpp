// The window and renderer behind TOmegaScreen.
#include "platform/screen.h"

#include "platform/font.h"
#include "platform/frame_record.h"
#include "platform/screen_native.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

SDL_Renderer* ActiveRenderer(TOmegaScreen* screen) {
    if (!screen || !screen->DrawEnabled()) return nullptr;
    return screen->Native().Renderer;
}

namespace {

// True when a renderer draws through OpenGL rasterised by the processor (Mesa's llvmpipe or
// softpipe, as under Xvfb or without a graphics driver). For our 2D sprites SDL's own software
// renderer is several times faster there, and needs no shader compiled before the first frame.
bool SoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using TGetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") ||
           std::strstr(text, "Software Rasterizer");
}

} // namespace

TOmegaScreen::TOmegaScreen() : NativeState(std::make_unique<TScreenNative>()) {}

TOmegaScreen::~TOmegaScreen() {
    if (NativeState->Frame) SDL_DestroyTexture(NativeState->Frame);
    if (NativeState->Renderer) ReleaseTextPictures(NativeState->Renderer);
    if (NativeState->Renderer) SDL_DestroyRenderer(NativeState->Renderer);
    if (NativeState->Window) SDL_DestroyWindow(NativeState->Window);
}

bool TOmegaScreen::Initialize(const std::string& caption, bool headless) {
    TScreenNative& n = *NativeState;
    if (n.Renderer) return true;
    n.Headless = headless;
    if (headless) {
        // Software drawing into memory only: no OpenGL probe (loading a GL driver costs start-up
        // time, and nothing headless would use it).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "vorlatch: no video: %s\n", SDL_GetError());
        return false;
    }
    // Not resizable: the window manager offers minimise but no maximise.
    Uint32 flags = headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    n.Window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, VirtualWidth,
                                VirtualHeight, flags);
    if (!n.Window) {
        std::fprintf(stderr, "vorlatch: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    // Headless output must repeat exactly, so it always uses the software renderer; a window
    // takes the best renderer the machine has, without vsync (the frame timer paces the game).
    if (!headless) n.Renderer = SDL_CreateRenderer(n.Window, -1, SDL_RENDERER_ACCELERATED);
    // A renderer asked for by name (SDL_RENDER_DRIVER) is kept as it is.
    if (n.Renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && SoftwareOpenGl(n.Renderer)) {
        SDL_DestroyRenderer(n.Renderer);
        n.Renderer = nullptr;
        // The software renderer then draws into the window's own surface, not a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!n.Renderer) n.Renderer = SDL_CreateRenderer(n.Window, -1, SDL_RENDERER_SOFTWARE);
    if (!n.Renderer) {
        std::fprintf(stderr, "vorlatch: cannot create a renderer: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(n.Renderer, SDL_BLENDMODE_BLEND);
    if (!headless && SDL_RenderTargetSupported(n.Renderer)) {
        // ARGB, as the sprites' textures: the software renderer has fast blitters for that pair only.
        n.Frame = SDL_CreateTexture(n.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    VirtualWidth, VirtualHeight);
        if (n.Frame) {
            SDL_SetTextureScaleMode(n.Frame, SDL_ScaleModeLinear);
            SDL_SetRenderTarget(n.Renderer, n.Frame);
        }
    }
    // Without a frame texture the renderer's own logical size scales the picture (and the mouse).
    if (!n.Frame) SDL_RenderSetLogicalSize(n.Renderer, VirtualWidth, VirtualHeight);
    return true;
}

bool TOmegaScreen::Initialized() const {
    return NativeState->Renderer != nullptr;
}

bool TOmegaScreen::SetIcon(const std::string& pngFile) {
    if (!NativeState->Window) return false;
    SDL_Surface* icon = IMG_Load(pngFile.c_str());
    if (!icon) return false;
    SDL_SetWindowIcon(NativeState->Window, icon);
    SDL_FreeSurface(icon);
    return true;
}

void TOmegaScreen::Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    TDrawTimer timer;
    SDL_Renderer* renderer = ActiveRenderer(this);
    if (!renderer) return;
    FrameClear(renderer, r, g, b, a);
}

bool TOmegaScreen::BeginScene() {
    return Initialized();
}

void TOmegaScreen::EndScene() {}

void TOmegaScreen::Present() {
    TDrawTimer timer;
    ++Frames;
    SDL_Renderer* renderer = ActiveRenderer(this);
    if (!renderer) return;
    if (!PendingShot.empty()) {
        if (!SaveFrame(PendingShot)) std::fprintf(stderr, "vorlatch: cannot save %s\n", PendingShot.c_str());
        PendingShot.clear();
    }
    TScreenNative& n = *NativeState;
    if (n.Frame) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect box = PictureBox();
        SDL_RenderCopy(renderer, n.Frame, nullptr, &box);
        DrawNote(box);
        SDL_RenderPresent(renderer);
        SDL_SetRenderTarget(renderer, n.Frame);
        FramePresentRecorded();
        return;
    }
    DrawNote(PictureBox());
    SDL_RenderPresent(renderer);
    FramePresentRecorded();
}

void TOmegaScreen::ShowNote(const std::string& text, int frames) {
    Note = text;
    NoteFrames = frames;
}

void TOmegaScreen::DrawNote(const SDL_Rect& box) {
    if (NoteFrames <= 0) return;
    --NoteFrames;
    SDL_Renderer* renderer = ActiveRenderer(this);
    if (!renderer) return;
    TOmegaFont font(this);
    font.SetFont("Verdana", 10, false, 255, 255, 255);
    const int width = font.TextWidth(Note), height = font.TextHeight(Note);
    if (width <= 0 || height <= 0) return;
    const SDL_Rect back{box.x + 8, box.y + box.h - height - 16, width + 16, height + 8};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 170);
    SDL_RenderFillRect(renderer, &back);
    font.TextOut(back.x + 8, back.y + 4, Note);
}

SDL_Rect TOmegaScreen::PictureBox() const {
    int outW = VirtualWidth, outH = VirtualHeight;
    if (NativeState->Renderer) SDL_GetRendererOutputSize(NativeState->Renderer, &outW, &outH);
    // The largest 4:3 box that fits, centred: black bars fill the rest.
    double scale = std::min(outW / double(VirtualWidth), outH / double(VirtualHeight));
    int w = int(VirtualWidth * scale + 0.5), h = int(VirtualHeight * scale + 0.5);
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

void TOmegaScreen::WindowToVirtual(int x, int y, int& vx, int& vy) const {
    const TScreenNative& n = *NativeState;
    vx = x;
    vy = y;
    if (!n.Frame || !n.Window) return; // already virtual (headless, or scaled by the renderer)
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(n.Window, &winW, &winH);
    SDL_GetRendererOutputSize(n.Renderer, &outW, &outH);
    SDL_Rect box = PictureBox();
    // Window points to output pixels (they differ on high-density displays), then into the box.
    double px = x * double(outW) / std::max(1, winW), py = y * double(outH) / std::max(1, winH);
    vx = int(std::floor((px - box.x) * VirtualWidth / std::max(1, box.w)));
    vy = int(std::floor((py - box.y) * VirtualHeight / std::max(1, box.h)));
}

void TOmegaScreen::ToggleFullScreen() {
    TScreenNative& n = *NativeState;
    IsFullScreen = !IsFullScreen;
    if (n.Window && SDL_SetWindowFullscreen(n.Window, IsFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        std::fprintf(stderr, "vorlatch: cannot switch the screen mode: %s\n", SDL_GetError());
}

void TOmegaScreen::ShowSystemCursor(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

namespace {

// Reads the virtual screen (800 x 600) as RGBA. In a window the frame texture holds exactly
// that. Without one, the renderer's output may be larger (a letterboxed full screen), so the
// whole output is read (with the logical scaling briefly off) and the picture's rectangle
// scaled back to 800 x 600.
SDL_Surface* ReadFrame(SDL_Renderer* renderer, SDL_Texture* frameTexture) {
    if (frameTexture) {
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(
            0, TOmegaScreen::VirtualWidth, TOmegaScreen::VirtualHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (frame && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame->pixels,
                                          frame->pitch) != 0) {
            SDL_FreeSurface(frame);
            return nullptr;
        }
        return frame;
    }
    int outW = 0, outH = 0, logicalW = 0, logicalH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    if (outW <= 0 || outH <= 0) return nullptr;
    SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!full) return nullptr;
    if (logicalW) SDL_RenderSetLogicalSize(renderer, 0, 0);
    int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, full->pixels, full->pitch);
    if (logicalW) SDL_RenderSetLogicalSize(renderer, logicalW, logicalH);
    if (read != 0) {
        SDL_FreeSurface(full);
        return nullptr;
    }
    if (outW == TOmegaScreen::VirtualWidth && outH == TOmegaScreen::VirtualHeight) return full;
    double scale =
        std::min(outW / double(TOmegaScreen::VirtualWidth), outH / double(TOmegaScreen::VirtualHeight));
    int w = int(TOmegaScreen::VirtualWidth * scale), h = int(TOmegaScreen::VirtualHeight * scale);
    SDL_Rect src = {(outW - w) / 2, (outH - h) / 2, w, h};
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(
        0, TOmegaScreen::VirtualWidth, TOmegaScreen::VirtualHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (frame) SDL_BlitScaled(full, &src, frame, nullptr);
    SDL_FreeSurface(full);
    return frame;
}

} // namespace

bool TOmegaScreen::SaveFrame(const std::string& path) {
    SDL_Renderer* renderer = NativeState->Renderer;
    if (!renderer) return false;
    SDL_Surface* frame = ReadFrame(renderer, NativeState->Frame);
    if (!frame) return false;
    // The back buffer's alpha means nothing once presented: store an opaque picture.
    for (int y = 0; y < frame->h; ++y) {
        auto* row = static_cast<Uint8*>(frame->pixels) + y * frame->pitch;
        for (int x = 0; x < frame->w; ++x) row[x * 4 + 3] = 255;
    }
    bool ok = IMG_SavePNG(frame, path.c_str()) == 0;
    SDL_FreeSurface(frame);
    return ok;
}

uint32_t TOmegaScreen::ReadPixel(int x, int y) {
    SDL_Renderer* renderer = NativeState->Renderer;
    if (!renderer || x < 0 || y < 0 || x >= VirtualWidth || y >= VirtualHeight) return 0;
    SDL_Surface* frame = ReadFrame(renderer, NativeState->Frame);
    if (!frame) return 0;
    const Uint8* p = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch + x * 4;
    uint32_t rgba = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    SDL_FreeSurface(frame);
    return rgba;
}
