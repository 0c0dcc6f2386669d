// The PostgreSQL score store (see pg_store.h). Durability is PostgreSQL's: a COMMIT returns
// after the WAL is flushed (synchronous_commit on, the default, which the session insists on).
#include "pg_store.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <set>
#include <string>

namespace {

const char* const Schema = R"sql(
SELECT pg_advisory_xact_lock(72216311);
CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS scores (
    id BIGSERIAL PRIMARY KEY,
    name TEXT NOT NULL,
    score BIGINT NOT NULL,
    text TEXT NOT NULL,
    created BIGINT NOT NULL,
    token TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS best (
    name TEXT PRIMARY KEY,
    score BIGINT NOT NULL,
    text TEXT NOT NULL,
    created BIGINT NOT NULL,
    id BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS best_by_score ON best (score DESC, created, id);
CREATE TABLE IF NOT EXISTS hidden_names (name TEXT PRIMARY KEY);
)sql";

// From version 1: hidden names are kept in lower case (hiding matches names whatever their case).
const char* const UpgradeTo2 = R"sql(
DELETE FROM hidden_names WHERE name <> lower(name) AND lower(name) IN (SELECT name FROM hidden_names);
UPDATE hidden_names SET name = lower(name);
)sql";

// From version 2: each score's verification state (0 unverified, 1 pending, 2 verified,
// 3 refused) and why, and the replays, one per score (its id), with the lease of the
// verification under way.
const char* const UpgradeTo3 = R"sql(
ALTER TABLE scores ADD COLUMN IF NOT EXISTS state INTEGER NOT NULL DEFAULT 0;
ALTER TABLE scores ADD COLUMN IF NOT EXISTS reason TEXT NOT NULL DEFAULT '';
CREATE INDEX IF NOT EXISTS scores_by_state ON scores (state);
CREATE TABLE IF NOT EXISTS replays (
    id BIGINT PRIMARY KEY,
    data BYTEA NOT NULL,
    received BIGINT NOT NULL,
    lease BIGINT NOT NULL DEFAULT 0,
    tries INTEGER NOT NULL DEFAULT 0
);
)sql";

// A whole batch in one statement, so one transaction and one WAL flush. The scores come as
// arrays, in arrival order (ids follow it, so of equal scores of a name the earlier wins). A
// token already used, in the table or earlier in the batch, skips that score alone (no row
// returned for it); each name's best row is then updated once with the best of the batch.
const char* const StoreBatchQuery = R"sql(
WITH input AS (
    SELECT * FROM unnest($1::text[], $2::bigint[], $3::text[], $4::bigint[], $5::text[])
        WITH ORDINALITY AS i(name, score, text, created, token, n)),
inserted AS (
    INSERT INTO scores (name, score, text, created, token)
    SELECT name, score, text, created, token FROM input ORDER BY n
    ON CONFLICT (token) DO NOTHING
    RETURNING id, name, score, text, created, token),
batch_best AS (
    SELECT DISTINCT ON (name) name, score, text, created, id FROM inserted
    ORDER BY name, score DESC, id),
updated AS (
    INSERT INTO best (name, score, text, created, id)
    SELECT name, score, text, created, id FROM batch_best ORDER BY name
    ON CONFLICT (name) DO UPDATE SET score = excluded.score, text = excluded.text,
        created = excluded.created, id = excluded.id
    WHERE excluded.score > best.score)
SELECT token FROM inserted
)sql";

// Of the given scores, the tokens whose row is in the table exactly as sent: after a
// connection was lost during a commit, these are the scores that commit stored.
const char* const StoredAsSentQuery = R"sql(
SELECT s.token FROM scores s
JOIN unnest($1::text[], $2::bigint[], $3::text[], $4::bigint[], $5::text[]) AS i(name, score, text, created, token)
    USING (token, name, score, text, created)
)sql";

const char* const TopQuery = R"sql(
SELECT b.name, b.score, b.text, b.created, b.id, s.state FROM best b JOIN scores s ON s.id = b.id
WHERE lower(b.name) NOT IN (SELECT lower(name) FROM hidden_names)
ORDER BY b.score DESC, b.created, b.id LIMIT $1
)sql";

