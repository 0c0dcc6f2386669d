// Keyboard and scripted input: the SDL-to-virtual-key table, the held/released arrays, and
// the script parser's expansion of key presses and clicks.
#include "platform/keys.h"
#include "platform/script.h"
#include "shell/key_state.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The table pairs each SDL key code with the virtual key number VirtualKeyFromSdl must return.
// Left and right Control both give 17, and the main and keypad Enter keys both give 13, so these
// variants collapse into one code.
TEST(Keys, MapsSdlKeysToVirtualKeyCodes) {
    const struct {
        int Sdl, Vk;
    } cases[] = {
        {SDLK_LEFT, 37},     {SDLK_UP, 38},     {SDLK_RIGHT, 39},  {SDLK_DOWN, 40},   {SDLK_LCTRL, 17},
        {SDLK_RCTRL, 17},    {SDLK_SPACE, 32},  {SDLK_ESCAPE, 27}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13},
        {SDLK_BACKSPACE, 8}, {SDLK_a, 65},      {SDLK_z, 90},      {SDLK_p, 80},      {SDLK_h, 72},
        {SDLK_0, 48},        {SDLK_9, 57},      {SDLK_F1, 112},    {SDLK_F12, 123},   {SDLK_KP_8, 104},
        {SDLK_KP_0, 96},     {SDLK_LSHIFT, 16}, {SDLK_RALT, 18},   {SDLK_DELETE, 46}, {SDLK_MINUS, 189},
    };
    // SDL_GetKeyName in the failure message names the key whose mapping went wrong. A key with no
    // mapping, such as SDLK_UNKNOWN, must give -1.
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.Sdl), c.Vk) << SDL_GetKeyName(c.Sdl);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_UNKNOWN), -1);
}

TEST(KeyState, HoldingWithRepeatGivesOneReleaseAndOutOfRangeCodesAreIgnored) {
    TKeyState keys;
    // Fifty downs with no up in between stand for auto-repeat. The held flag must stay at 1, and
    // no release may be counted.
    for (int i = 0; i < 50; ++i) keys.FormKeyDown(vk::Control); // auto-repeat
    EXPECT_EQ(keys.KeyHeld[17], 1);
    EXPECT_EQ(keys.KeyReleased[17], 0);
    keys.FormKeyUp(vk::Control);
    EXPECT_EQ(keys.KeyHeld[17], 0);
    // TakeReleased reports a pending release once and clears it, so asking a second time gives
    // false.
    EXPECT_TRUE(keys.TakeReleased(vk::Control));
    EXPECT_FALSE(keys.TakeReleased(vk::Control));
    // Codes 300 and -1 lie outside the key arrays. Downs and ups with these codes must be ignored
    // without effect, and no release may be recorded for them.
    keys.FormKeyDown(300);
    keys.FormKeyUp(300);
    keys.FormKeyUp(-1);
    EXPECT_FALSE(keys.TakeReleased(300));
}

// The parsed script is indexed by tick, and each tick holds its events in the order they will be
// fed.
TEST(Script, ExpandsKeysAndClicksIntoPressBeforeTheTickAndReleaseBeforeTheNext) {
    TScript script;
    std::string error;
    ASSERT_TRUE(ParseScript("# a comment\n"
                            "5 key 13\n"
                            "6 click 100 200   # trailing comment\n"
                            "6 text  two words # kept\r\n"
                            "7 down 17\n"
                            "9 up 17\n"
                            "10 close\n",
                            script, error))
        << error;
    // A "key" line gives only a KeyDown at its own tick. Its KeyUp goes to the next tick, ahead of
    // that tick's own lines.
    ASSERT_EQ(script[5].size(), 1u);
    EXPECT_EQ(script[5][0].Kind, TInputEvent::KeyDown);
    // Tick 6: the release of tick 5's key first, then the tick's own events in file order.
    ASSERT_EQ(script[6].size(), 4u);
    EXPECT_EQ(script[6][0].Kind, TInputEvent::KeyUp);
    EXPECT_EQ(script[6][0].Code, 13);
    // A click becomes a MouseMove to the point followed by a MouseDown. Its MouseUp falls on tick
    // 7, so tick 7 holds two events.
    EXPECT_EQ(script[6][1].Kind, TInputEvent::MouseMove);
    EXPECT_EQ(script[6][1].X, 100);
    EXPECT_EQ(script[6][2].Kind, TInputEvent::MouseDown);
    // Only the single space after "text" separates the command. The rest of the line is kept as
    // typed, with its leading space and its "#", and only the trailing "\r" is dropped.
    EXPECT_EQ(script[6][3].Chars, " two words # kept");
    ASSERT_EQ(script[7].size(), 2u);
    EXPECT_EQ(script[7][0].Kind, TInputEvent::MouseUp);
    EXPECT_EQ(script[9][0].Kind, TInputEvent::KeyUp);
    EXPECT_EQ(script[10][0].Kind, TInputEvent::Close);
}

// The cases are a non-numeric tick, tick 0, a missing code, code 256, an unknown command, a click
// with one coordinate, and an extra argument.
TEST(Script, RejectsMalformedLinesWithTheirNumber) {
    const char* bad[] = {"x key 1", "0 key 1", "3 key", "3 key 256", "3 jump", "3 click 1", "3 key 1 2"};
    for (const char* line : bad) {
        TScript script;
        std::string error;
        EXPECT_FALSE(ParseScript(std::string("\n") + line, script, error)) << line;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
}

} // namespace
