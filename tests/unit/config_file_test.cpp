// Config.cfg: the full round trip, the "%" fill rules, damaged files of every kind loading to
// the documented values, copies kept of damaged and unreadable files, and failed saves that
// keep the old file and tell the player.
#include "persist/config_file.h"
#include "persist/text_codec.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/trace.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

namespace {

// Gathers everything ParseConfig hands back so one check can look at it all. FullScreen holds its
// return value. Problems holds its messages, and the damaged-file table compares whether there are
// any with each case's damaged flag.
struct Loaded {
    TGameSettings Settings;
    TPlayerData Data;
    bool FullScreen = false;
    std::vector<std::string> Problems;
};

// Parses text held in memory without touching the disk. Each call starts from freshly constructed
// settings and data, so no case inherits values from the one before.
Loaded Parse(const std::string& file) {
    Loaded l;
    l.FullScreen = ParseConfig(file, l.Settings, l.Data, l.Problems);
    return l;
}

// Windowed, music off, volume 3, a text, three players with the second current, and a high
// score on top of the default table: every value differs from its default.
void FillReference(TGameSettings& s, TPlayerData& d) {
    s.MusicOn = false;
    s.SoundVolume = 3;
    s.AddText = "hi there";
    d.CurrentPlayerName = "Lou";
    // Lou's 5000 goes in above the default table. ExpectReference then finds it in row 0 and finds
    // "Anonymous 200" as the tenth row.
    d.EnterHiScore("Lou", 5000);
    const char* names[] = {"Kim", "Lou", "Max"};
    // The saved numbers come out as 0, 7 and 14. ExpectReference checks the 14 of Players[2].
    for (int i = 0; i < 3; ++i) d.Players[i] = {names[i], i * 7};
    d.PlayerCount = 3;
    d.CurrentPlayerIndex = 1;
}

// The reference file as plain values, one per line, filled as written.
std::vector<std::string> ReferenceValues() {
    TGameSettings s;
    TPlayerData d;
    FillReference(s, d);
    // Formatting and then decoding line by line yields the values as they are written to disk,
    // trailing "%" fill included. Tests index this vector by file line number minus one.
    const std::string file = FormatConfig(s, d);
    std::vector<std::string> values;
    for (std::string_view line : SplitConfigLines(file)) values.push_back(DecodeText(std::string(line)));
    return values;
}

std::vector<std::string> Encoded(const std::vector<std::string>& values) {
    // Encodes each value on its own, undoing ReferenceValues' decoding. This lets a test change
    // one plain value and rebuild a valid-looking file.
    std::vector<std::string> lines;
    for (const std::string& v : values) lines.push_back(EncodeText(v));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    // The end is appended after every line, the last one too. The default gives CRLF files like
    // those SaveConfig writes, and passing "\n" gives the LF case.
    std::string file;
    for (const std::string& line : lines) file += line + end;
    return file;
}

std::string Lower(std::string text) {
    // The cast through unsigned char keeps bytes above 0x7F from reaching tolower as negative
    // values, which is undefined.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> PlayerNames(const TPlayerData& d) {
    std::vector<std::string> names;
    // Only the first PlayerCount slots are listed, so a count the loader lowered also drops names
    // from the comparison.
    for (int i = 0; i < d.PlayerCount; ++i) names.push_back(d.Players[i].PlayerName);
    return names;
}

void ExpectReference(const Loaded& l) {
    EXPECT_FALSE(l.FullScreen);
    EXPECT_FALSE(l.Settings.MusicOn);
    EXPECT_EQ(l.Settings.SoundVolume, 3);
    EXPECT_EQ(l.Settings.AddText, "hi there");
    EXPECT_EQ(l.Data.CurrentPlayerName, "Lou");
    EXPECT_EQ(l.Data.HiScores[0].NameText + " " + l.Data.HiScores[0].ScoreText, "Lou 5000");
    EXPECT_EQ(l.Data.HiScores[9].NameText + " " + l.Data.HiScores[9].ScoreText, "Anonymous 200");
    EXPECT_EQ(PlayerNames(l.Data), (std::vector<std::string>{"Kim", "Lou", "Max"}));
    EXPECT_EQ(l.Data.Players[2].SavedNumber, 14);
    EXPECT_EQ(l.Data.CurrentPlayerIndex, 1);
}

void ExpectDefaults(const Loaded& l, bool fullScreen) {
    // Expects the values of default-constructed settings and data. fullScreen is a parameter
    // because an empty file returns false, while one empty line or junk bytes return true.
    EXPECT_EQ(l.FullScreen, fullScreen);
    EXPECT_EQ(l.Settings.FullScreenOption, fullScreen);
    EXPECT_TRUE(l.Settings.MusicOn);
    EXPECT_EQ(l.Settings.SoundVolume, 0);
    EXPECT_EQ(l.Settings.AddText, "");
    EXPECT_EQ(l.Data.CurrentPlayerName, "");
    EXPECT_EQ(l.Data.HiScores[0].NameText + " " + l.Data.HiScores[0].ScoreText, "Anonymous 1000");
    EXPECT_EQ(l.Data.PlayerCount, 0);
    EXPECT_EQ(l.Data.CurrentPlayerIndex, 0);
}

std::string ReadTrace(const std::string& path) {
    // Closing first puts every traced line on disk before reading. It also means a later TraceOpen
    // starts a new trace.
    TraceClose();
    return ScratchFolder::Read(path);
}

} // namespace