// Each name's best verified score (--require-verified).
const char* const TopVerifiedQuery = R"sql(
SELECT name, score, text, created, id, state FROM (
    SELECT DISTINCT ON (name) name, score, text, created, id, state FROM scores
    WHERE state = 2 ORDER BY name, score DESC, created, id) v
WHERE lower(name) NOT IN (SELECT lower(name) FROM hidden_names)
ORDER BY score DESC, created, id LIMIT $1
)sql";

// A replay for a stored score: counts of the scores found and the replays stored (0: one
// was there already). The score becomes pending in the same transaction.
const char* const StoreReplayQuery = R"sql(
WITH found AS (SELECT id FROM scores WHERE token = $1),
kept AS (
    INSERT INTO replays (id, data, received) SELECT id, $2, $3 FROM found
    ON CONFLICT (id) DO NOTHING RETURNING id),
marked AS (UPDATE scores SET state = 1, reason = '' WHERE id IN (SELECT id FROM kept))
SELECT (SELECT count(*) FROM found), (SELECT count(*) FROM kept)
)sql";

// Leases the oldest pending verification no other server holds: SKIP LOCKED passes over rows
// another server is taking this moment, the lease over those it is verifying.
const char* const TakeReplayQuery = R"sql(
WITH job AS (
    SELECT r.id FROM replays r JOIN scores s ON s.id = r.id
    WHERE s.state = 1 AND r.lease <= $1 ORDER BY r.id LIMIT 1
    FOR UPDATE OF r SKIP LOCKED)
UPDATE replays r SET lease = $2, tries = r.tries + 1 FROM job, scores s
WHERE r.id = job.id AND s.id = r.id
RETURNING r.id, r.tries, s.name, s.score, r.data
)sql";

// The best rows of the names in `gone` made again from their scores that are neither score $1
// nor refused (a name left with none loses its row): the common tail of the statements that
// refuse or remove a score.
const char* const RemakeBest = R"sql(
emptied AS (
    DELETE FROM best b WHERE b.name IN (SELECT name FROM gone)
    AND NOT EXISTS (SELECT 1 FROM scores s WHERE s.name = b.name AND s.id <> $1 AND s.state <> 3)),
remade AS (
    INSERT INTO best (name, score, text, created, id)
    SELECT DISTINCT ON (s.name) s.name, s.score, s.text, s.created, s.id FROM scores s
    WHERE s.name IN (SELECT name FROM gone) AND s.id <> $1 AND s.state <> 3
    ORDER BY s.name, s.score DESC, s.id
    ON CONFLICT (name) DO UPDATE SET score = excluded.score, text = excluded.text,
        created = excluded.created, id = excluded.id)
)sql";

// The verdict on a pending score; a refused one that was its name's best makes way for the
// name's next best score that is not refused.
const std::string FinishReplayQuery = R"sql(
WITH target AS (
    UPDATE scores SET state = $2, reason = $3 WHERE id = $1 AND state = 1 RETURNING id, state),
gone AS (SELECT b.name FROM best b JOIN target t ON b.id = t.id WHERE t.state = 3),
)sql" + std::string(RemakeBest) + "SELECT count(*) FROM target";

// Deletes one score and makes its name's best row again from the scores left, in one
// statement; returns the deleted score's name (no row: no such score).
const std::string RemoveQuery = R"sql(
WITH gone AS (DELETE FROM scores WHERE id = $1 RETURNING name),
dropped AS (DELETE FROM replays WHERE id = $1),
)sql" + std::string(RemakeBest) +
                                "SELECT name FROM gone";

bool Ok(PGresult* r) {
    ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

using TClock = std::chrono::steady_clock;

// Waits until the connection's socket is ready for `events`; false when the deadline passed.
bool WaitFor(PGconn* c, short events, TClock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
        if (left <= 0) return false;
        pollfd p{PQsocket(c), events, 0};
        int rc = poll(&p, 1, int(left));
        if (rc > 0) return true;
        if (rc < 0 && errno != EINTR) return false;
    }
}

