// The menu screens in the real binary, driven by scripts: every path a player can take through
// the title, the main menu, the player screens, options, help, high scores and quitting,
// checked through the trace, Config.cfg and the pixels of screenshots.
#include "harness.h"

#include "persist/config_file.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The title always lasts 450 ticks; the menu that follows is running from tick 451.
constexpr int AfterTitle = 455;

// Both halves of a Config.cfg as ParseConfig fills them, so a test can check settings and players
// from one read.
struct TSaved {
    TGameSettings Settings;
    TPlayerData Players;
};

// Parses the folder's Config.cfg and throws away the problems ParseConfig reports, so checks rest
// only on the fields it filled.
TSaved ReadConfig(const TGameFolder& game) {
    TSaved saved;
    std::vector<std::string> problems;
    ParseConfig(game.Read("Config.cfg"), saved.Settings, saved.Players, problems);
    return saved;
}

// Script lines clicking at the centre of a control: "T click X Y".
std::string Click(int tick, int left, int top, int width, int height) {
    // Clicks the middle of the rectangle with integer halves: the start button at (163, 152), 230
    // by 37, at tick 460 gives "460 click 278 170".
    return std::to_string(tick) + " click " + std::to_string(left + width / 2) + " " +
           std::to_string(top + height / 2) + "\n";
}

// The codes used here are 8 (Backspace), 13 (Enter) and 27 (Escape); keys show their effects in
// the trace one tick after the tick they were given, while clicks show in the same tick.
std::string Key(int tick, int code) {
    return std::to_string(tick) + " key " + std::to_string(code) + "\n";
}

// With no Config.cfg the title leads to the add panel. One space after "text" separates the
// command, so "  Ann Lee" is typed with two leading spaces; Backspace removes the "e", it is typed
// again, and Enter at 480 confirms it.
TEST(Menus, FirstRunNamesThePlayerAndGreetsTheNameAsTyped) {
    TGameFolder game;
    TRunResult run = game.Run(
        {"--seed", "3", "--ticks", "520", "--shot", "458:add.png", "--shot", "500:menu.png"},
        std::to_string(AfterTitle) + " text   Ann Lee\n" + Key(470, 8) + "471 text e\n" + Key(480, 13));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    // Enter was given at 480, so the whole switch is traced at 481, with the save before the main
    // menu is entered.
    EXPECT_TRUE(HasInOrder(run.Trace, {"450 enter gsAddPlayer", "481 sound check", "481 leave gsAddPlayer",
                                       "481 save Config.cfg", "481 enter gsMainMenu"}));
    TSaved saved = ReadConfig(game);
    EXPECT_EQ(saved.Players.PlayerCount, 1);
    // The list entry holds the name without its leading spaces, while the current name keeps them.
    EXPECT_EQ(saved.Players.Players[0].PlayerName, "Ann Lee");
    EXPECT_EQ(saved.Players.CurrentPlayerName, "  Ann Lee"); // as typed, spaces kept
    // The file itself, as the support tool shows it: 27 lines and one player.
    TRunResult decoded = game.RunTool(std::string(TOOLS_DIR) + "/cfg/cfg", {"decode", "Config.cfg"});
    ASSERT_EQ(decoded.ExitCode, 0) << decoded.Stderr;
    EXPECT_NE(decoded.Stdout.find("\n5\t  Ann Lee%\n"), std::string::npos) << decoded.Stdout;
    EXPECT_NE(decoded.Stdout.find("\n26\t1%%%%%%%%%\n27\t0%%%%%%%%%\n28\tAnn Lee%%%\n29\t0"),
              std::string::npos);
    // No line numbered 30 follows, so no second player entry was written.
    EXPECT_EQ(decoded.Stdout.find("\n30\t"), std::string::npos);

    // The first-player panel and the main menu's background really show.
    EXPECT_GT(FrameMatch(game.Picture("add.png"), ArchiveFrame("data1.oil", "scr_add", 0), 166, 164), 0.6);
    TPicture menu = game.Picture("menu.png");
    // The start button's image is matched at the same corner the start case below clicks.
    EXPECT_GT(FrameMatch(menu, ArchiveFrame("data1.oil", "b_stgame", 0), 163, 152), 0.9);
    // The greeting writes dark text centred at x 675 under y 520.
    int dark = 0;
    // Counts pixels darker than 40 in a 150 by 20 box (x 600 to 749, y 520 to 539); more than 40
    // of its 3000 pixels must be dark.
    for (int y = 520; y < 540; ++y)
        for (int x = 600; x < 750; ++x) dark += menu.Level(x, y) < 40;
    EXPECT_GT(dark, 40);
}

