// The exit promotion page's description: how every line is read, and which defects make the
// page invalid.
#include "menus/promo_file.h"

#include <gtest/gtest.h>

namespace {

// Any file name containing "missing" counts as absent, so a defect case can make the background,
// an action or a picture missing just by putting that word in its line.
bool AnyFileExists(const std::string& file) {
    return file.find("missing") == std::string::npos;
}

std::vector<std::string> Example() {
    return {"2",
            "  wdata\\back.bmp",
            "10 20 7 8 99",
            "30 40 50 60",
            "rest.png",
            "hover.png",
            "site.url",
            "1 2 0 0",
            "3 4 100 40",
            "5 6 0 0",
            "exit.png",
            "exit_hover.png",
            "exit_wait.png",
            "400 560",
            "10",
            "255 0 0",
            "TRUE",
            "16"};
}

// Each line, the last one too, ends in CR LF.
std::string Text(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

TEST(PromoFile, ReadsEveryLineOfAValidPage) {
    TPromoPage page = ParsePromoPage(Text(Example()), AnyFileExists);
    ASSERT_TRUE(page.Valid);
    EXPECT_EQ(page.BackgroundFile, "wdata/back.bmp");
    ASSERT_EQ(page.Buttons.size(), 2u);
    const TShareButton& link = page.Buttons[0];
    EXPECT_EQ(link.HoverX, 10);
    EXPECT_EQ(link.Spare2, 8);
    EXPECT_EQ(link.RestHeight, 60);
    EXPECT_EQ(link.Action, "site.url");
    EXPECT_EQ(link.InactiveFile, "rest.png");
    EXPECT_TRUE(link.Active);
    // The exit button's third picture is its inactive one. Its action is "exit" rather than a file
    // line, and it starts out inactive.
    const TShareButton& exit = page.Buttons[1];
    EXPECT_EQ(exit.Action, "exit");
    EXPECT_FALSE(exit.Active);
    EXPECT_EQ(exit.InactiveY, 6);
    EXPECT_EQ(exit.InactiveFile, "exit_wait.png");
    EXPECT_EQ(page.CentreX, 400);
    EXPECT_EQ(page.Countdown, 900);
    EXPECT_EQ(page.Color1, 255);
    EXPECT_TRUE(page.SizeGiven);
    EXPECT_EQ(page.FontSize, 16);
}

TEST(PromoFile, CountdownAndTheOptionalSizeLine) {
    const struct {
        const char* Seconds;
        int Ticks;
    } countdowns[] = {{"10", 900}, {"1", 0}, {"0", 0}, {"-3", 0}, {"2147483647", 2147483647}};
    // Seconds become ticks as the table shows: 10 gives 900, while 1, 0 and negative counts all
    // give 0, and the largest int comes through unchanged.
    for (const auto& c : countdowns) {
        auto lines = Example();
        lines[14] = c.Seconds;
        EXPECT_EQ(ParsePromoPage(Text(lines), AnyFileExists).Countdown, c.Ticks) << c.Seconds;
    }
    auto lines = Example();
    lines[16] = "true"; // only exactly "TRUE" announces a size
    TPromoPage page = ParsePromoPage(Text(lines), AnyFileExists);
    EXPECT_TRUE(page.Valid);
    EXPECT_FALSE(page.SizeGiven);
    lines.resize(16); // no flag line at all
    page = ParsePromoPage(Text(lines), AnyFileExists);
    EXPECT_TRUE(page.Valid);
    EXPECT_FALSE(page.SizeGiven);
}

TEST(PromoFile, DefectsMakeThePageInvalid) {
    const struct {
        size_t Line;
        const char* Text;
    } defects[] = {
        {0, "0"},
        {0, "x"},
        {0, ""},
        {1, "missing.bmp"},
        {2, "10  20 7 8"},
        {2, "10 20 7"},
        {3, "30 40 5x 60"},
        {3, " "},
        {4, ""},
        {6, "missing.url"},
        {12, "missing"},
        {13, "400"},
        {14, ""},
        {15, "255 0"},
        {17, "big"},
        {0, "100000"},
        {3, "30 40 50 99999999999"},
    };
    // Each defect replaces one line of the valid page. The cases cover counts that are zero, not
    // numbers or too large, a number beyond int range, a doubled space between numbers, too few
    // numbers and missing files. An invalid page must also hold no buttons.
    for (const auto& d : defects) {
        auto lines = Example();
        lines[d.Line] = d.Text;
        TPromoPage page = ParsePromoPage(Text(lines), AnyFileExists);
        EXPECT_FALSE(page.Valid) << d.Line << ": " << d.Text;
        EXPECT_TRUE(page.Buttons.empty());
    }
    auto lines = Example();
    // Nine lines end inside the exit button's description.
    lines.resize(9);
    EXPECT_FALSE(ParsePromoPage(Text(lines), AnyFileExists).Valid);
    EXPECT_FALSE(ParsePromoPage("", AnyFileExists).Valid);
    // Leading spaces and extra numbers are fine.
    lines = Example();
    lines[2] = "   10 20 7 8 9 10 11";
    EXPECT_TRUE(ParsePromoPage(Text(lines), AnyFileExists).Valid);
}

} // namespace