TEST(ConfigFile, TenPlayersRoundTripThroughTheFile) {
    ScratchFolder folder;
    const std::string path = folder.Path("Config.cfg");
    TraceOpen(folder.Path("trace"));
    TGameSettings s;
    TPlayerData d;
    s.FullScreenOption = s.FullScreenActive = true;
    s.SoundVolume = 5;
    s.AddText = "twelve chars";
    d.CurrentPlayerName = "Player 9";
    // Slot 0 gets -3, so negative saved numbers must survive the round trip as well.
    for (int i = 0; i < MaxPlayers; ++i) d.Players[i] = {"Player " + std::to_string(i), 1000 * i - 3};
    d.PlayerCount = MaxPlayers;
    d.CurrentPlayerIndex = 9;
    for (int score : {12345, 900, 5, 77777}) d.EnterHiScore("P" + std::to_string(score), score);
    ASSERT_TRUE(SaveConfig(path, s, d));
    // Exactly one trace line: a clean save makes no copy and shows no message.
    EXPECT_EQ(ReadTrace(folder.Path("trace")), "0 save Config.cfg\n");

    const std::string file = ScratchFolder::Read(path);
    const auto lines = SplitConfigLines(file);
    // Each player adds two lines to the 27 of an empty list. Ten players give 27 + 2 × 10 = 47,
    // three give 33 and one gives 29.
    ASSERT_EQ(lines.size(), 47u);
    // Every line ends in "\r", and every byte before it must be a SymbolAlphabet symbol.
    for (std::string_view line : lines) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r');
        for (char c : line.substr(0, line.size() - 1))
            EXPECT_NE(std::strchr(SymbolAlphabet, c), nullptr) << "character " << int(c);
    }

    TGameSettings s2;
    TPlayerData d2;
    // LoadConfig returns the full-screen choice, which was saved as true.
    EXPECT_TRUE(LoadConfig(path, s2, d2));
    EXPECT_TRUE(s2.FullScreenOption);
    EXPECT_TRUE(s2.FullScreenActive);
    EXPECT_TRUE(s2.MusicOn);
    EXPECT_EQ(s2.SoundVolume, 5);
    EXPECT_EQ(s2.AddText, s.AddText);
    EXPECT_EQ(d2.CurrentPlayerName, d.CurrentPlayerName);
    EXPECT_EQ(d2.PlayerCount, MaxPlayers);
    EXPECT_EQ(d2.CurrentPlayerIndex, 9);
    for (int i = 0; i < MaxPlayers; ++i) {
        EXPECT_EQ(d2.Players[i].PlayerName, d.Players[i].PlayerName);
        EXPECT_EQ(d2.Players[i].SavedNumber, d.Players[i].SavedNumber);
    }
    for (int r = 0; r < HiScoreRowCount; ++r) {
        EXPECT_EQ(d2.HiScores[r].NameText, d.HiScores[r].NameText);
        EXPECT_EQ(d2.HiScores[r].ScoreText, d.HiScores[r].ScoreText);
    }
    // A clean file leaves no copy behind.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Config.cfg", "trace"}));
}

