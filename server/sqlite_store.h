// The SQLite backend of the score store: one database file in WAL mode with full syncs, so a
// score is on disk before the server says OK. A batch is one transaction with one sync, each
// score under its own savepoint. Reads go through a second connection, which WAL lets run
// beside a commit.
#pragma once

#include "store.h"

#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

class TSqliteStore : public TScoreStore {
  public:
    // Null with a reason in `error` when the file cannot be opened or set up. `create`: make
    // the file (mode 0600) when it is missing, else that is an error.
    static std::unique_ptr<TSqliteStore> Open(const std::string& path, std::string& error,
                                              int timeoutMs = DefaultDbTimeoutMs, bool create = true);
    ~TSqliteStore() override;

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
    TSqliteStore() = default;
    // Inserts one score and updates its name's best row; false with the primary SQLite code.
    bool InsertOne(const TScoreEntry& e, int& code);
    // Runs a statement without results and resets it; true when it completed.
    bool Step(sqlite3_stmt* statement);
    // Keeps the connection's last error for the log.
    void Failed(sqlite3* db);
    // False (with the error kept) when a file of the database cannot be written.
    bool FilesWritable();
    std::string Path;
    std::mutex Lock;     // the writing connection: batches, hiding
    std::mutex ReadLock; // the reading connection
    sqlite3* Db = nullptr;
    sqlite3* ReadDb = nullptr;
    sqlite3_stmt* Savepoint = nullptr;
    sqlite3_stmt* Release = nullptr;
    sqlite3_stmt* RollbackTo = nullptr;
    sqlite3_stmt* Insert = nullptr;
    sqlite3_stmt* Best = nullptr;
    sqlite3_stmt* Begin = nullptr;
    sqlite3_stmt* Commit = nullptr;
    sqlite3_stmt* Rollback = nullptr;
    sqlite3_stmt* Select = nullptr;
    sqlite3_stmt* SelectVerified = nullptr;
    sqlite3_stmt* Hide = nullptr;
    sqlite3_stmt* Unhide = nullptr;
    sqlite3_stmt* Touch = nullptr;
};
