// Keyboard codes: the game indexes its key arrays by Windows virtual-key codes, so the
// platform maps its own key symbols onto those codes here.
#pragma once

namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19, Capital = 20,
              Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38,
              Right = 39, Down = 40, Snapshot = 44, Insert = 45, Delete = 46, Key0 = 48, KeyA = 65, LWin = 91,
              RWin = 92, Apps = 93, Numpad0 = 96, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110,
              Divide = 111, F1 = 112, NumLock = 144, Scroll = 145, Oem1 = 186, OemPlus = 187, OemComma = 188,
              OemMinus = 189, OemPeriod = 190, Oem2 = 191, Oem3 = 192, Oem4 = 219, Oem5 = 220, Oem6 = 221,
              Oem7 = 222;
constexpr int KeyP = KeyA + 'P' - 'A';
constexpr int KeyH = KeyA + 'H' - 'A';
constexpr int Numpad8 = Numpad0 + 8;
} // namespace vk

// The virtual-key code of an SDL key symbol (SDL_Keycode), or -1 for keys the game cannot see.
int VirtualKeyFromSdl(int sdlKeycode);
