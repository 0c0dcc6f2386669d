// The replay file's codec: the name's escaping, and every kind of step through the writer and
// the reader in its order.
#include "persist/replay.h"

#include <gtest/gtest.h>

namespace {

// Builds an input step from its event fields. Fields that are not given stay zero or empty.
TLoopStep Input(TInputEvent::TKind kind, int code = 0, int x = 0, int y = 0, const std::string& chars = "") {
    TLoopStep step;
    step.Kind = TLoopStep::Input;
    step.Event.Kind = kind;
    step.Event.Code = code;
    step.Event.X = x;
    step.Event.Y = y;
    step.Event.Chars = chars;
    return step;
}

// A timer firing. Timer 0 is the default; one later step uses timer 1.
TLoopStep Fire(int timer = 0) {
    TLoopStep step;
    step.Kind = TLoopStep::Fire;
    step.Timer = timer;
    return step;
}

// Flattens a step into one string, so whole sequences compare with a single EXPECT_EQ and a
// failure prints readably. Any kind that is neither Tick nor Fire is printed as an input.
std::string Describe(const TLoopStep& s) {
    if (s.Kind == TLoopStep::Tick) return "tick";
    if (s.Kind == TLoopStep::Fire) return "fire " + std::to_string(s.Timer);
    const TInputEvent& e = s.Event;
    return "input " + std::to_string(int(e.Kind)) + " " + std::to_string(e.Code) + " " + std::to_string(e.X) +
           " " + std::to_string(e.Y) + " " + e.Chars;
}

// A backslash is doubled, and control and high bytes become a backslash, a lowercase x and two hex
// digits. Printable text and the empty name pass unchanged. The reader rejects a lone backslash,
// short or non-hex digits, unknown escapes, an uppercase X and a raw tab.
TEST(ReplayFile, NamesAreEscapedAsAgreedWithTheServer) {
    const struct {
        std::string Name, Escaped;
    } cases[] = {
        {"Ann", "Ann"},
        {"a\\b c", "a\\\\b c"},
        {"\x01\x7f\xe9~", "\\x01\\x7f\\xe9~"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeReplayName(c.Name), c.Escaped);
        std::string back;
        EXPECT_TRUE(UnescapeReplayName(c.Escaped, back));
        EXPECT_EQ(back, c.Name);
    }
    std::string name;
    for (const char* bad : {"\\", "\\x4", "\\xG1", "\\q", "\\X41", "a\tb"})
        EXPECT_FALSE(UnescapeReplayName(bad, name)) << bad;
}

TEST(ReplayFile, EveryStepComesBackInItsOrder) {
    // A default-constructed step is a tick. Four here and the one pushed after the catch-up loop
    // give the five ticks checked below.
    std::vector<TLoopStep> steps = {TLoopStep(),
                                    Fire(),
                                    TLoopStep(),
                                    Input(TInputEvent::KeyDown, 38),
                                    Fire(),
                                    Fire(),
                                    TLoopStep(),
                                    Input(TInputEvent::MouseMove, 0, -5, 700),
                                    Input(TInputEvent::MouseDown, 1, 12, 34),
                                    Input(TInputEvent::MouseUp, 2, 12, 34),
                                    Input(TInputEvent::Text, 0, 0, 0, "Rider #1"),
                                    Input(TInputEvent::FocusLost),
                                    Input(TInputEvent::FocusGained),
                                    Input(TInputEvent::Close),
                                    Fire(1),
                                    Input(TInputEvent::KeyUp, 38),
                                    TLoopStep()};
    // A stall's catch-up: more firings before one tick than a tick's byte holds.
    for (int i = 0; i < 100; ++i) steps.push_back(Fire());
    steps.push_back(TLoopStep());
    steps.push_back(Fire()); // the firing that ended the game, after the last tick

    TReplayWriter writer;
    for (const TLoopStep& s : steps) {
        writer.Add(s);
        // The autopilot's key, made at the start of the first tick: it comes after the tick's
        // firings and before the tick.
        if (&s == &steps[2]) writer.AddAtTickStart(Input(TInputEvent::KeyDown, 17).Event);
    }
    // Mirrors where the writer placed the key: after the first tick and its following firing,
    // before the second tick.
    steps.insert(steps.begin() + 2, Input(TInputEvent::KeyDown, 17));
    TReplayHeader h;
    // The header covers a full 64-bit seed, a name ending in a backslash that must be escaped, a
    // negative mouse coordinate and two held keys.
    h.Build = "0.1.0+abc";
    h.Seed = 0x0123456789abcdefull;
    h.Level = 7;
    h.Name = "Ann\\";
    h.HasScore = true;
    h.Score = 1234;
    h.MouseX = -3;
    h.MouseY = 599;
    h.Held = {17, 38};
    const std::string bytes = writer.Finish(h);

    TReplay replay;
    std::string reason;
    ASSERT_TRUE(ReadReplay(bytes, replay, reason)) << reason;
    const TReplayHeader& r = replay.Header;
    EXPECT_EQ(r.Build, h.Build);
    EXPECT_EQ(r.Seed, h.Seed);
    EXPECT_EQ(r.Level, 7);
    EXPECT_EQ(r.Name, h.Name);
    EXPECT_TRUE(r.HasScore);
    EXPECT_EQ(r.Score, 1234);
    EXPECT_EQ(r.MouseX, -3);
    EXPECT_EQ(r.MouseY, 599);
    EXPECT_EQ(r.Held, h.Held);
    EXPECT_EQ(replay.Ticks, 5);

    TReplaySteps back(replay.Steps);
    std::vector<std::string> got, want;
    // Next fills s until the steps run out. AtEnd then confirms the reader consumed every byte.
    for (TLoopStep s; back.Next(s);) got.push_back(Describe(s));
    for (const TLoopStep& s : steps) want.push_back(Describe(s));
    EXPECT_EQ(got, want);
    EXPECT_TRUE(back.AtEnd());
}

} // namespace
