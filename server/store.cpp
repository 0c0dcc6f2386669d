// Choosing the store by its name on the command line (see store.h).
#include "store.h"

#include "pg_store.h"
#include "sqlite_store.h"

#include <chrono>
#include <utility>

std::unique_ptr<TScoreStore> OpenScoreStore(const std::string& databaseAddress, std::string& error,
                                            int timeoutMs, bool create) {
    // The prefix is tested only at position 0, and a length above 7 demands a path after it, so
    // "sqlite:/var/s.db" opens "/var/s.db" while a bare "sqlite:" falls through to the PostgreSQL
    // test and then the unknown-database error.
    if (databaseAddress.rfind("sqlite:", 0) == 0 && databaseAddress.size() > 7)
        return TSqliteStore::Open(databaseAddress.substr(7), error, timeoutMs, create);
    std::string conninfo;
    // When IsPostgresAddress accepts the address, the conninfo it filled is what TPgStore opens.
    if (IsPostgresAddress(databaseAddress, conninfo))
        return TPgStore::Open(conninfo, error, timeoutMs, create);
    error = "unknown database " + databaseAddress + " (expected sqlite:PATH or postgresql://...)";
    return nullptr;
}

std::string NewerSchemaError(int version) {
    return "the database's schema is version " + std::to_string(version) + ", newer than this server's (" +
           std::to_string(SchemaVersion) +
           "): run the newer vorlatch-scores, or restore a backup made for this one";
}

std::string SecretPathFor(const std::string& databaseAddress) {
    // For "sqlite:/var/s.db" this gives "/var/s.db.secret"; every other address gives an empty
    // string.
    if (databaseAddress.rfind("sqlite:", 0) == 0) return databaseAddress.substr(7) + ".secret";
    return std::string();
}

TScoreWriter::TScoreWriter(TScoreStore& store, TServerMetrics* metrics, TAfterBatch afterBatch)
    : Store(store), Metrics(metrics), AfterBatch(std::move(afterBatch)), Thread([this] { Run(); }) {}

TScoreWriter::~TScoreWriter() {
    {
        std::lock_guard<std::mutex> hold(Lock);
        // Set under Lock so Run's wait predicate sees it; Run returns only when it finds the queue
        // empty, so scores added before destruction are still written and answered.
        Stopping = true;
    }
    Wake.notify_one();
    Thread.join();
}

void TScoreWriter::Add(TScoreEntry entry, std::function<void(TStoreResult)> done) {
    {
        std::lock_guard<std::mutex> hold(Lock);
        Queue.push_back({std::move(entry), std::move(done)});
    }
    Wake.notify_one();
}

void TScoreWriter::Run() {
    std::vector<TQueued> batch;
    std::vector<const TScoreEntry*> entries;
    std::vector<TStoreResult> results;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(Lock);
            // False only when a whole ProbeEveryMs passed with nothing queued and no stop asked,
            // which makes the round an idle probe instead of a batch.
            bool woken = Wake.wait_for(hold, std::chrono::milliseconds(ProbeEveryMs),
                                       [this] { return Stopping || !Queue.empty(); });
            if (!woken) {
                // Idle: see whether a score could be stored, off the lock (the probe may wait
                // for the database as long as its time limit).
                hold.unlock();
                // The thorough probe, the one that writes, runs only while the storage is marked
                // failing.
                bool ok = Store.Probe(!Healthy.load());
                Healthy.store(ok);
                if (!ok && Metrics) Metrics->DatabaseError();
                continue;
            }
            // Woken with an empty queue can only mean Stopping.
            if (Queue.empty()) return;
            // Takes every queued score at once; batch was cleared after the previous round, so
            // Queue is left empty and new arrivals gather for the next batch.
            batch.swap(Queue);
        }
        entries.clear();
        for (const TQueued& q : batch) entries.push_back(&q.Entry);
        // Prefilled with Failed so an entry the store leaves unanswered reads as failed; the
        // answer loop also treats an index past a shrunk results as Failed.
        results.assign(batch.size(), TStoreResult::Failed);
        Store.StoreBatch(entries, results);
        bool failed = false, stored = false;
        for (TStoreResult r : results) {
            failed = failed || r == TStoreResult::Failed;
            stored = stored || r == TStoreResult::Stored;
        }
        // [Stored, Failed] marks healthy, [Failed] marks failing, and a batch of only TokenUsed
        // leaves the state as it was.
        if (failed && !stored) Healthy.store(false);
        if (stored) Healthy.store(true);
        if (Metrics) {
            Metrics->Batch(batch.size(), stored);
            if (failed) Metrics->DatabaseError();
        }
        // Runs before any Done, so a player is answered only after the table was rendered with the
        // batch.
        if (AfterBatch) AfterBatch(entries, results);
        for (size_t i = 0; i < batch.size(); ++i)
            batch[i].Done(i < results.size() ? results[i] : TStoreResult::Failed);
        batch.clear();
    }
}
