// Frame recording, for the benchmarks that weigh the platform against bare SDL. While on, every
// draw the platform makes into the frame (clears, texture copies with their full state, the
// present) is kept for the last frame, and the time spent inside the platform's drawing entry
// points (screen, sprite engine, images, fonts) is summed. A benchmark replays the same calls
// straight through SDL and compares the times. Off, it costs one test of a flag per entry.
#pragma once

#include <cstdint>
#include <vector>

struct TRecordedDraw {
    enum TKind : uint8_t { Clear, Copy, Present };
    TKind Kind = Copy;
    void* Texture = nullptr; // the SDL texture, opaque outside the platform
    bool WholeSource = false;
    int SrcX = 0, SrcY = 0, SrcW = 0, SrcH = 0;
    float DstX = 0, DstY = 0, DstW = 0, DstH = 0;
    double Angle = 0;
    bool HasCentre = false;
    float CentreX = 0, CentreY = 0;
    int Flip = 0;
    uint8_t R = 255, G = 255, B = 255, A = 255; // colour and alpha modulation, or the clear colour
    int Blend = 0;                              // SDL_BlendMode
    int ScaleMode = 0;                          // SDL_ScaleMode
};

class TOmegaScreen;
// The SDL renderer behind a screen (opaque here), for a benchmark that replays the recorded calls
// straight through SDL.
void* FrameRecordRenderer(TOmegaScreen& screen);

// Starts or stops recording; starting clears what was kept.
void SetFrameRecording(bool on);
bool FrameRecording();
// The calls of the frame presented last (or of the one under way before its present).
const std::vector<TRecordedDraw>& RecordedFrameCalls();
// Seconds spent in the platform's drawing entry points since recording started.
double RecordedPlatformSeconds();

// Counts the time of a drawing entry point while recording; nested entries count once.
class TDrawTimer {
  public:
    TDrawTimer();
    ~TDrawTimer();
    TDrawTimer(const TDrawTimer&) = delete;
    TDrawTimer& operator=(const TDrawTimer&) = delete;

  private:
    bool Counted = false, Outermost = false;
    int64_t Start = 0;
};
