// The SQLite score store (see sqlite_store.h). Prepared statements only: no value ever
// becomes part of an SQL text.
#include "sqlite_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Below this much free space a commit may fail: the server stops handing out tokens first.
constexpr uint64_t MinFreeBytes = 1 << 20;

// The scores table keeps every accepted score, and its unique token column lets each token store
// at most one score. The best table holds one row per name, indexed in the table's order. Every
// statement uses IF NOT EXISTS, so running this on an existing database changes nothing.
const char* const Schema = R"sql(
CREATE TABLE IF NOT EXISTS scores (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    text TEXT NOT NULL,
    created INTEGER NOT NULL,
    token TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS best (
    name TEXT PRIMARY KEY,
    score INTEGER NOT NULL,
    text TEXT NOT NULL,
    created INTEGER NOT NULL,
    id INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS best_by_score ON best (score DESC, created, id);
CREATE TABLE IF NOT EXISTS hidden_names (name TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);
)sql";

// From version 1 (or a database from before versions, 0): hidden names are kept in lower case,
// since hiding matches names whatever their case.
const char* const UpgradeTo2 = R"sql(
DELETE FROM hidden_names WHERE name <> lower(name) AND lower(name) IN (SELECT name FROM hidden_names);
UPDATE hidden_names SET name = lower(name);
)sql";

// From version 2: each score's verification state (0 unverified, 1 pending, 2 verified,
// 3 refused) and why, and the replays, one per score (its id), with the lease of the
// verification under way.
const char* const UpgradeTo3 = R"sql(
ALTER TABLE scores ADD COLUMN state INTEGER NOT NULL DEFAULT 0;
ALTER TABLE scores ADD COLUMN reason TEXT NOT NULL DEFAULT '';
CREATE INDEX IF NOT EXISTS scores_by_state ON scores (state);
CREATE TABLE IF NOT EXISTS replays (
    id INTEGER PRIMARY KEY,
    data BLOB NOT NULL,
    received INTEGER NOT NULL,
    lease INTEGER NOT NULL DEFAULT 0,
    tries INTEGER NOT NULL DEFAULT 0
);
)sql";

// `best` keeps each name's best row (ties: the earliest) beside the full history, updated in
// the same transaction, so the page reads a hundred index entries instead of ranking every
// score ever sent.
const char* const UpdateBest = R"sql(
INSERT INTO best (name, score, text, created, id) VALUES (?1, ?2, ?3, ?4, ?5)
ON CONFLICT (name) DO UPDATE SET score = excluded.score, text = excluded.text,
    created = excluded.created, id = excluded.id
WHERE excluded.score > best.score
)sql";

// Rows from best are joined to scores for their verification state. Hidden names are compared in
// lower case on both sides, so hiding "ann" also hides "ANN". Equal scores go to the earlier one,
// then to the lower id.
const char* const TopQuery = R"sql(
SELECT b.name, b.score, b.text, b.created, b.id, s.state FROM best b JOIN scores s ON s.id = b.id
WHERE lower(b.name) NOT IN (SELECT lower(name) FROM hidden_names)
ORDER BY b.score DESC, b.created, b.id LIMIT ?1
)sql";

// Each name's best verified score (--require-verified): read from the verified scores, whose
// number grows with the verified games rather than with every score sent.
const char* const TopVerifiedQuery = R"sql(
SELECT name, score, text, created, id, state FROM (
    SELECT name, score, text, created, id, state,
        row_number() OVER (PARTITION BY name ORDER BY score DESC, created, id) AS k
    FROM scores WHERE state = 2)
WHERE k = 1 AND lower(name) NOT IN (SELECT lower(name) FROM hidden_names)
ORDER BY score DESC, created, id LIMIT ?1
)sql";

// The oldest pending verification whose lease ran out (or never began).
const char* const NextReplayQuery = R"sql(
SELECT r.id, r.tries, s.name, s.score, r.data FROM scores s JOIN replays r ON r.id = s.id
WHERE s.state = 1 AND r.lease <= ?1 ORDER BY r.id LIMIT 1
)sql";

// After a score was removed: its name's best row made again from the scores left.
const char* const RebuildBest = R"sql(
INSERT INTO best (name, score, text, created, id)
SELECT name, score, text, created, id FROM scores WHERE name = ?1 AND state <> 3
ORDER BY score DESC, id LIMIT 1
)sql";

