// Sending scores and the world table (see online_scores.h).
#include "persist/online_scores.h"

#include "persist/score_protocol.h"
#include "persist/text_codec.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/trace.h"

namespace {

std::string ScriptAddress(const std::string& query) {
    return ScoreServerAddress() + ScoreScriptPath + "?" + query;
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

void TScoreSender::Send(const std::string& name, long score, const std::string& addText) {
    Waiting.push_back({name, score, addText});
    if (!Request) StartNext();
}

void TScoreSender::StartNext() {
    if (Waiting.empty()) return;
    Current = std::move(Waiting.front());
    Waiting.pop_front();
    InSubmission = false;
    std::string url = ScriptAddress(HandshakeQuery);
    Trace("http", url);
    Request = std::make_unique<THttpGet>(url);
}

void TScoreSender::Advance(bool closing) {
    THttpAnswer answer = Request->Wait();
    Request.reset();
    if (InSubmission) {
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
    std::string payload =
        BuildScorePayload(Current.Name, Current.Score, ScoreKey(), CutToken(text), Current.AddText);
    std::string url = ScriptAddress(SubmissionQueryPrefix + EncodeText(payload));
    Trace("http", url);
    InSubmission = true;
    Request = std::make_unique<THttpGet>(url);
}

void TScoreSender::Poll() {
    if (!Request) return;
    if (!WaitAtTick && !Request->Done()) return;
    Advance(false);
    // Headless, the submission also ends before the next tick, so the run repeats exactly.
    if (WaitAtTick && Request && InSubmission) Advance(false);
}

void TScoreSender::Finish() {
    // Sendings that have not started stay unsent: each could cost the time-outs again.
    Waiting.clear();
    while (Request) Advance(true);
}
