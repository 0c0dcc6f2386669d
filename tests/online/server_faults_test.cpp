// The score server on an operator's worst day, on each database where the fault applies: a
// stalled database, SIGTERM under load, slow clients from many addresses, storage that fails.
// No fault may freeze the server, crash it, or make it answer OK for what it did not do.
#include "../unit/scratch_folder.h"
#include "backend_test.h"
#include "online_helpers.h"
#include "pg_cluster.h"

#include "persist/score_protocol.h"
#include "persist/text_codec.h"
#include "store.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

const std::string Hello = "/cgi/version.pl?version&prg=Vorlatch";
const std::string Json = "/cgi/version.pl?prg=Vorlatch&show&type=0&format=json";

std::string Submission(const std::string& name, long score, const std::string& token) {
    return std::string(ScoreScriptPath) + "?" + SubmissionQueryPrefix +
           EncodeText(BuildScorePayload(name, score, 'V', token, ""));
}

double SecondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// The server on either database, with a short database time limit.
class ScoreServerFaults : public TBackendTest {
  protected:
    std::vector<std::string> Args(std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--db-timeout", "1", "--rate", "100000"});
        for (const std::string& a : DatabaseArgs()) extra.push_back(a);
        return extra;
    }
    std::string Spec() const { return Pg() ? Cluster->Spec() : "sqlite:" + Dir.Path("scores.db"); }
};