// A NULL column gives an empty string. The length comes from sqlite3_column_bytes, so text with
// embedded zero bytes is kept whole.
std::string Column(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              size_t(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the binding.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace

// Opens two connections: Db for every write and ReadDb for table and verification reads. Each is
// used under its own mutex, Lock or ReadLock, so a page read does not queue behind a write. With
// create false, the database must already exist at this server's schema version. With create true,
// it is made or upgraded in one transaction.
std::unique_ptr<TSqliteStore> TSqliteStore::Open(const std::string& path, std::string& error, int timeoutMs,
                                                 bool create) {
    std::unique_ptr<TSqliteStore> store(new TSqliteStore());
    store->Path = path;
    // Made here, private to the server's user: SQLite gives its journal files the same mode.
    if (create) {
        // O_EXCL and O_NOFOLLOW make this open fail when anything already sits at the path,
        // leaving it as it is. The result is otherwise ignored, and SQLite opens the path next.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) close(fd);
    } else if (access(path.c_str(), F_OK) != 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &store->Db, flags, nullptr) != SQLITE_OK) {
        error = path + ": " + (store->Db ? sqlite3_errmsg(store->Db) : "cannot open");
        return nullptr;
    }
    // A locked database is retried for up to timeoutMs before a statement fails as busy. ReadDb
    // gets the same timeout below.
    sqlite3_busy_timeout(store->Db, timeoutMs);
    char* message = nullptr;
    int version = 0;
    // The callback stores max(version) as an int. An empty schema_version yields NULL, which is
    // read as 0, the same as a database from before versions.
    auto readVersion = [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : 0;
        return 0;
    };
    if (!create) {
        // Changing the table (--hide, --remove) writes its row and nothing else: no schema
        // made, no journal mode changed; the schema must be this server's.
        if (sqlite3_exec(store->Db, "SELECT max(version) FROM schema_version", readVersion, &version,
                         &message) != SQLITE_OK) {
            error = path + ": " + (message ? message : sqlite3_errmsg(store->Db)) +
                    " (start the server once to set the database up)";
            sqlite3_free(message);
            return nullptr;
        }
        // Either mismatch is refused: a newer schema with NewerSchemaError, an older one with a
        // request to start the server, which upgrades it.
        if (version != SchemaVersion) {
            error = path + ": " +
                    (version > SchemaVersion
                         ? NewerSchemaError(version)
                         : "the database's schema is older: start the server once to upgrade it");
            return nullptr;
        }
    } else {
        // WAL with full syncs: a commit is durable when it returns, and readers never block it.
        const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;";
        // BEGIN IMMEDIATE takes the write lock at once, so no other writer can come between
        // reading the version and upgrading.
        if (sqlite3_exec(store->Db, setup, nullptr, nullptr, &message) != SQLITE_OK ||
            sqlite3_exec(store->Db, "BEGIN IMMEDIATE", nullptr, nullptr, &message) != SQLITE_OK) {
            error = path + ": " + (message ? message : sqlite3_errmsg(store->Db));
            sqlite3_free(message);
            return nullptr;
        }
        // The schema, made or brought up to this server's version in one transaction.
        bool ok = sqlite3_exec(store->Db, Schema, nullptr, nullptr, &message) == SQLITE_OK &&
                  sqlite3_exec(store->Db, "SELECT max(version) FROM schema_version", readVersion, &version,
                               &message) == SQLITE_OK;
        // A database from a newer server is left untouched: the transaction is rolled back before
        // any upgrade runs.
        if (ok && version > SchemaVersion) {
            error = path + ": " + NewerSchemaError(version);
            sqlite3_exec(store->Db, "ROLLBACK", nullptr, nullptr, nullptr);
            return nullptr;
        }
        // Each upgrade runs, in order, only when the stored version is below it. A version 1
        // database gets both; a version 2 database gets only UpgradeTo3.
        if (ok && version < 2)
            ok = sqlite3_exec(store->Db, UpgradeTo2, nullptr, nullptr, &message) == SQLITE_OK;
        if (ok && version < 3)
            ok = sqlite3_exec(store->Db, UpgradeTo3, nullptr, nullptr, &message) == SQLITE_OK;
        // One server verifies an SQLite database: leases left by its last run are over.
        if (ok)
            ok = sqlite3_exec(store->Db, "UPDATE replays SET lease = 0", nullptr, nullptr, &message) ==
                 SQLITE_OK;
        // The version row is rewritten only after an upgrade. The SQL text built here holds only
        // the constant, never an outside value.
        if (ok && version < SchemaVersion)
            ok = sqlite3_exec(store->Db,
                              ("DELETE FROM schema_version; INSERT INTO schema_version (version) VALUES (" +
                               std::to_string(SchemaVersion) + ")")
                                  .c_str(),
                              nullptr, nullptr, &message) == SQLITE_OK;
        // Any failure rolls back the whole transaction, schema and upgrades included, and no store
        // is returned.
        if (!ok || sqlite3_exec(store->Db, "COMMIT", nullptr, nullptr, &message) != SQLITE_OK) {
            error = path + ": " + (message ? message : sqlite3_errmsg(store->Db));
            sqlite3_free(message);
            sqlite3_exec(store->Db, "ROLLBACK", nullptr, nullptr, nullptr);
            return nullptr;
        }
    }
    if (sqlite3_open_v2(path.c_str(), &store->ReadDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        error = path + ": " + (store->ReadDb ? sqlite3_errmsg(store->ReadDb) : "cannot open");
        return nullptr;
    }
    sqlite3_busy_timeout(store->ReadDb, timeoutMs);
    // Each statement is prepared once on its connection and reused for every call. Writes and
    // transaction control go on Db; the two table reads go on ReadDb.
    struct {
        sqlite3_stmt** Statement;
        const char* Sql;
        sqlite3* Db;
    } statements[] = {
        {&store->Insert, "INSERT INTO scores (name, score, text, created, token) VALUES (?1, ?2, ?3, ?4, ?5)",
         store->Db},
        {&store->Best, UpdateBest, store->Db},
        {&store->Begin, "BEGIN IMMEDIATE", store->Db},
        {&store->Commit, "COMMIT", store->Db},
        {&store->Rollback, "ROLLBACK", store->Db},
        {&store->Savepoint, "SAVEPOINT one", store->Db},
        {&store->Release, "RELEASE one", store->Db},
        {&store->RollbackTo, "ROLLBACK TO one", store->Db},
        {&store->Select, TopQuery, store->ReadDb},
        {&store->SelectVerified, TopVerifiedQuery, store->ReadDb},
        {&store->Hide, "INSERT OR IGNORE INTO hidden_names (name) VALUES (lower(?1))", store->Db},
        {&store->Unhide, "DELETE FROM hidden_names WHERE lower(name) = lower(?1)", store->Db},
        {&store->Touch, "UPDATE schema_version SET version = version", store->Db},
    };
    // On a failed prepare the half-built store is destroyed on return, which finalizes what was
    // prepared and closes both connections.
    for (auto& s : statements)
        if (sqlite3_prepare_v2(s.Db, s.Sql, -1, s.Statement, nullptr) != SQLITE_OK) {
            error = path + ": " + sqlite3_errmsg(s.Db);
            return nullptr;
        }
    return store;
}

// sqlite3_finalize accepts a null statement, so this also serves a store whose Open stopped
// halfway. The connections are closed after their statements.
TSqliteStore::~TSqliteStore() {
    for (sqlite3_stmt* statement : {Insert, Best, Begin, Commit, Rollback, Savepoint, Release, RollbackTo,
                                    Select, SelectVerified, Hide, Unhide, Touch})
        sqlite3_finalize(statement);
    if (ReadDb) sqlite3_close(ReadDb);
    if (Db) sqlite3_close(Db);
}

// Runs a statement once and resets it at once, so the reused statement is ready for its next run.
// It is true only for SQLITE_DONE, so a statement that yields a row counts as a failure here.
bool TSqliteStore::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

// Records the database path followed by SQLite's message for the connection that failed.
void TSqliteStore::Failed(sqlite3* db) {
    SetError(Path + ": " + sqlite3_errmsg(db));
}

// Inserts the score, then updates the name's best row with the new row's id. On failure, code
// carries the extended error code, so a reused token shows as SQLITE_CONSTRAINT_UNIQUE to
// StoreBatch.
bool TSqliteStore::InsertOne(const TScoreEntry& e, int& code) {
    BindText(Insert, 1, e.Name);
    sqlite3_bind_int64(Insert, 2, e.Score);
    BindText(Insert, 3, e.Text);
    sqlite3_bind_int64(Insert, 4, e.Created);
    BindText(Insert, 5, e.TokenId);
    code = sqlite3_step(Insert);
    if (code != SQLITE_DONE) code = sqlite3_extended_errcode(Db);
    sqlite3_reset(Insert);
    sqlite3_clear_bindings(Insert);
    if (code != SQLITE_DONE) return false;
    BindText(Best, 1, e.Name);
    sqlite3_bind_int64(Best, 2, e.Score);
    BindText(Best, 3, e.Text);
    sqlite3_bind_int64(Best, 4, e.Created);
    // This is the scores row just inserted, since the same connection inserted it while Lock is
    // held.
    sqlite3_bind_int64(Best, 5, sqlite3_last_insert_rowid(Db));
    bool ok = Step(Best);
    sqlite3_clear_bindings(Best);
    // A failed best update reports SQLITE_ERROR, so StoreBatch counts it as a storage failure, not
    // as a used token.
    if (!ok) code = SQLITE_ERROR;
    return ok;
}

// Stores all entries in one transaction, each under its own savepoint, so a failing entry is
// undone alone while the others stay. Every result starts as Failed, so an early return answers
// every entry as failed.
void TSqliteStore::StoreBatch(const std::vector<const TScoreEntry*>& entries,
                              std::vector<TStoreResult>& results) {
    results.assign(entries.size(), TStoreResult::Failed);
    std::lock_guard<std::mutex> hold(Lock);
    if (!FilesWritable()) return;
    if (!Step(Begin)) return Failed(Db);
    bool any = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        int code = 0;
        if (!Step(Savepoint)) break;
        if (InsertOne(*entries[i], code)) {
            results[i] = TStoreResult::Stored;
            any = true;
        } else {
            // A unique violation means the token already stored a score. It is the client's
            // answer, not a storage error, so no error is recorded for it.
            results[i] = code == SQLITE_CONSTRAINT_UNIQUE ? TStoreResult::TokenUsed : TStoreResult::Failed;
            if (results[i] == TStoreResult::Failed) Failed(Db);
            // ROLLBACK TO undoes this entry but leaves the savepoint open, so the RELEASE below
            // runs in both cases.
            Step(RollbackTo);
        }
        Step(Release);
    }
    // The commit returns once the transaction is on disk (WAL with full syncs); if it fails,
    // nothing of the batch was stored.
    if (any) {
        int rc = sqlite3_step(Commit);
        if (rc != SQLITE_DONE) Failed(Db);
        sqlite3_reset(Commit);
        if (rc == SQLITE_DONE) return;
    }
    // Reached when nothing was stored or the commit failed. Entries marked Stored become Failed,
    // since they were not kept. With three entries, one a used token and the commit failing, the
    // results are Failed, TokenUsed, Failed.
    Step(Rollback);
    for (TStoreResult& r : results)
        if (r == TStoreResult::Stored) r = TStoreResult::Failed;
}

// Reads on ReadDb under ReadLock, so a read is not held up by a write holding Lock. Rows are
// cleared first.
bool TSqliteStore::ReadTop(int limit, std::vector<TTableRow>& rows, bool verifiedOnly) {
    std::lock_guard<std::mutex> hold(ReadLock);
    rows.clear();
    if (!FilesWritable()) return false;
    sqlite3_stmt* query = verifiedOnly ? SelectVerified : Select;
    // The statement is reset before binding, so it starts from the beginning whatever state it was
    // left in.
    sqlite3_reset(query);
    sqlite3_bind_int(query, 1, limit);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        TTableRow row;
        row.Name = Column(query, 0);
        row.Score = sqlite3_column_int64(query, 1);
        row.Text = Column(query, 2);
        row.Created = sqlite3_column_int64(query, 3);
        row.Id = sqlite3_column_int64(query, 4);
        // True only for the Verified state. Unverified, pending and refused rows all show as not
        // verified.
        row.Verified = sqlite3_column_int(query, 5) == int(TVerification::Verified);
        rows.push_back(std::move(row));
    }
    // Any end other than SQLITE_DONE is an error. The rows read before it stay in rows, but false
    // is returned.
    if (rc != SQLITE_DONE) Failed(ReadDb);
    sqlite3_reset(query);
    return rc == SQLITE_DONE;
}

