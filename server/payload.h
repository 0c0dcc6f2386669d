// The score server's reading of what the game sends: the raw query of a request and the
// decoded submission payload. Pure text work, fuzzed and unit-tested on its own.
#pragma once

#include <string>

enum class TQueryKind { Unknown, Handshake, Submission, Page, Json, Replay };

struct TScoreQuery {
    TQueryKind Kind = TQueryKind::Unknown;
    std::string Inf;   // the encoded payload of a submission
    std::string Token; // the submission's token, for its replay
};

// Reads a raw query (the text after "?", undecoded): "version&prg=Vorlatch" is a handshake,
// "hs&prg=Vorlatch&inf=..." a submission, "prg=Vorlatch&show&type=0" the page and the same
// with "&format=json" its rows as JSON, "replay&prg=Vorlatch&p=TOKEN" the replay of the
// submission made with TOKEN (the body of a POST). The parameters may come in any order; a repeated,
// missing or extra parameter, or another product key, gives Unknown.
TScoreQuery ParseScoreQuery(const std::string& query);

struct TSubmission {
    std::string Name; // trimmed
    long long Score = 0;
    char Key = 0;
    std::string Token;
    std::string Text;
};

// Reads a decoded payload "type=0|name=N|score=S|key=K|p=T|add=A|z=000" by its fixed fields:
// the score is digits (a leading "-" is read and refused later), the key one character and
// the token letters and digits, so a "|" or "=" in the name or the text cannot shift them. A
// score of more than 9 digits is read as -1 (refused by CheckSubmissionValues).
// Returns false with a short reason when the shape is wrong.
bool ParseScorePayload(const std::string& payload, TSubmission& out, std::string& reason);

// A name as scores are stored and matched under it: without spaces at either end.
std::string StoredName(const std::string& name);

// The game's limits: a name of 1 to 12 printable ASCII characters after trimming spaces at
// both ends, a text of at most 12, a score of 0 to 999999999 written in at most 9 digits.
// Returns false with a short reason ("bad name", "bad text", "bad score").
bool CheckSubmissionValues(TSubmission& submission, std::string& reason);
