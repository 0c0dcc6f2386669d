// The score protocol's text work on the game's side: the payload with its "0" filler and the
// token cut out of the handshake answer.
#include "persist/score_protocol.h"
#include "persist/text_codec.h"

#include <gtest/gtest.h>

#include <string>

TEST(ScoreProtocol, PayloadIsFilledToAMultipleOfFive) {
    struct Case {
        const char* Name;
        long Score;
        const char* Token;
        const char* AddText;
        const char* Expected;
    } cases[] = {
        // 44 characters before the filler: one "0".
        {"Ann", 1234, "T", "", "type=0|name=Ann|score=1234|key=V|p=T|add=|z=0"},
        {"", 1234, "T", "", "type=0|name=|score=1234|key=V|p=T|add=|z=0000"},
        {"A|n=n", 7, "T", "x|y", "type=0|name=A|n=n|score=7|key=V|p=T|add=x|y|z=0000"},
        // Already 45 characters: no filler.
        {"Ann", 12345, "T", "", "type=0|name=Ann|score=12345|key=V|p=T|add=|z="},
        {"Ann", 1234, "", "", "type=0|name=Ann|score=1234|key=V|p=|add=|z=00"},
    };
    for (const Case& c : cases) {
        std::string payload = BuildScorePayload(c.Name, c.Score, 'V', c.Token, c.AddText);
        EXPECT_EQ(payload, c.Expected) << c.Name;
        EXPECT_EQ(payload.size() % 5, 0u) << c.Name;
        // The whole point of the filler: the server decodes exactly what was built.
        EXPECT_EQ(DecodeText(EncodeText(payload)), payload) << c.Name;
    }
    EXPECT_EQ(BuildScorePayload("Ann", 1234, 'V', "T", "").size(), 45u);
}

TEST(ScoreProtocol, TokenIsTheFifthField) {
    struct Case {
        const char* Answer;
        const char* Token;
    } cases[] = {
        {"OK|vorlatch-scores|1.0.0|2026-12-16|abc123|", "abc123"},
        {"OK|a|b|c|tok|more|fields|", "tok"},
        {"OK|a|b|c|tok", ""}, // no fifth "|"
        {"OK", ""},           // "OK" alone: an empty token
        {"OK||||", ""},
        {"OK||||x|", "x"},
        {"", ""},
        {"|||||", ""},
        {"a|b|c|d|e|f", "e"},
    };
    for (const Case& c : cases) EXPECT_EQ(CutToken(c.Answer), c.Token) << c.Answer;
}

TEST(ScoreProtocol, OnlyAnAnswerBeginningWithOkIsGood) {
    EXPECT_TRUE(IsHandshakeOk("OK"));
    EXPECT_TRUE(IsHandshakeOk("OK|x|"));
    EXPECT_TRUE(IsHandshakeOk("OKAY"));
    EXPECT_FALSE(IsHandshakeOk(""));
    EXPECT_FALSE(IsHandshakeOk("O"));
    EXPECT_FALSE(IsHandshakeOk("ok|x|"));
    EXPECT_FALSE(IsHandshakeOk(" OK"));
    EXPECT_FALSE(IsHandshakeOk("<html>OK"));
}
