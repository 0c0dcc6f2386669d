// The sprite engine: order by Z, the dead list, moving while sprites come and go, and the
// drawing rules checked on pixels of a software-rendered headless screen.
#include "platform/font.h"
#include "platform/screen.h"
#include "platform/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each test that checks this clears it first, because engines in earlier tests also free TNamed
// sprites into it.
std::vector<std::string> Freed; // names of sprites in the order they were destroyed

// A sprite that records its name when destroyed and counts its moves, so tests can see the order
// of freeing and which sprites a Move pass reached.
class TNamed : public TSprite {
  public:
    // Spawn passes the engine first and then its own arguments, so Spawn<TNamed>("a", 5) lands
    // here; SetZ then places the sprite in the engine's Z order.
    TNamed(TOmegaSprite* engine, const std::string& name, int z = 0) : TSprite(engine) {
        SetName(name);
        SetZ(z);
    }
    // Name is read here, before TSprite's destructor runs, so every free is recorded, whether it
    // comes from DeadClear, Free or the engine's destructor.
    ~TNamed() override { Freed.push_back(Name); }
    void DoMove(int) override { ++Moves; }
    int Moves = 0;
};

// The single-letter names joined in index order, so "becad" reads the list from index 0 upward.
std::string Order(const TOmegaSprite& engine) {
    std::string out;
    for (int i = 0; i < engine.Count(); ++i) out += engine.Items(i)->Name;
    return out;
}

// The Z values 5, 1, 5, 9, 5 give b (1) first, then the three 5s newest first (e, c, a), then d
// (9). Index 5 equals Count and -1 is below 0; both return nullptr.
TEST(SpriteEngine, KeepsZOrderWithNewestFirstAmongEquals) {
    TOmegaSprite engine;
    engine.Spawn<TNamed>("a", 5);
    engine.Spawn<TNamed>("b", 1);
    engine.Spawn<TNamed>("c", 5);
    engine.Spawn<TNamed>("d", 9);
    engine.Spawn<TNamed>("e", 5);
    EXPECT_EQ(Order(engine), "becad");
    EXPECT_EQ(engine.Items(5), nullptr);
    EXPECT_EQ(engine.Items(-1), nullptr);
}

// Before the calls the order is b, a (both Z 5, newest first), then c (7). Setting a to its own Z
// leaves "bac". Moving c to 5 is a new value, so c goes ahead of both 5s: "cba".
TEST(SpriteEngine, SetZToTheSameValueKeepsThePlaceAndANewValueGoesFirst) {
    TOmegaSprite engine;
    TSprite* a = engine.Spawn<TNamed>("a", 5);
    engine.Spawn<TNamed>("b", 5);
    TSprite* c = engine.Spawn<TNamed>("c", 7);
    a->SetZ(5);
    EXPECT_EQ(Order(engine), "bac");
    c->SetZ(5);
    EXPECT_EQ(Order(engine), "cba");
}