// SQLite shares its WAL index through a mapped file: a write to it after the file became
// immutable (chattr +i) kills the process with SIGBUS. So every read and write looks first
// (a syscall per batch or table read) and fails as a full disk would.
bool TSqliteStore::FilesWritable() {
    // Checks the database, its WAL and its shared-memory file for write access: for "scores.db"
    // these are scores.db, scores.db-wal and scores.db-shm. A file that does not exist (ENOENT)
    // passes, since SQLite makes it when needed.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string file = Path + suffix;
        if (access(file.c_str(), W_OK) != 0 && errno != ENOENT) {
            SetError(file + ": " + std::strerror(errno));
            return false;
        }
    }
    return true;
}

// Returns false with the error set when a commit would be likely to fail. A thorough probe also
// commits a write.
bool TSqliteStore::Probe(bool thorough) {
    // What SQLite would only find when a score is committed: a full or read-only disk, files
    // made unwritable underneath the server.
    std::string folder = Path.find('/') == std::string::npos ? "." : Path.substr(0, Path.rfind('/') + 1);
    struct statvfs disk {};
    // If statvfs itself fails, the disk checks are skipped and the file checks still run.
    if (statvfs(folder.c_str(), &disk) == 0) {
        if (disk.f_flag & ST_RDONLY) return SetError(folder + ": read-only file system"), false;
        // The free space open to the server is the number of free blocks times the block size. For
        // example, 200 free blocks of 4096 bytes make 819200 bytes, below MinFreeBytes' 1048576,
        // so the probe fails.
        if (uint64_t(disk.f_bavail) * disk.f_frsize < MinFreeBytes)
            return SetError(folder + ": no space left on the disk"), false;
    }
    std::lock_guard<std::mutex> hold(Lock);
    if (!FilesWritable()) return false;
    // BEGIN IMMEDIATE needs the write lock, so a locked or unwritable database shows here before a
    // score meets it.
    if (!Step(Begin)) return Failed(Db), false;
    // A thorough probe commits a write that sets the version to itself, which goes all the way to
    // the disk. A light probe rolls back instead.
    if (thorough && !(Step(Touch) && Step(Commit))) {
        SetError(Path + ": cannot write");
        Step(Rollback);
        return false;
    }
    if (!thorough) Step(Rollback);
    return true;
}

