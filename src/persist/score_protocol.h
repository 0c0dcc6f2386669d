// The score server's protocol as both sides see it: the one script path, the three queries,
// the handshake answer and the submission payload. Pure text work, no network: the game and
// the server (server/) share this header and the text codec, nothing else.
#pragma once

#include <cstddef>
#include <string>

// The product key the server knows the game by.
constexpr const char* ScoreProductKey = "Vorlatch";
// Every request goes to this path on the server.
constexpr const char* ScoreScriptPath = "/cgi/version.pl";
constexpr const char* HandshakeQuery = "version&prg=Vorlatch";
// The encoded payload follows directly.
constexpr const char* SubmissionQueryPrefix = "hs&prg=Vorlatch&inf=";
constexpr const char* WorldTableQuery = "prg=Vorlatch&show&type=0";

// The game's own limits on what a player types: a name and the free text both hold at most
// 12 characters.
constexpr std::size_t MaxScoreNameLength = 12;
constexpr std::size_t MaxScoreTextLength = 12;

// A handshake answer is good when its first two characters are "OK".
bool IsHandshakeOk(const std::string& answer);

// The token of a handshake answer: five times the text before the first "|" is taken off
// together with that "|"; the fifth piece is the token. When the "|" run out earlier, each
// further pass takes an empty piece, so the token is the text between the fourth and the
// fifth "|", or empty without a fifth "|".
std::string CutToken(const std::string& answer);

// "type=0|name=NAME|score=SCORE|key=K|p=TOKEN|add=TEXT|z=" and as many "0" as make the length
// a multiple of 5, so that the encoded payload decodes back exactly. Values go in as they
// are: a "|" or "=" in a name or text travels as such, and the server reads the payload by
// its fixed fields.
std::string BuildScorePayload(const std::string& name, long score, char key, const std::string& token,
                              const std::string& addText);