// The dead list is a, c, b because a's second Dead adds nothing. DeadClear frees from the end of
// that list: b, c, a.
TEST(SpriteEngine, DeadTwiceIsListedOnceAndDeadClearFreesTheLastFirst) {
    TOmegaSprite engine;
    auto* a = engine.Spawn<TNamed>("a");
    auto* b = engine.Spawn<TNamed>("b");
    auto* c = engine.Spawn<TNamed>("c");
    a->Dead();
    c->Dead();
    a->Dead();
    b->Dead();
    EXPECT_EQ(engine.DeadCount(), 3);
    // Dead sprites are still moved until freed.
    engine.Move(0);
    EXPECT_EQ(a->Moves, 1);
    Freed.clear();
    engine.DeadClear();
    EXPECT_EQ(Freed, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(engine.Count(), 0);
}

// A sprite that, when moved, creates one sprite and frees another directly.
class TMaker : public TSprite {
  public:
    // The victim is passed in, so the test decides which sprite gets freed in the middle of a
    // pass.
    TMaker(TOmegaSprite* engine, TSprite* victim) : TSprite(engine), Victim(victim) { SetName("m"); }
    void DoMove(int) override {
        // Made guards the work so that later passes only move the maker and create no more
        // sprites.
        if (Made) return;
        // Z -1 puts the new sprite ahead of every sprite already in the list, during the pass that
        // is moving them.
        Made = Engine->Spawn<TNamed>("n", -1);
        Engine->Free(Victim);
    }
    TSprite* Victim;
    TNamed* Made = nullptr;
};

// Before the move the order is m (Z 0), v (Z 10). The pass must not move n, which was created
// ahead of the cursor. It must also not touch v after the maker frees it. After the first move n
// has no moves; after the second it has one.
TEST(SpriteEngine, MoveSkipsSpritesCreatedOrFreedDuringThePass) {
    TOmegaSprite engine;
    auto* victim = engine.Spawn<TNamed>("v", 10);
    victim->Dead(); // freeing directly must also take it off the dead list
    auto* maker = engine.Spawn<TMaker>(victim);
    engine.Move(0);
    ASSERT_NE(maker->Made, nullptr);
    EXPECT_EQ(maker->Made->Moves, 0);
    EXPECT_EQ(Order(engine), "nm");
    EXPECT_EQ(engine.DeadCount(), 0);
    engine.Move(0);
    EXPECT_EQ(maker->Made->Moves, 1);
}

// Spawned with Z 1, 2, 3, the list is a, b, c, and the destructor frees from its end: c, b, a.
TEST(SpriteEngine, DestroyingTheEngineFreesTheLastSpriteFirst) {
    Freed.clear();
    {
        TOmegaSprite engine;
        engine.Spawn<TNamed>("a", 1);
        engine.Spawn<TNamed>("b", 2);
        engine.Spawn<TNamed>("c", 3);
    }
    EXPECT_EQ(Freed, (std::vector<std::string>{"c", "b", "a"}));
}

// With no image the width is 10. X 2.5 rounds away from zero to 3 and Y -2.5 to -3. Right is Left
// plus Width, so 3 + 10 = 13, and after SetWidth(4) it is 3 + 4 = 7.
TEST(Sprite, BoundsFollowPositionAndImageSize) {
    TOmegaSprite engine;
    TSprite* s = engine.Spawn<TSprite>();
    EXPECT_EQ(s->Width, 10);
    s->SetX(2.5f);
    s->SetY(-2.5f);
    EXPECT_EQ(s->BoundsRect.Left, 3);
    EXPECT_EQ(s->BoundsRect.Top, -3);
    EXPECT_EQ(s->BoundsRect.Right, 13);
    s->SetWidth(4);
    EXPECT_EQ(s->BoundsRect.Right, 7);
}

// The cases sit on exact halves, a hair either side of a half, at signed zero and denormals, and
// near the int limits. Each must match std::round converted to int.
TEST(Sprite, RoundHalfAwayMatchesTheLibraryRounding) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double cases[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.5,
                            -1.5,
                            2.5,
                            -2.5,
                            0.49999999999999994,
                            -0.49999999999999994,
                            0.5000000000000001,
                            -0.5000000000000001,
                            tiny,
                            -tiny,
                            123456.49999,
                            123456.5,
                            -123456.5,
                            4503599627370495.5 / 4194304,
                            2147483646.5,
                            -2147483646.5,
                            2147483646.4999998,
                            -2147483647.4,
                            1e-300};
    for (double v : cases) EXPECT_EQ(RoundHalfAway(v), int(std::round(v))) << v;
    // A step of 0.125 is exact in float, so the sweep hits every half between -1000 and 1000 with
    // no drift.
    for (float f = -1000.0f; f < 1000.0f; f += 0.125f)
        ASSERT_EQ(RoundHalfAway(f), int(std::round(double(f)))) << f;
}

// Drawing, on a headless screen with the software renderer.
class SpriteDraw : public ::testing::Test {
  protected:
    // One screen and one image list serve every test of the suite. The video driver is overwritten
    // so that no real window is needed.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Screen = new TOmegaScreen;
        ASSERT_TRUE(Screen->Initialize("test", true));
        Images = new TOmegaImageList(Screen);
        // "quad": 4x4 tiles, 3 frames side by side: red, green, blue. Each tile's left
        // column is white, to show mirroring and rotation.
        std::vector<uint32_t> px(12 * 4);
        // The colours are 0xRRGGBBAA with full alpha, matching At, which shifts the alpha byte
        // away.
        const uint32_t colours[3] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 12; ++x) px[size_t(y * 12 + x)] = x % 4 == 0 ? 0xFFFFFFFF : colours[x / 4];
        Images->AddPixels("quad", 12, 4, 4, 4, px);
        Images->AddPixels("white", 2, 2, 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
        Images->Prepare();
    }
    // The images are deleted before the screen they were made for.
    static void TearDownTestSuite() {
        delete Images;
        delete Screen;
    }
    // Each test starts from black, so 0x000000 means nothing was drawn there.
    void SetUp() override { Screen->Clear(0, 0, 0); }
    static uint32_t At(int x, int y) { return Screen->ReadPixel(x, y) >> 8; } // 0xRRGGBB

    static TOmegaScreen* Screen;
    static TOmegaImageList* Images;
    // This engine is per test, so the sprites of one test are freed before the next test starts.
    TOmegaSprite Engine;
};
TOmegaScreen* SpriteDraw::Screen = nullptr;
TOmegaImageList* SpriteDraw::Images = nullptr;