// Lists each spelling of a name in best, matched in lower case and sorted. The statement is
// prepared for this call alone and finalized before returning.
bool TSqliteStore::NamesLike(const std::string& name, std::vector<std::string>& names) {
    std::lock_guard<std::mutex> hold(Lock);
    names.clear();
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(Db, "SELECT name FROM best WHERE lower(name) = lower(?1) ORDER BY name", -1,
                           &select, nullptr) != SQLITE_OK)
        return Failed(Db), false;
    BindText(select, 1, name);
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) names.push_back(Column(select, 0));
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

// Returns 1 when the score was removed, 0 when no score has this id, and -1 on a failure. A
// failure rolls everything back, so a half removal is never kept.
int TSqliteStore::RemoveScore(long long id) {
    std::lock_guard<std::mutex> hold(Lock);
    if (!Step(Begin)) return Failed(Db), -1;
    sqlite3_stmt* find = nullptr;
    std::string name;
    bool found = false;
    if (sqlite3_prepare_v2(Db, "SELECT name FROM scores WHERE id = ?1", -1, &find, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(find, 1, id);
        if (sqlite3_step(find) == SQLITE_ROW) {
            name = Column(find, 0);
            found = true;
        }
    }
    sqlite3_finalize(find);
    if (!found) {
        Step(Rollback);
        return 0;
    }
    bool ok = true;
    // Runs in order: the replay, the score, the name's best row, and then a new best row from the
    // name's remaining scores that are not refused. A name with no scores left ends with no best
    // row.
    for (const char* sql : {"DELETE FROM replays WHERE id = ?1", "DELETE FROM scores WHERE id = ?1",
                            "DELETE FROM best WHERE name = ?2", RebuildBest}) {
        sqlite3_stmt* statement = nullptr;
        ok = ok && sqlite3_prepare_v2(Db, sql, -1, &statement, nullptr) == SQLITE_OK;
        if (ok) {
            // RebuildBest takes the name as its only parameter. The other statements get the id at
            // index 1, and the name as well when they use a second parameter.
            if (sql == RebuildBest) {
                BindText(statement, 1, name);
            } else {
                sqlite3_bind_int64(statement, 1, id);
                if (sqlite3_bind_parameter_count(statement) >= 2) BindText(statement, 2, name);
            }
            // Once a statement fails, ok stays false and the remaining ones are skipped.
            // Finalizing a null statement does nothing.
            ok = sqlite3_step(statement) == SQLITE_DONE;
        }
        if (!ok) Failed(Db);
        sqlite3_finalize(statement);
    }
    if (ok && Step(Commit)) return 1;
    Failed(Db);
    Step(Rollback);
    return -1;
}

// Hiding stores the name in lower case and ignores a duplicate; unhiding removes the name whatever
// its case. The result is true whenever the statement completes, even if it changed no row.
bool TSqliteStore::SetHidden(const std::string& name, bool hidden) {
    std::lock_guard<std::mutex> hold(Lock);
    sqlite3_stmt* statement = hidden ? Hide : Unhide;
    sqlite3_reset(statement);
    BindText(statement, 1, name);
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

namespace {

// A statement made for one call: prepared, bound by the caller, finalized on leaving.
struct TOneShot {
    sqlite3_stmt* Statement = nullptr;
    // A failed prepare leaves Statement null, which operator bool reports and finalize accepts.
    TOneShot(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &Statement, nullptr); }
    ~TOneShot() { sqlite3_finalize(Statement); }
    explicit operator bool() const { return Statement != nullptr; }
};

} // namespace

// In one transaction, finds the score by its token, stores the replay under the score's id, and
// marks the score pending with its reason cleared. The statements are made after Lock is taken, so
// they are finalized before it is released.
TReplayResult TSqliteStore::StoreReplay(const std::string& tokenId, const std::string& replay, int64_t now) {
    std::lock_guard<std::mutex> hold(Lock);
    if (!FilesWritable()) return TReplayResult::Failed;
    if (!Step(Begin)) return Failed(Db), TReplayResult::Failed;
    TOneShot find(Db, "SELECT id FROM scores WHERE token = ?1");
    TOneShot insert(Db, "INSERT INTO replays (id, data, received) VALUES (?1, ?2, ?3)");
    TOneShot mark(Db, "UPDATE scores SET state = 1, reason = '' WHERE id = ?1");
    if (!find || !insert || !mark) {
        Failed(Db);
        Step(Rollback);
        return TReplayResult::Failed;
    }
    BindText(find.Statement, 1, tokenId);
    int rc = sqlite3_step(find.Statement);
    // No row means no score was stored with this token, which is answered as NoSubmission without
    // recording an error.
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) Failed(Db);
        Step(Rollback);
        return rc == SQLITE_DONE ? TReplayResult::NoSubmission : TReplayResult::Failed;
    }
    long long id = sqlite3_column_int64(find.Statement, 0);
    sqlite3_bind_int64(insert.Statement, 1, id);
    sqlite3_bind_blob(insert.Statement, 2, replay.data(), int(replay.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.Statement, 3, now);
    rc = sqlite3_step(insert.Statement);
    if (rc != SQLITE_DONE) {
        // replays.id is the primary key, so a second replay for the same score fails on it. That
        // is answered as HasReplay, not as a storage failure.
        bool taken = sqlite3_extended_errcode(Db) == SQLITE_CONSTRAINT_PRIMARYKEY;
        if (!taken) Failed(Db);
        Step(Rollback);
        return taken ? TReplayResult::HasReplay : TReplayResult::Failed;
    }
    sqlite3_bind_int64(mark.Statement, 1, id);
    // The pending state is what NextReplayQuery selects, so the replay becomes available to
    // TakeReplay once this commits.
    if (sqlite3_step(mark.Statement) != SQLITE_DONE || !Step(Commit)) {
        Failed(Db);
        Step(Rollback);
        return TReplayResult::Failed;
    }
    return TReplayResult::Stored;
}

