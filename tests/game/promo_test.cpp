// The exit promotion screen in the real binary: the example page's countdown and buttons, the
// close rules, and how damaged or unusual page files are read.
#include "harness.h"

#include "persist/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A folder with one player, the example page in wdata/, and a script that quits at tick 470.
struct TPromoGame {
    TGameFolder Game;
    explicit TPromoGame(const std::string& config = std::string()) {
        TGameSettings settings;
        TPlayerData players;
        players.PlayerCount = 1;
        players.Players[0].PlayerName = players.CurrentPlayerName = "Ann";
        Game.Write("Config.cfg", FormatConfig(settings, players));
        fs::copy(PROMO_DIR, Game.Path("wdata"), fs::copy_options::recursive);
        if (!config.empty()) Game.Write("wdata/config.ini", config);
    }
    TRunResult Run(const std::string& script, long ticks, const std::vector<std::string>& shots = {}) {
        std::vector<std::string> args = {"--ticks", std::to_string(ticks)};
        for (const auto& s : shots) args.insert(args.end(), {"--shot", s});
        return Game.Run(args, "460 click 278 433\n470 click 326 359\n" + script);
    }
};

// The example page, written out so that single lines can be changed.
std::vector<std::string> ExampleLines() {
    return {"2",
            "wdata/promo_back.png",
            "230 470 0 0",
            "230 470 160 44",
            "wdata/promo_readme.png",
            "wdata/promo_readme_hover.png",
            "wdata/README.md",
            "410 470 0 0",
            "410 470 160 44",
            "410 470 0 0",
            "wdata/promo_exit.png",
            "wdata/promo_exit_hover.png",
            "wdata/promo_exit_wait.png",
            "530 492",
            "3",
            "255 190 90",
            "TRUE",
            "16"};
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// Pixels near the countdown's centre of about the given colour.
int CountdownPixels(const TPicture& shot, uint32_t rgb) {
    int n = 0;
    for (int y = 478; y < 506; ++y)
        for (int x = 515; x < 545; ++x) {
            uint32_t c = shot.At(x, y);
            int d = 0;
            for (int s : {0, 8, 16}) d += std::abs(int((c >> s) & 0xFF) - int((rgb >> s) & 0xFF));
            n += d < 60;
        }
    return n;
}

TEST(Promo, ExitWorksOnlyAfterTheCountdownAndTheWindowCannotBeClosedBefore) {
    TPromoGame promo;
    std::string script = "480 mouse 310 492\n485 click 310 492\n" // "Read me" opens the README
                         "495 mouse 490 492\n500 click 490 492\n" // exit, before time
                         "600 close\n"                            // the window's close box
                         "650 mouse 100 100\n"
                         "695 mouse 490 492\n700 click 490 492\n"; // exit, after time
    TRunResult run = promo.Run(script, 800, {"490:wait.png", "690:ready.png"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(
        HasInOrder(run.Trace, {"470 save Config.cfg", "470 enter gsShareScreen", "484 open wdata/README.md",
                               "699 music release menumusic", "699 quit"}));
    EXPECT_EQ(Events(run.Trace, "quit").size(), 1u);
    EXPECT_EQ(run.Trace.back(), "699 quit"); // the program ended there, long before tick 800

    TPicture wait = promo.Game.Picture("wait.png"), ready = promo.Game.Picture("ready.png");
    EXPECT_GT(FrameMatch(wait, promo.Game.Picture("wdata/promo_back.png"), 0, 0), 0.8);
    EXPECT_GT(FrameMatch(wait, promo.Game.Picture("wdata/promo_exit_wait.png"), 410, 470), 0.6);
    EXPECT_GT(CountdownPixels(wait, 0xFFBE5A), 8);
    EXPECT_GT(FrameMatch(ready, promo.Game.Picture("wdata/promo_exit.png"), 410, 470), 0.6);
    EXPECT_LT(CountdownPixels(ready, 0xFFBE5A), 3);
}

TEST(Promo, CountdownColourFollowsTheSizeLine) {
    // With "TRUE" and a size the colour is c1, c2, c3; without them c1, c3, c2.
    struct TCase {
        bool SizeLine;
        uint32_t Seen;
    };
    for (TCase c : {TCase{true, 0x00FF00}, TCase{false, 0x0000FF}}) {
        std::vector<std::string> lines = ExampleLines();
        lines[15] = "0 255 0";
        if (!c.SizeLine) lines.resize(16);
        TPromoGame promo(Join(lines));
        TRunResult run = promo.Run("", 490, {"485:page.png"});
        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        EXPECT_GT(CountdownPixels(promo.Game.Picture("page.png"), c.Seen), 8) << c.SizeLine;
    }
}

TEST(Promo, DamagedOrShortFilesCloseAtOnceAndOneSecondNeedsNoWait) {
    auto variant = [](size_t line, const std::string& text) {
        std::vector<std::string> lines = ExampleLines();
        lines[line] = text;
        return Join(lines);
    };
    std::vector<std::string> shortFile = ExampleLines();
    shortFile.resize(12);
    const struct {
        const char* What;
        std::string Config;
    } closesAtOnce[] = {
        {"two spaces between numbers", variant(3, "230  470 160 44")},
        {"a number that is not an integer", variant(2, "230 4x0 0 0")},
        {"an empty number line", variant(13, "")},
        {"a missing picture", variant(4, "wdata/nothing.png")},
        {"a missing file to open", variant(6, "wdata/nothing.txt")},
        {"a short file", Join(shortFile)},
        {"no buttons", variant(0, "0")},
        {"a picture that is no picture", variant(5, "wdata/README.md")},
    };
    for (const auto& c : closesAtOnce) {
        TPromoGame promo(c.Config);
        TRunResult run = promo.Run("", 600);
        ASSERT_EQ(run.ExitCode, 0) << c.What << run.Stderr;
        EXPECT_EQ(run.Trace.back(), "470 quit") << c.What;
    }
    // One second (or less) leaves nothing to wait for: the exit button works at once.
    for (const char* seconds : {"1", "0", "-4"}) {
        TPromoGame promo(variant(14, seconds));
        TRunResult run = promo.Run("475 mouse 490 492\n480 click 490 492\n", 600);
        EXPECT_EQ(run.Trace.back(), "479 quit") << seconds;
    }
}

} // namespace
