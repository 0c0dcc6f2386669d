// The SQLite backend of the score store: one database file in WAL mode with full syncs, so a
// score is on disk before the server says OK. One connection shared under a mutex: SQLite
// writes one transaction at a time anyway.
#pragma once

#include "store.h"

#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

class TSqliteStore : public TScoreStore {
  public:
    // Null with a reason in `error` when the file cannot be opened or set up.
    static std::unique_ptr<TSqliteStore> Open(const std::string& path, std::string& error);
    ~TSqliteStore() override;

    TStoreResult Store(const TScoreEntry& entry) override;
    std::vector<TTableRow> Top(int limit) override;
    bool SetHidden(const std::string& name, bool hidden) override;

  private:
    TSqliteStore() = default;
    // Runs a statement without results and resets it; true when it completed.
    bool Step(sqlite3_stmt* statement);
    std::mutex Lock;
    sqlite3* Db = nullptr;
    sqlite3_stmt* Insert = nullptr;
    sqlite3_stmt* Best = nullptr;
    sqlite3_stmt* Begin = nullptr;
    sqlite3_stmt* Commit = nullptr;
    sqlite3_stmt* Rollback = nullptr;
    sqlite3_stmt* Select = nullptr;
    sqlite3_stmt* Hide = nullptr;
    sqlite3_stmt* Unhide = nullptr;
};