// Saving uses the "%" fill, and loading strips every trailing "%". "Bo%%" is trimmed to "Bo" and
// written as "Bo%%%". "Al%" is written as "Al%%%%%%%%" and comes back as "Al". A volume of 0 fills
// to "0%%%%%%%%%".
TEST(ConfigFile, FillRulesOnSaving) {
    TGameSettings s;
    TPlayerData d;
    d.CurrentPlayerName = "Bo%%";
    d.Players[0] = {"Al%", 0};
    d.PlayerCount = 1;
    const auto values = [](const std::string& file) {
        std::vector<std::string> v;
        for (std::string_view line : SplitConfigLines(file)) v.push_back(DecodeText(std::string(line)));
        return v;
    };
    const std::string file = FormatConfig(s, d);
    const auto v = values(file);
    // One player: 27 + 2 = 29 lines.
    ASSERT_EQ(v.size(), 29u);
    EXPECT_EQ(v[0], "false");
    EXPECT_EQ(v[1], std::string("\0true", 5));
    EXPECT_EQ(v[2], "0%%%%%%%%%");
    EXPECT_EQ(SplitConfigLines(file)[3], "\r") << "an empty AddText is an empty line";
    EXPECT_EQ(v[4], "Bo%%%");
    EXPECT_EQ(v[5], "Anonymous%");
    EXPECT_EQ(v[6], "1000%");
    EXPECT_EQ(v[27], "Al%%%%%%%%");
    // The variables themselves lose their trailing "%"; a player's name only in the file.
    EXPECT_EQ(d.CurrentPlayerName, "Bo");
    EXPECT_EQ(d.Players[0].PlayerName, "Al%");

    // Fill is not damage, so parsing leaves Problems empty.
    Loaded l = Parse(file);
    EXPECT_EQ(l.Settings.AddText, "");
    EXPECT_EQ(l.Data.CurrentPlayerName, "Bo");
    EXPECT_EQ(l.Data.Players[0].PlayerName, "Al");
    EXPECT_TRUE(l.Problems.empty());
}