// The answer to the command just sent on `c`, read until `deadline` (the connection is in
// non-blocking mode, so nothing here waits longer): of several results the first error, else
// the last. Null when the deadline passed or the connection broke; the connection is then
// left in the middle of its command and Release closes it.
PGresult* Await(PGconn* c, TClock::time_point deadline) {
    for (;;) {
        int flushed = PQflush(c);
        if (flushed == 0) break;
        if (flushed < 0 || !WaitFor(c, POLLIN | POLLOUT, deadline) || !PQconsumeInput(c)) return nullptr;
    }
    PGresult* kept = nullptr;
    for (;;) {
        while (PQisBusy(c))
            if (!WaitFor(c, POLLIN, deadline) || !PQconsumeInput(c)) {
                PQclear(kept);
                return nullptr;
            }
        PGresult* r = PQgetResult(c);
        if (!r) return kept;
        if (kept && !Ok(kept)) {
            PQclear(r);
        } else {
            PQclear(kept);
            kept = r;
        }
    }
}

// Runs a statement prepared on the connection with text parameters, until `deadline`.
// Parameter i is sent as bytes (a bytea) when bit i of `binary` is set.
PGresult* Run(PGconn* c, const char* name, const std::vector<std::string>& values,
              TClock::time_point deadline, unsigned binary = 0) {
    std::vector<const char*> pointers;
    std::vector<int> lengths, formats;
    for (size_t i = 0; i < values.size(); ++i) {
        pointers.push_back(values[i].c_str());
        lengths.push_back(int(values[i].size()));
        formats.push_back(binary >> i & 1u);
    }
    if (!PQsendQueryPrepared(c, name, int(values.size()), pointers.data(), lengths.data(), formats.data(), 0))
        return nullptr;
    return Await(c, deadline);
}

// Runs SQL text (no parameters; one or more statements) until `deadline`.
PGresult* RunText(PGconn* c, const std::string& sql, TClock::time_point deadline) {
    if (!PQsendQuery(c, sql.c_str())) return nullptr;
    return Await(c, deadline);
}

// The statements every connection prepares once, by name, after the schema exists.
const struct {
    const char* Name;
    std::string Sql;
} Statements[] = {
    {"store_batch", StoreBatchQuery},
    {"stored_as_sent", StoredAsSentQuery},
    {"top", TopQuery},
    {"top_verified", TopVerifiedQuery},
    {"store_replay", StoreReplayQuery},
    {"take_replay", TakeReplayQuery},
    {"finish_replay", FinishReplayQuery},
    {"read_verification", "SELECT state, reason FROM scores WHERE id = $1"},
    {"hide", "INSERT INTO hidden_names (name) VALUES (lower($1)) ON CONFLICT DO NOTHING"},
    {"unhide", "DELETE FROM hidden_names WHERE lower(name) = lower($1)"},
    {"names_like", "SELECT name FROM best WHERE lower(name) = lower($1) ORDER BY name"},
    {"remove", RemoveQuery},
};

bool Prepare(PGconn* c, TClock::time_point deadline, std::string& error) {
    for (const auto& statement : Statements) {
        PGresult* r = PQsendPrepare(c, statement.Name, statement.Sql.c_str(), 0, nullptr) ? Await(c, deadline)
                                                                                          : nullptr;
        bool ok = Ok(r);
        PQclear(r);
        if (!ok) return error = r ? PQerrorMessage(c) : "no answer in time", false;
    }
    return true;
}

// One array parameter: every element quoted, so no value is read as NULL or as a separator.
template <typename TField> std::string ArrayOf(const std::vector<const TScoreEntry*>& entries, TField field) {
    std::string out = "{";
    for (const TScoreEntry* e : entries) {
        if (out.size() > 1) out += ',';
        out += '"';
        for (char ch : field(*e)) {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        out += '"';
    }
    return out + "}";
}

std::vector<std::string> BatchValues(const std::vector<const TScoreEntry*>& entries) {
    return {ArrayOf(entries, [](const TScoreEntry& e) { return e.Name; }),
            ArrayOf(entries, [](const TScoreEntry& e) { return std::to_string(e.Score); }),
            ArrayOf(entries, [](const TScoreEntry& e) { return e.Text; }),
            ArrayOf(entries, [](const TScoreEntry& e) { return std::to_string(e.Created); }),
            ArrayOf(entries, [](const TScoreEntry& e) { return e.TokenId; })};
}

// The tokens of a result's first column.
std::set<std::string> Tokens(PGresult* r) {
    std::set<std::string> tokens;
    for (int i = 0; i < PQntuples(r); ++i) tokens.insert(PQgetvalue(r, i, 0));
    return tokens;
}

} // namespace

