// The frame recorder (see frame_record.h) and the platform's copy calls that feed it.
#include "platform/frame_record.h"

#include "platform/screen.h"
#include "platform/screen_native.h"

#include <time.h>

namespace {

bool Recording = false;
// Depth counts the TDrawTimer objects currently alive; only the outermost one measures time.
int Depth = 0;
double PlatformSeconds = 0;
std::vector<TRecordedDraw> Calls;
bool FramePresented = false; // the next recorded call starts a new frame

// The monotonic clock is not moved by changes to the wall clock, so durations stay correct.
int64_t Nanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

TRecordedDraw& NextCall() {
    // Calls is emptied by the first call after a present, not at the present. Until the next draw,
    // RecordedFrameCalls still returns the whole presented frame, ending in its Present entry.
    if (FramePresented) {
        Calls.clear();
        FramePresented = false;
    }
    Calls.emplace_back();
    return Calls.back();
}

void RecordCopy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                const SDL_FPoint* centre, SDL_RendererFlip flip) {
    TRecordedDraw& d = NextCall();
    d.Kind = TRecordedDraw::Copy;
    d.Texture = texture;
    d.WholeSource = src == nullptr;
    if (src) d.SrcX = src->x, d.SrcY = src->y, d.SrcW = src->w, d.SrcH = src->h;
    d.DstX = dst.x, d.DstY = dst.y, d.DstW = dst.w, d.DstH = dst.h;
    d.Angle = angle;
    d.HasCentre = centre != nullptr;
    if (centre) d.CentreX = centre->x, d.CentreY = centre->y;
    d.Flip = int(flip);
    // The texture's colour and alpha modulation, blend mode and scale mode are read at copy time,
    // so a replay can reproduce state that changes between copies. If a getter fails, the defaults
    // set here and in TRecordedDraw remain.
    SDL_GetTextureColorMod(texture, &d.R, &d.G, &d.B);
    SDL_GetTextureAlphaMod(texture, &d.A);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &blend);
    d.Blend = int(blend);
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture, &scale);
    d.ScaleMode = int(scale);
}

} // namespace

void* FrameRecordRenderer(TOmegaScreen& screen) {
    return screen.Native().Renderer;
}

void SetFrameRecording(bool on) {
    Recording = on;
    Calls.clear();
    FramePresented = false;
    PlatformSeconds = 0;
}

bool FrameRecording() {
    return Recording;
}

const std::vector<TRecordedDraw>& RecordedFrameCalls() {
    return Calls;
}

double RecordedPlatformSeconds() {
    return PlatformSeconds;
}

TDrawTimer::TDrawTimer() {
    if (!Recording) return;
    // Counted records that recording was on at construction, so the destructor restores Depth even
    // if recording is switched off in between.
    Counted = true;
    // Only the outermost timer starts the clock, so a font call made inside a screen call is
    // counted once.
    Outermost = Depth++ == 0;
    if (Outermost) Start = Nanoseconds();
}

TDrawTimer::~TDrawTimer() {
    if (!Counted) return;
    --Depth;
    if (Outermost) PlatformSeconds += double(Nanoseconds() - Start) * 1e-9;
}

void FrameCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
    SDL_RenderCopy(renderer, texture, src, dst);
    // A null dst, which covers the whole target, is drawn but not recorded.
    if (Recording && dst)
        RecordCopy(texture, src, SDL_FRect{float(dst->x), float(dst->y), float(dst->w), float(dst->h)}, 0,
                   nullptr, SDL_FLIP_NONE);
}

void FrameCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst,
                 SDL_RendererFlip flip) {
    SDL_RenderCopyEx(renderer, texture, src, &dst, 0, nullptr, flip);
    // Integer rectangles are converted to float, so every copy is recorded in one form, with an
    // angle of 0.
    if (Recording)
        RecordCopy(texture, src, SDL_FRect{float(dst.x), float(dst.y), float(dst.w), float(dst.h)}, 0,
                   nullptr, flip);
}

void FrameCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst,
                 double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
    SDL_RenderCopyExF(renderer, texture, src, &dst, angle, centre, flip);
    if (Recording) RecordCopy(texture, src, dst, angle, centre, flip);
}

void FrameClear(SDL_Renderer* renderer, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    SDL_RenderClear(renderer);
    if (!Recording) return;
    TRecordedDraw& d = NextCall();
    d.Kind = TRecordedDraw::Clear;
    d.R = r, d.G = g, d.B = b, d.A = a;
}

void FramePresentRecorded() {
    if (!Recording) return;
    // Only marks the end of the frame in the record; the present itself is made elsewhere.
    NextCall().Kind = TRecordedDraw::Present;
    FramePresented = true;
}