TEST(ConfigFile, DamagedFilesLoadToTheDocumentedValues) {
    const std::vector<std::string> values = ReferenceValues();
    ASSERT_EQ(values.size(), 33u);
    const std::vector<std::string> lines = Encoded(values);
    const std::string reference = Joined(lines);
    // Sets 1-based lines to new plain values and re-encodes the whole file.
    const auto with = [&](std::initializer_list<std::pair<int, std::string>> changes) {
        std::vector<std::string> v = values;
        for (const auto& [line, value] : changes) v[line - 1] = value;
        return Joined(Encoded(v));
    };
    // Keeps the first n encoded lines, giving a file cut cleanly at a line end.
    const auto firstLines = [&](std::size_t n) {
        return Joined(std::vector<std::string>(lines.begin(), lines.begin() + n));
    };
    std::vector<std::string> lowered = lines;
    lowered[1] = Lower(lowered[1]);
    lowered[4] = Lower(lowered[4]);
    std::vector<std::string> enormous = lines;
    enormous[3] = std::string(100000, SymbolAlphabet[9]);

    struct Case {
        const char* name;
        std::string file;
        bool damaged;
        std::function<void(const Loaded&)> check;
    };
    // Each case gives a file, whether loading must report a problem, and what the loaded values
    // must be.
    const Case cases[] = {
        {"the reference", reference, false, ExpectReference},
        {"LF line ends", Joined(lines, "\n"), false, ExpectReference},
        {"no line end after the last line", reference.substr(0, reference.size() - 2), false,
         ExpectReference},
        {"empty file", "", true, [](const Loaded& l) { ExpectDefaults(l, false); }},
        {"one empty line", "\r\n", true, [](const Loaded& l) { ExpectDefaults(l, true); }},
        // Cut to 12; a cut that ends on "%" loses it too, or the file could not give it back.
        {"names longer than can be typed", with({{5, "Lou-Lou-Lou-Lou-Lou%"}, {28, "Kimberley-A%nn-Smith"}}),
         true,
         [](const Loaded& l) {
             // Names are cut to their first 12 characters. "Kimberley-A%" loses its trailing "%"
             // on top of that, and "Lou-Lou-Lou-" keeps all twelve.
             EXPECT_EQ(l.Data.Players[0].PlayerName, "Kimberley-A");
             EXPECT_EQ(l.Data.CurrentPlayerName, "Lou-Lou-Lou-");
         }},
        {"junk bytes", std::string("\0\xff\x13garbage\x80\x01zz", 14), true,
         [](const Loaded& l) { ExpectDefaults(l, true); }},
        {"cut after line 10", firstLines(10), true,
         [](const Loaded& l) {
             EXPECT_FALSE(l.Settings.MusicOn);
             EXPECT_EQ(l.Settings.SoundVolume, 3);
             // Rows whose lines are intact still load even though the file stops short.
             EXPECT_EQ(l.Data.HiScores[0].NameText + l.Data.HiScores[0].ScoreText, "Lou5000");
             EXPECT_EQ(l.Data.HiScores[2].NameText + l.Data.HiScores[2].ScoreText, "Anonymous800")
                 << "line 10 holds row 3's name, its score line is missing";
             EXPECT_EQ(l.Data.PlayerCount, 0);
         }},
        {"cut inside the player list", firstLines(30), true,
         [](const Loaded& l) {
             EXPECT_EQ(PlayerNames(l.Data), (std::vector<std::string>{"Kim", "Lou"}));
             EXPECT_EQ(l.Data.Players[1].SavedNumber, 0) << "its number line is missing";
             EXPECT_EQ(l.Data.CurrentPlayerIndex, 1);
         }},
        {"huge numbers",
         with({{3, "99999999999999999999"}, {26, "99999999999999999999"}, {27, "12%%%%%%%%"}}), true,
         [](const Loaded& l) {
             // 99999999999999999999 clamps the volume to 5. The index line's 12 is brought down to
             // 2, the last of the three players read.
             EXPECT_EQ(l.Settings.SoundVolume, 5);
             EXPECT_EQ(PlayerNames(l.Data), (std::vector<std::string>{"Kim", "Lou", "Max"}));
             EXPECT_EQ(l.Data.CurrentPlayerIndex, 2);
         }},
        {"negative numbers", with({{3, "-1%%%%%%%%"}, {26, "-4%%%%%%%%"}, {27, "-3%%%%%%%%"}}), true,
         [](const Loaded& l) {
             // Negative values fall back to 0 rather than being clamped up from below.
             EXPECT_EQ(l.Settings.SoundVolume, 0);
             EXPECT_EQ(l.Data.PlayerCount, 0);
             EXPECT_EQ(l.Data.CurrentPlayerIndex, 0);
         }},
        {"not integers",
         with({{3, "loud%%%%%%"}, {26, "three%%%%%"}, {27, "one%%%%%%%"}, {31, "x%%%%%%%%%"}}), true,
         [](const Loaded& l) {
             EXPECT_EQ(l.Settings.SoundVolume, 0);
             EXPECT_EQ(PlayerNames(l.Data), (std::vector<std::string>{"Kim", "Lou", "Max"}))
                 << "the count comes from the player lines";
             EXPECT_EQ(l.Data.Players[1].SavedNumber, 0);
             EXPECT_EQ(l.Data.Players[2].SavedNumber, 14);
             EXPECT_EQ(l.Data.CurrentPlayerIndex, 0);
         }},
        {"lower-case symbols", Joined(lowered), true,
         [](const Loaded& l) {
             // Upper and lower case matter in the symbols.
             EXPECT_TRUE(l.Settings.MusicOn) << "line 2 decodes to nothing, not to \"false\"";
             EXPECT_NE(l.Data.CurrentPlayerName, "Lou") << "only its digits are left";
             EXPECT_EQ(l.Settings.SoundVolume, 3);
         }},
        {"enormous line", Joined(enormous), true,
         [](const Loaded& l) {
             // The oversized AddText is dropped, but the lines after it still keep their places.
             EXPECT_EQ(l.Settings.AddText, "");
             EXPECT_EQ(PlayerNames(l.Data), (std::vector<std::string>{"Kim", "Lou", "Max"}));
         }},
        {"symbol deleted from a name",
         [&] {
             std::vector<std::string> v = lines;
             v[27].erase(2, 1);
             return Joined(v);
         }(),
         true, [](const Loaded& l) { EXPECT_EQ(l.Data.PlayerCount, 3); }},
        {"score that is not a number", with({{7, "lots%"}}), false,
         [](const Loaded& l) { EXPECT_EQ(l.Data.HiScores[0].ScoreText, "lots"); }},
        {"empty high-score entry", with({{6, ""}}), false,
         [](const Loaded& l) {
             // An empty name line loads as "Anonymous" without marking the file damaged. The score
             // on the next line is kept.
             EXPECT_EQ(l.Data.HiScores[0].NameText + l.Data.HiScores[0].ScoreText, "Anonymous5000");
         }},
    };
    for (const Case& c : cases) {
        // Tags any failure with the case's name.
        SCOPED_TRACE(c.name);
        const Loaded l = Parse(c.file);
        c.check(l);
        // When the flag disagrees, the first problem message is printed to show what the loader
        // objected to.
        EXPECT_EQ(!l.Problems.empty(), c.damaged) << (l.Problems.empty() ? "" : l.Problems.front());
    }
}

