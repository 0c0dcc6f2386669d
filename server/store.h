// Where the scores live, behind one small interface so that another database can take the
// place of SQLite. A backend is shared by the server's threads and must be safe for that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TScoreEntry {
    std::string Name;
    long long Score = 0;
    std::string Text;
    int64_t Created = 0; // seconds since 1970
    std::string TokenId; // a score per token: the store refuses a second one
};

enum class TStoreResult { Stored, TokenUsed, Failed };

// One row of the world table: a name's best score (the earliest of equal ones).
struct TTableRow {
    std::string Name;
    long long Score = 0;
    std::string Text;
    int64_t Created = 0;
};

class TScoreStore {
  public:
    virtual ~TScoreStore() = default;
    // Stores a score and uses up its token in one transaction. Stored means durable: the row
    // survives a crash or a power cut from the moment this returns.
    virtual TStoreResult Store(const TScoreEntry& entry) = 0;
    // The best score of each name not hidden, highest first (equal scores: the earlier first),
    // at most `limit` rows. False when the store cannot be read (the database is down).
    virtual bool ReadTop(int limit, std::vector<TTableRow>& rows) = 0;
    // ReadTop, with no rows on a failure.
    std::vector<TTableRow> Top(int limit) {
        std::vector<TTableRow> rows;
        if (!ReadTop(limit, rows)) rows.clear();
        return rows;
    }
    // Takes a name off the table, or puts it back; its rows stay. False on a storage failure.
    virtual bool SetHidden(const std::string& name, bool hidden) = 0;
};

// Opens the store named by `spec`: "sqlite:PATH" (created when missing), or PostgreSQL as
// "postgresql://..." or "postgresql:CONNINFO". Null with a reason in `error` when the address or
// the database is unusable.
std::unique_ptr<TScoreStore> OpenScoreStore(const std::string& spec, std::string& error);

// The file beside the store that keeps the token secret ("PATH.secret" for "sqlite:PATH");
// empty for a database that is not a file (then --secret names it).
std::string SecretPathFor(const std::string& spec);
