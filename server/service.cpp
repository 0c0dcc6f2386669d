// The score server's answers (see service.h).
#include "service.h"

#include "page.h"
#include "payload.h"

#include "persist/score_protocol.h"
#include "persist/text_codec.h"

#include <future>
#include <utility>

namespace {

// Builds a plain response from a status, body and log kind. Content type and headers keep
// TResponse's defaults, so each caller adds its own headers where it needs them.
TResponse Text(int status, const std::string& body, const char* kind) {
    TResponse r;
    r.Status = status;
    r.Body = body;
    r.Kind = kind;
    return r;
}

// A refused submission. The body is "ERROR " followed by the reason, so Refuse(403, "wrong key")
// answers 403 with "ERROR wrong key", logged as a submission.
TResponse Refuse(int status, const std::string& reason) {
    return Text(status, "ERROR " + reason, "submission");
}

} // namespace

// The writer gets AfterBatch as its callback, so each committed batch refreshes the cached table
// before its scores are answered. The two worker threads start only in the body, once every member
// they use is constructed.
TScoreService::TScoreService(TScoreStore& store, const TTokenIssuer& tokens, TServiceSettings settings)
    : Store(store), Tokens(tokens), Settings(settings), Limits(settings.RatePerMinute),
      Writer(store, &Counters,
             [this](const auto& entries, const auto& results) { AfterBatch(entries, results); }) {
    PageReader = std::thread([this] { ReadPages(); });
    ReplayWriter = std::thread([this] { WriteReplays(); });
}

// Each worker is stopped under its own lock and then joined. Both loops return only when their
// queue is empty, so every request already handed to Finish still gets its answer. The writer is
// declared last, so it is destroyed after this body ends.
TScoreService::~TScoreService() {
    {
        std::lock_guard<std::mutex> hold(PageLock);
        PageStopping = true;
    }
    PageWake.notify_one();
    PageReader.join();
    {
        std::lock_guard<std::mutex> hold(ReplayLock);
        ReplayStopping = true;
    }
    ReplayWake.notify_one();
    ReplayWriter.join();
}

// Begin answers most requests at once. The rest go through Finish, and this thread blocks on the
// promise until the writer, the page reader or the replay thread delivers the answer. Capturing
// the promise by reference works because get() cannot return before set_value has run.
TResponse TScoreService::Handle(const std::string& method, const std::string& target,
                                const std::string& address, int64_t now, int64_t nowMs) {
    TResponse answer;
    TPending pending;
    if (Begin(method, target, address, now, nowMs, answer, pending)) return answer;
    std::promise<TResponse> done;
    Finish(std::move(pending), [&done](TResponse later) { done.set_value(std::move(later)); });
    return done.get_future().get();
}

// Routes the remaining work by its kind: a score joins the writer's batches, and replays and table
// reads join their own queues. Each notify happens after its lock is released, so the woken thread
// can take the lock at once.
void TScoreService::Finish(TPending pending, std::function<void(TResponse)> later) {
    if (pending.Kind == TPending::Score) {
        Writer.Add(std::move(pending.Entry),
                   [this, later = std::move(later)](TStoreResult result) { later(AnswerFor(result)); });
        return;
    }
    if (pending.Kind == TPending::Replay) {
        {
            std::lock_guard<std::mutex> hold(ReplayLock);
            ReplayQueue.emplace_back(std::move(pending), std::move(later));
        }
        ReplayWake.notify_one();
        return;
    }
    {
        std::lock_guard<std::mutex> hold(PageLock);
        PageQueue.emplace_back(std::move(pending), std::move(later));
    }
    PageWake.notify_one();
}

