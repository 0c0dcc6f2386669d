// The high-score table's defaults and the rule by which a score enters it.
#include "persist/players.h"

#include "persist/decimal.h"

void TPlayerData::ResetHiScores() {
    for (int r = 1; r <= HiScoreRowCount; ++r) {
        THiScoreRow& row = HiScores[r - 1];
        row.RankText = std::to_string(r);
        row.NameText = "Anonymous";
        row.ScoreText = std::to_string(1100 - 100 * r);
    }
}

bool TPlayerData::EnterHiScore(const std::string& name, int score) {
    int place = -1;
    for (int p = 0; p < HiScoreRowCount && place < 0; ++p) {
        long long rowScore = 0;
        // An unreadable score (only an edited file has one) must not block the table forever.
        if (!ParseDecimal(HiScores[p].ScoreText, rowScore) || rowScore <= score) place = p;
    }
    if (place < 0) return false;
    for (int p = HiScoreRowCount - 1; p > place; --p) {
        HiScores[p].NameText = HiScores[p - 1].NameText;
        HiScores[p].ScoreText = HiScores[p - 1].ScoreText;
    }
    HiScores[place].NameText = name;
    HiScores[place].ScoreText = std::to_string(score);
    return true;
}
