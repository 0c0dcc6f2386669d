// Checks of the generated sound effects and music modules in the game folder: every WAV is
// well-formed, audible, unclipped, click-free and as long as its event wants; every module's
// structure adds up byte for byte and independent players render it at the length composed;
// and the generators give the same bytes on every run.
#include "shell/sound_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string SoundsDir = std::string(GAME_DIR) + "/Sounds/";

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + size_t(i));
    return v;
}

// A scratch folder under the system temp dir, removed at the end of the test.
struct TScratch {
    fs::path Dir;
    TScratch() {
        std::string pattern = (fs::temp_directory_path() / "vorlatch-sound-XXXXXX").string();
        Dir = mkdtemp(pattern.data());
    }
    ~TScratch() { fs::remove_all(Dir); }
};

// Runs a shell command and returns what it printed (standard output and error).
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// ---- sound effects -------------------------------------------------------------------------

struct TWav {
    int Format = 0, Channels = 0, Rate = 0, Bits = 0;
    std::vector<int16_t> Samples;
};

TWav ReadWav(const fs::path& path) {
    std::vector<uint8_t> b = ReadBytes(path);
    TWav w;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
        size_t size = Le(b, at + 4, 4);
        if (id == "fmt ") {
            w.Format = int(Le(b, at + 8, 2));
            w.Channels = int(Le(b, at + 10, 2));
            w.Rate = int(Le(b, at + 12, 4));
            w.Bits = int(Le(b, at + 22, 2));
        } else if (id == "data" && at + 8 + size <= b.size()) {
            for (size_t i = 0; i + 1 < size; i += 2) w.Samples.push_back(int16_t(Le(b, at + 8 + i, 2)));
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

// The lengths that suit each event: clicks and ticks short, crashes and fanfares longer, the
// siren one repeat (61 frames at 90 a second) plus its short cross-fade.
const std::map<std::string, std::pair<double, double>> Lengths = {
    {"check", {0.03, 0.15}},      {"check2", {0.06, 0.25}},   {"begin", {1.0, 2.5}},
    {"finish", {0.8, 2.0}},       {"timesup", {0.8, 2.0}},    {"sweep", {0.3, 1.0}},
    {"time", {0.05, 0.25}},       {"exp", {0.8, 2.0}},        {"coin", {0.2, 0.9}},
    {"skid", {0.3, 1.0}},         {"repair", {0.3, 0.9}},     {"horn", {0.2, 0.8}},
    {"oil", {0.2, 0.8}},          {"life", {0.4, 1.5}},       {"bazooka", {0.5, 1.3}},
    {"rifle", {0.3, 1.0}},        {"gun", {0.15, 0.6}},       {"shotgun", {0.4, 1.3}},
    {"pula", {0.05, 0.35}},       {"carcrush", {0.6, 1.6}},   {"death", {0.7, 1.8}},
    {"shield", {0.5, 1.3}},       {"weapon", {0.15, 0.5}},    {"woodbreak", {0.2, 0.8}},
    {"siren", {61.0 / 90, 0.72}}, {"metalbreak", {0.4, 1.3}},
};

double Dbfs(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9) / 32768.0);
}

// The loudest 100 ms of a sound (RMS, dB of full scale): how loud it strikes the ear.
double LoudestWindowDb(const std::vector<int16_t>& s) {
    const size_t w = 4410;
    double sum = 0, best = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (i >= w) sum -= double(s[i - w]) * s[i - w];
        best = std::max(best, sum);
    }
    return Dbfs(std::sqrt(best / double(w)));
}