// Enter on an empty name, then three spaces (the fourth is the separator) and Enter again, then a
// click at (409, 381) at 480; none of them may leave the add panel.
TEST(Menus, EmptyOrBlankNameAddsNoPlayer) {
    TGameFolder game;
    TRunResult run = game.Run({"--ticks", "500"},
                              Key(460, 13) + "465 text    \n" + Key(470, 13) + Click(480, 354, 363, 111, 36));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(FindLine(run.Trace, "480 enter gsMainMenu"), -1);
    // The last screen entered is still the add panel from tick 450.
    EXPECT_EQ(Events(run.Trace, "enter").back(), "450 enter gsAddPlayer");
}

// Each main-menu button, and Escape, leads where it should with its cue.
TEST(Menus, MainMenuButtonsAndEscape) {
    // A control's rectangle and the trace lines that must appear, in order, after a click on it at
    // tick 460.
    struct TCase {
        const char* What;
        int Left, Top, Width, Height;
        std::vector<std::string> Expected;
    };
    // Start changes music without a cue. The two link buttons sound and open play.url without
    // leaving the menu. The player button sounds before leaving, while the other buttons leave
    // first.
    const TCase cases[] = {
        {"start",
         163,
         152,
         230,
         37,
         {"460 music stop menumusic", "460 music start gamemusic", "460 leave gsMainMenu",
          "460 enter gsRace"}},
        {"options", 54, 199, 230, 37, {"460 leave gsMainMenu", "460 sound check", "460 enter gsOptions"}},
        {"high scores",
         16,
         311,
         230,
         37,
         {"460 leave gsMainMenu", "460 sound check", "460 enter gsHiScores"}},
        {"help", 16, 253, 230, 37, {"460 leave gsMainMenu", "460 sound check", "460 enter gsHelp"}},
        {"visit", 54, 367, 230, 37, {"460 sound check", "460 open play.url"}},
        {"exit", 163, 415, 230, 37, {"460 leave gsMainMenu", "460 sound check", "460 enter gsExitTheGame"}},
        {"logo", 0, 517, 258, 80, {"460 sound check", "460 open play.url"}},
        {"player",
         605,
         540,
         130,
         34,
         {"460 sound check", "460 leave gsMainMenu", "460 enter gsChangePlayer"}},
    };
    // A new folder for each case, so no earlier run's Config.cfg or screen carries over.
    for (const TCase& c : cases) {
        TGameFolder game;
        game.Write("Config.cfg", ConfigWith({"Ann"}));
        // A shortcut to the local machine, so the link buttons have a page to open and the trace
        // shows it.
        game.Write("play.url", "[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
        TRunResult run = game.Run({"--ticks", "470"}, Click(460, c.Left, c.Top, c.Width, c.Height));
        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        EXPECT_TRUE(HasInOrder(run.Trace, c.Expected)) << c.What;
        // For start, the check is stricter than the order: no sound line at all.
        if (std::string(c.What) == "start") {
            EXPECT_EQ(Events(run.Trace, "sound").size(), 0u); // no cue
        }
    }
    // Escape given at 460 acts at 461: check2 sounds before leaving, and check sounds again on
    // entering the exit screen.
    TGameFolder game;
    game.Write("Config.cfg", ConfigWith({"Ann"}));
    TRunResult run = game.Run({"--ticks", "470"}, Key(460, 27));
    EXPECT_TRUE(HasInOrder(run.Trace, {"461 sound check2", "461 leave gsMainMenu", "461 sound check",
                                       "461 enter gsExitTheGame"}));
    // Without "play.url" the link buttons only sound.
    run = game.Run({"--ticks", "470"}, Click(460, 54, 367, 230, 37));
    EXPECT_TRUE(Events(run.Trace, "open").empty());
}

// Nine players exist, so the one added through the list is the tenth and fills the list.
TEST(Menus, AddingPlayersStopsAtTenWithTheAddButtonDisabled) {
    TGameFolder game;
    game.Write("Config.cfg", ConfigWith({"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
    // The list at 460, add at 470, the name typed at 480, Enter at 490 (traced at 491), and a
    // second add click at 500.
    std::string script = Click(460, 605, 540, 130, 34) +            // the player list
                         Click(470, 297, 361, 111, 36) +            // add
                         "480 text Tenth Player\n" + Key(490, 13) + // name and Enter
                         Click(500, 297, 361, 111, 36);             // add again: disabled now
    TRunResult run = game.Run({"--ticks", "520", "--shot", "510:list.png"}, script);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(HasInOrder(run.Trace, {"470 enter gsAddPlayerFromList", "491 sound check", "491 sound check2",
                                       "491 save Config.cfg", "491 enter gsChangePlayer"}));
    // The second add click enters nothing.
    EXPECT_EQ(FindLine(run.Trace, "500 enter gsAddPlayerFromList"), -1);
    TSaved saved = ReadConfig(game);
    EXPECT_EQ(saved.Players.PlayerCount, 10);
    EXPECT_EQ(saved.Players.Players[9].PlayerName, "Tenth Player");
    // The added player becomes current at the last index.
    EXPECT_EQ(saved.Players.CurrentPlayerIndex, 9);
    TPicture list = game.Picture("list.png");
    // Frame 2 of b_add is the image the list must draw over the add button once ten players exist.
    EXPECT_GT(FrameMatch(list, ArchiveFrame("data1.oil", "b_add", 2), 297, 361), 0.9);
    EXPECT_GT(FrameMatch(list, ArchiveFrame("data1.oil", "b_up", 0), 566, 238), 0.9);
}

TEST(Menus, DeletingTheCurrentPlayerAtTheEndOrInTheMiddle) {
    // Current is the index made current among A, B, C; Left is the names that must remain;
    // NewCurrent is the index expected afterwards.
    struct TCase {
        int Current;
        std::vector<std::string> Left;
        int NewCurrent;
    };
    // Deleting C at the end moves current back to B (index 1). Deleting B in the middle keeps
    // index 1, which is now C.
    const TCase cases[] = {{2, {"A", "B"}, 1}, {1, {"A", "C"}, 1}};
    for (const TCase& c : cases) {
        TGameFolder game;
        game.Write("Config.cfg", ConfigWith({"A", "B", "C"}, c.Current));
        // The list, delete at (459, 379), confirm at (321, 369), then Escape at 490, which reaches
        // the main menu at 491.
        TRunResult run =
            game.Run({"--ticks", "500"}, Click(460, 605, 540, 130, 34) + Click(470, 404, 361, 111, 36) +
                                             Click(480, 247, 349, 149, 40) + Key(490, 27));
        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        EXPECT_TRUE(
            HasInOrder(run.Trace, {"470 enter gsDeletePlayer", "480 leave gsDeletePlayer", "480 sound check",
                                   "480 enter gsChangePlayer", "491 enter gsMainMenu"}));
        TSaved saved = ReadConfig(game);
        // Asserted so the loop below never reads past the saved players.
        ASSERT_EQ(saved.Players.PlayerCount, int(c.Left.size()));
        for (size_t i = 0; i < c.Left.size(); ++i) EXPECT_EQ(saved.Players.Players[i].PlayerName, c.Left[i]);
        EXPECT_EQ(saved.Players.CurrentPlayerIndex, c.NewCurrent);
        EXPECT_EQ(saved.Players.CurrentPlayerName, c.Left[size_t(c.NewCurrent)]);
    }
}

// With no profile left, Escape must not return to the main menu. Only after Duo is added (Enter at
// 520, traced at 521) does Escape at 530 reach it, at 531.
TEST(Menus, DeletingTheLastProfileKeepsTheListOpenUntilANewOneIsAdded) {
    TGameFolder game;
    game.Write("Config.cfg", ConfigWith({"Solo"}));
    TRunResult run =
        game.Run({"--ticks", "540", "--shot", "495:empty.png"},
                 Click(460, 605, 540, 130, 34) + Click(470, 404, 361, 111, 36) +
                     Click(480, 247, 349, 149, 40) + Key(490, 27) + // Escape does nothing now
                     Click(500, 297, 361, 111, 36) + "510 text Duo\n" + Key(520, 13) + Key(530, 27));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(FindLine(run.Trace, "491 enter gsMainMenu"), -1);
    EXPECT_TRUE(HasInOrder(
        run.Trace, {"500 enter gsAddPlayerFromList", "521 enter gsChangePlayer", "531 enter gsMainMenu"}));
    TPicture empty = game.Picture("empty.png");
    // On the empty list, back, delete and select all show their frame 2 along y 361.
    for (auto [image, x] :
         {std::pair<const char*, int>{"b_back2", 188}, {"b_delete", 404}, {"b_select", 511}})
        EXPECT_GT(FrameMatch(empty, ArchiveFrame("data1.oil", image, 2), x, 361), 0.9) << image;
    EXPECT_EQ(ReadConfig(game).Players.Players[0].PlayerName, "Duo");
}

// Options at 460, music switched off at 470 (which stops the menu music at once), a volume step, a
// text field given "hi%", then cancel at 500.
TEST(Menus, OptionsCancelledRestoreTheMusicAndSaveTheValuesTheScreenOpenedWith) {
    TGameFolder game;
    game.Write("Config.cfg", ConfigWith({"Ann"}));
    std::string script = Click(460, 54, 199, 230, 37) + // options
                         Click(470, 552, 236, 37, 45) + // music off
                         Click(480, 571, 295, 16, 20) + // volume up
                         Click(490, 394, 330, 189, 22) + "495 text hi%\n" +
                         Click(500, 407, 364, 111, 36); // cancel
    TRunResult run = game.Run({"--ticks", "510"}, script);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    // Cancel restarts the menu music and still saves, after the main menu is entered.
    EXPECT_TRUE(HasInOrder(run.Trace, {"470 music stop menumusic", "470 sound check", "500 leave gsOptions",
                                       "500 sound check", "500 enter gsMainMenu", "500 music start menumusic",
                                       "500 save Config.cfg"}));
    EXPECT_EQ(game.Read("Config.cfg"), ConfigWith({"Ann"})); // the abandoned values are not saved

    // The same with Escape: the option comes back on, the music stays silent.
    game.Write("Config.cfg", ConfigWith({"Ann"}));
    run = game.Run({"--ticks", "510"}, Click(460, 54, 199, 230, 37) + Click(470, 552, 236, 37, 45) +
                                           Key(480, 27) + Click(490, 54, 199, 230, 37) +
                                           Click(500, 294, 364, 111, 36));
    EXPECT_TRUE(
        HasInOrder(run.Trace, {"470 music stop menumusic", "481 enter gsMainMenu", "500 save Config.cfg"}));
    EXPECT_EQ(Events(run.Trace, "music").size(), 2u); // the start at the show and that one stop
    // Apply saved the music as on, so Escape had put the switch back, yet the music was not
    // started again.
    EXPECT_TRUE(ReadConfig(game).Settings.MusicOn);
}

TEST(Menus, OptionsAppliedSwitchTheScreenAndKeepTheValues) {
    TGameFolder game;
    game.Write("Config.cfg", ConfigWith({"Ann"}));
    // The volume bar is clicked with a width of 1, so the centre is its left edge: "480 click 570
    // 305", the bar's rightmost cell, which saves volume 5.
    std::string script = Click(460, 54, 199, 230, 37) + Click(470, 552, 200, 37, 45) + // full screen on
                         Click(480, 451 + 119, 295, 1, 20) +                           // bar: rightmost cell
                         Click(490, 294, 364, 111, 36);                                // apply
    TRunResult run = game.Run({"--ticks", "500", "--shot", "485:opt.png"}, script);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(HasInOrder(run.Trace, {"490 sound check", "490 leave gsOptions", "490 save Config.cfg",
                                       "490 enter gsMainMenu"}));
    TSaved saved = ReadConfig(game);
    EXPECT_TRUE(saved.Settings.FullScreenOption);
    EXPECT_EQ(saved.Settings.SoundVolume, 5);
    // The shot at 485 comes before apply, while both switches (full screen at y 200, music at y
    // 236) draw frame 1 of b_on.
    TPicture opt = game.Picture("opt.png");
    EXPECT_GT(FrameMatch(opt, ArchiveFrame("data1.oil", "b_on", 1), 552, 200), 0.9);
    EXPECT_GT(FrameMatch(opt, ArchiveFrame("data1.oil", "b_on", 1), 552, 236), 0.9);
}

TEST(Menus, HelpPagesStopAtBothEnds) {
    TGameFolder game;
    game.Write("Config.cfg", ConfigWith({"Ann"}));
    // Help at 460, prev on page 1 at 465, then next four times from 470 to 485: three clicks reach
    // page 4, and the fourth must leave it there.
    std::string script = Click(460, 16, 253, 230, 37) + Click(465, 238, 361, 111, 36) + // prev on page 1
                         Click(470, 455, 361, 111, 36) + Click(475, 455, 361, 111, 36) +
                         Click(480, 455, 361, 111, 36) + Click(485, 455, 361, 111, 36); // next on page 4
    TRunResult run = game.Run({"--ticks", "500", "--shot", "468:first.png", "--shot", "490:last.png"},
                              script + Key(495, 27));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(Events(run.Trace, "sound").size(), 7u); // the open, six page clicks... and Escape's check2
    EXPECT_TRUE(HasInOrder(run.Trace, {"496 sound check2", "496 leave gsHelp", "496 enter gsMainMenu"}));
    EXPECT_GT(FrameMatch(game.Picture("first.png"), ArchiveFrame("data1.oil", "scr_help", 0), 166, 164), 0.8);
    EXPECT_GT(FrameMatch(game.Picture("last.png"), ArchiveFrame("data1.oil", "scr_help4", 0), 166, 164), 0.8);
}

TEST(Menus, ClearingTheHighScoresRestoresTheDefaultTable) {
    TGameFolder game;
    // Settings and players are built in memory so that Ann's 5000 can sit in the table before the
    // run starts.
    TGameSettings settings;
    TPlayerData players;
    players.PlayerCount = 1;
    players.Players[0].PlayerName = players.CurrentPlayerName = "Ann";
    players.EnterHiScore("Ann", 5000);
    game.Write("Config.cfg", FormatConfig(settings, players));
    // Both clear clicks land at x 430 (371 + 59). The first is refused with Escape at 480; the
    // second is confirmed at (326, 359). Two Escapes then reach the exit screen, and Enter at 530
    // quits.
    std::string script = Click(460, 16, 311, 230, 37) + Click(470, 430 - 59, 380, 119, 16) + // clear...
                         Key(480, 27) +                                                      // ...no
                         Click(490, 371, 379, 119, 16) + Click(500, 252, 339, 149, 40) +     // clear, yes
                         Key(510, 27) + Key(520, 27) + Key(530, 13);                         // quit saves
    TRunResult run = game.Run({"--ticks", "560", "--shot", "505:table.png"}, script);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(
        HasInOrder(run.Trace, {"470 enter gsClearHiScores", "481 enter gsHiScores",
                               "490 enter gsClearHiScores", "500 leave gsClearHiScores", "500 sound check",
                               "500 enter gsHiScores", "531 save Config.cfg", "531 quit"}));
    TSaved saved = ReadConfig(game);
    // After clearing, the table is the default one, from Anonymous with 1000 at the top to 100 in
    // row ten.
    EXPECT_EQ(saved.Players.HiScores[0].NameText, "Anonymous");
    EXPECT_EQ(saved.Players.HiScores[0].ScoreText, "1000");
    EXPECT_EQ(saved.Players.HiScores[9].ScoreText, "100");
    // Ten rows of text in the table's columns.
    TPicture table = game.Picture("table.png");
    // Row i covers y 231 + 11i to 8 pixels below it, in x 530 to 565: row 1 is y 242 to 250, row
    // 10 is y 341 to 349. A row counts when more than 3 of its pixels are brighter than 160.
    int rows = 0;
    for (int i = 1; i <= 10; ++i) {
        int lit = 0;
        for (int y = 231 + 11 * i; y < 231 + 11 * i + 9; ++y)
            for (int x = 530; x < 566; ++x) lit += table.Level(x, y) > 160;
        rows += lit > 3;
    }
    EXPECT_EQ(rows, 10);
}

TEST(Menus, WorldTableOpensTheScoreServerPage) {
    TGameFolder game;
    game.Write("Config.cfg", ConfigWith({"Ann"}));
    // The table link is clicked at a fixed point, not through a control's rectangle.
    TRunResult run = game.Run({"--ticks", "480"}, Click(460, 16, 311, 230, 37) + "470 click 459 365\n");
    EXPECT_TRUE(
        HasInOrder(run.Trace, {"470 open http://127.0.0.1:8088/cgi/version.pl?prg=Vorlatch&show&type=0"}));
    // Opening the page adds no sound of its own.
    EXPECT_EQ(Events(run.Trace, "sound").size(), 1u); // only the open of the screen
}

TEST(Menus, QuittingWithoutAPromotionPageEndsTheProgram) {
    TGameFolder game;
    game.Write("Config.cfg", ConfigWith({"Ann"}));
    // Exit at 460, then yes at (326, 359) at 470; the tick limit of 2000 is only a bound.
    TRunResult run =
        game.Run({"--ticks", "2000"}, Click(460, 163, 415, 230, 37) + Click(470, 252, 339, 149, 40));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    // Takes the last seven lines, so both the order and the end of the program at tick 470 are
    // checked. Without a wdata page, the share screen is entered and the program quits in the same
    // tick, releasing the three music tracks first.
    std::vector<std::string> tail(run.Trace.end() - 7, run.Trace.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"470 save Config.cfg", "470 leave gsExitTheGame",
                                              "470 enter gsShareScreen", "470 music release losemusic",
                                              "470 music release gamemusic", "470 music release menumusic",
                                              "470 quit"}))
        << "got: " << ::testing::PrintToString(tail);
}

} // namespace