INSTANTIATE_TEST_SUITE_P(Backends, ScoreServerFaults, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Holds the score tables locked from another connection for `seconds` (a migration, an
// operator's LOCK TABLE): PostgreSQL with an exclusive table lock, SQLite with an exclusive
// transaction.
class TLockHolder {
  public:
    TLockHolder(bool pg, const std::string& where, double seconds) {
        std::promise<bool> locked;
        auto ready = locked.get_future();
        Thread = std::thread([=, &locked] {
            if (pg) {
                PGconn* c = PQconnectdb(where.c_str());
                PGresult* r = PQexec(c, "BEGIN; LOCK TABLE scores, best IN ACCESS EXCLUSIVE MODE");
                locked.set_value(PQresultStatus(r) == PGRES_COMMAND_OK);
                PQclear(r);
                std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
                PQclear(PQexec(c, "COMMIT"));
                PQfinish(c);
            } else {
                sqlite3* db = nullptr;
                sqlite3_open(where.c_str(), &db);
                locked.set_value(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK);
                std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            }
        });
        Locked = ready.get();
    }
    ~TLockHolder() { Thread.join(); }
    bool Locked = false;

  private:
    std::thread Thread;
};

// The port of the metrics address the server logged ("metrics on http://127.0.0.1:PORT/metrics").
int MetricsPort(const std::string& log) {
    size_t at = log.find("metrics on ");
    return at == std::string::npos ? 0 : PortOf(log.substr(at + 11, log.find("/metrics", at) - at - 11));
}

} // namespace

// A locked table: handshakes are answered at once (failed, since no score could be stored:
// the game tells its player), a page within the database's time limit, and everything works
// again once the lock is gone.
TEST_P(ScoreServerFaults, LockedTableAnswersFastAndRecovers) {
    TScoreServerProcess server(Dir.Path(""), Args());
    ASSERT_TRUE(server.Running()) << server.Log();
    std::string token = CutToken(RawGet(server.Port(), Hello).Body);
    {
        TLockHolder lock(Pg(), Pg() ? Cluster->Conninfo() : Dir.Path("scores.db"), 4);
        ASSERT_TRUE(lock.Locked);
        auto start = TClock::now();
        TRawAnswer page = RawGet(server.Port(), Json);
        double pageSeconds = SecondsSince(start);
        // SQLite readers never wait for a writer; PostgreSQL's page waits for the lock.
        EXPECT_EQ(page.Status, Pg() ? 503 : 200);
        EXPECT_LT(pageSeconds, 3.0);
        for (int i = 0; i < 5; ++i) {
            start = TClock::now();
            TRawAnswer hello = RawGet(server.Port(), Hello);
            EXPECT_TRUE(hello.Status == 200 || hello.Status == 503) << hello.Status;
            EXPECT_LT(SecondsSince(start), 0.5) << i;
        }
        EXPECT_TRUE(Within(2.5, [&] { return !IsHandshakeOk(RawGet(server.Port(), Hello).Body); }));
    }
    EXPECT_TRUE(Within(5, [&] { return RawGet(server.Port(), Submission("Ann", 5, token)).Body == "OK"; }));
    EXPECT_TRUE(IsHandshakeOk(RawGet(server.Port(), Hello).Body));
    EXPECT_NE(RawGet(server.Port(), Json).Body.find("\"Ann\""), std::string::npos);
    std::string log = server.Log();
    // Every 503 says why, with its answer time.
    EXPECT_NE(log.find(" 503 "), std::string::npos);
    for (size_t at = log.find(" 503"); at != std::string::npos; at = log.find(" 503", at + 1))
        EXPECT_NE(log.substr(at, log.find('\n', at) - at).find(" ms: "), std::string::npos) << log;
    EXPECT_EQ(server.Stop(), 0);
}

// SIGTERM while many players send scores, a few times over: the server exits 0 and every
// score it answered OK is stored.
TEST_P(ScoreServerFaults, SigtermUnderSubmissionsExitsCleanlyAndKeepsEveryOk) {
    std::set<std::string> acknowledged;
    for (int run = 0; run < 3; ++run) {
        TScoreServerProcess server(Dir.Path(""), Args());
        ASSERT_TRUE(server.Running()) << server.Log();
        std::mutex lock;
        std::atomic<bool> stop{false};
        std::vector<std::thread> players;
        for (int p = 0; p < 12; ++p)
            players.emplace_back([&, p] {
                for (int i = 0; !stop && i < 10000; ++i) {
                    TKeepAliveClient client(server.Port());
                    std::string token = CutToken(client.Get(Hello).Body);
                    std::string name =
                        "R" + std::to_string(run) + "P" + std::to_string(p) + "_" + std::to_string(i);
                    if (client.Get(Submission(name, i, token)).Body == "OK") {
                        std::lock_guard<std::mutex> hold(lock);
                        acknowledged.insert(name);
                    }
                }
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_EQ(server.Stop(), 0) << run << server.Log().substr(0, 2000);
        stop = true;
        for (auto& player : players) player.join();
    }
    ASSERT_GT(acknowledged.size(), 10u);
    std::string error;
    auto store = OpenScoreStore(Spec(), error);
    ASSERT_TRUE(store) << error;
    std::vector<TTableRow> rows;
    ASSERT_TRUE(store->ReadTop(1000000, rows));
    std::set<std::string> stored;
    for (const TTableRow& row : rows) stored.insert(row.Name);
    for (const std::string& name : acknowledged) EXPECT_TRUE(stored.count(name)) << name;
}

// The database goes away (PostgreSQL stopped; SQLite's files made immutable underneath the
// server): handshakes fail as the game knows to tell its player, submissions get 503, the
// server stays up, and all is well again when the storage is back.
TEST_P(ScoreServerFaults, StorageDownFailsTheHandshake) {
    TScoreServerProcess server(Dir.Path(""), Args({"--metrics-listen", "127.0.0.1:0"}));
    ASSERT_TRUE(server.Running()) << server.Log();
    const int metrics = MetricsPort(server.Log());
    ASSERT_GT(metrics, 0) << server.Log();
    // /healthz for load balancers, on the public port and the metrics one.
    EXPECT_EQ(RawGet(server.Port(), "/healthz").Status, 200);
    EXPECT_EQ(RawGet(metrics, "/healthz").Status, 200);
    std::string token = CutToken(RawGet(server.Port(), Hello).Body);
    ASSERT_EQ(RawGet(server.Port(), Submission("Ann", 1, token)).Body, "OK");
    token = CutToken(RawGet(server.Port(), Hello).Body);
    const std::vector<std::string> files = {Dir.Path("scores.db"), Dir.Path("scores.db-wal"),
                                            Dir.Path("scores.db-shm")};
    auto immutable = [&](bool on) {
        for (const std::string& file : files)
            if (system(("chattr " + std::string(on ? "+i " : "-i ") + file + " 2>/dev/null").c_str()) != 0)
                return false;
        return true;
    };
    if (Pg()) {
        ASSERT_TRUE(Cluster->Stop());
    } else if (!immutable(true)) {
        immutable(false);
        GTEST_SKIP() << "chattr +i does not work here";
    }
    EXPECT_TRUE(Within(4, [&] { return !IsHandshakeOk(RawGet(server.Port(), Hello).Body); }));
    EXPECT_EQ(RawGet(server.Port(), Submission("Bo", 2, token)).Status, 503);
    EXPECT_EQ(RawGet(server.Port(), Hello).Status, 503);
    EXPECT_EQ(RawGet(server.Port(), "/healthz").Status, 503);
    EXPECT_EQ(RawGet(metrics, "/healthz").Status, 503);
    EXPECT_NE(RawGet(metrics, "/metrics").Body.find("\nvorlatch_storage_ok 0\n"), std::string::npos);
    if (Pg())
        ASSERT_TRUE(Cluster->Start());
    else
        ASSERT_TRUE(immutable(false));
    EXPECT_TRUE(Within(4, [&] { return IsHandshakeOk(RawGet(server.Port(), Hello).Body); }));
    EXPECT_EQ(RawGet(server.Port(), Submission("Bo", 2, token)).Body, "OK");
    EXPECT_EQ(RawGet(server.Port(), "/healthz").Status, 200);
    EXPECT_EQ(server.Stop(), 0);
}

// --hide against PostgreSQL as a database user who may only read the table and write its
// hidden names: it writes that one row and needs no right to make tables.
TEST(ScoreServerAdmin, HideNeedsOnlyTheRightToWriteHiddenNames) {
    TPgCluster cluster;
    ASSERT_TRUE(cluster.Running()) << cluster.Problem();
    std::string error;
    ASSERT_TRUE(OpenScoreStore(cluster.Spec(), error)) << error;
    PGconn* c = PQconnectdb(cluster.Conninfo().c_str());
    PGresult* r = PQexec(c, "CREATE ROLE hider LOGIN; GRANT SELECT ON best, schema_version TO hider;"
                            "GRANT SELECT, INSERT, DELETE ON hidden_names TO hider");
    ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    std::string spec = cluster.Spec();
    spec.replace(spec.find("user=postgres"), 13, "user=hider");
    std::string err;
    EXPECT_EQ(RunScoresTool({"--db", spec, "--hide", "Rude"}, err), 0) << err;
    auto store = OpenScoreStore(cluster.Spec(), error);
    ASSERT_TRUE(store) << error;
    ASSERT_EQ(store->Store({"RUDE", 5, "", 1, "t1"}), TStoreResult::Stored);
    EXPECT_TRUE(store->Top(10).empty());
}

// /metrics in the Prometheus text format, on its own address only: every line a comment or a
// sample, and the counters rise with the traffic.
TEST(ScoreServerMetrics, CountTrafficOnTheirOwnAddress) {
    ScratchFolder dir;
    TScoreServerProcess server(dir.Path(""), {"--metrics-listen", "127.0.0.1:0"});
    ASSERT_TRUE(server.Running()) << server.Log();
    const int metrics = MetricsPort(server.Log());
    ASSERT_GT(metrics, 0) << server.Log();
    EXPECT_EQ(RawGet(server.Port(), "/metrics").Status, 404);
    EXPECT_EQ(RawGet(metrics, "/cgi/version.pl?version&prg=Vorlatch").Status, 404);
    auto sample = [&](const std::string& text, const std::string& name) {
        std::istringstream in(text);
        double value = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("# HELP ", 0) == 0 || line.rfind("# TYPE ", 0) == 0) continue;
            size_t space = line.rfind(' ');
            EXPECT_TRUE(space != std::string::npos && line.find_first_of("{ ") != 0) << line;
            std::string key = line.substr(0, space);
            EXPECT_TRUE(key.find('{') == std::string::npos || key.back() == '}') << line;
            char* end = nullptr;
            double v = std::strtod(line.c_str() + space + 1, &end);
            EXPECT_EQ(*end, '\0') << line;
            if (key == name) value = v;
        }
        return value;
    };
    TRawAnswer before = RawGet(metrics, "/metrics");
    ASSERT_EQ(before.Status, 200);
    EXPECT_NE(before.Headers.find("text/plain; version=0.0.4"), std::string::npos);
    const std::string handshakes = "vorlatch_requests_total{kind=\"handshake\",status=\"200\"}";
    double hello = sample(before.Body, handshakes), commits = sample(before.Body, "vorlatch_commits_total"),
           answers = sample(before.Body, "vorlatch_answer_seconds_count");
    for (int i = 0; i < 3; ++i) {
        std::string token = CutToken(RawGet(server.Port(), Hello).Body);
        ASSERT_EQ(RawGet(server.Port(), Submission("M" + std::to_string(i), i, token)).Body, "OK");
    }
    std::string after = RawGet(metrics, "/metrics").Body;
    EXPECT_EQ(sample(after, handshakes), hello + 3);
    EXPECT_EQ(sample(after, "vorlatch_requests_total{kind=\"submission\",status=\"200\"}"), 3);
    EXPECT_GE(sample(after, "vorlatch_commits_total"), commits + 1);
    EXPECT_GE(sample(after, "vorlatch_batch_scores_sum"), 3);
    EXPECT_GE(sample(after, "vorlatch_answer_seconds_count"), answers + 6);
    EXPECT_EQ(sample(after, "vorlatch_storage_ok"), 1);
    EXPECT_EQ(server.Stop(), 0);
}

// Slow clients from many addresses, each at its per-address limit, fill every connection and
// drip a byte now and then: an honest client is still served, within seconds.
TEST(ScoreServerSlowClients, ManyAddressesDrippingLeaveRoomForAnHonestClient) {
    ScratchFolder dir;
    TScoreServerProcess server(dir.Path(""), {"--max-connections", "48", "--connections", "12"});
    ASSERT_TRUE(server.Running()) << server.Log();
    const std::string drip = "GET /cgi/version.pl?version&prg=Vorlatch HTTP/1.1\r\nHost: x\r\n";
    constexpr int Addresses = 6, Each = 12;
    std::vector<int> fds(Addresses * Each, -1);
    std::atomic<bool> stop{false};
    // The attacker reconnects whatever the server closes.
    std::thread attacker([&] {
        for (size_t step = 0; !stop; ++step) {
            for (size_t i = 0; i < fds.size(); ++i) {
                if (fds[i] >= 0 &&
                    send(fds[i], drip.data() + step % drip.size(), 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
                    close(fds[i]);
                    fds[i] = -1;
                }
                if (fds[i] < 0) {
                    std::string from = "127.0.1." + std::to_string(1 + i / Each);
                    fds[i] = ConnectFrom(from.c_str(), server.Port());
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int served = 0;
    auto start = TClock::now();
    // Well under the 10 s a dripper would hold its place without the shortened time, with room
    // for a loaded machine.
    while (SecondsSince(start) < 6 && served < 3)
        if (RawGet(server.Port(), Hello).Status == 200)
            ++served;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop = true;
    attacker.join();
    for (int fd : fds)
        if (fd >= 0) close(fd);
    EXPECT_EQ(served, 3) << SecondsSince(start);
    EXPECT_EQ(server.Stop(), 0);
}