bool IsPostgresAddress(const std::string& databaseAddress, std::string& conninfo) {
    if (databaseAddress.rfind("postgresql://", 0) == 0 || databaseAddress.rfind("postgres://", 0) == 0) {
        conninfo = databaseAddress;
        return true;
    }
    if (databaseAddress.rfind("postgresql:", 0) == 0) {
        conninfo = databaseAddress.substr(11);
        return true;
    }
    return false;
}

std::unique_ptr<TPgStore> TPgStore::Open(const std::string& conninfo, std::string& error, int timeoutMs,
                                         bool setUp) {
    std::unique_ptr<TPgStore> store(new TPgStore());
    store->Conninfo = conninfo;
    store->TimeoutMs = timeoutMs;
    PGconn* c = store->Connect(error, false);
    if (!c) return nullptr;
    // Several servers may start together: the advisory lock lets one make or upgrade the
    // schema, in one transaction with the version check.
    auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs + 1000);
    // Changing the table (--hide, --remove) needs no right to make tables: only the check.
    PGresult* r = RunText(c, setUp ? std::string("BEGIN;") + Schema : std::string("BEGIN"), deadline);
    bool ok = Ok(r);
    if (!ok) error = r ? PQerrorMessage(c) : "the database did not answer in time";
    PQclear(r);
    int version = 0;
    if (ok) {
        r = RunText(c, "SELECT coalesce(max(version), 0) FROM schema_version", deadline);
        ok = Ok(r) && PQntuples(r) == 1;
        if (ok)
            version = std::atoi(PQgetvalue(r, 0, 0));
        else
            error = r ? PQerrorMessage(c) : "the database did not answer in time";
        PQclear(r);
    }
    if (ok && version > SchemaVersion) {
        ok = false;
        error = NewerSchemaError(version);
    }
    if (ok && version < SchemaVersion && !setUp) {
        ok = false;
        error = "the database's schema is older: start the server once to upgrade it";
    }
    if (ok && version < SchemaVersion) {
        r = RunText(c,
                    std::string(version < 2 ? UpgradeTo2 : "") + UpgradeTo3 +
                        "DELETE FROM schema_version; INSERT INTO schema_version (version) VALUES (" +
                        std::to_string(SchemaVersion) + ");",
                    deadline);
        ok = Ok(r);
        if (!ok) error = r ? PQerrorMessage(c) : "the database did not answer in time";
        PQclear(r);
    }
    if (ok) {
        r = RunText(c, "COMMIT", deadline);
        ok = Ok(r);
        if (!ok) error = r ? PQerrorMessage(c) : "the database did not answer in time";
        PQclear(r);
    }
    if (!ok || !Prepare(c, deadline, error)) {
        PQfinish(c);
        return nullptr;
    }
    store->Free.push_back(c);
    return store;
}

PGconn* TPgStore::Connect(std::string& error, bool prepare) {
    // The server's time limit wins over one in the connection string: libpq waits at least 2 s.
    std::string seconds = std::to_string(std::max(2, (TimeoutMs + 999) / 1000));
    const char* keys[] = {"dbname", "connect_timeout", nullptr};
    const char* values[] = {Conninfo.c_str(), seconds.c_str(), nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 1);
    if (PQstatus(c) != CONNECTION_OK) {
        error = PQerrorMessage(c);
        PQfinish(c);
        return nullptr;
    }
    PQsetnonblocking(c, 1);
    // Durable commits; no statement (nor a wait for a lock) outlives the time limit; and no
    // NOTICE lines in the log for tables that exist already.
    auto deadline = TClock::now() + std::chrono::milliseconds(TimeoutMs + 1000);
    PGresult* r =
        RunText(c,
                "SET synchronous_commit = on; SET statement_timeout = " + std::to_string(TimeoutMs) +
                    "; SET client_min_messages = warning",
                deadline);
    bool ok = Ok(r);
    if (!ok) error = r ? PQerrorMessage(c) : "the database did not answer in time";
    PQclear(r);
    if (ok && (!prepare || Prepare(c, deadline, error))) return c;
    PQfinish(c);
    return nullptr;
}