// Hands out the oldest pending replay whose lease has ended, and leases it for leaseSeconds. Each
// round is its own transaction under Lock. A replay past its tries is marked unverified with a
// reason, and the loop looks for the next one. It returns false when none is waiting or when a
// step fails.
bool TSqliteStore::TakeReplay(int64_t now, int leaseSeconds, TReplayJob& job) {
    for (;;) {
        std::lock_guard<std::mutex> hold(Lock);
        if (!FilesWritable()) return false;
        if (!Step(Begin)) return Failed(Db), false;
        TOneShot next(Db, NextReplayQuery);
        if (!next) {
            Failed(Db);
            Step(Rollback);
            return false;
        }
        sqlite3_bind_int64(next.Statement, 1, now);
        int rc = sqlite3_step(next.Statement);
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) Failed(Db);
            Step(Rollback);
            return false;
        }
        job.Id = sqlite3_column_int64(next.Statement, 0);
        // Tries counts this attempt too, so a replay tried twice before comes out with Tries 3.
        job.Tries = sqlite3_column_int(next.Statement, 1) + 1;
        job.Name = Column(next.Statement, 2);
        job.Score = sqlite3_column_int64(next.Statement, 3);
        const void* data = sqlite3_column_blob(next.Statement, 4);
        job.Replay.assign(static_cast<const char*>(data), size_t(sqlite3_column_bytes(next.Statement, 4)));
        // When the stored tries already equal MaxReplayTries, Tries is one more, so the replay is
        // given up instead of leased.
        bool giveUp = job.Tries > MaxReplayTries;
        TOneShot lease(Db, giveUp ? "UPDATE scores SET state = 0, reason = ?2 WHERE id = ?1"
                                  : "UPDATE replays SET lease = ?2, tries = tries + 1 WHERE id = ?1");
        bool ok = bool(lease);
        if (ok) {
            sqlite3_bind_int64(lease.Statement, 1, job.Id);
            if (giveUp)
                BindText(lease.Statement, 2,
                         "verification given up after " + std::to_string(MaxReplayTries) + " tries");
            else
                sqlite3_bind_int64(lease.Statement, 2, now + leaseSeconds);
            // The lease, or the give-up, is committed before the job is returned, so the next call
            // sees the replay as leased.
            ok = sqlite3_step(lease.Statement) == SQLITE_DONE && Step(Commit);
        }
        if (!ok) {
            Failed(Db);
            Step(Rollback);
            return false;
        }
        // A given-up replay is not handed out. The round ends, its statement is finalized and Lock
        // is released, and the search starts again.
        if (!giveUp) return true;
    }
}