// One read of the table answers every page asked for while the one before was read: under
// load the database sees one reader however many browsers wait.
void TScoreService::ReadPages() {
    // Kept across rounds and cleared after each one. Swapping it with PageQueue leaves the queue
    // empty for new requests while this thread works outside the lock.
    std::vector<std::pair<TPending, std::function<void(TResponse)>>> waiting;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(PageLock);
            PageWake.wait(hold, [this] { return PageStopping || !PageQueue.empty(); });
            // Reached with an empty queue only when stopping. Requests still queued are served
            // first, even after PageStopping is set.
            if (PageQueue.empty()) return;
            waiting.swap(PageQueue);
        }
        // The latest queued request's time stands for all of them, both to judge the cache and to
        // stamp what is rendered now.
        int64_t nowMs = waiting.back().first.NowMs;
        std::string bodies[2];
        // Each format is checked on its own. If only the JSON has expired, the HTML comes from the
        // cache and the read renders only the JSON.
        bool have[2] = {CachedTable(false, nowMs, bodies[0]), CachedTable(true, nowMs, bodies[1])};
        bool read = true;
        std::string why;
        if (!have[0] || !have[1]) {
            // The generation is taken before the table is read, so a batch or a verdict that lands
            // during the read is noticed afterwards.
            uint64_t generation = 0;
            {
                std::lock_guard<std::mutex> hold(CacheLock);
                generation = Generation;
            }
            std::vector<TTableRow> rows;
            read = Store.ReadTop(TableRows, rows, Settings.RequireVerified);
            if (read) {
                for (int json = 0; json < 2; ++json)
                    if (!have[json])
                        bodies[json] =
                            json ? RenderTableJson(rows) : RenderTablePage(rows, Settings.RequireVerified);
                std::lock_guard<std::mutex> hold(CacheLock);
                // A score stored while this was read may be missing from it: then it is not kept.
                if (generation == Generation) {
                    for (int json = 0; json < 2; ++json)
                        if (!have[json]) Cache[json] = {bodies[json], nowMs, true};
                    // These two feed AfterBatch's test of whether a new score can reach the table.
                    ShownRows = rows.size();
                    LowestShown = rows.empty() ? 0 : rows.back().Score;
                }
            } else {
                // A failed read puts the store's error into every waiting answer's Why, and the
                // writer is told through Failing().
                why = Store.LastError();
                Writer.Failing();
            }
        }
        // Every request swapped out in this round is answered, either fresh or with 503, so none
        // is left waiting.
        for (auto& [pending, later] : waiting) {
            bool json = pending.Kind == TPending::Json;
            if (!read) {
                TResponse r = Text(503, "ERROR storage unavailable", json ? "json" : "page");
                r.Why = why;
                later(std::move(r));
            } else {
                // The bodies are indexed by the bool: 0 is the HTML page and 1 is the JSON.
                later(PageAnswer(json, bodies[json]));
            }
        }
        waiting.clear();
    }
}

void TScoreService::WriteReplays() {
    std::vector<std::pair<TPending, std::function<void(TResponse)>>> waiting;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(ReplayLock);
            ReplayWake.wait(hold, [this] { return ReplayStopping || !ReplayQueue.empty(); });
            if (ReplayQueue.empty()) return;
            waiting.swap(ReplayQueue);
        }
        // Replays are stored one after another in arrival order, each in its own store
        // transaction.
        for (auto& [pending, later] : waiting) {
            TReplayResult result = Store.StoreReplay(pending.TokenId, pending.Bytes, pending.Now);
            // The body is emptied, then its upload place is given back, so another upload can be
            // accepted before this answer is sent.
            pending.Bytes.clear();
            ReleaseUpload();
            TResponse r;
            switch (result) {
            case TReplayResult::Stored:
                r = Text(200, "OK", "replay");
                // Before the answer, so that nothing calls out once every answer is given.
                if (ReplayStored) ReplayStored();
                break;
            case TReplayResult::NoSubmission:
                r = Text(404, "ERROR no such submission", "replay");
                break;
            case TReplayResult::HasReplay:
                r = Text(409, "ERROR replay already stored", "replay");
                break;
            // A storage failure carries the store's error in Why, and the writer is told through
            // Failing(), as for a failed table read.
            case TReplayResult::Failed:
                r = Text(503, "ERROR storage unavailable", "replay");
                r.Why = Store.LastError();
                Writer.Failing();
                break;
            }
            later(std::move(r));
        }
        waiting.clear();
    }
}

// Invalidating both renderings makes the next page read the table. The bumped generation stops a
// read already under way in ReadPages or AfterBatch from caching rows from before the verdict.
void TScoreService::TableChanged() {
    std::lock_guard<std::mutex> hold(CacheLock);
    Cache[0].Valid = Cache[1].Valid = false;
    ++Generation;
}

bool TScoreService::CheckReplay(const TScoreQuery& query, const std::string& address, int64_t now,
                                int64_t nowMs, TResponse& answer, TPending& pending) {
    auto refuse = [&answer](int status, const char* reason) {
        answer = Text(status, std::string("ERROR ") + reason, "replay");
        return true;
    };
    // The rate limit comes first, so a flood is refused before any token is checked.
    if (!Limits.Allow(address, 2, nowMs)) return refuse(429, "too many requests");
    std::string tokenId;
    // tokenId names the submission the replay belongs to; StoreReplay finds the score by it.
    switch (Tokens.Check(query.Token, now, tokenId)) {
    case TTokenCheck::Good:
        break;
    case TTokenCheck::Bad:
        return refuse(403, "bad token");
    case TTokenCheck::Expired:
        return refuse(403, "expired token");
    }
    if (!Writer.StorageOk()) {
        refuse(503, "storage unavailable");
        answer.Why = "the database failed its last check";
        return true;
    }
    // A bounded number of replays in memory at once, however many arrive: the others are
    // refused before their bodies are read, and nothing already taken is dropped.
    if (UploadsHeld.fetch_add(1) >= Settings.ReplayPlaces) {
        UploadsHeld.fetch_sub(1);
        refuse(503, "too many replays at once");
        answer.Why = "all " + std::to_string(Settings.ReplayPlaces) + " replay places taken";
        return true;
    }
    // From here the place stays taken until WriteReplays stores the replay, or until the caller
    // gives it back with ReleaseUpload. Bytes is left for the caller to fill.
    pending.Kind = TPending::Replay;
    pending.TokenId = tokenId;
    pending.Now = now;
    return false;
}

