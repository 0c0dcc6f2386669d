// The keyboard as the game sees it: two arrays of 256 flags by virtual-key code. KeyHeld is 1
// while a key is down; KeyReleased is set when it goes up and stays set until a consumer
// clears it, so every press yields exactly one release however long the key is held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct TKeyState {
    std::array<uint8_t, 256> KeyHeld{};
    std::array<uint8_t, 256> KeyReleased{};

    // Key down (auto-repeat included): only marks the key held.
    void FormKeyDown(int key) {
        if (key >= 0 && key < 256) KeyHeld[size_t(key)] = 1;
    }
    // Key up: marks the release, then the key no longer held. Codes outside 0..255 are ignored.
    void FormKeyUp(int key) {
        if (key < 0 || key >= 256) return;
        KeyReleased[size_t(key)] = 1;
        KeyHeld[size_t(key)] = 0;
    }
    // True, clearing the flag, when the key was released.
    bool TakeReleased(int key) {
        if (key < 0 || key >= 256 || !KeyReleased[size_t(key)]) return false;
        KeyReleased[size_t(key)] = 0;
        return true;
    }
    void ClearKeyReleased() { KeyReleased.fill(0); }
    void ClearKeyHeld() { KeyHeld.fill(0); }
};