// Records a verdict only on a score that is still pending. RETURNING yields the name when the row
// changed. A score already decided, or one that does not exist, changes nothing, yet the call
// still commits and returns true.
bool TSqliteStore::FinishReplay(long long id, TVerification state, const std::string& reason) {
    std::lock_guard<std::mutex> hold(Lock);
    if (!FilesWritable()) return false;
    if (!Step(Begin)) return Failed(Db), false;
    TOneShot mark(Db, "UPDATE scores SET state = ?2, reason = ?3 WHERE id = ?1 AND state = 1 RETURNING name");
    bool ok = bool(mark);
    std::string name;
    bool changed = false;
    if (ok) {
        sqlite3_bind_int64(mark.Statement, 1, id);
        sqlite3_bind_int(mark.Statement, 2, int(state));
        BindText(mark.Statement, 3, reason);
        int rc = sqlite3_step(mark.Statement);
        changed = rc == SQLITE_ROW;
        if (changed) name = Column(mark.Statement, 0);
        ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        sqlite3_reset(mark.Statement);
    }
    // A refused score that was its name's best makes way for the name's next best.
    if (ok && changed && state == TVerification::Refused) {
        TOneShot drop(Db, "DELETE FROM best WHERE id = ?1");
        TOneShot remake(Db, RebuildBest);
        ok = drop && remake;
        if (ok) {
            sqlite3_bind_int64(drop.Statement, 1, id);
            ok = sqlite3_step(drop.Statement) == SQLITE_DONE;
        }
        // sqlite3_changes counts the rows of the delete just run. Only when the refused score was
        // its name's best row is a new best row built, from the name's scores that are not
        // refused.
        if (ok && sqlite3_changes(Db) > 0) {
            BindText(remake.Statement, 1, name);
            ok = sqlite3_step(remake.Statement) == SQLITE_DONE;
        }
    }
    if (ok && Step(Commit)) return true;
    Failed(Db);
    Step(Rollback);
    return false;
}

// Reads on ReadDb under ReadLock. It returns false with no error recorded when no score has this
// id. The state is taken as the stored integer converted to TVerification.
bool TSqliteStore::ReadVerification(long long id, TVerification& state, std::string& reason) {
    std::lock_guard<std::mutex> hold(ReadLock);
    TOneShot read(ReadDb, "SELECT state, reason FROM scores WHERE id = ?1");
    if (!read) return Failed(ReadDb), false;
    sqlite3_bind_int64(read.Statement, 1, id);
    if (sqlite3_step(read.Statement) != SQLITE_ROW) return false;
    state = TVerification(sqlite3_column_int(read.Statement, 0));
    reason = Column(read.Statement, 1);
    return true;
}
