// The high-score table: defaults, the entry rule with its ties and its drop-out, rows whose
// score text is damaged, and the strict decimal reader behind both.
#include "persist/decimal.h"
#include "persist/players.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// "NAME SCORE" for every row, best first.
std::vector<std::string> Rows(const TPlayerData& data) {
    std::vector<std::string> rows;
    for (const THiScoreRow& row : data.HiScores) rows.push_back(row.NameText + " " + row.ScoreText);
    return rows;
}

std::vector<std::string> DefaultRows() {
    std::vector<std::string> rows;
    for (int score = 1000; score >= 100; score -= 100) rows.push_back("Anonymous " + std::to_string(score));
    return rows;
}

void ExpectRanksUnchanged(const TPlayerData& data) {
    for (int r = 0; r < HiScoreRowCount; ++r) EXPECT_EQ(data.HiScores[r].RankText, std::to_string(r + 1));
}

} // namespace

TEST(HiScores, ResetRestoresTheDefaultTable) {
    TPlayerData data;
    EXPECT_EQ(Rows(data), DefaultRows());
    data.EnterHiScore("Kim", 2000);
    data.HiScores[4].ScoreText = "junk";
    data.ResetHiScores();
    EXPECT_EQ(Rows(data), DefaultRows());
    ExpectRanksUnchanged(data);
}

TEST(HiScores, EnterHiScoreOnTheDefaultTable) {
    struct Case {
        int score;
        bool entered;
        int row; // 1-based row the score lands in, when entered
    };
    const Case cases[] = {
        {100, true, 10}, // equal to the last row: takes it
        {99, false, 0},  // below the last row: nothing changes
        {500, true, 6},  // a tie goes above the older entry
        {1000, true, 1}, // everything moves down, the old row 10 drops out
        {123456, true, 1}, {-5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        TPlayerData data;
        EXPECT_EQ(data.EnterHiScore("Kim", c.score), c.entered);
        std::vector<std::string> expected = DefaultRows();
        if (c.entered) {
            expected.insert(expected.begin() + (c.row - 1), "Kim " + std::to_string(c.score));
            expected.pop_back();
        }
        EXPECT_EQ(Rows(data), expected);
        ExpectRanksUnchanged(data);
    }
}

TEST(HiScores, DamagedScoreTextsCompareSensibly) {
    TPlayerData data;
    // Not an integer: lower than any score, so it cannot block the rows below it forever.
    data.HiScores[2].ScoreText = "lots";
    EXPECT_TRUE(data.EnterHiScore("Kim", 1));
    EXPECT_EQ(data.HiScores[2].NameText + " " + data.HiScores[2].ScoreText, "Kim 1");
    EXPECT_EQ(data.HiScores[3].ScoreText, "lots");

    // Far beyond any int: still compared by value.
    data.ResetHiScores();
    data.HiScores[0].ScoreText = "99999999999999999999999999";
    EXPECT_TRUE(data.EnterHiScore("Kim", INT_MAX));
    EXPECT_EQ(data.HiScores[1].NameText, "Kim");
    data.ResetHiScores();
    data.HiScores[9].ScoreText = "-99999999999999999999999999";
    EXPECT_TRUE(data.EnterHiScore("Kim", INT_MIN));
    EXPECT_EQ(data.HiScores[9].NameText, "Kim");
}

TEST(Decimal, StrictDecimalsSaturatingAtTheLimits) {
    struct Case {
        const char* text;
        bool ok;
        long long value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"007", true, 7},
        {"+12", true, 12},
        {"-2147483648", true, -2147483648LL},
        {"9223372036854775807", true, LLONG_MAX},
        {"9223372036854775808", true, LLONG_MAX},
        {"-9223372036854775808", true, LLONG_MIN},
        {"-9223372036854775809", true, LLONG_MIN},
        {"123456789012345678901234567890", true, LLONG_MAX},
        {"", false, 0},
        {"-", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"$10", false, 0},
        {"--1", false, 0},
    };
    for (const Case& c : cases) {
        long long value = 0;
        EXPECT_EQ(ParseDecimal(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
    EXPECT_EQ(ClampToRange(LLONG_MAX, 0, 10), 10);
    EXPECT_EQ(ClampToRange(-3, 0, 10), 0);
    EXPECT_EQ(ClampToRange(4, 0, 10), 4);
}
