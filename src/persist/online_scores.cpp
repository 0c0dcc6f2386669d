// Sending scores and the world table (see online_scores.h).
#include "persist/online_scores.h"

#include "persist/score_protocol.h"
#include "persist/text_codec.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/trace.h"

#include <cctype>

namespace {

std::string ScriptAddress(const std::string& query) {
    return ScoreServerAddress() + ScoreScriptPath + "?" + query;
}

// The replay of the submission made with the token: the body of a POST.
constexpr const char* ReplayQueryPrefix = "replay&prg=Vorlatch&p=";

// The token as a query value: our server's are hex digits, anything else is escaped.
std::string QueryValue(const std::string& text) {
    static const char* const Hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

} // namespace

std::string WorldScoresAddress() {
    return ScriptAddress(WorldTableQuery);
}

void OpenWorldScores() {
    ShellOpen(WorldScoresAddress());
}

TScoreSender::TScoreSender(bool waitAtTick) : WaitAtTick(waitAtTick) {}

TScoreSender::~TScoreSender() {
    Finish();
}

bool TScoreSender::Busy() const {
    return Request != nullptr || !Waiting.empty();
}

void TScoreSender::Send(const std::string& name, long score, const std::string& addText,
                        const std::string& replay) {
    Waiting.push_back({name, score, addText, replay, std::string()});
    if (!Request) StartNext();
}

void TScoreSender::StartNext() {
    if (Waiting.empty()) return;
    Current = std::move(Waiting.front());
    Waiting.pop_front();
    Step = TStep::Handshake;
    std::string url = ScriptAddress(HandshakeQuery);
    Trace("http", url);
    Request = std::make_unique<THttpGet>(url);
}

void TScoreSender::Advance(bool closing) {
    THttpAnswer answer = Request->Wait();
    Request.reset();
    if (Step == TStep::Submission && answer.Ok && answer.Body == "OK" && !Current.Replay.empty()) {
        // The submission is stored: its replay follows, bound to it by the token.
        std::string url = ScriptAddress(ReplayQueryPrefix + QueryValue(Current.Token));
        Trace("http", url);
        Step = TStep::Replay;
        Request = std::make_unique<THttpGet>(url, std::move(Current.Replay));
        return;
    }
    if (Step != TStep::Handshake) {
        // The server's verdict changes nothing here: the local table already has the score.
        StartNext();
        return;
    }
    // A failed request counts as an empty answer.
    const std::string text = answer.Ok ? answer.Body : std::string();
    if (!IsHandshakeOk(text)) {
        if (!closing) ShowMessage("Can't connect to server!");
        StartNext();
        return;
    }
    Current.Token = CutToken(text);
    std::string payload =
        BuildScorePayload(Current.Name, Current.Score, ScoreKey(), Current.Token, Current.AddText);
    std::string url = ScriptAddress(SubmissionQueryPrefix + EncodeText(payload));
    Trace("http", url);
    Step = TStep::Submission;
    Request = std::make_unique<THttpGet>(url);
}

void TScoreSender::Poll() {
    if (!Request) return;
    if (!WaitAtTick && !Request->Done()) return;
    Advance(false);
    // Headless, the submission and the replay also end before the next tick, so the run
    // repeats exactly.
    while (WaitAtTick && Request && Step != TStep::Handshake) Advance(false);
}

void TScoreSender::Finish() {
    // Sendings that have not started stay unsent: each could cost the time-outs again.
    Waiting.clear();
    while (Request) Advance(true);
}
