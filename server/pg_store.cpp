// The PostgreSQL score store (see pg_store.h). Durability is PostgreSQL's: a COMMIT returns
// after the WAL is flushed (synchronous_commit on, the default, which the session insists on).
#include "pg_store.h"

#include <libpq-fe.h>

#include <cstdlib>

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

// One round trip: the score, its name's best row, and the token's single use (the unique
// column) in one statement, so it is one transaction.
const char* const StoreQuery = R"sql(
WITH inserted AS (
    INSERT INTO scores (name, score, text, created, token) VALUES ($1, $2, $3, $4, $5)
    RETURNING id, name, score, text, created)
INSERT INTO best (name, score, text, created, id)
SELECT name, score, text, created, id FROM inserted
ON CONFLICT (name) DO UPDATE SET score = excluded.score, text = excluded.text,
    created = excluded.created, id = excluded.id
WHERE excluded.score > best.score
)sql";

const char* const TopQuery = R"sql(
SELECT name, score, text, created FROM best
WHERE name NOT IN (SELECT name FROM hidden_names)
ORDER BY score DESC, created, id LIMIT $1
)sql";

// Runs a parameterised statement; the result (null when there was none).
PGresult* Run(PGconn* c, const char* sql, const std::vector<std::string>& values) {
    std::vector<const char*> pointers;
    for (const auto& v : values) pointers.push_back(v.c_str());
    return PQexecParams(c, sql, int(values.size()), nullptr, pointers.data(), nullptr, nullptr, 0);
}

bool Ok(PGresult* r) {
    ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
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
    if (!ok) {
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
    return Connect(Conninfo, error);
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

PGresult* TPgStore::Execute(const char* sql, const std::vector<std::string>& values) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        PGconn* c = Acquire();
        if (!c) return nullptr;
        PGresult* r = Run(c, sql, values);
        if (PQstatus(c) == CONNECTION_OK || attempt == 1) {
            Release(c);
            return r;
        }
        // The database went away (a restart): the pooled connections are dead too. Drop them
        // and try once more on a fresh one. A statement is one transaction, so a retry after a
        // commit whose answer was lost finds its token used rather than storing twice.
        PQclear(r);
        PQfinish(c);
        std::lock_guard<std::mutex> hold(Lock);
        for (PGconn* dead : Free) PQfinish(dead);
        Free.clear();
    }
    return nullptr;
}

TStoreResult TPgStore::Store(const TScoreEntry& e) {
    PGresult* r =
        Execute(StoreQuery, {e.Name, std::to_string(e.Score), e.Text, std::to_string(e.Created), e.TokenId});
    TStoreResult result = TStoreResult::Failed;
    if (Ok(r)) {
        result = TStoreResult::Stored;
    } else if (r) {
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        if (state && std::string(state) == "23505") result = TStoreResult::TokenUsed;
    }
    PQclear(r);
    return result;
}

bool TPgStore::ReadTop(int limit, std::vector<TTableRow>& rows) {
    PGresult* r = Execute(TopQuery, {std::to_string(limit)});
    bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    if (ok)
        for (int i = 0; i < PQntuples(r); ++i)
            rows.push_back({PQgetvalue(r, i, 0), std::atoll(PQgetvalue(r, i, 1)), PQgetvalue(r, i, 2),
                            std::atoll(PQgetvalue(r, i, 3))});
    PQclear(r);
    return ok;
}

bool TPgStore::SetHidden(const std::string& name, bool hidden) {
    PGresult* r = Execute(hidden ? "INSERT INTO hidden_names (name) VALUES ($1) ON CONFLICT DO NOTHING"
                                 : "DELETE FROM hidden_names WHERE name = $1",
                          {name});
    bool ok = Ok(r);
    PQclear(r);
    return ok;
}