// Whatever the damage, the loaded values stay usable by the screens.
TEST(ConfigFile, RandomDamageKeepsEveryValueInRange) {
    const std::string reference = Joined(Encoded(ReferenceValues()));
    // The length is passed explicitly because of the embedded NUL. The pool mixes symbols with
    // line ends, NUL and a few plain characters.
    const std::string pool = std::string(SymbolAlphabet) + std::string("\r\n\0x%-9a", 8);
    // A fixed seed makes all 2000 rounds identical on every run.
    std::mt19937 rng(5);
    for (int round = 0; round < 2000; ++round) {
        std::string file = reference;
        // Between 1 and 8 edits per round.
        for (int edits = 1 + rng() % 8; edits > 0; --edits) {
            // at may equal the size, so an insert can land at the very end. Erase and overwrite
            // skip that position.
            const std::size_t at = rng() % (file.size() + 1);
            switch (rng() % 3) {
            case 0:
                file.insert(at, 1, pool[rng() % pool.size()]);
                break;
            case 1:
                // Removes 1 to 40 bytes, or fewer at the end of the file.
                if (at < file.size()) file.erase(at, 1 + rng() % 40);
                break;
            default:
                if (at < file.size()) file[at] = pool[rng() % pool.size()];
            }
        }
        const Loaded l = Parse(file);
        ASSERT_GE(l.Data.PlayerCount, 0);
        ASSERT_LE(l.Data.PlayerCount, MaxPlayers);
        ASSERT_GE(l.Data.CurrentPlayerIndex, 0);
        // With no players the index must be 0. Otherwise it must name one of the players read.
        ASSERT_LE(l.Data.CurrentPlayerIndex, std::max(0, l.Data.PlayerCount - 1));
        ASSERT_GE(l.Settings.SoundVolume, 0);
        ASSERT_LE(l.Settings.SoundVolume, 5);
    }
}

