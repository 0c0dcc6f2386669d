// Game controllers: synthetic SDL controller events through the mapping onto the game's keys,
// the cursor and its click, the dead zone, shared keys, unplugging and mode changes mid-press.
#include "platform/gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two different controller ids let the cases check keys shared between pads and unplugging one pad
// while the other stays.
constexpr int PadId = 4, OtherPadId = 9;

// One scripted input. Pointer says whether the game is in its cursor mode at that moment, which
// changes what a press or a lean produces.
struct TStep {
    enum { Button, Axis, Removed, Tick, Forget } What;
    int Pad = PadId;
    int Control = 0; // button or axis
    int Value = 0;   // 1/0 for a button, the axis value
    bool Pointer = false;
};

TStep Press(int button, bool pointer = false, int pad = PadId) {
    return {TStep::Button, pad, button, 1, pointer};
}
TStep Let(int button, bool pointer = false, int pad = PadId) {
    return {TStep::Button, pad, button, 0, pointer};
}
TStep Stick(int axis, int value, bool pointer = false) {
    return {TStep::Axis, PadId, axis, value, pointer};
}
TStep Unplug(int pad = PadId) {
    return {TStep::Removed, pad};
}
TStep Tick(bool pointer) {
    return {TStep::Tick, PadId, 0, 0, pointer};
}
// Forget carries only its kind; the pad and the other fields keep their defaults, which ForgetHeld
// does not use.
TStep Forget() {
    return {TStep::Forget};
}

// Keys print as their numeric codes and cursor moves as the new position, so each case states its
// expected output as plain strings.
std::string Describe(const TInputEvent& e) {
    switch (e.Kind) {
    case TInputEvent::KeyDown:
        return "down " + std::to_string(e.Code);
    case TInputEvent::KeyUp:
        return "up " + std::to_string(e.Code);
    case TInputEvent::MouseDown:
        return "press";
    case TInputEvent::MouseUp:
        return "release";
    case TInputEvent::MouseMove:
        return "move " + std::to_string(e.X) + " " + std::to_string(e.Y);
    default:
        return "other";
    }
}

// Runs the steps with the cursor at (400, 300) and returns what the game would be given.
std::vector<std::string> Play(const std::vector<TStep>& steps) {
    // A fresh TGamepads for every call keeps held keys from leaking from one case into the next.
    TGamepads pads;
    std::vector<TInputEvent> out;
    for (const TStep& s : steps) {
        SDL_Event e{};
        switch (s.What) {
        case TStep::Button:
            e.type = s.Value ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.which = s.Pad;
            e.cbutton.button = Uint8(s.Control);
            e.cbutton.state = s.Value ? SDL_PRESSED : SDL_RELEASED;
            // Every controller event must be claimed by HandleEvent; only other events are left to
            // the window.
            EXPECT_TRUE(pads.HandleEvent(e, s.Pointer, out));
            break;
        case TStep::Axis:
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.which = s.Pad;
            e.caxis.axis = Uint8(s.Control);
            e.caxis.value = Sint16(s.Value);
            EXPECT_TRUE(pads.HandleEvent(e, s.Pointer, out));
            break;
        case TStep::Removed:
            e.type = SDL_CONTROLLERDEVICEREMOVED;
            e.cdevice.which = s.Pad;
            EXPECT_TRUE(pads.HandleEvent(e, s.Pointer, out));
            break;
        case TStep::Tick:
            // Step is where stick leans become cursor moves and where mode changes press or
            // release the stick's arrow, so some cases need a Tick to see any output.
            pads.Step(s.Pointer, 400, 300, out);
            break;
        case TStep::Forget:
            pads.ForgetHeld();
            break;
        }
    }
    std::vector<std::string> described;
    for (const auto& e : out) described.push_back(Describe(e));
    return described;
}

using V = std::vector<std::string>;
constexpr int LeftX = SDL_CONTROLLER_AXIS_LEFTX, LeftY = SDL_CONTROLLER_AXIS_LEFTY;