// Answers from the writer's last storage verdict alone, so no database call is made here.
TResponse TScoreService::Health() const {
    TResponse r = StorageOk() ? Text(200, "ok", "health") : Text(503, "ERROR storage unavailable", "health");
    if (r.Status == 503) r.Why = "the database failed its last check";
    r.Headers.push_back({"Cache-Control", "no-store"});
    return r;
}

// Both formats carry nosniff and no-store, but only the HTML page carries the
// Content-Security-Policy.
TResponse TScoreService::PageAnswer(bool json, std::string body) {
    TResponse r;
    r.Status = 200;
    r.Body = std::move(body);
    if (json) {
        r.Kind = "json";
        r.ContentType = "application/json";
    } else {
        r.Kind = "page";
        r.ContentType = "text/html; charset=utf-8";
        r.Headers.push_back({"Content-Security-Policy", PageSecurityPolicy()});
    }
    r.Headers.push_back({"X-Content-Type-Options", "nosniff"});
    r.Headers.push_back({"Cache-Control", "no-store"});
    return r;
}

void TScoreService::AfterBatch(const std::vector<const TScoreEntry*>& entries,
                               const std::vector<TStoreResult>& results) {
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> hold(CacheLock);
        // A score below a full table changes nothing: the rendered table stays.
        bool changes = false;
        // A stored score changes the table unless all of these hold: the table is full, the score
        // is below the lowest row, and both renderings are valid. With 100 rows shown and a lowest
        // score of 5000, a stored 4000 changes nothing. A stored 5000 counts as a change, and so
        // does any stored score while a rendering is invalid.
        for (size_t i = 0; i < entries.size() && i < results.size(); ++i)
            if (results[i] == TStoreResult::Stored &&
                !(ShownRows >= size_t(TableRows) && entries[i]->Score < LowestShown && Cache[0].Valid &&
                  Cache[1].Valid))
                changes = true;
        if (!changes) return;
        // Invalidated before the read, so pages asked for meanwhile go to ReadPages instead of
        // getting the old rendering.
        Cache[0].Valid = Cache[1].Valid = false;
        // The new generation is remembered. If another batch or a verdict bumps it before this
        // render is stored, this render is dropped.
        generation = ++Generation;
    }
    // The read and both renderings happen outside CacheLock, so CachedTable and ReadPages are not
    // held up meanwhile.
    std::vector<TTableRow> rows;
    if (!Store.ReadTop(TableRows, rows, Settings.RequireVerified)) return; // the next page reads it (503)
    std::string page = RenderTablePage(rows, Settings.RequireVerified), json = RenderTableJson(rows);
    std::lock_guard<std::mutex> hold(CacheLock);
    if (generation != Generation) return;
    // A batch has no request time of its own. The latest request's time, stored by Begin, stamps
    // the rendering, so CachedTable ages it on the same clock as the requests.
    int64_t nowMs = LastNowMs.load(std::memory_order_relaxed);
    Cache[0] = {std::move(page), nowMs, true};
    Cache[1] = {std::move(json), nowMs, true};
    ShownRows = rows.size();
    LowestShown = rows.empty() ? 0 : rows.back().Score;
}