TEST(SoundAssets, EveryEffectIsAWellMadeWav) {
    std::vector<double> levels;
    for (const TSoundListEntry& e : GameSoundList) {
        SCOPED_TRACE(e.Name);
        ASSERT_EQ(Lengths.count(e.Name), 1u) << "no expected length for this sound";
        TWav w = ReadWav(fs::path(GAME_DIR) / e.File);
        ASSERT_EQ(w.Format, 1);
        ASSERT_EQ(w.Channels, 1);
        ASSERT_EQ(w.Rate, 44100);
        ASSERT_EQ(w.Bits, 16);
        ASSERT_FALSE(w.Samples.empty());

        double seconds = double(w.Samples.size()) / w.Rate;
        EXPECT_GE(seconds, Lengths.at(e.Name).first);
        EXPECT_LE(seconds, Lengths.at(e.Name).second);

        int peak = 0;
        for (int16_t v : w.Samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LT(Dbfs(peak), -0.5) << "too close to clipping";
        EXPECT_GT(Dbfs(peak), -20.0) << "nearly silent";

        // No clicks: the ends sit at zero and the last millisecond has already faded.
        EXPECT_LE(std::abs(int(w.Samples.front())), 64);
        EXPECT_LE(std::abs(int(w.Samples.back())), 64);
        int tailPeak = 0;
        for (size_t i = w.Samples.size() - 44; i < w.Samples.size(); ++i)
            tailPeak = std::max(tailPeak, std::abs(int(w.Samples[i])));
        EXPECT_LT(Dbfs(tailPeak), Dbfs(peak) - 20.0);

        // A short tail: no long stretch of near-silence at the end.
        size_t quiet = 0;
        while (quiet < w.Samples.size() && std::abs(int(w.Samples[w.Samples.size() - 1 - quiet])) < 33)
            ++quiet;
        EXPECT_LT(double(quiet) / w.Rate, 0.1);

        levels.push_back(LoudestWindowDb(w.Samples));
    }
    // Loudness balanced across the set: every sound within 8 dB of the middle one.
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], median, 8.0) << GameSoundList[i].Name;
}

// ---- music modules ---------------------------------------------------------------------------

// What a module's bytes say, read independently of our writer.
struct TXmLayout {
    int Channels = 0, Patterns = 0, Instruments = 0, Orders = 0;
    std::vector<std::vector<int16_t>> Samples;        // decoded from the delta encoding
    std::vector<std::pair<uint32_t, uint32_t>> Loops; // start and length in frames
};

// Walks every header and block; fails the test when a size does not lead exactly to the next
// block or the walk does not end exactly at the end of the file.
TXmLayout WalkXm(const std::vector<uint8_t>& b) {
    TXmLayout x;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 17), "Extended Module: ");
    EXPECT_EQ(b.at(37), 0x1A);
    EXPECT_EQ(Le(b, 58, 2), 0x0104u);
    uint32_t headerSize = Le(b, 60, 4);
    EXPECT_EQ(headerSize, 276u);
    x.Orders = int(Le(b, 64, 2));
    x.Channels = int(Le(b, 68, 2));
    x.Patterns = int(Le(b, 70, 2));
    x.Instruments = int(Le(b, 72, 2));
    size_t at = 60 + headerSize;
    for (int p = 0; p < x.Patterns; ++p) {
        EXPECT_EQ(Le(b, at, 4), 9u);
        int rows = int(Le(b, at + 5, 2));
        size_t packed = Le(b, at + 7, 2);
        at += 9;
        // Decode every cell: the packed size must end exactly after rows x channels cells.
        size_t i = at;
        for (int cell = 0; cell < rows * x.Channels; ++cell) {
            uint8_t first = b.at(i);
            if (first & 0x80) {
                i += 1;
                for (int bit = 0; bit < 5; ++bit) i += (first >> bit) & 1;
            } else {
                i += 5;
            }
        }
        EXPECT_EQ(i - at, packed) << "pattern " << p;
        at += packed;
    }
    for (int n = 0; n < x.Instruments; ++n) {
        uint32_t size = Le(b, at, 4);
        int samples = int(Le(b, at + 27, 2));
        EXPECT_EQ(size, 263u);
        EXPECT_EQ(samples, 1);
        EXPECT_EQ(Le(b, at + 29, 4), 40u) << "sample header size";
        at += size;
        uint32_t bytes = Le(b, at, 4), loopStart = Le(b, at + 4, 4), loopLength = Le(b, at + 8, 4);
        uint8_t type = b.at(at + 14);
        EXPECT_TRUE(type & 0x10) << "16-bit samples";
        EXPECT_LE(loopStart + loopLength, bytes);
        at += 40;
        std::vector<int16_t> data;
        int16_t value = 0;
        for (uint32_t k = 0; k + 1 < bytes && at + k + 1 < b.size(); k += 2) {
            value = int16_t(uint16_t(value) + uint16_t(Le(b, at + k, 2)));
            data.push_back(value);
        }
        x.Samples.push_back(data);
        x.Loops.push_back({loopStart / 2, (type & 3) ? loopLength / 2 : 0});
        at += bytes;
    }
    EXPECT_EQ(at, b.size()) << "the blocks do not add up to the file";
    return x;
}

