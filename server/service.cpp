// The score server's answers (see service.h).
#include "service.h"

#include "page.h"
#include "payload.h"

#include "persist/score_protocol.h"
#include "persist/text_codec.h"

#include <future>
#include <utility>

namespace {

TResponse Text(int status, const std::string& body, const char* kind) {
    TResponse r;
    r.Status = status;
    r.Body = body;
    r.Kind = kind;
    return r;
}

TResponse Refuse(int status, const std::string& reason) {
    return Text(status, "ERROR " + reason, "submission");
}

} // namespace

TScoreService::TScoreService(TScoreStore& store, const TTokenIssuer& tokens, TServiceSettings settings)
    : Store(store), Tokens(tokens), Settings(settings), Limits(settings.RatePerMinute), Writer(store) {}

TResponse TScoreService::Handle(const std::string& method, const std::string& target,
                                const std::string& address, int64_t now, int64_t nowMs) {
    TResponse answer;
    TScoreEntry entry;
    if (Begin(method, target, address, now, nowMs, answer, entry)) return answer;
    std::promise<TResponse> stored;
    StoreLater(std::move(entry), [&stored](TResponse later) { stored.set_value(std::move(later)); });
    return stored.get_future().get();
}

void TScoreService::StoreLater(TScoreEntry entry, std::function<void(TResponse)> later) {
    Writer.Add(std::move(entry),
               [this, later = std::move(later)](TStoreResult result) { later(AnswerFor(result)); });
}

bool TScoreService::Begin(const std::string& method, const std::string& target, const std::string& address,
                          int64_t now, int64_t nowMs, TResponse& answer, TScoreEntry& entry) {
    answer = TResponse();
    TResponse& r = answer;
    if (target.size() > MaxTargetLength) return r = Text(414, "ERROR request too long", "other"), true;
    if (method != "GET" && method != "HEAD") return r = Text(404, "not found", "other"), true;
    size_t question = target.find('?');
    if (target.compare(0, question, ScoreScriptPath) != 0) return r = Text(404, "not found", "other"), true;
    TScoreQuery query =
        ParseScoreQuery(question == std::string::npos ? std::string() : target.substr(question + 1));
    switch (query.Kind) {
    case TQueryKind::Unknown:
        return r = Text(404, "not found", "other"), true;
    case TQueryKind::Handshake: {
        if (!Limits.Allow(address, 0, nowMs))
            return r = Text(429, "ERROR too many requests", "handshake"), true;
        r = Text(200,
                 std::string("OK|") + ServerName + "|" + ServerVersion + "|" + DateText(now) + "|" +
                     Tokens.Issue(now) + "|",
                 "handshake");
        break;
    }
    case TQueryKind::Submission: {
        if (!Limits.Allow(address, 1, nowMs)) return r = Refuse(429, "too many requests"), true;
        return Check(query.Inf, now, r, entry);
    }
    case TQueryKind::Page:
        if (!CachedTable(false, nowMs, r.Body))
            return r = Text(503, "ERROR storage unavailable", "page"), true;
        r.Status = 200;
        r.Kind = "page";
        r.ContentType = "text/html; charset=utf-8";
        r.Headers.push_back({"Content-Security-Policy", PageSecurityPolicy()});
        break;
    case TQueryKind::Json:
        if (!CachedTable(true, nowMs, r.Body))
            return r = Text(503, "ERROR storage unavailable", "json"), true;
        r.Status = 200;
        r.Kind = "json";
        r.ContentType = "application/json";
        break;
    }
    r.Headers.push_back({"X-Content-Type-Options", "nosniff"});
    r.Headers.push_back({"Cache-Control", "no-store"});
    return true;
}

bool TScoreService::CachedTable(bool json, int64_t nowMs, std::string& body) {
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> hold(CacheLock);
        const TCached& c = Cache[json];
        if (c.Valid && nowMs - c.RenderedMs >= 0 && nowMs - c.RenderedMs < PageCacheMs) {
            body = c.Body;
            return true;
        }
        generation = Generation;
    }
    std::vector<TTableRow> rows;
    if (!Store.ReadTop(TableRows, rows)) return false;
    body = json ? RenderTableJson(rows) : RenderTablePage(rows);
    std::lock_guard<std::mutex> hold(CacheLock);
    // A score stored while this was rendered may be missing from it: then it is not kept.
    if (generation == Generation) Cache[json] = {body, nowMs, true};
    return true;
}

bool TScoreService::Check(const std::string& inf, int64_t now, TResponse& answer, TScoreEntry& entry) {
    TSubmission s;
    std::string reason;
    if (!ParseScorePayload(DecodeText(inf), s, reason)) return answer = Refuse(400, reason), true;
    if (s.Key != Settings.Key) return answer = Refuse(403, "wrong key"), true;
    std::string tokenId;
    switch (Tokens.Check(s.Token, now, tokenId)) {
    case TTokenCheck::Good:
        break;
    case TTokenCheck::Bad:
        return answer = Refuse(403, "bad token"), true;
    case TTokenCheck::Expired:
        return answer = Refuse(403, "expired token"), true;
    }
    if (!CheckSubmissionValues(s, reason)) return answer = Refuse(400, reason), true;
    entry = {s.Name, s.Score, s.Text, now, tokenId};
    return false;
}

TResponse TScoreService::AnswerFor(TStoreResult result) {
    switch (result) {
    case TStoreResult::Stored: {
        // The player who just sent a score finds it on the page at once.
        std::lock_guard<std::mutex> hold(CacheLock);
        Cache[0].Valid = Cache[1].Valid = false;
        ++Generation;
        return Text(200, "OK", "submission");
    }
    case TStoreResult::TokenUsed:
        return Refuse(409, "used token");
    case TStoreResult::Failed:
        break;
    }
    // Not the client's fault: the token is still unused, so the same submission may be retried.
    return Text(503, "ERROR storage unavailable", "submission");
}