// X 10.5 rounds to 11 and Y 20.4 to 20, so the 4x4 tile covers 11..14 by 20..23. Column 10 and row
// 24 stay black, column 11 is the white edge, and the rest is the last frame, blue.
TEST_F(SpriteDraw, RoundsHalvesAwayFromZeroAndClampsTheFrame) {
    TSprite* s = Engine.Spawn<TSprite>();
    s->SetImage(Images->Find("quad"));
    s->SetX(10.5f);
    s->SetY(20.4f);
    s->SetPatternIndex(99);
    EXPECT_EQ(s->PatternIndex, 3); // stored as the frame count
    s->Draw();
    EXPECT_EQ(At(10, 20), 0x000000u);
    EXPECT_EQ(At(11, 20), 0xFFFFFFu);
    EXPECT_EQ(At(12, 20), 0x0000FFu); // the last frame
    EXPECT_EQ(At(14, 23), 0x0000FFu);
    EXPECT_EQ(At(12, 24), 0x000000u);
}

// With drawing off, Engine.Draw leaves the screen black. The same call draws the 2x2 white tile
// once drawing is enabled again.
TEST_F(SpriteDraw, NothingIsDrawnWhileTheScreenDoesNotDraw) {
    TSprite* s = Engine.Spawn<TSprite>();
    s->SetImage(Images->Find("white"));
    s->SetX(30);
    s->SetY(30);
    Screen->SetDrawEnabled(false);
    Engine.Draw();
    Screen->SetDrawEnabled(true);
    EXPECT_EQ(At(30, 30), 0x000000u);
    Engine.Draw();
    EXPECT_EQ(At(30, 30), 0xFFFFFFu);
}

// A zero ScaleX draws at scale 1. The mirrored tile covers 20..23 with red at 20 and the white
// column at 23.
TEST_F(SpriteDraw, MirrorsAndScalesAboutThePivotWithZeroAsOne) {
    TSprite* s = Engine.Spawn<TSprite>();
    s->SetImage(Images->Find("quad"));
    s->SetX(20);
    s->SetY(20);
    s->MirrorX = true;
    s->ScaleX = 0;
    s->Draw();
    EXPECT_EQ(At(20, 21), 0xFF0000u);
    EXPECT_EQ(At(23, 21), 0xFFFFFFu); // the white column moved to the right
    s->MirrorX = false;
    // With the pivot at half the tile, X 40 puts it at 40 + 0.5 * 4 = 42. Doubling extends 4
    // pixels each way, so the white column becomes 38..39.
    s->ScaleX = s->ScaleY = 2;
    s->CenterX = s->CenterY = 0.5f;
    s->SetX(40);
    s->Draw(); // 4x4 about (42, 22) doubled: 38..45 x 18..25
    EXPECT_EQ(At(38, 18), 0xFFFFFFu);
    EXPECT_EQ(At(39, 25), 0xFFFFFFu);
    EXPECT_EQ(At(41, 22), 0xFF0000u);
    EXPECT_EQ(At(45, 25), 0xFF0000u);
    EXPECT_EQ(At(46, 22), 0x000000u);
    EXPECT_EQ(At(37, 22), 0x000000u);
}

