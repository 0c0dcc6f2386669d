// Game controllers through SDL's game controller API, hot-plugged, turned into the game's own
// input: virtual keys from one mapping table, and in the menus the drawn cursor and its click.
// The game sees a pad only as keys and a mouse, so no game code knows pads exist.
#pragma once

#include "platform/keys.h"
#include "platform/script.h"

#include <array>
#include <map>
#include <vector>

union SDL_Event;

// A pad's controls: the buttons in SDL's game controller numbering, then the left stick's four
// directions (a direction is held while the stick leans past the dead zone).
enum class TPadControl {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStickPress,
    RightStickPress,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    StickLeft,
    StickRight,
    StickUp,
    StickDown,
    Count
};

struct TPadBinding {
    TPadControl Control;
    int VirtualKey;
    // In the menus this control drives the pointer instead: A clicks, the stick moves the cursor.
    bool PointerInMenus;
};

// The one mapping of pad controls onto the game's keys (the README lists it for players).
constexpr TPadBinding PadBindings[] = {
    {TPadControl::DpadLeft, vk::Left, false}, {TPadControl::DpadRight, vk::Right, false},
    {TPadControl::DpadUp, vk::Up, false},     {TPadControl::DpadDown, vk::Down, false},
    {TPadControl::StickLeft, vk::Left, true}, {TPadControl::StickRight, vk::Right, true},
    {TPadControl::StickUp, vk::Up, true},     {TPadControl::StickDown, vk::Down, true},
    {TPadControl::A, vk::Control, true},      {TPadControl::B, vk::Space, false},
    {TPadControl::Y, vk::KeyH, false},        {TPadControl::Start, vk::KeyP, false},
    {TPadControl::Back, vk::Escape, false},
};

// How far (of 32767) the stick must lean before it counts: worn sticks rest off centre.
constexpr int PadDeadZone = 8000;
// The cursor's speed with the stick leaned all the way, in virtual pixels per tick. Speed grows
// with the square of the lean, so small leans place the cursor precisely.
constexpr double PadCursorSpeed = 10.0;

class TGamepads {
  public:
    TGamepads() = default;
    // Closes every controller still open.
    ~TGamepads();
    TGamepads(const TGamepads&) = delete;
    TGamepads& operator=(const TGamepads&) = delete;

    // Starts SDL's game controller support; controllers present or plugged in later then
    // arrive as device events. False (and no pads) when the system has none to offer.
    bool Open();

    // Takes one SDL event. True when it was a controller's (the caller need not look further);
    // the game events it maps to are appended to `out`. `pointerMode`: the menus are showing.
    bool HandleEvent(const SDL_Event& event, bool pointerMode, std::vector<TInputEvent>& out);
    // Once per tick. In pointer mode the left stick moves the cursor from (mouseX, mouseY)
    // (a MouseMove in `out`, kept on the virtual screen); outside it the stick holds arrows.
    void Step(bool pointerMode, int mouseX, int mouseY, std::vector<TInputEvent>& out);
    // The window lost the focus and the game dropped its keys: forget every held control
    // without releasing anything, so nothing stays down and nothing is released twice.
    void ForgetHeld();

  private:
    enum class TEmitted : unsigned char { Nothing, Key, Click };
    struct TPad {
        void* Controller = nullptr; // SDL_GameController, when opened here
        int AxisX = 0, AxisY = 0;   // the left stick
        std::array<TEmitted, size_t(TPadControl::Count)> Emitted{};
    };
    void Press(TPad& pad, TPadControl control, bool pointerMode, std::vector<TInputEvent>& out);
    void Release(TPad& pad, TPadControl control, std::vector<TInputEvent>& out);
    // Brings the stick's four directions in line with its axes and the mode.
    void UpdateStick(TPad& pad, bool pointerMode, std::vector<TInputEvent>& out);
    void ReleaseAll(TPad& pad, std::vector<TInputEvent>& out);

    std::map<int, TPad> Pads; // by joystick instance id
    // How many pad controls hold each key and the left button: a key goes up only when the
    // last control holding it lets go.
    std::array<int, 256> KeyHolders{};
    int ClickHolders = 0;
    double CarryX = 0, CarryY = 0; // the cursor's sub-pixel remainder
};