TEST(ConfigFile, MissingFileChangesNothing) {
    ScratchFolder folder;
    Loaded l;
    // A missing file loads the defaults, windowed, and the loader writes nothing into the folder.
    l.FullScreen = LoadConfig(folder.Path("Config.cfg"), l.Settings, l.Data);
    ExpectDefaults(l, false);
    EXPECT_TRUE(folder.Names().empty());
}

TEST(ConfigFile, DamagedFileIsCopiedBeforeAnySaveCanReplaceIt) {
    ScratchFolder folder;
    SetHeadless(true);
    const std::string path = folder.Path("Config.cfg");
    // Thirty-three good lines plus one extra. The values still load as the reference, but the file
    // counts as damaged.
    const std::string damaged = Joined(Encoded(ReferenceValues())) + "junk\r\n";
    ScratchFolder::Write(path, damaged);
    TraceOpen(folder.Path("trace"));
    Loaded l;
    LoadConfig(path, l.Settings, l.Data);
    ExpectReference(l);
    // The copy matches byte for byte, and the original stays where it was.
    EXPECT_EQ(ScratchFolder::Read(path + ".bak"), damaged);
    EXPECT_EQ(ScratchFolder::Read(path), damaged);

    // A second damaged file gets a copy of its own; the first copy stays.
    ScratchFolder::Write(path, "second\r\n");
    LoadConfig(path, l.Settings, l.Data);
    EXPECT_EQ(ScratchFolder::Read(path + ".bak"), damaged);
    EXPECT_EQ(ScratchFolder::Read(path + ".bak-2"), "second\r\n");

    // A third whose copy cannot be made (a full disk) stays as it is: saves fail, telling why,
    // until the copy can be made.
    ScratchFolder::Write(path, "third\r\n");
    // The copy attempt made while loading runs into a full disk.
    SetAtomicWriteFault(AtomicWriteStep::Write, ENOSPC);
    LoadConfig(path, l.Settings, l.Data);
    // Set again so that the save's own copy attempt fails too.
    SetAtomicWriteFault(AtomicWriteStep::Write, ENOSPC);
    EXPECT_FALSE(SaveConfig(path, l.Settings, l.Data));
    EXPECT_EQ(ScratchFolder::Read(path), "third\r\n");
    EXPECT_FALSE(PathExists(path + ".bak-3"));
    // With the fault gone, the save first makes the copy and then writes a 27-line file, one
    // without player lines.
    EXPECT_TRUE(SaveConfig(path, l.Settings, l.Data));
    EXPECT_EQ(ScratchFolder::Read(path + ".bak-3"), "third\r\n");
    EXPECT_EQ(SplitConfigLines(ScratchFolder::Read(path)).size(), 27u);
    TraceClose();
    const std::string trace = ReadTrace(folder.Path("trace"));
    const std::vector<std::string> told = {
        "0 save Config.cfg.bak\n0 message Config.cfg is damaged: ",
        "A copy of the file as it was is kept as Config.cfg.bak.\n",
        "A copy of the file as it was is kept as Config.cfg.bak-2.\n",
        "No copy of the file could be kept (cannot write the temporary file for " + path +
            ".bak-3: " + std::strerror(ENOSPC) + "), so it will not be saved over until one can be.\n",
        "0 save Config.cfg\n0 save Config.cfg.bak-3\n0 message The settings could not be saved: Config.cfg "
        "is "
        "damaged and must be kept, but it cannot be set aside: ",
        "0 save Config.cfg\n0 save Config.cfg.bak-3\n"};
    // Each part is searched for starting where the previous one was found, so the messages must
    // appear in this order. The text after each ": " is not matched.
    size_t at = 0;
    for (const std::string& part : told) {
        at = trace.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << "\n" << trace;
    }
}