// The tile covers 60..63 with its pivot at (62, 62). A quarter turn clockwise moves the white
// column to row 60, and red fills the rows below.
TEST_F(SpriteDraw, RotatesClockwiseAboutThePivot) {
    TSprite* s = Engine.Spawn<TSprite>();
    s->SetImage(Images->Find("quad"));
    s->SetX(60);
    s->SetY(60);
    s->CenterX = s->CenterY = 0.5f;
    s->Angle = 90;
    s->Draw();
    // Clockwise on screen, the left column turns into the top row.
    EXPECT_EQ(At(61, 60), 0xFFFFFFu);
    EXPECT_EQ(At(62, 60), 0xFFFFFFu);
    EXPECT_EQ(At(61, 62), 0xFF0000u);
    EXPECT_EQ(At(60, 63), 0xFF0000u);
}

// White modulated by red 128, green 255 and blue 0 reads 0x80FF00. Then full colour at alpha 128
// over black gives a grey near 128 in each channel; a tolerance of 2 allows for blend rounding.
TEST_F(SpriteDraw, ModulatesColourAndBlendsByAlpha) {
    TSprite* s = Engine.Spawn<TSprite>();
    s->SetImage(Images->Find("white"));
    s->SetX(100);
    s->SetY(100);
    s->SetRed(128);
    s->SetBlue(0);
    s->Draw();
    EXPECT_EQ(At(100, 100), 0x80FF00u);
    Screen->Clear(0, 0, 0);
    s->SetRed(255);
    s->SetBlue(255);
    s->SetAlpha(128);
    s->Draw();
    uint32_t grey = At(101, 101);
    EXPECT_NEAR(int(grey >> 16), 128, 2);
    EXPECT_EQ(grey >> 16 & 0xFF, grey & 0xFF);
    s->Visible = false;
    Screen->Clear(0, 0, 0);
    s->Draw();
    EXPECT_EQ(At(100, 100), 0u);
}

// Back is green (frame 1) over 200..203 at Z 1, and front is blue (frame 2) over 202..205 at Z 2.
// Pixel 204 is covered by front alone and stays blue until DeadClear frees it.
TEST_F(SpriteDraw, EngineDrawsLowerZFirstAndDeadSpritesUntilFreed) {
    TSprite* back = Engine.Spawn<TSprite>();
    back->SetImage(Images->Find("quad"));
    back->SetPatternIndex(1);
    back->SetX(200);
    back->SetY(200);
    back->SetZ(1);
    TSprite* front = Engine.Spawn<TSprite>();
    front->SetImage(Images->Find("quad"));
    front->SetPatternIndex(2);
    front->SetX(202);
    front->SetY(200);
    front->SetZ(2);
    front->Dead();
    Engine.Draw();
    EXPECT_EQ(At(201, 201), 0x00FF00u);
    EXPECT_EQ(At(204, 201), 0x0000FFu); // the dead one still draws, on top
    Engine.DeadClear();
    Screen->Clear(0, 0, 0);
    Engine.Draw();
    EXPECT_EQ(At(204, 201), 0x000000u);
}

} // namespace

// Rendered texts are cached with their renderer's textures; a screen that goes must take its
// pictures with it, or the cache would later free textures its renderer already freed.
TEST(TextPictures, LeaveTheCacheWithTheirScreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // getcwd with a null buffer allocates the path, which std::free releases at the end.
    char* cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(GAME_DIR), 0); // the fonts are in the game folder
    // The cache is shared by the whole run, so the test counts relative to what is already in it.
    const size_t before = TextPictureCount();
    {
        TOmegaScreen screen;
        ASSERT_TRUE(screen.Initialize("text", true));
        screen.Clear(0, 0, 0);
        TOmegaFont font(&screen);
        font.SetFont("Arial", 20, true, 255, 255, 255);
        font.TextOut(10, 10, "Vorlatch");
        font.TextOut(10, 40, "Vorlatch");
        EXPECT_EQ(TextPictureCount(), before + 1) << "a text drawn twice is rendered once";
        // A few rows across the letters (each read copies the frame: keep them few).
        int lit = 0;
        // Rows 18, 24 and 30 at every fifth column from 10 to 145 make 84 reads, and more than 5
        // of them must be lit.
        for (int y = 18; y <= 30; y += 6)
            for (int x = 10; x < 150; x += 5) lit += (screen.ReadPixel(x, y) >> 8) != 0;
        EXPECT_GT(lit, 5) << "the text was drawn";
    }
    // The screen's destructor has run here, so the text picture made with it must be gone from the
    // cache.
    EXPECT_EQ(TextPictureCount(), before);
    ReleaseFontCache();
    ASSERT_EQ(chdir(cwd), 0);
    std::free(cwd);
}
