// The PostgreSQL backend of the score store, for several servers on one database: the same
// tables and behaviour as the SQLite one, prepared parameterised statements only, a batch of
// scores in one statement (one transaction, one WAL flush), a pool of connections (one for
// each thread that needs one at the same moment), and a lost connection made anew on the next
// request; meanwhile requests fail (the server answers 503) and nothing is lost.
#pragma once

#include "store.h"

#include <mutex>
#include <vector>

struct pg_conn;

class TPgStore : public TScoreStore {
  public:
    // `conninfo`: a libpq connection string or URI. Creates or migrates the schema. Null with a
    // reason in `error` when the database cannot be reached or set up.
    // `timeoutMs` bounds connecting and every statement (a lock held elsewhere, a stopped
    // database host): the call fails then, and the server answers 503.
    // `setUp`: make or upgrade the schema (else only check that it is this server's).
    static std::unique_ptr<TPgStore> Open(const std::string& conninfo, std::string& error,
                                          int timeoutMs = DefaultDbTimeoutMs, bool setUp = true);
    ~TPgStore() override;

    void StoreBatch(const std::vector<const TScoreEntry*>& entries,
                    std::vector<TStoreResult>& results) override;
    bool ReadTop(int limit, std::vector<TTableRow>& rows, bool verifiedOnly) override;
    TReplayResult StoreReplay(const std::string& tokenId, const std::string& replay, int64_t now) override;
    bool TakeReplay(int64_t now, int leaseSeconds, TReplayJob& job) override;
    bool FinishReplay(long long id, TVerification state, const std::string& reason) override;
    bool ReadVerification(long long id, TVerification& state, std::string& reason) override;
    bool SetHidden(const std::string& name, bool hidden) override;
    bool Probe(bool thorough) override;
    bool NamesLike(const std::string& name, std::vector<std::string>& names) override;
    int RemoveScore(long long id) override;

  private:
    TPgStore() = default;
    // A new connection with the session's settings and (`prepare`) its statements.
    pg_conn* Connect(std::string& error, bool prepare = true);
    // A connection of the pool, made when none is free; null when the database is unreachable.
    pg_conn* Acquire();
    // Back to the pool, or closed when it is broken.
    void Release(pg_conn* connection);
    // Runs a prepared statement on a pooled connection, again on a fresh one when the
    // connection turns out dead (then `lost`, when given, is set: the first try may have
    // committed). Null when the database cannot be reached. Parameter i goes as bytes when
    // bit i of `binary` is set.
    struct pg_result* Execute(const char* statement, const std::vector<std::string>& values, bool* lost,
                              unsigned binary = 0);

    std::string Conninfo;
    int TimeoutMs = DefaultDbTimeoutMs;
    std::mutex Lock;
    std::vector<pg_conn*> Free;
};

// Whether `databaseAddress` names a PostgreSQL database ("postgresql://...", "postgres://..." or
// "postgresql:CONNINFO"), and the connection string for libpq.
bool IsPostgresAddress(const std::string& databaseAddress, std::string& conninfo);