TEST(ConfigFile, UnreadableFilesAreSetAside) {
    ScratchFolder folder;
    SetHeadless(true);
    const std::string path = folder.Path("Config.cfg");
    // As root nothing is unreadable by permission: a folder in its place will do, and a file
    // too large to be ours.
    for (bool folderInPlace : {true, false}) {
        SCOPED_TRACE(folderInPlace ? "a folder" : "a huge file");
        // Round two also finds the first round's ".unreadable" still there.
        if (folderInPlace)
            std::filesystem::create_directory(path);
        else {
            ScratchFolder::Write(path, "");
            // One byte over the size limit.
            std::filesystem::resize_file(path, MaxConfigFileBytes + 1);
        }
        Loaded l;
        l.FullScreen = LoadConfig(path, l.Settings, l.Data);
        ExpectDefaults(l, false);
        // The unreadable entry is moved out of the way, not deleted, so the path is free for the
        // save.
        EXPECT_FALSE(PathExists(path));
        // The second one does not replace the first.
        const std::string aside = path + (folderInPlace ? ".unreadable" : ".unreadable-2");
        EXPECT_EQ(std::filesystem::is_directory(aside), folderInPlace);
        EXPECT_TRUE(PathExists(aside));
        // Once the path is free, a save writes a fresh 27-line file.
        ASSERT_TRUE(SaveConfig(path, l.Settings, l.Data));
        EXPECT_EQ(SplitConfigLines(ScratchFolder::Read(path)).size(), 27u);
        // Clears the saved file so the next round can put its own obstacle at the path.
        std::filesystem::remove_all(path);
    }
}

// Runs the failed-save test once for each step of the atomic write that can fail.
class ConfigSaveFault : public ::testing::TestWithParam<AtomicWriteStep> {};

TEST_P(ConfigSaveFault, OldFileStaysByteForByteAndThePlayerIsTold) {
    ScratchFolder folder;
    const std::string path = folder.Path("Config.cfg");
    SetHeadless(true);
    TGameSettings s;
    TPlayerData d;
    FillReference(s, d);
    // A good save comes first, so there is an old file to keep.
    ASSERT_TRUE(SaveConfig(path, s, d));
    const std::string before = ScratchFolder::Read(path);

    // Adds a fourth player so that a successful save would change the file.
    d.Players[3] = {"New", 0};
    d.PlayerCount = 4;
    // Opened after the good save, so only the failed save is traced.
    TraceOpen(folder.Path("trace"));
    SetAtomicWriteFault(GetParam(), ENOSPC);
    EXPECT_FALSE(SaveConfig(path, s, d));
    const std::string trace = ReadTrace(folder.Path("trace"));
    // rfind from position 0 checks that the trace starts with the save line followed by the
    // message line.
    EXPECT_EQ(trace.rfind("0 save Config.cfg\n0 message The settings could not be saved: ", 0), 0u) << trace;
    EXPECT_NE(trace.find(std::strerror(ENOSPC)), std::string::npos) << trace;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 2) << "one message box";
    EXPECT_EQ(ScratchFolder::Read(path), before);
    // No temporary file is left behind at any failing step.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Config.cfg", "trace"}));
    EXPECT_EQ(d.PlayerCount, 4) << "the game goes on with the values in memory";
}

// The Rename step itself is included. The old file must still survive a failed rename.
INSTANTIATE_TEST_SUITE_P(BeforeTheRename, ConfigSaveFault,
                         ::testing::Values(AtomicWriteStep::CreateTemp, AtomicWriteStep::Write,
                                           AtomicWriteStep::Sync, AtomicWriteStep::Close,
                                           AtomicWriteStep::Rename));