TPgStore::~TPgStore() {
    for (PGconn* c : Free) PQfinish(c);
}

PGconn* TPgStore::Acquire() {
    {
        std::lock_guard<std::mutex> hold(Lock);
        if (!Free.empty()) {
            PGconn* c = Free.back();
            Free.pop_back();
            return c;
        }
    }
    std::string error;
    PGconn* c = Connect(error);
    if (!c) SetError(error);
    return c;
}

void TPgStore::Release(PGconn* c) {
    if (!c) return;
    if (PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE) {
        PQfinish(c);
        return;
    }
    std::lock_guard<std::mutex> hold(Lock);
    Free.push_back(c);
}

PGresult* TPgStore::Execute(const char* statement, const std::vector<std::string>& values, bool* lost,
                            unsigned binary) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        PGconn* c = Acquire();
        if (!c) return nullptr;
        // The statement's own time-out (statement_timeout) comes first; this one catches a
        // database that does not answer at all (its host stopped).
        PGresult* r =
            Run(c, statement, values, TClock::now() + std::chrono::milliseconds(TimeoutMs + 1000), binary);
        if (PQstatus(c) == CONNECTION_OK) {
            if (!r)
                SetError("the database did not answer within " + std::to_string(TimeoutMs + 1000) + " ms");
            else if (!Ok(r))
                SetError(PQresultErrorMessage(r));
            Release(c);
            return r;
        }
        SetError(PQerrorMessage(c));
        // The database went away (a restart): the pooled connections are dead too. Drop them
        // and try once more on a fresh one; the caller learns that the first try may have
        // committed without telling.
        PQclear(r);
        PQfinish(c);
        if (lost) *lost = true;
        std::lock_guard<std::mutex> hold(Lock);
        for (PGconn* dead : Free) PQfinish(dead);
        Free.clear();
    }
    return nullptr;
}

void TPgStore::StoreBatch(const std::vector<const TScoreEntry*>& entries,
                          std::vector<TStoreResult>& results) {
    results.assign(entries.size(), TStoreResult::Failed);
    if (entries.empty()) return;
    std::vector<std::string> values = BatchValues(entries);
    bool lost = false;
    PGresult* r = Execute("store_batch", values, &lost);
    if (!Ok(r)) {
        // Not the connection: a statement error (a deadlock with another server's batch, a
        // value the database refuses). Each score alone then, so one bad score fails alone.
        bool connection = !r;
        PQclear(r);
        if (connection || entries.size() == 1) return;
        for (size_t i = 0; i < entries.size(); ++i) {
            std::vector<TStoreResult> one;
            StoreBatch({entries[i]}, one);
            results[i] = one[0];
        }
        return;
    }
    std::set<std::string> stored = Tokens(r);
    PQclear(r);
    std::set<std::string> asSent;
    if (lost && stored.size() < entries.size()) {
        // The first try's commit may have gone through with its answer lost: a score found
        // exactly as sent was stored by it, not refused.
        r = Execute("stored_as_sent", values, nullptr);
        if (Ok(r)) asSent = Tokens(r);
        PQclear(r);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& token = entries[i]->TokenId;
        results[i] =
            stored.count(token) || asSent.count(token) ? TStoreResult::Stored : TStoreResult::TokenUsed;
    }
    // The same token twice in the batch: the first is stored, the second refused.
    std::set<std::string> seen;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!seen.insert(entries[i]->TokenId).second) results[i] = TStoreResult::TokenUsed;
}

bool TPgStore::ReadTop(int limit, std::vector<TTableRow>& rows, bool verifiedOnly) {
    PGresult* r = Execute(verifiedOnly ? "top_verified" : "top", {std::to_string(limit)}, nullptr);
    bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    if (ok)
        for (int i = 0; i < PQntuples(r); ++i)
            rows.push_back({PQgetvalue(r, i, 0), std::atoll(PQgetvalue(r, i, 1)), PQgetvalue(r, i, 2),
                            std::atoll(PQgetvalue(r, i, 3)), std::atoll(PQgetvalue(r, i, 4)),
                            std::atoi(PQgetvalue(r, i, 5)) == int(TVerification::Verified)});
    PQclear(r);
    return ok;
}

