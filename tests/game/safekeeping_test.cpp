// Nothing a player earns is lost, in the real binary: a score is in Config.cfg as soon as it
// enters the table, a TERM, INT or HUP saves and ends the game cleanly, a second copy on the
// same game folder leaves, Cancel keeps the file as it was, damaged files are copied aside
// without replacing earlier copies, missing sounds and data are told and handled, and names
// come back as typed. Checked through the trace, Config.cfg's bytes and the exit status.
#include "harness.h"

#include "persist/config_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <future>

namespace fs = std::filesystem;

namespace {

// The title lasts 450 ticks; the screen after it runs from tick 451.
constexpr int AfterTitle = 455;
constexpr int Escape = 27, Enter = 13, Down = 40, Up = 38, Right = 39;

struct TSaved {
    TGameSettings Settings;
    TPlayerData Players;
    std::vector<std::string> Problems;
};

TSaved Parsed(const std::string& bytes) {
    TSaved saved;
    ParseConfig(bytes, saved.Settings, saved.Players, saved.Problems);
    return saved;
}

std::string Click(int tick, int left, int top, int width, int height) {
    return std::to_string(tick) + " click " + std::to_string(left + width / 2) + " " +
           std::to_string(top + height / 2) + "\n";
}

std::string Key(int tick, int code, const char* how = "key") {
    return std::to_string(tick) + " " + how + " " + std::to_string(code) + "\n";
}

// A game folder whose `folder` (Data or Sounds) is a real folder of links to the built one's
// files, less those named in `without`.
void LinkFolderWithout(const TGameFolder& game, const std::string& folder,
                       const std::vector<std::string>& without) {
    fs::remove(game.Path(folder));
    fs::create_directory(game.Path(folder));
    for (const auto& entry : fs::directory_iterator(fs::path(GAME_DIR) / folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(without.begin(), without.end(), name) == without.end())
            fs::create_symlink(entry.path(), fs::path(game.Path(folder)) / name);
    }
}

int CountContaining(const std::vector<std::string>& trace, const std::string& text) {
    int n = 0;
    for (const std::string& line : trace) n += line.find(text) != std::string::npos;
    return n;
}

std::string Joined(const std::vector<std::string>& trace) {
    std::string all;
    for (const std::string& line : trace) all += line + "\n";
    return all;
}

// One fault and its sound behaviour: how the folder is set up, how the game is run (in the
// background when it must be acted on while running), and what the trace, the file and the
// exit status must then show.
struct TCase {
    const char* What;
    std::function<void(TGameFolder&)> SetUp;
    std::function<TRunResult(TGameFolder&)> Play;
    int ExitCode;
    std::vector<std::string> InOrder; // trace lines, in this order
    std::function<void(TGameFolder&, const TRunResult&)> Check;
};

// Runs in the background until the trace shows `line`, then sends `signal`.
TRunResult SignalAfter(TGameFolder& game, const std::vector<std::string>& args, const std::string& script,
                       const std::string& line, int signal) {
    game.Write("script.txt", script);
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--script", "script.txt"});
    TBackgroundRun run(game, all);
    EXPECT_TRUE(run.WaitForLine(line)) << "never saw " << line;
    run.Signal(signal);
    return run.Wait();
}

// The player list opened, Bob selected by keyboard: the choice is saved only when the list is
// left, unless the game is told to end first.
const std::string SelectBob = Click(460, 605, 540, 130, 34) + Key(470, Down) + Key(480, Enter);

std::vector<TCase> Cases() {
    std::vector<TCase> cases;
    // A score is in the file as soon as it enters the table: killed outright just after (a
    // power cut, a crash), the game loses nothing. Three falls against the right-hand wall end
    // the game; its final score is then passed on without sending.
    cases.push_back({"score kept when earned",
                     [](TGameFolder& g) {
                         TGameSettings settings;
                         TPlayerData players;
                         players.PlayerCount = 1;
                         players.Players[0].PlayerName = players.CurrentPlayerName = "Ann";
                         for (THiScoreRow& row : players.HiScores) row.ScoreText = "0";
                         g.Write("Config.cfg", FormatConfig(settings, players));
                     },
                     [](TGameFolder& g) {
                         return SignalAfter(g, {"--seed", "5", "--race", "1"},
                                            Key(301, Up, "down") + Key(301, Right, "down") +
                                                Click(1810, 343, 349, 111, 36) +
                                                Click(1820, 424, 349, 149, 40),
                                            "1820 enter gsHiScores", SIGKILL);
                     },
                     128 + SIGKILL,
                     {"1601 enter gsYourScore", "1810 enter gsSendScore", "1820 save Config.cfg",
                      "1820 enter gsHiScores"},
                     [](TGameFolder& g, const TRunResult&) {
                         TSaved saved = Parsed(g.Read("Config.cfg"));
                         EXPECT_EQ(saved.Players.HiScores[0].NameText, "Ann");
                     }});
    // TERM with a choice not yet saved: it is saved, and the game ends cleanly.
    cases.push_back({"TERM",
                     [](TGameFolder& g) {
                         g.Write("Config.cfg", ConfigWith({"Ann", "Bob"}));
                     },
                     [](TGameFolder& g) {
                         return SignalAfter(g, {"--seed", "3"}, SelectBob, "481 sound check", SIGTERM);
                     },
                     0,
                     {"481 sound check", "save Config.cfg", "music release menumusic", "quit"},
                     [](TGameFolder& g, const TRunResult& run) {
                         TSaved saved = Parsed(g.Read("Config.cfg"));
                         EXPECT_EQ(saved.Players.CurrentPlayerIndex, 1);
                         EXPECT_EQ(saved.Players.CurrentPlayerName, "Bob");
                         EXPECT_EQ(run.Trace.back().substr(run.Trace.back().find(' ')), " quit");
                     }});
    // INT (Ctrl+C) and HUP (a closed terminal, a logout) end it the same way.
    for (auto [name, signal] : {std::pair<const char*, int>{"INT", SIGINT}, {"HUP", SIGHUP}}) {
        const int number = signal;
        cases.push_back({name,
                         [](TGameFolder& g) {
                             g.Write("Config.cfg", ConfigWith({"Ann", "Bob"}));
                         },
                         [number](TGameFolder& g) { return SignalAfter(g, {}, "", "enter gsLogo", number); },
                         0,
                         {"enter gsLogo", "save Config.cfg", "music release menumusic", "quit"},
                         [](TGameFolder& g, const TRunResult& run) {
                             EXPECT_EQ(g.Read("Config.cfg"), ConfigWith({"Ann", "Bob"}));
                             EXPECT_EQ(run.Trace.back().substr(run.Trace.back().find(' ')), " quit");
                         }});
    }
    // Signalled on the options screen: the unapplied toggles are not what gets saved.
    cases.push_back(
        {"TERM on the options screen",
         [](TGameFolder& g) { g.Write("Config.cfg", ConfigWith({"Ann"})); },
         [](TGameFolder& g) {
             return SignalAfter(g, {}, Click(460, 54, 199, 230, 37) + Click(470, 552, 236, 37, 45),
                                "470 sound check", SIGTERM);
         },
         0,
         {"470 music stop menumusic", "save Config.cfg", "quit"},
         [](TGameFolder& g, const TRunResult&) { EXPECT_EQ(g.Read("Config.cfg"), ConfigWith({"Ann"})); }});
    // Options: toggles, then Cancel or Escape: the file keeps what the screen opened with.
    for (auto [name, leave] :
         {std::pair<const char*, std::string>{"Cancel after toggles", Click(500, 407, 364, 111, 36)},
          {"Escape after toggles", Key(500, Escape)}}) {
        const std::string script = Click(460, 54, 199, 230, 37) + Click(470, 552, 236, 37, 45) +
                                   Click(480, 552, 200, 37, 45) + Click(490, 571, 295, 16, 20) + leave;
        cases.push_back({name,
                         [](TGameFolder& g) { g.Write("Config.cfg", ConfigWith({"Ann"})); },
                         [script](TGameFolder& g) {
                             return g.Run({"--ticks", "520"}, script);
                         },
                         0,
                         {"leave gsOptions", "enter gsMainMenu", "save Config.cfg"},
                         [](TGameFolder& g, const TRunResult& run) {
                             EXPECT_EQ(g.Read("Config.cfg"), ConfigWith({"Ann"}));
                             EXPECT_EQ(Events(run.Trace, "save").size(), 1u);
                         }});
    }
    // A second copy on the same folder says so and leaves; the first one's players stay.
    cases.push_back({"two copies",
                     [](TGameFolder& g) { g.Write("Config.cfg", ConfigWith({"Ann"})); },
                     [](TGameFolder& g) {
                         TBackgroundRun first(g, {}, "first.txt");
                         EXPECT_TRUE(first.WaitForLine("enter gsLogo"));
                         TRunResult second = g.Run({"--ticks", "600"});
                         EXPECT_EQ(g.Read("Config.cfg"), ConfigWith({"Ann"}));
                         first.Signal(SIGTERM);
                         TRunResult one = first.Wait();
                         EXPECT_EQ(one.ExitCode, 0);
                         EXPECT_EQ(one.Trace.back().substr(one.Trace.back().find(' ')), " quit");
                         return second;
                     },
                     1,
                     {"0 message Vorlatch is already running in the game folder "},
                     [](TGameFolder& g, const TRunResult& run) {
                         EXPECT_EQ(run.Trace.size(), 1u) << Joined(run.Trace);
                         EXPECT_EQ(g.Read("Config.cfg"), ConfigWith({"Ann"}));
                     }});
    // Two damaged files in a row: two copies, neither replaced, and the player is told where.
    cases.push_back({"two damaged files",
                     [](TGameFolder& g) { g.Write("Config.cfg", "first damaged file\r\n"); },
                     [](TGameFolder& g) {
                         TRunResult first = g.Run({"--ticks", "5"});
                         EXPECT_TRUE(HasInOrder(first.Trace, {"0 save Config.cfg.bak"}));
                         EXPECT_EQ(CountContaining(first.Trace, "is kept as Config.cfg.bak."), 1)
                             << Joined(first.Trace);
                         g.Write("Config.cfg", ConfigWith({"Ann"}) + "extra line\r\n");
                         return g.Run({"--ticks", "5"});
                     },
                     0,
                     {"0 save Config.cfg.bak-2", "0 message Config.cfg is damaged: "},
                     [](TGameFolder& g, const TRunResult& run) {
                         EXPECT_EQ(CountContaining(run.Trace, "is kept as Config.cfg.bak-2."), 1);
                         EXPECT_EQ(g.Read("Config.cfg.bak"), "first damaged file\r\n");
                         EXPECT_EQ(g.Read("Config.cfg.bak-2"), ConfigWith({"Ann"}) + "extra line\r\n");
                     }});
    // A missing effect: the race goes on and the player is told once.
    cases.push_back(
        {"missing gun sound",
         [](TGameFolder& g) { LinkFolderWithout(g, "Sounds", {"gun.wav"}); },
         [](TGameFolder& g) {
             return g.Run({"--seed", "5", "--race", "1", "--ticks", "560"},
                          Key(301, Up, "down") + Key(301, 17, "down"));
         },
         0,
         {"sound gun", "message Error loading sound: Sounds/gun.wav. The game goes on without this sound.",
          "sound gun"},
         [](TGameFolder&, const TRunResult& run) {
             EXPECT_EQ(Events(run.Trace, "message").size(), 1u);
             // The bike still gathers speed after the first shot: the world goes on moving.
             std::vector<double> speeds;
             for (const std::string& line : run.Trace) {
                 const size_t at = line.find(" speed=");
                 if (line.find(" race ") != std::string::npos && at != std::string::npos &&
                     std::stoi(line) > 302)
                     speeds.push_back(std::stod(line.substr(at + 7)));
             }
             ASSERT_GE(speeds.size(), 2u) << Joined(run.Trace);
             EXPECT_GT(speeds.back(), speeds.front()) << Joined(run.Trace);
         }});
    // No Sounds folder at all: the title and the menu still come, silent; told once.
    cases.push_back(
        {"no Sounds folder",
         [](TGameFolder& g) { fs::remove(g.Path("Sounds")); },
         [](TGameFolder& g) {
             return g.Run({"--ticks", "470"});
         },
         0,
         {"0 message Error loading sound: Sounds/1.xm. The folder Sounds is missing: the game runs "
          "without sound.",
          "0 enter gsLogo", "450 enter gsAddPlayer"},
         [](TGameFolder&, const TRunResult& run) { EXPECT_EQ(Events(run.Trace, "message").size(), 1u); }});
    // Missing game data: the message names the file where it was looked for; a clean exit.
    for (const char* file : {"data1.oil", "data2.oil"}) {
        const std::string name = file;
        cases.push_back({file,
                         [name](TGameFolder& g) { LinkFolderWithout(g, "Data", {name}); },
                         [](TGameFolder& g) {
                             return g.Run({"--race", "1", "--ticks", "100"});
                         },
                         1,
                         {"message Cannot be loaded - file error or file crypted! ", "quit"},
                         [name](TGameFolder& g, const TRunResult& run) {
                             EXPECT_EQ(CountContaining(run.Trace, g.Path("Data/" + name) + ": "), 1)
                                 << Joined(run.Trace);
                             EXPECT_EQ(Events(run.Trace, "enter").size(), 0u);
                         }});
    }
    // Names: a "%" at the end is refused with a reason; other names come back exactly.
    cases.push_back({"percent names",
                     [](TGameFolder&) {},
                     [](TGameFolder& g) {
                         return g.Run({"--ticks", "560"},
                                      std::to_string(AfterTitle) + " text %%%\n" + Key(460, Enter) +
                                          Key(470, 8) + Key(471, 8) + Key(472, 8) + "475 text 100%\n" +
                                          Key(480, Enter) + "490 text !\n" + Key(500, Enter));
                     },
                     0,
                     {"461 message A name cannot end with \"%\"", "481 message A name cannot end with \"%\"",
                      "501 save Config.cfg", "501 enter gsMainMenu"},
                     [](TGameFolder& g, const TRunResult&) {
                         TSaved saved = Parsed(g.Read("Config.cfg"));
                         EXPECT_EQ(saved.Players.PlayerCount, 1);
                         EXPECT_EQ(saved.Players.Players[0].PlayerName, "100%!");
                         EXPECT_EQ(saved.Players.CurrentPlayerName, "100%!");
                     }});
    cases.push_back(
        {"percent text",
         [](TGameFolder& g) { g.Write("Config.cfg", ConfigWith({"Ann"})); },
         [](TGameFolder& g) {
             return g.Run({"--ticks", "500"}, Click(460, 54, 199, 230, 37) + Click(465, 394, 330, 189, 22) +
                                                  "466 text 5%\n" + Click(470, 294, 364, 111, 36) +
                                                  "475 text x\n" + Click(480, 294, 364, 111, 36));
         },
         0,
         {"470 message The text cannot end with \"%\"", "480 leave gsOptions", "480 save Config.cfg"},
         [](TGameFolder& g, const TRunResult& run) {
             EXPECT_EQ(FindLine(run.Trace, "470 leave gsOptions"), -1);
             EXPECT_EQ(Parsed(g.Read("Config.cfg")).Settings.AddText, "5%x");
         }});
    // A Config.cfg that is a link is written through; a killed save's leftovers go at the start.
    cases.push_back({"linked file and leftovers",
                     [](TGameFolder& g) {
                         g.Write("real.cfg", ConfigWith({"Ann"}));
                         fs::create_symlink("real.cfg", g.Path("Config.cfg"));
                         g.Write("Config.cfg.tmp-99999-0", "half a save");
                     },
                     [](TGameFolder& g) {
                         return g.Run({"--ticks", "480"}, Click(460, 54, 199, 230, 37) +
                                                              Click(465, 552, 236, 37, 45) +
                                                              Click(470, 294, 364, 111, 36));
                     },
                     0,
                     {"470 leave gsOptions", "470 save Config.cfg"},
                     [](TGameFolder& g, const TRunResult&) {
                         EXPECT_TRUE(fs::is_symlink(g.Path("Config.cfg")));
                         EXPECT_FALSE(Parsed(g.Read("real.cfg")).Settings.MusicOn);
                         EXPECT_FALSE(g.Exists("Config.cfg.tmp-99999-0"));
                     }});
    return cases;
}

// Runs one case in a folder of its own and checks what it must show.
void Check(const TCase& c) {
    SCOPED_TRACE(c.What);
    TGameFolder game;
    c.SetUp(game);
    TRunResult run = c.Play(game);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Stderr;
    // Lines are matched by what they contain, in order.
    size_t at = 0;
    for (const std::string& expected : c.InOrder) {
        while (at < run.Trace.size() && run.Trace[at].find(expected) == std::string::npos) ++at;
        EXPECT_LT(at, run.Trace.size()) << "missing, or out of order: " << expected << "\n"
                                        << Joined(run.Trace);
        if (at < run.Trace.size()) ++at;
    }
    if (c.Check) c.Check(game, run);
}

TEST(Safekeeping, EveryFaultHasItsSoundBehaviour) {
    // The cases run side by side, each in its own folder: nearly all the time is the game's.
    std::vector<std::future<void>> running;
    for (const TCase& c : Cases()) running.push_back(std::async(std::launch::async, [c] { Check(c); }));
    for (auto& r : running) r.get();
}

} // namespace
