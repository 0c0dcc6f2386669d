// The two image archives the build draws: every image the game names is there with the tile
// size the screens and the race rely on and enough frames, and drawing them again gives the
// same bytes.
#include "platform/oil_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty vector rather
// than an error, so the callers' checks are what report it.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parses the archive's index from the game's Data folder and keys the entries by name; a failed
// parse is recorded with EXPECT, so the test goes on and reports each needed name as missing. If
// two entries share a name, the later one overwrites the earlier in the map.
std::map<std::string, oil::TEntry> Index(const std::string& archive) {
    std::vector<oil::TEntry> entries;
    std::string error;
    EXPECT_TRUE(oil::ReadIndex(ReadAll(std::string(GAME_DIR) + "/Data/" + archive), entries, error)) << error;
    std::map<std::string, oil::TEntry> byName;
    for (const auto& e : entries) byName[e.Name] = e;
    return byName;
}

// One image the game needs: a required tile size, where 0 in either dimension accepts any size,
// and a least frame count.
struct TNeed {
    const char* Name;
    int TileWidth, TileHeight; // 0: any size
    int Frames;                // at least
};

// Menu images: sizes fixed by the screens' layouts; buttons that a screen disables need frame 2.
const TNeed MenuImages[] = {
    {"mainback", 800, 600, 2},
    {"undermenu", 800, 600, 2},
    {"logo", 296, 294, 1},
    {"loading", 174, 37, 1},
    {"mousecursor", 40, 42, 6},
    {"b_stgame", 230, 37, 2},
    {"b_opt", 230, 37, 2},
    {"b_help", 230, 37, 2},
    {"b_hiscr", 230, 37, 2},
    {"b_visit", 230, 37, 2},
    {"b_exit", 230, 37, 2},
    {"b_logo", 258, 80, 2},
    {"b_presshere", 130, 34, 2},
    {"scr_help", 496, 243, 1},
    {"scr_help2", 496, 243, 1},
    {"scr_help3", 496, 243, 1},
    {"scr_help4", 496, 243, 1},
    {"scr_opt", 496, 243, 1},
    {"scr_hiscr", 496, 243, 1},
    {"scr_change", 496, 243, 1},
    {"scr_add", 496, 243, 1},
    {"scr_delete", 496, 243, 1},
    {"scr_ExitTheGame", 485, 263, 1},
    {"scr_clearhiscr", 485, 263, 1},
    {"b_yes", 149, 40, 2},
    {"b_no", 149, 40, 2},
    {"b_next", 111, 36, 2},
    {"b_prev", 111, 36, 2},
    {"b_back", 111, 36, 2},
    {"b_add", 111, 36, 3},
    {"b_delete", 111, 36, 3},
    {"b_back2", 111, 36, 3},
    {"b_select", 111, 36, 3},
    {"b_up", 57, 45, 3},
    {"b_down", 57, 45, 3},
    {"b_on", 37, 45, 2},
    {"b_off", 37, 45, 2},
    {"b_menuleft", 16, 20, 2},
    {"b_menuright", 16, 20, 2},
    {"opt_bar", 120, 20, 2},
    {"Edit", 189, 22, 1},
    {"e_name", 250, 31, 1},
    {"chooseline", 284, 13, 1},
    {"b_clrhiscr", 119, 16, 2},
    {"b_viewwhiscr", 177, 18, 2},
    {"light1", 0, 0, 1},
    {"light2", 0, 0, 1},
    {"b_apply", 0, 0, 2},
    {"b_cancel", 0, 0, 2},
    {"dim", 0, 0, 5}, // a skid puff created hidden takes it from here
};

// Race images: road segments are 300 tall; frame counts are the highest the race uses.
const TNeed RaceImages[] = {
    {"undermenu", 800, 600, 1}, {"scr_exitgame", 0, 0, 1},  {"scr_gameover", 0, 0, 1},
    {"scr_timesup", 0, 0, 1},   {"scr_raceover", 0, 0, 1},  {"scr_yourscore", 0, 0, 1},
    {"scr_send", 0, 0, 1},      {"b_yes1", 0, 0, 2},        {"b_no1", 0, 0, 2},
    {"bro_next", 0, 0, 2},      {"car1", 0, 0, 5},          {"car2", 0, 0, 5},
    {"car3", 0, 0, 5},          {"car4", 0, 0, 5},          {"car5", 0, 0, 5},
    {"trucks", 0, 0, 4},        {"policecar", 0, 0, 2},     {"policelights", 0, 0, 2},
    {"biker1", 0, 0, 7},        {"biker2", 0, 0, 7},        {"biker3", 0, 0, 7},
    {"biker4", 0, 0, 7},        {"biker5", 0, 0, 7},        {"biker_fall", 0, 0, 10},
    {"pula1", 0, 0, 1},         {"pula1_2", 0, 0, 1},       {"pula1_3", 0, 0, 1},
    {"pula2", 0, 0, 1},         {"pula2_2", 0, 0, 1},       {"pula2_3", 0, 0, 1},
    {"explose1", 0, 0, 10},     {"explose2", 0, 0, 10},     {"explose3", 0, 0, 10},
    {"fire1", 0, 0, 1},         {"fire2", 0, 0, 1},         {"fire3", 0, 0, 1},
    {"fire4", 0, 0, 1},         {"smoke", 0, 0, 1},         {"firesmoke", 0, 0, 1},
    {"dim", 0, 0, 5},           {"plamya1", 0, 0, 9},       {"enemyline", 0, 0, 1},
    {"r_str", 0, 300, 1},       {"r_str2", 0, 300, 1},      {"r_str3", 0, 300, 1},
    {"r_str1-2", 0, 300, 1},    {"r_str2-1", 0, 300, 1},    {"r_str1-3", 0, 300, 1},
    {"r_str3-1", 0, 300, 1},    {"back1", 800, 0, 1},       {"back2", 800, 0, 1},
    {"back3", 800, 0, 1},       {"trees1_1", 0, 0, 6},      {"trees1_2", 0, 0, 6},
    {"trees2_1", 0, 0, 6},      {"trees2_2", 0, 0, 6},      {"trees3_1", 0, 0, 6},
    {"trees3_2", 0, 0, 6},      {"wall1", 0, 150, 1},       {"wall2", 0, 150, 1},
    {"razdel", 0, 0, 2},        {"groundpoint", 0, 0, 1},   {"barier", 0, 0, 5},
    {"boxes", 0, 0, 5},         {"boxes2", 0, 0, 5},        {"can1", 0, 0, 6},
    {"can2", 0, 0, 6},          {"mark", 0, 0, 6},          {"kolodec1", 0, 0, 1},
    {"kolodec2", 0, 0, 1},      {"luga", 0, 0, 1},          {"shipi", 0, 0, 1},
    {"bomb", 0, 0, 1},          {"money", 0, 0, 8},         {"shotgun", 0, 0, 8},
    {"rifle", 0, 0, 8},         {"repair", 0, 0, 8},        {"life", 0, 0, 8},
    {"oil", 0, 0, 8},           {"bazooka", 0, 0, 8},       {"shield", 0, 0, 8},
    {"fline", 0, 0, 1},         {"zapravka", 0, 0, 1},      {"r_s_g", 0, 0, 3},
    {"speeder", 0, 0, 1},       {"speeder_under", 0, 0, 1}, {"healthbar", 0, 0, 1},
    {"fuelbar", 0, 0, 1},       {"speedarrow", 0, 0, 1},    {"fuellamp", 0, 0, 1},
    {"backlight", 0, 0, 1},     {"panelweapones", 0, 0, 4}, {"panelshield", 0, 0, 1},
};