bool TPgStore::Probe(bool thorough) {
    PGconn* c = Acquire();
    if (!c) return false;
    // The tables must take a writer's lock: a lock held elsewhere (LOCK TABLE, a migration)
    // would hold every score. While failing, a real write shows the database takes writes.
    const char* sql = thorough ? "BEGIN; LOCK TABLE scores, best IN ROW EXCLUSIVE MODE; "
                                 "UPDATE schema_version SET version = version; COMMIT"
                               : "BEGIN; SET LOCAL lock_timeout = 200; "
                                 "LOCK TABLE scores, best IN ROW EXCLUSIVE MODE; ROLLBACK";
    PGresult* r = RunText(c, sql, TClock::now() + std::chrono::milliseconds(TimeoutMs + 1000));
    bool ok = Ok(r);
    if (!ok) SetError(r ? PQresultErrorMessage(r) : PQerrorMessage(c));
    PQclear(r);
    Release(c);
    return ok;
}

bool TPgStore::NamesLike(const std::string& name, std::vector<std::string>& names) {
    names.clear();
    PGresult* r = Execute("names_like", {name}, nullptr);
    bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    if (ok)
        for (int i = 0; i < PQntuples(r); ++i) names.push_back(PQgetvalue(r, i, 0));
    PQclear(r);
    return ok;
}

int TPgStore::RemoveScore(long long id) {
    PGresult* r = Execute("remove", {std::to_string(id)}, nullptr);
    int result = PQresultStatus(r) == PGRES_TUPLES_OK ? (PQntuples(r) > 0 ? 1 : 0) : -1;
    PQclear(r);
    return result;
}

bool TPgStore::SetHidden(const std::string& name, bool hidden) {
    PGresult* r = Execute(hidden ? "hide" : "unhide", {name}, nullptr);
    bool ok = Ok(r);
    PQclear(r);
    return ok;
}

TReplayResult TPgStore::StoreReplay(const std::string& tokenId, const std::string& replay, int64_t now) {
    PGresult* r = Execute("store_replay", {tokenId, replay, std::to_string(now)}, nullptr, 2u);
    TReplayResult result = TReplayResult::Failed;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
        result = std::atoll(PQgetvalue(r, 0, 0)) == 0   ? TReplayResult::NoSubmission
                 : std::atoll(PQgetvalue(r, 0, 1)) == 0 ? TReplayResult::HasReplay
                                                        : TReplayResult::Stored;
    PQclear(r);
    return result;
}

bool TPgStore::TakeReplay(int64_t now, int leaseSeconds, TReplayJob& job) {
    for (;;) {
        PGresult* r =
            Execute("take_replay", {std::to_string(now), std::to_string(now + leaseSeconds)}, nullptr);
        bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
        if (ok) {
            job.Id = std::atoll(PQgetvalue(r, 0, 0));
            job.Tries = std::atoi(PQgetvalue(r, 0, 1));
            job.Name = PQgetvalue(r, 0, 2);
            job.Score = std::atoll(PQgetvalue(r, 0, 3));
            size_t length = 0;
            unsigned char* bytes =
                PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r, 0, 4)), &length);
            ok = bytes != nullptr;
            if (ok) job.Replay.assign(reinterpret_cast<const char*>(bytes), length);
            PQfreemem(bytes);
        }
        PQclear(r);
        if (!ok) return false;
        if (job.Tries <= MaxReplayTries) return true;
        // Taken too often: each time its server died mid-way. Left unverified, not retried.
        if (!FinishReplay(job.Id, TVerification::Unverified,
                          "verification given up after " + std::to_string(MaxReplayTries) + " tries"))
            return false;
    }
}

bool TPgStore::FinishReplay(long long id, TVerification state, const std::string& reason) {
    PGresult* r = Execute("finish_replay", {std::to_string(id), std::to_string(int(state)), reason}, nullptr);
    bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    return ok;
}

bool TPgStore::ReadVerification(long long id, TVerification& state, std::string& reason) {
    PGresult* r = Execute("read_verification", {std::to_string(id)}, nullptr);
    bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
    if (ok) {
        state = TVerification(std::atoi(PQgetvalue(r, 0, 0)));
        reason = PQgetvalue(r, 0, 1);
    }
    PQclear(r);
    return ok;
}