bool TScoreService::Begin(const std::string& method, const std::string& target, const std::string& address,
                          int64_t now, int64_t nowMs, TResponse& answer, TPending& pending) {
    answer = TResponse();
    TResponse& r = answer;
    // Every request records its time here, for AfterBatch's rendering stamp.
    LastNowMs.store(nowMs, std::memory_order_relaxed);
    // Each comma expression sets the answer and returns true, which means the request is answered.
    if (target.size() > MaxTargetLength) return r = Text(414, "ERROR request too long", "other"), true;
    if (method != "GET" && method != "HEAD" && method != "POST")
        return r = Text(404, "not found", "other"), true;
    // When there is no '?', question is npos. The compare then checks the whole target against the
    // script path, and the query string is empty.
    size_t question = target.find('?');
    // /healthz answers GET and HEAD. A POST to it falls through to the path check and gets 404.
    if (target == "/healthz" && method != "POST") return r = Health(), true;
    if (target.compare(0, question, ScoreScriptPath) != 0) return r = Text(404, "not found", "other"), true;
    TScoreQuery query =
        ParseScoreQuery(question == std::string::npos ? std::string() : target.substr(question + 1));
    // A replay comes as the body of a POST, and only a replay does.
    if ((method == "POST") != (query.Kind == TQueryKind::Replay))
        return r = Text(404, "not found", "other"), true;
    switch (query.Kind) {
    case TQueryKind::Replay:
        return CheckReplay(query, address, now, nowMs, r, pending);
    case TQueryKind::Unknown:
        return r = Text(404, "not found", "other"), true;
    case TQueryKind::Handshake: {
        if (!Limits.Allow(address, 0, nowMs))
            return r = Text(429, "ERROR too many requests", "handshake"), true;
        // A token for a score that cannot be stored would lose it without a word: the game
        // reads only the handshake's answer, and a failed one tells the player.
        if (!Writer.StorageOk()) {
            r = Text(503, "ERROR storage unavailable", "handshake");
            r.Why = "the database failed its last check";
            return true;
        }
        // The handshake body is pipe-separated: OK, the server name, the version, the date of now
        // and a fresh token, followed by a trailing separator.
        r = Text(200,
                 std::string("OK|") + ServerName + "|" + ServerVersion + "|" + DateText(now) + "|" +
                     Tokens.Issue(now) + "|",
                 "handshake");
        break;
    }
    case TQueryKind::Submission: {
        // The limit is counted before the HEAD refusal, so a HEAD submission also uses up the
        // address's allowance.
        if (!Limits.Allow(address, 1, nowMs)) return r = Refuse(429, "too many requests"), true;
        // A HEAD asks for the answer's headers: it must not store anything.
        if (method == "HEAD") return r = Refuse(405, "send scores with GET"), true;
        pending.Kind = TPending::Score;
        // Check returns true with a refusal in the answer, or false with pending.Entry ready to
        // store.
        return Check(query.Inf, now, r, pending.Entry);
    }
    case TQueryKind::Page:
    case TQueryKind::Json: {
        bool json = query.Kind == TQueryKind::Json;
        std::string body;
        // A fresh rendering is answered at once on this thread. Otherwise the request waits for
        // ReadPages and carries its time there.
        if (CachedTable(json, nowMs, body)) return r = PageAnswer(json, std::move(body)), true;
        pending.Kind = json ? TPending::Json : TPending::Page;
        pending.NowMs = nowMs;
        return false;
    }
    }
    // Only a handshake answer reaches this point: its case breaks, while every other case returns.
    r.Headers.push_back({"X-Content-Type-Options", "nosniff"});
    r.Headers.push_back({"Cache-Control", "no-store"});
    return true;
}

bool TScoreService::CachedTable(bool json, int64_t nowMs, std::string& body) {
    std::lock_guard<std::mutex> hold(CacheLock);
    const TCached& c = Cache[json];
    // A rendering counts only while it is valid, not stamped after the request, and younger than
    // PageCacheMs. Rendered at 5000, it answers a request at 5999. A request at 6000, or one at
    // 4990, makes the table be read again.
    if (!c.Valid || nowMs - c.RenderedMs < 0 || nowMs - c.RenderedMs >= PageCacheMs) return false;
    body = c.Body;
    return true;
}

bool TScoreService::Check(const std::string& inf, int64_t now, TResponse& answer, TScoreEntry& entry) {
    TSubmission s;
    std::string reason;
    // The payload is decoded and parsed first. A parse failure answers 400 with the parser's
    // reason.
    if (!ParseScorePayload(DecodeText(inf), s, reason)) return answer = Refuse(400, reason), true;
    // The key is compared before the token, so a wrong key is refused with 403 whatever the token
    // is.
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
    // Value checks come last, once the token is known to be good.
    if (!CheckSubmissionValues(s, reason)) return answer = Refuse(400, reason), true;
    // The entry carries the server's time, not the client's, and the token id, which the scores
    // table keeps unique.
    entry = {s.Name, s.Score, s.Text, now, tokenId};
    return false;
}

TResponse TScoreService::AnswerFor(TStoreResult result) {
    switch (result) {
    case TStoreResult::Stored:
        return Text(200, "OK", "submission");
    // The store already holds a score for this token, so the answer is 409 and nothing new is
    // stored.
    case TStoreResult::TokenUsed:
        return Refuse(409, "used token");
    case TStoreResult::Failed:
        break;
    }
    // Not the client's fault: the token is still unused, so the same submission may be retried.
    TResponse r = Text(503, "ERROR storage unavailable", "submission");
    r.Why = Store.LastError();
    return r;
}
