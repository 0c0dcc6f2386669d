// SDL key symbols to Windows virtual-key codes. Letters and digits follow the keyboard
// layout (as the codes do on their home platform); both Shifts, Ctrls and Alts share a code,
// and both Enter keys give 13.
#include "platform/keys.h"

#include <SDL.h>

namespace {

// Keys whose code does not follow from a run of neighbours.
struct TKeyRow {
    int Sdl, Vk;
};
constexpr TKeyRow KeyTable[] = {
    {SDLK_BACKSPACE, vk::Back},
    {SDLK_TAB, vk::Tab},
    {SDLK_RETURN, vk::Return},
    {SDLK_RETURN2, vk::Return},
    {SDLK_KP_ENTER, vk::Return},
    {SDLK_LSHIFT, vk::Shift},
    {SDLK_RSHIFT, vk::Shift},
    {SDLK_LCTRL, vk::Control},
    {SDLK_RCTRL, vk::Control},
    {SDLK_LALT, vk::Menu},
    {SDLK_RALT, vk::Menu},
    {SDLK_PAUSE, vk::Pause},
    {SDLK_CAPSLOCK, vk::Capital},
    {SDLK_ESCAPE, vk::Escape},
    {SDLK_SPACE, vk::Space},
    {SDLK_PAGEUP, vk::Prior},
    {SDLK_PAGEDOWN, vk::Next},
    {SDLK_END, vk::End},
    {SDLK_HOME, vk::Home},
    {SDLK_LEFT, vk::Left},
    {SDLK_UP, vk::Up},
    {SDLK_RIGHT, vk::Right},
    {SDLK_DOWN, vk::Down},
    {SDLK_PRINTSCREEN, vk::Snapshot},
    {SDLK_INSERT, vk::Insert},
    {SDLK_DELETE, vk::Delete},
    {SDLK_LGUI, vk::LWin},
    {SDLK_RGUI, vk::RWin},
    {SDLK_APPLICATION, vk::Apps},
    {SDLK_KP_0, vk::Numpad0},
    {SDLK_KP_MULTIPLY, vk::Multiply},
    {SDLK_KP_PLUS, vk::Add},
    {SDLK_KP_MINUS, vk::Subtract},
    {SDLK_KP_PERIOD, vk::Decimal},
    {SDLK_KP_DIVIDE, vk::Divide},
    {SDLK_NUMLOCKCLEAR, vk::NumLock},
    {SDLK_SCROLLLOCK, vk::Scroll},
    {SDLK_SEMICOLON, vk::Oem1},
    {SDLK_EQUALS, vk::OemPlus},
    {SDLK_COMMA, vk::OemComma},
    {SDLK_MINUS, vk::OemMinus},
    {SDLK_PERIOD, vk::OemPeriod},
    {SDLK_SLASH, vk::Oem2},
    {SDLK_BACKQUOTE, vk::Oem3},
    {SDLK_LEFTBRACKET, vk::Oem4},
    {SDLK_BACKSLASH, vk::Oem5},
    {SDLK_RIGHTBRACKET, vk::Oem6},
    {SDLK_QUOTE, vk::Oem7},
};

// Runs of neighbouring keys: first and last SDL symbol, code of the first.
struct TKeyRun {
    int First, Last, Vk;
};
constexpr TKeyRun KeyRuns[] = {
    {SDLK_a, SDLK_z, vk::KeyA},
    {SDLK_0, SDLK_9, vk::Key0},
    {SDLK_F1, SDLK_F12, vk::F1},
    {SDLK_F13, SDLK_F24, vk::F1 + 12},
    {SDLK_KP_1, SDLK_KP_9, vk::Numpad0 + 1},
};

} // namespace

int VirtualKeyFromSdl(int key) {
    for (const TKeyRun& run : KeyRuns)
        if (key >= run.First && key <= run.Last) return run.Vk + (key - run.First);
    for (const TKeyRow& row : KeyTable)
        if (row.Sdl == key) return row.Vk;
    return -1;
}