struct TPiece {
    const char* Name;
    double Seconds; // one pass through the song, as composed
};
const TPiece Pieces[] = {{"menumusic", 109.1}, {"gamemusic", 82.3}, {"losemusic", 27.4}};

const char* ModuleFile(const char* name) {
    for (const TModuleListEntry& e : GameModuleList)
        if (std::string(e.Name) == name) return e.File;
    return "";
}

TEST(SoundAssets, ModuleStructureAddsUpAndSamplesLoopSeamlessly) {
    for (const TPiece& piece : Pieces) {
        SCOPED_TRACE(piece.Name);
        TXmLayout x = WalkXm(ReadBytes(fs::path(GAME_DIR) / ModuleFile(piece.Name)));
        EXPECT_GE(x.Instruments, 3);
        for (size_t i = 0; i < x.Samples.size(); ++i) {
            const std::vector<int16_t>& s = x.Samples[i];
            ASSERT_FALSE(s.empty());
            int peak = 0, biggestStep = 0;
            for (size_t k = 0; k < s.size(); ++k) {
                peak = std::max(peak, std::abs(int(s[k])));
                if (k) biggestStep = std::max(biggestStep, std::abs(int(s[k]) - int(s[k - 1])));
            }
            EXPECT_GT(peak, 16000) << "sample " << i << " decodes nearly silent";
            auto [start, length] = x.Loops[i];
            if (length == 0) continue;
            // The jump from the loop's end back to its start is no bigger than any step inside.
            int wrap = std::abs(int(s[start]) - int(s[start + length - 1]));
            EXPECT_LE(wrap, biggestStep) << "sample " << i << " clicks at its loop point";
            EXPECT_LT(biggestStep, peak) << "sample " << i << " is not smooth: delta encoding broken?";
        }
    }
}

// Peak and RMS (0..1) and length of a rendered file, as sox measures them.
struct TRender {
    double Seconds = 0, Peak = 0, Rms = 0;
};
TRender Stat(const fs::path& wav) {
    std::string out = Shell("sox '" + wav.string() + "' -n stat");
    auto field = [&](const std::string& label) {
        size_t at = out.find(label);
        return at == std::string::npos ? -1.0 : std::atof(out.c_str() + out.find(':', at) + 1);
    };
    return {field("Length (seconds)"), field("Maximum amplitude"), field("RMS     amplitude")};
}

TEST(SoundAssets, IndependentPlayersRenderEveryModuleAtFullLength) {
    TScratch scratch;
    for (const TPiece& piece : Pieces) {
        SCOPED_TRACE(piece.Name);
        fs::path xm = scratch.Dir / (std::string(piece.Name) + ".xm");
        fs::copy_file(fs::path(GAME_DIR) / ModuleFile(piece.Name), xm);
        Shell("openmpt123 --render --no-float --quiet --force '" + xm.string() + "'");
        Shell("xmp --quiet -o '" + scratch.Dir.string() + "/xmp.wav' '" + xm.string() + "'");
        for (const fs::path& wav : {fs::path(xm.string() + ".wav"), scratch.Dir / "xmp.wav"}) {
            SCOPED_TRACE(wav.filename().string());
            ASSERT_TRUE(fs::exists(wav)) << "the player did not render the module";
            TRender r = Stat(wav);
            EXPECT_NEAR(r.Seconds, piece.Seconds, 1.0);
            EXPECT_GT(20 * std::log10(r.Rms), -30.0) << "plays (nearly) silent";
            EXPECT_LT(r.Peak, 0.99) << "clips";
            fs::remove(wav);
        }
    }
    EXPECT_GE(Pieces[0].Seconds, 60.0);
    EXPECT_GE(Pieces[1].Seconds, 60.0);
}

TEST(SoundAssets, GeneratorsAreDeterministic) {
    TScratch scratch;
    const std::string tools = TOOLS_DIR;
    ASSERT_EQ(std::system((tools + "/soundgen/soundgen '" + scratch.Dir.string() + "' > /dev/null").c_str()),
              0);
    ASSERT_EQ(std::system((tools + "/musicgen/musicgen '" + scratch.Dir.string() + "' > /dev/null").c_str()),
              0);
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(scratch.Dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(SoundsDir + entry.path().filename().string()));
        ++compared;
    }
    EXPECT_EQ(compared, int(GameSoundList.size() + GameModuleList.size()));
}

} // namespace
