// The world table in a real browser: headless Chromium loads the page from the real server,
// its DOM shows the players' values as text (no element made from a name), and a screenshot
// shows the dark page with the orange title and header. The screenshot stays in the build
// folder (online-page.png) for a look by eye.
#include "../unit/scratch_folder.h"
#include "harness.h"
#include "online_helpers.h"

#include "persist/online_scores.h"
#include "persist/score_protocol.h"
#include "persist/text_codec.h"
#include "platform/system.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs chromium headless with `args` and the page's address; its standard output.
std::string Chromium(const ScratchFolder& dir, std::vector<std::string> args, const std::string& url) {
    std::vector<std::string> all = {"chromium",       "--headless",
                                    "--no-sandbox",   "--disable-gpu",
                                    "--no-first-run", "--user-data-dir=" + dir.Path("profile")};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back(url);
    std::string out = dir.Path("chromium.out");
    TProcessSpec spec;
    spec.Args = all;
    spec.Out = out;
    spec.SearchPath = true;
    pid_t pid = StartProcess(spec);
    int status = 0;
    waitpid(pid, &status, 0);
    return ScratchFolder::Read(out);
}

bool HaveChromium() {
    return std::system("command -v chromium >/dev/null 2>&1") == 0;
}

uint32_t Pixel(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b;
    SDL_LockSurface(s);
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 value = 0;
    std::memcpy(&value, p, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

} // namespace

TEST(ScorePageInBrowser, ShowsEscapedValuesInTheGameLook) {
    if (!HaveChromium()) GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it)";
    ScratchFolder dir;
    TScoreServerProcess server(dir.Path(""), {"--verifier", ONLINE_SOURCE_DIR "/verifier"});
    ASSERT_TRUE(server.Running()) << server.Log();
    auto submit = [&](const std::string& name, long score, const std::string& text) {
        std::string token = CutToken(RawGet(server.Port(), "/cgi/version.pl?version&prg=Vorlatch").Body);
        return RawGet(server.Port(), std::string(ScoreScriptPath) + "?" + SubmissionQueryPrefix +
                                         EncodeText(BuildScorePayload(name, score, 'V', token, text)))
            .Body;
    };
    ASSERT_EQ(submit("<i>Zed</i>", 4200, "<script>x"), "OK");
    ASSERT_EQ(submit("Ann", 1234, "hi"), "OK");
    {
        // Bea's score comes from the game with its replay, which the server verifies.
        SetHeadless(true);
        setenv("VORLATCH_SCORE_SERVER", server.Url().c_str(), 1);
        TScoreSender sender(true);
        sender.Send("Bea", 3000, "",
                    "VORLATCH-REPLAY 1\nbuild test\nseed 1\nlevel 1\nname Bea\nscore 3000\ndata\nxyz");
        sender.Poll();
        unsetenv("VORLATCH_SCORE_SERVER");
    }
    for (int i = 0; i < 100 && server.Log().find(" verified ") == std::string::npos; ++i) usleep(50000);
    const std::string url = server.Url() + "/cgi/version.pl?prg=Vorlatch&show&type=0";

    std::string dom = Chromium(dir, {"--dump-dom"}, url);
    EXPECT_NE(dom.find("<td class=\"n\">&lt;i&gt;Zed&lt;/i&gt;</td>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td>&lt;script&gt;x</td>"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<i>"), std::string::npos);
    EXPECT_EQ(dom.find("<script"), std::string::npos);
    EXPECT_NE(dom.find("<td class=\"n\">Ann</td><td class=\"r\">1234</td>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td class=\"n\">Bea</td><td class=\"r\"><span class=\"v\" title=\"verified\">"),
              std::string::npos)
        << dom;

    const std::string shot = std::string(BUILD_DIR) + "/online-page.png";
    std::remove(shot.c_str());
    Chromium(dir, {"--screenshot=" + shot, "--window-size=800,600", "--hide-scrollbars"}, url);
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << "no screenshot";
    EXPECT_EQ(picture->w, 800);
    // The background is dark; the table's header row is orange somewhere down its middle.
    uint32_t corner = Pixel(picture, 4, 590);
    EXPECT_LT(((corner >> 16) & 255) + ((corner >> 8) & 255) + (corner & 255), 3u * 40u)
        << std::hex << corner;
    bool orange = false;
    for (int y = 0; y < 300 && !orange; ++y) {
        uint32_t c = Pixel(picture, 400, y);
        orange =
            ((c >> 16) & 255) > 230 && ((c >> 8) & 255) > 110 && ((c >> 8) & 255) < 160 && (c & 255) < 60;
    }
    EXPECT_TRUE(orange) << "no orange header row";
    SDL_FreeSurface(picture);
    EXPECT_EQ(server.Stop(), 0);
}