// Checks each need against the archive's index; a missing name is reported with ADD_FAILURE and
// skipped, so one run lists every missing image rather than stopping at the first.
void CheckArchive(const std::string& archive, const TNeed* begin, const TNeed* end) {
    auto index = Index(archive);
    for (const TNeed* need = begin; need != end; ++need) {
        auto it = index.find(need->Name);
        if (it == index.end()) {
            ADD_FAILURE() << archive << " lacks " << need->Name;
            continue;
        }
        const oil::TEntry& e = it->second;
        // Frames are the whole tiles in the picture's grid, by integer division: a 240 by 42
        // mousecursor cut into 40 by 42 tiles gives 6 by 1, so 6 frames, just enough for its need.
        int frames = int(e.Width / e.TileWidth) * int(e.Height / e.TileHeight);
        // A zero in the need skips the size check, so only the frame count and the whole-tile rule
        // apply to such images.
        EXPECT_TRUE(need->TileWidth == 0 || int(e.TileWidth) == need->TileWidth)
            << need->Name << " " << e.TileWidth;
        EXPECT_TRUE(need->TileHeight == 0 || int(e.TileHeight) == need->TileHeight)
            << need->Name << " " << e.TileHeight;
        // Frames is a lower bound: an archive may hold more frames than the race or the screens
        // use.
        EXPECT_GE(frames, need->Frames) << need->Name;
        // Whole frames only: the grid fills the picture.
        EXPECT_EQ(e.Width % e.TileWidth, 0u) << need->Name;
        // Integer division in the frame count would quietly drop a partial tile (250 pixels of
        // 40-pixel tiles counts 6 and leaves 10 over), so the remainders must be zero in both
        // directions.
        EXPECT_EQ(e.Height % e.TileHeight, 0u) << need->Name;
    }
}

// data1.oil holds the menu images, checked against the menu table.
TEST(ArtArchives, MenuArchiveHoldsEveryImageTheScreensUse) {
    CheckArchive("data1.oil", std::begin(MenuImages), std::end(MenuImages));
}

// data2.oil holds the race images; undermenu and dim are needed here too, with their own least
// frame counts.
TEST(ArtArchives, RaceArchiveHoldsEveryImageTheRaceUses) {
    CheckArchive("data2.oil", std::begin(RaceImages), std::end(RaceImages));
}

// Runs the art generator into a fresh folder and compares both archives it draws, byte for byte,
// with the ones the game ships.
TEST(ArtArchives, DrawingAgainGivesTheSameBytes) {
    namespace fs = std::filesystem;
    // A folder of this process's own: another test run on the machine may draw at the same time.
    fs::path dir = fs::path(testing::TempDir()) / ("artgen-again-" + std::to_string(getpid()));
    // The folder name carries the process id, so two runs on one machine never write into the same
    // folder.
    fs::create_directories(dir);
    // Pango's and fontconfig's caches live until exit by design; leak reports would only be noise.
    std::string command =
        "ASAN_OPTIONS=detect_leaks=0 " + std::string(TOOLS_DIR) + "/artgen/artgen " + dir.string();
    // A failing generator stops the test here, before any comparison of archives it did not
    // finish.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Both archives are read whole and compared as byte vectors; a file the generator did not
    // write reads as empty and so differs from a non-empty shipped archive.
    for (const char* archive : {"data1.oil", "data2.oil"})
        EXPECT_TRUE(ReadAll((dir / archive).string()) == ReadAll(std::string(GAME_DIR) + "/Data/" + archive))
            << archive;
    // The scratch folder is removed only once both comparisons have run.
    fs::remove_all(dir);
}

} // namespace