// The d-pad's four presses come out as 37 to 40 in the order left, up, right, down. A lean of
// exactly PadDeadZone counts as inside the dead zone. A key held by two sources, such as two pads
// or the d-pad and the stick, goes down on the first press and up only when the last one lets go.
// A release is matched to the press it ends, whatever the mode is at the time of the release. At
// full lean the cursor moves 10 pixels in one tick. Unplugging releases that pad's keys in the
// order they went down. Forgetting releases nothing, and later releases of the forgotten controls
// are ignored.
TEST(Gamepad, MapsControlsOntoTheGamesKeysAndPointer) {
    const struct {
        const char* Name;
        std::vector<TStep> Steps;
        V Expected;
    } cases[] = {
        {"A fires", {Press(SDL_CONTROLLER_BUTTON_A), Let(SDL_CONTROLLER_BUTTON_A)}, {"down 17", "up 17"}},
        {"B handbrake", {Press(SDL_CONTROLLER_BUTTON_B)}, {"down 32"}},
        {"Y horn", {Press(SDL_CONTROLLER_BUTTON_Y)}, {"down 72"}},
        {"Start pauses", {Press(SDL_CONTROLLER_BUTTON_START)}, {"down 80"}},
        {"Back is Escape", {Press(SDL_CONTROLLER_BUTTON_BACK)}, {"down 27"}},
        {"X is unbound", {Press(SDL_CONTROLLER_BUTTON_X), Let(SDL_CONTROLLER_BUTTON_X)}, {}},
        {"d-pad",
         {Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Press(SDL_CONTROLLER_BUTTON_DPAD_UP),
          Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
         {"down 37", "down 38", "down 39", "down 40"}},
        {"the d-pad keeps its arrows in the menus",
         {Press(SDL_CONTROLLER_BUTTON_DPAD_UP, true)},
         {"down 38"}},
        {"stick past the dead zone holds an arrow",
         {Stick(LeftX, -20000), Stick(LeftX, -30000), Stick(LeftX, 0), Stick(LeftY, 32767)},
         {"down 37", "up 37", "down 40"}},
        {"stick inside the dead zone does nothing",
         {Stick(LeftX, -PadDeadZone), Stick(LeftY, 5000), Tick(false)},
         {}},
        {"stick swung across releases one arrow and holds the other",
         {Stick(LeftX, 20000), Stick(LeftX, -20000)},
         {"down 39", "up 39", "down 37"}},
        {"d-pad and stick share an arrow until both let go",
         {Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Stick(LeftX, -30000), Let(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
          Stick(LeftX, 0)},
         {"down 37", "up 37"}},
        {"two pads share a key",
         {Press(SDL_CONTROLLER_BUTTON_A), Press(SDL_CONTROLLER_BUTTON_A, false, OtherPadId),
          Let(SDL_CONTROLLER_BUTTON_A), Let(SDL_CONTROLLER_BUTTON_A, false, OtherPadId)},
         {"down 17", "up 17"}},
        {"A clicks in the menus",
         {Press(SDL_CONTROLLER_BUTTON_A, true), Let(SDL_CONTROLLER_BUTTON_A, true)},
         {"press", "release"}},
        {"a release undoes what the press did, whatever the mode is by then",
         {Press(SDL_CONTROLLER_BUTTON_A, true), Let(SDL_CONTROLLER_BUTTON_A, false),
          Press(SDL_CONTROLLER_BUTTON_A, false), Let(SDL_CONTROLLER_BUTTON_A, true)},
         {"press", "release", "down 17", "up 17"}},
        {"the stick moves the cursor in the menus, holding no arrow",
         {Stick(LeftX, 32767, true), Stick(LeftY, -32767, true), Tick(true)},
         {"move 410 290"}},
        {"entering the menus lets the stick's arrow go; leaving them takes it back",
         {Stick(LeftX, 32767), Tick(true), Tick(false)},
         {"down 39", "up 39", "move 410 300", "down 39"}},
        {"unplugged mid-press: its keys go up",
         {Press(SDL_CONTROLLER_BUTTON_A), Press(SDL_CONTROLLER_BUTTON_DPAD_UP), Stick(LeftX, 30000), Unplug(),
          Let(SDL_CONTROLLER_BUTTON_A)},
         {"down 17", "down 38", "down 39", "up 17", "up 38", "up 39"}},
        {"unplugging one pad leaves the other's keys down",
         {Press(SDL_CONTROLLER_BUTTON_A), Press(SDL_CONTROLLER_BUTTON_A, false, OtherPadId), Unplug()},
         {"down 17"}},
        {"unplugged while clicking: the button goes up",
         {Press(SDL_CONTROLLER_BUTTON_A, true), Unplug()},
         {"press", "release"}},
        {"focus lost: held controls are forgotten, not released",
         {Press(SDL_CONTROLLER_BUTTON_A), Stick(LeftX, 30000), Forget(), Let(SDL_CONTROLLER_BUTTON_A),
          Tick(false), Press(SDL_CONTROLLER_BUTTON_A)},
         {"down 17", "down 39", "down 17"}},
    };
    // Each case's whole output is compared, with its name shown on failure.
    for (const auto& c : cases) EXPECT_EQ(Play(c.Steps), c.Expected) << c.Name;
}

// Half way between the dead zone and the end gives a quarter of the full speed, so speed grows
// with the square of the lean. Over four ticks the carried fractions must add up to one full-speed
// tick, within one pixel of rounding.
TEST(Gamepad, CursorSpeedGrowsWithTheLeanAndStopsAtTheScreensEdge) {
    TGamepads pads;
    std::vector<TInputEvent> out;
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = PadId;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // Half way between the dead zone and the end: a quarter of the full speed, the fractions
    // carried from tick to tick.
    e.caxis.value = Sint16(PadDeadZone + (32767 - PadDeadZone) / 2);
    pads.HandleEvent(e, true, out);
    for (int i = 0; i < 4; ++i) pads.Step(true, 100, 100, out);
    int moved = 0;
    for (const auto& m : out) moved += m.X - 100;
    EXPECT_NEAR(moved, 4 * PadCursorSpeed / 4, 1);

    out.clear();
    e.caxis.value = 32767;
    pads.HandleEvent(e, true, out);
    // A full-speed move from 795 is clamped to 799 and reported as a single move.
    pads.Step(true, 795, 599, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].X, 799);
    out.clear();
    pads.Step(true, 799, 599, out); // already at the edge: no move at all
    EXPECT_TRUE(out.empty());
}

// Keyboard and mouse events are refused in both modes and add nothing to the output.
TEST(Gamepad, LeavesOtherEventsToTheWindow) {
    TGamepads pads;
    std::vector<TInputEvent> out;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(pads.HandleEvent(e, false, out));
    e.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(pads.HandleEvent(e, true, out));
    EXPECT_TRUE(out.empty());
}

// The whole path through SDL with a virtual controller: plugged in while running, a press, an
// unplug in the middle of it.
TEST(Gamepad, HotPluggedControllerPlaysAndUnpluggingReleasesItsKeys) {
    std::vector<std::string> seen;
    {
        TGamepads pads;
        // Open must succeed before any virtual controller is attached, so that the pad arrives as
        // a hot-plug event.
        ASSERT_TRUE(pads.Open());
        auto pump = [&] {
            std::vector<TInputEvent> out;
            SDL_Event e;
            while (SDL_PollEvent(&e)) pads.HandleEvent(e, false, out);
            for (const auto& x : out) seen.push_back(Describe(x));
        };
        // The queue is drained first, so later pumps see only what the virtual pad causes.
        pump();
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pump(); // the pad arrives and is opened
        // A null joystick here means the pads did not open the device when its arrival event came.
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(stick, nullptr) << "the pad was not opened";
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
        pump(); // a virtual pad reports its state when polled: one change per poll
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
        pump();
        // Detaching while A is still held must release A, the last "up 17" expected below.
        SDL_JoystickDetachVirtual(index);
        pump();
    }
    // The subsystem is shut down only after the inner scope has destroyed the pads, so they close
    // their devices first.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    EXPECT_EQ(seen, (V{"down 17", "down 80", "up 80", "up 17"}));
}

} // namespace
