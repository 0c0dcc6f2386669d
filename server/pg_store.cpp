// The PostgreSQL score store (see pg_store.h). Durability is PostgreSQL's: a COMMIT returns
// after the WAL is flushed (synchronous_commit on, the default, which the session insists on).
#include "pg_store.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <set>

namespace {

constexpr int SchemaVersion = 1;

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
INSERT INTO schema_version (version) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM schema_version);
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
SELECT name, score, text, created FROM best
WHERE name NOT IN (SELECT name FROM hidden_names)
ORDER BY score DESC, created, id LIMIT $1
)sql";

// Runs a statement prepared on the connection with text parameters; the result (null when
// there was none).
PGresult* Run(PGconn* c, const char* name, const std::vector<std::string>& values) {
    std::vector<const char*> pointers;
    for (const auto& v : values) pointers.push_back(v.c_str());
    return PQexecPrepared(c, name, int(values.size()), pointers.data(), nullptr, nullptr, 0);
}

bool Ok(PGresult* r) {
    ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// The statements every connection prepares once, by name, after the schema exists.
const struct {
    const char* Name;
    const char* Sql;
} Statements[] = {
    {"store_batch", StoreBatchQuery},
    {"stored_as_sent", StoredAsSentQuery},
    {"top", TopQuery},
    {"hide", "INSERT INTO hidden_names (name) VALUES ($1) ON CONFLICT DO NOTHING"},
    {"unhide", "DELETE FROM hidden_names WHERE name = $1"},
};

bool Prepare(PGconn* c, std::string& error) {
    for (const auto& statement : Statements) {
        PGresult* r = PQprepare(c, statement.Name, statement.Sql, 0, nullptr);
        bool ok = Ok(r);
        PQclear(r);
        if (!ok) return error = PQerrorMessage(c), false;
    }
    return true;
}

PGconn* Connect(const std::string& conninfo, std::string& error) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        error = PQerrorMessage(c);
        PQfinish(c);
        return nullptr;
    }
    PGresult* r = PQexec(c, "SET synchronous_commit = on");
    PQclear(r);
    return c;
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

bool IsPostgresSpec(const std::string& spec, std::string& conninfo) {
    if (spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0) {
        conninfo = spec;
        return true;
    }
    if (spec.rfind("postgresql:", 0) == 0) {
        conninfo = spec.substr(11);
        return true;
    }
    return false;
}

std::unique_ptr<TPgStore> TPgStore::Open(const std::string& conninfo, std::string& error) {
    std::unique_ptr<TPgStore> store(new TPgStore());
    store->Conninfo = conninfo;
    PGconn* c = Connect(conninfo, error);
    if (!c) return nullptr;
    // Several servers may start together: the advisory lock lets one create the schema.
    PGresult* r = PQexec(c, (std::string("BEGIN;") + Schema + "COMMIT;").c_str());
    bool ok = Ok(r);
    if (!ok) error = PQerrorMessage(c);
    PQclear(r);
    if (ok) {
        r = PQexec(c, "SELECT max(version) FROM schema_version");
        ok = Ok(r) && PQntuples(r) == 1 && std::atoi(PQgetvalue(r, 0, 0)) == SchemaVersion;
        if (!ok) error = "the database's schema is not version " + std::to_string(SchemaVersion);
        PQclear(r);
    }
    if (!ok || !Prepare(c, error)) {
        PQfinish(c);
        return nullptr;
    }
    store->Free.push_back(c);
    return store;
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
    PGconn* c = Connect(Conninfo, error);
    if (c && !Prepare(c, error)) {
        PQfinish(c);
        return nullptr;
    }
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

PGresult* TPgStore::Execute(const char* statement, const std::vector<std::string>& values, bool* lost) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        PGconn* c = Acquire();
        if (!c) return nullptr;
        PGresult* r = Run(c, statement, values);
        if (PQstatus(c) == CONNECTION_OK) {
            Release(c);
            return r;
        }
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

bool TPgStore::ReadTop(int limit, std::vector<TTableRow>& rows) {
    PGresult* r = Execute("top", {std::to_string(limit)}, nullptr);
    bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    if (ok)
        for (int i = 0; i < PQntuples(r); ++i)
            rows.push_back({PQgetvalue(r, i, 0), std::atoll(PQgetvalue(r, i, 1)), PQgetvalue(r, i, 2),
                            std::atoll(PQgetvalue(r, i, 3))});
    PQclear(r);
    return ok;
}

bool TPgStore::SetHidden(const std::string& name, bool hidden) {
    PGresult* r = Execute(hidden ? "hide" : "unhide", {name}, nullptr);
    bool ok = Ok(r);
    PQclear(r);
    return ok;
}
