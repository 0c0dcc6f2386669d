// The score server's pieces without a network: the payload and query readers, the value
// limits, escaping and ranks of the page, tokens, the rate limit, both stores and the
// answers of the service as a whole.
#include "../unit/scratch_folder.h"
#include "backend_test.h"
#include "page.h"
#include "payload.h"
#include "pg_cluster.h"
#include "rate_limit.h"
#include "service.h"
#include "sqlite_store.h"
#include "tokens.h"

#include "persist/score_protocol.h"
#include "persist/text_codec.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <future>
#include <malloc.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string Secret(32, 's');
const std::string AToken = TTokenIssuer(Secret).Sign(1000, std::string(32, 'a'));

std::string Target(const std::string& payload) {
    return std::string(ScoreScriptPath) + "?" + SubmissionQueryPrefix + EncodeText(payload);
}

} // namespace

TEST(ScorePayload, ReadsEveryFieldByItsShape) {
    struct Case {
        std::string Name, Token, Text;
        long Score;
    } cases[] = {
        {"Ann", AToken, "", 1234},
        {"A|n=n", AToken, "x|y=z", 0},
        {"|score=1|key", AToken, "|add=", 999999999},
        {"x|z=0", AToken, "a|z=", 5},
        {"Bo", "T0k3n", "|z=00", 42},
        {"", "T", "", 1},
    };
    for (const Case& c : cases) {
        TSubmission s;
        std::string reason;
        ASSERT_TRUE(ParseScorePayload(BuildScorePayload(c.Name, c.Score, 'K', c.Token, c.Text), s, reason))
            << c.Name;
        EXPECT_EQ(s.Name, c.Name);
        EXPECT_EQ(s.Score, c.Score);
        EXPECT_EQ(s.Key, 'K');
        EXPECT_EQ(s.Token, c.Token);
        EXPECT_EQ(s.Text, c.Text);
    }
}

TEST(ScorePayload, RefusesWhatTheGameNeverSends) {
    const std::string good = BuildScorePayload("Ann", 1234, 'V', "T", "");
    ASSERT_EQ(good, "type=0|name=Ann|score=1234|key=V|p=T|add=|z=0");
    const std::string bad[] = {
        "",
        "type=1|name=Ann|score=1234|key=V|p=T|add=|z=0",
        "type=0|name=Ann|score=1234|key=V|p=T|add=|z=1",                       // filler that is not "0"
        "type=0|name=Ann|score=1234|key=V|p=T|add=|z=00000",                   // five fillers: not the game's
        "type=0|name=Ann|score=1234|key=V|p=T|add=|0",                         // no "|z="
        "type=0|name=Ann|score=|key=V|p=T|add=|z=00000000",                    // no digits
        "type=0|name=Ann|score=12|key=|p=T|add=|z=0000000",                    // no key character
        "type=0|name=Ann|score=12|key=V|p=|add=|z=00000000",                   // no token
        "type=0|name=Ann|score=12|key=V|p=T-1|add=|z=0000",                    // token not letters and digits
        "type=0|name=Ann|score=12|key=V|p=T|add=|z=00",                        // length not a multiple of 5
        std::string(1, '\0') + "type=0|name=Ann|score=1234|key=V|p=T|add=|z=", // a decoder's zero byte
    };
    for (const std::string& text : bad) {
        TSubmission s;
        std::string reason;
        EXPECT_FALSE(ParseScorePayload(text, s, reason)) << text;
        EXPECT_EQ(reason, "bad payload") << text;
    }
    // Too many digits: the shape is right, the value is refused after the key and token.
    TSubmission s;
    std::string reason;
    EXPECT_TRUE(ParseScorePayload(BuildScorePayload("Ann", 1234567890, 'V', "T", ""), s, reason));
    EXPECT_FALSE(CheckSubmissionValues(s, reason));
    EXPECT_EQ(reason, "bad score");
}

TEST(ScorePayload, ValuesStayWithinTheGameLimits) {
    struct Case {
        std::string Name, Text;
        long long Score;
        const char* Reason; // "" when accepted
        std::string Stored;
    } cases[] = {
        {"Ann", "", 0, "", "Ann"},
        {"  Ann  ", "hi there", 999999999, "", "Ann"},
        {"twelve chars", "twelve chars", 1, "", "twelve chars"},
        {"thirteen char", "", 1, "bad name", ""},
        {"   ", "", 1, "bad name", ""},
        {"", "", 1, "bad name", ""},
        {"An\tn", "", 1, "bad name", ""},
        {"An\xe9", "", 1, "bad name", ""},
        {"Ann", "thirteen char", 1, "bad text", ""},
        {"Ann", "\x01", 1, "bad text", ""},
        {"Ann", "", -1, "bad score", ""},
        {"Ann", "", 1000000000, "bad score", ""},
        {"<b>&\"'</b>", "<i>", 7, "", "<b>&\"'</b>"},
    };
    for (Case& c : cases) {
        TSubmission s;
        s.Name = c.Name;
        s.Text = c.Text;
        s.Score = c.Score;
        std::string reason;
        EXPECT_EQ(CheckSubmissionValues(s, reason), *c.Reason == 0) << c.Name;
        if (*c.Reason)
            EXPECT_EQ(reason, c.Reason) << c.Name;
        else
            EXPECT_EQ(s.Name, c.Stored);
    }
}

TEST(ScoreQuery, KnowsTheThreeQueriesAndNothingElse) {
    struct Case {
        const char* Query;
        TQueryKind Kind;
    } cases[] = {
        {"version&prg=Vorlatch", TQueryKind::Handshake},
        {"prg=Vorlatch&version", TQueryKind::Handshake},
        {"hs&prg=Vorlatch&inf=ABC", TQueryKind::Submission},
        {"hs&prg=Vorlatch&inf=", TQueryKind::Submission},
        {"prg=Vorlatch&show&type=0", TQueryKind::Page},
        {"prg=Vorlatch&show&type=0&format=json", TQueryKind::Json},
        {"prg=%56orlatch&show&type=0", TQueryKind::Page},
        {"replay&prg=Vorlatch&p=ab12", TQueryKind::Replay},
        {"replay&prg=Vorlatch", TQueryKind::Unknown},
        {"replay&prg=Vorlatch&p=ab12&inf=X", TQueryKind::Unknown},
        {"hs&prg=Vorlatch&inf=X&p=ab12", TQueryKind::Unknown},
        {"version&prg=Other", TQueryKind::Unknown},
        {"version", TQueryKind::Unknown},
        {"version&prg=Vorlatch&prg=Vorlatch", TQueryKind::Unknown},
        {"version&prg=Vorlatch&x=1", TQueryKind::Unknown},
        {"hs&prg=Vorlatch", TQueryKind::Unknown},
        {"prg=Vorlatch&show&type=1", TQueryKind::Unknown},
        {"prg=Vorlatch&show", TQueryKind::Unknown},
        {"version=1&prg=Vorlatch", TQueryKind::Unknown},
        {"", TQueryKind::Unknown},
        {"&&&", TQueryKind::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(int(ParseScoreQuery(c.Query).Kind), int(c.Kind)) << c.Query;
    EXPECT_EQ(ParseScoreQuery("hs&inf=A%42C&prg=Vorlatch").Inf, "ABC");
    EXPECT_EQ(ParseScoreQuery("p=a%62&replay&prg=Vorlatch").Token, "ab");
}

TEST(ScorePage, EscapesEveryPlayerValue) {
    EXPECT_EQ(HtmlEscape("<a href=\"x\">&'</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
    EXPECT_EQ(JsonEscape("a\"b\\c\n<\x7f"), "a\\\"b\\\\c\\u000a\\u003c\\u007f");
    std::vector<TTableRow> rows = {{"<script>x", 10, "</td>&", 0}, {"Bo", 10, "", 86400}, {"Cy", 5, "", 0}};
    std::string page = RenderTablePage(rows);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;x"), std::string::npos);
    EXPECT_NE(page.find("&lt;/td&gt;&amp;"), std::string::npos);
    EXPECT_NE(page.find("1970-01-02"), std::string::npos);
    std::string json = RenderTableJson(rows);
    EXPECT_NE(json.find("{\"rank\":1,\"name\":\"\\u003cscript\\u003ex\",\"score\":10"), std::string::npos);
    EXPECT_NE(json.find("{\"rank\":1,\"name\":\"Bo\""), std::string::npos);
    EXPECT_NE(json.find("{\"rank\":3,\"name\":\"Cy\""), std::string::npos);
    EXPECT_EQ(Ranks({{"a", 9, "", 0}, {"b", 9, "", 0}, {"c", 8, "", 0}, {"d", 8, "", 0}, {"e", 1, "", 0}}),
              (std::vector<int>{1, 1, 3, 3, 5}));
    EXPECT_NE(PageSecurityPolicy().find("default-src 'none'"), std::string::npos);
}

TEST(ScoreTokens, OnlyFreshTokensOfThisServerAreGood) {
    TTokenIssuer tokens(Secret);
    const int64_t now = 1800000000;
    std::string token = tokens.Issue(now), id;
    ASSERT_EQ(token.size(), TokenLength);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(tokens.Issue(now), token);
    EXPECT_EQ(tokens.Check(token, now + TokenLifetimeSeconds, id), TTokenCheck::Good);
    EXPECT_EQ(id, token.substr(8, 32));
    EXPECT_EQ(tokens.Check(token, now + TokenLifetimeSeconds + 1, id), TTokenCheck::Expired);
    EXPECT_EQ(tokens.Check(token, now - TokenClockSkewSeconds - 1, id), TTokenCheck::Expired);
    EXPECT_EQ(TTokenIssuer(std::string(32, 'x')).Check(token, now, id), TTokenCheck::Bad);
    for (size_t i = 0; i < token.size(); i += 7) {
        std::string changed = token;
        changed[i] = changed[i] == '0' ? '1' : '0';
        EXPECT_EQ(tokens.Check(changed, now, id), TTokenCheck::Bad) << i;
    }
    for (const std::string& odd : {std::string(), token.substr(1), token + "0", std::string(72, 'A')})
        EXPECT_EQ(tokens.Check(odd, now, id), TTokenCheck::Bad);
}

TEST(ScoreTokens, TheSecretFileIsMadeOnceAndKeptPrivate) {
    ScratchFolder dir;
    std::string first, second, error;
    ASSERT_TRUE(LoadOrCreateSecret(dir.Path("s.secret"), first, error)) << error;
    EXPECT_EQ(first.size(), 32u);
    struct stat st;
    ASSERT_EQ(stat(dir.Path("s.secret").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(LoadOrCreateSecret(dir.Path("s.secret"), second, error));
    EXPECT_EQ(first, second);
    // A symbolic link the operator made (to a secret kept elsewhere) is followed; one of
    // another user is not.
    ASSERT_EQ(symlink(dir.Path("s.secret").c_str(), dir.Path("link.secret").c_str()), 0);
    EXPECT_TRUE(LoadOrCreateSecret(dir.Path("link.secret"), second, error)) << error;
    EXPECT_EQ(first, second);
    if (geteuid() == 0 && lchown(dir.Path("link.secret").c_str(), 65534, 65534) == 0) {
        EXPECT_FALSE(LoadOrCreateSecret(dir.Path("link.secret"), second, error));
    }
    chmod(dir.Path("s.secret").c_str(), 0644);
    EXPECT_FALSE(LoadOrCreateSecret(dir.Path("s.secret"), second, error));
    ScratchFolder::Write(dir.Path("short"), "abc");
    chmod(dir.Path("short").c_str(), 0600);
    EXPECT_FALSE(LoadOrCreateSecret(dir.Path("short"), second, error));
}

TEST(ScoreRateLimit, TenPerMinutePerAddressAndKind) {
    TRateLimiter limits(10);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(limits.Allow("10.0.0.1", 0, 1000 + i * 1000));
    EXPECT_FALSE(limits.Allow("10.0.0.1", 0, 20000));
    EXPECT_TRUE(limits.Allow("10.0.0.1", 1, 20000));
    EXPECT_TRUE(limits.Allow("10.0.0.2", 0, 20000));
    // The first request leaves the window a minute after it came.
    EXPECT_FALSE(limits.Allow("10.0.0.1", 0, 60999));
    EXPECT_TRUE(limits.Allow("10.0.0.1", 0, 61000));
    EXPECT_FALSE(limits.Allow("10.0.0.1", 0, 61001));
}

// The table is fixed in size: a flood from many addresses neither grows the memory nor lets a
// busy address through, and an IPv6 client is counted by its /64.
TEST(ScoreRateLimit, FixedMemoryWithManyAddresses) {
    TRateLimiter limits(10);
    EXPECT_LT(limits.MemoryBytes(), size_t(4) << 20);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(limits.Allow("192.0.2.7", 0, i));
    size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 200000; ++i) {
        std::string address = "10." + std::to_string(i >> 16) + "." + std::to_string((i >> 8) & 255) + "." +
                              std::to_string(i & 255);
        limits.Allow(address, i & 1, 1000 + i / 100);
        if (i % 1000 == 0) {
            EXPECT_EQ(limits.Allow("192.0.2.7", 0, 1000 + i / 100), i == 0) << i;
        }
    }
    EXPECT_LT(mallinfo2().uordblks, before + (64 << 10));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(limits.Allow("2001:db8:1:2::" + std::to_string(i + 1), 0, 5000));
    EXPECT_FALSE(limits.Allow("2001:db8:1:2:ffff::9", 0, 5000));
    EXPECT_TRUE(limits.Allow("2001:db8:1:3::1", 0, 5000));
    // An IPv4 client on an IPv6 socket is the same client.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(limits.Allow("198.51.100.1", 1, 5000));
    EXPECT_FALSE(limits.Allow("::ffff:198.51.100.1", 1, 5000));
}

// Above sixteen a minute the window is kept in sixteen steps: never more than the limit in
// any minute, and the requests come back as the steps leave the window.
TEST(ScoreRateLimit, HighLimitsStayWithinTheLimit) {
    TRateLimiter limits(100);
    int allowed = 0;
    for (int ms = 0; ms < 60000; ms += 100) allowed += limits.Allow("10.0.0.1", 0, ms);
    EXPECT_EQ(allowed, 100);
    EXPECT_FALSE(limits.Allow("10.0.0.1", 0, 60000));
    EXPECT_TRUE(limits.Allow("10.0.0.1", 0, 70000));
}

// Every storage test runs against both backends: SQLite in a scratch file, and PostgreSQL in
// a throwaway cluster of the test's own.
class ScoreStoreTest : public TBackendTest {
  protected:
    std::string Spec() const { return Pg() ? Cluster->Spec() : "sqlite:" + Dir.Path("s.db"); }
    std::unique_ptr<TScoreStore> Open() {
        std::string error;
        auto store = OpenScoreStore(Spec(), error);
        EXPECT_TRUE(store) << error;
        return store;
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, ScoreStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST_P(ScoreStoreTest, BestScoreOfEachNameAndSingleUseTokens) {
    {
        auto store = Open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->Store({"Ann", 100, "a", 10, "t1"}), TStoreResult::Stored);
        EXPECT_EQ(store->Store({"Ann", 300, "b", 20, "t2"}), TStoreResult::Stored);
        EXPECT_EQ(store->Store({"Bo", 300, "c", 15, "t3"}), TStoreResult::Stored);
        EXPECT_EQ(store->Store({"Cy", 50, "'); DROP TABLE scores;--", 5, "t4"}), TStoreResult::Stored);
        EXPECT_EQ(store->Store({"Dee", 999, "", 5, "t1"}), TStoreResult::TokenUsed);
        EXPECT_EQ(store->Store({"Ann", 300, "later", 30, "t5"}), TStoreResult::Stored);
        EXPECT_EQ(store->Store({"Cy", 40, "lower", 30, "t6"}), TStoreResult::Stored);
        auto rows = store->Top(100);
        // The refused score left nothing behind; a name's equal or lower scores do not replace its best.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].Name, "Bo"); // equal scores: the earlier first
        EXPECT_EQ(rows[1].Name, "Ann");
        EXPECT_EQ(rows[1].Text, "b");
        EXPECT_EQ(rows[1].Created, 20);
        EXPECT_EQ(rows[2].Text, "'); DROP TABLE scores;--");
        EXPECT_EQ(store->Top(1).size(), 1u);
        EXPECT_TRUE(store->SetHidden("Ann", true));
        EXPECT_EQ(store->Top(100).size(), 2u);
    }
    // Everything is still there after reopening, the hidden name too; unhiding brings it back.
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Top(100).size(), 2u);
    EXPECT_TRUE(store->SetHidden("Ann", false));
    EXPECT_EQ(store->Top(100).size(), 3u);
    EXPECT_EQ(store->Store({"Eve", 1, "", 5, "t2"}), TStoreResult::TokenUsed);
}

// A database of the schema before this server's (SQLite: from before versions; PostgreSQL:
// version 1, hidden names as typed) is brought up to date on start, its scores kept; a
// database of a newer schema is refused with a clear message.
TEST_P(ScoreStoreTest, OlderSchemaIsUpgradedAndANewerOneRefused) {
    const std::string tables = "CREATE TABLE scores (id %s PRIMARY KEY, name TEXT NOT NULL, score BIGINT NOT "
                               "NULL, text TEXT NOT NULL,"
                               " created BIGINT NOT NULL, token TEXT NOT NULL UNIQUE);"
                               "CREATE TABLE best (name TEXT PRIMARY KEY, score BIGINT NOT NULL, text TEXT "
                               "NOT NULL, created BIGINT NOT NULL,"
                               " id BIGINT NOT NULL);"
                               "CREATE TABLE hidden_names (name TEXT PRIMARY KEY);"
                               "INSERT INTO scores (name, score, text, created, token) VALUES ('Ann', 5, '', "
                               "1, 't1'), ('Rude', 9, '', 1, 't2');"
                               "INSERT INTO best SELECT name, score, text, created, id FROM scores;"
                               "INSERT INTO hidden_names VALUES ('Rude');";
    // Runs SQL beside the store: the rows it returned, -1 on an error.
    auto rowsOf = [&](const std::string& sql) {
        if (GetParam() == "postgresql") {
            PGconn* c = PQconnectdb(Cluster->Conninfo().c_str());
            PGresult* r = PQexec(c, sql.c_str());
            int rows = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK
                           ? PQntuples(r)
                           : -1;
            PQclear(r);
            PQfinish(c);
            return rows;
        }
        sqlite3* db = nullptr;
        sqlite3_open(Dir.Path("s.db").c_str(), &db);
        int rows = 0;
        auto count = [](void* n, int, char**, char**) { return ++*static_cast<int*>(n), 0; };
        if (sqlite3_exec(db, sql.c_str(), count, &rows, nullptr) != SQLITE_OK) rows = -1;
        sqlite3_close(db);
        return rows;
    };
    auto run = [&](const std::string& sql) { return rowsOf(sql) >= 0; };
    char old[1024];
    std::snprintf(old, sizeof old, tables.c_str(), GetParam() == "postgresql" ? "BIGSERIAL" : "INTEGER");
    std::string setup = old;
    if (GetParam() == "postgresql")
        setup +=
            "CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (1);";
    ASSERT_TRUE(run(setup));
    {
        auto store = Open();
        ASSERT_TRUE(store);
        auto rows = store->Top(100);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Name, "Ann");
        // Hidden names now match whatever their case: unhiding "rude" finds the old entry.
        EXPECT_TRUE(store->SetHidden("rude", false));
        EXPECT_EQ(store->Top(100).size(), 2u);
        EXPECT_EQ(store->Store({"Bo", 7, "", 2, "t3"}), TStoreResult::Stored);
    }
    EXPECT_EQ(rowsOf("SELECT version FROM schema_version WHERE version = " + std::to_string(SchemaVersion)),
              1);
    ASSERT_TRUE(run("UPDATE schema_version SET version = " + std::to_string(SchemaVersion + 1)));
    std::string error;
    EXPECT_FALSE(OpenScoreStore(Spec(), error));
    EXPECT_NE(error.find("newer than this server's"), std::string::npos) << error;
    ASSERT_TRUE(run("UPDATE schema_version SET version = " + std::to_string(SchemaVersion)));
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Top(100).size(), 3u);
    // The scores from before replays are unverified, and an old submission may take one.
    EXPECT_EQ(rowsOf("SELECT id FROM scores WHERE state = 0 AND reason = ''"), 3);
    EXPECT_EQ(store->StoreReplay("t3", "R", 9), TReplayResult::Stored);
}

// A verification is leased: nobody else takes it meanwhile, it is taken up again when its
// lease runs out (its server died), and given up after a few tries; verdicts stick.
TEST_P(ScoreStoreTest, ReplaysAreLeasedAndGivenUp) {
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Store({"Ann", 10, "", 1, "t1"}), TStoreResult::Stored);
    EXPECT_EQ(store->StoreReplay("t1", std::string("R\0\xff", 3), 1), TReplayResult::Stored);
    EXPECT_EQ(store->StoreReplay("t1", "again", 1), TReplayResult::HasReplay);
    EXPECT_EQ(store->StoreReplay("t9", "none", 1), TReplayResult::NoSubmission);
    TReplayJob job;
    for (int tries = 1; tries <= MaxReplayTries; ++tries) {
        ASSERT_TRUE(store->TakeReplay(100 * tries, 50, job)) << tries;
        EXPECT_EQ(job.Replay, std::string("R\0\xff", 3));
        EXPECT_EQ(job.Name, "Ann");
        EXPECT_EQ(job.Tries, tries);
        EXPECT_FALSE(store->TakeReplay(100 * tries + 49, 50, job));
    }
    EXPECT_FALSE(store->TakeReplay(1000, 50, job));
    TVerification state = TVerification::Pending;
    std::string reason;
    ASSERT_TRUE(store->ReadVerification(1, state, reason));
    EXPECT_EQ(int(state), int(TVerification::Unverified));
    EXPECT_NE(reason.find("given up"), std::string::npos) << reason;
    // A late verdict on a score no longer pending changes nothing.
    EXPECT_TRUE(store->FinishReplay(1, TVerification::Verified, ""));
    EXPECT_FALSE(store->Top(10)[0].Verified);
}

// Hiding matches a name whatever its case; removing a score by its id (as the JSON shows it)
// gives its name the next best score, or takes the name away with its last score.
TEST_P(ScoreStoreTest, HidingIgnoresCaseAndRemovingRemakesTheBest) {
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Store({"Bob", 10, "", 1, "t1"}), TStoreResult::Stored);
    EXPECT_EQ(store->Store({"bob", 20, "", 2, "t2"}), TStoreResult::Stored);
    EXPECT_EQ(store->Store({"Ann", 500, "forged", 3, "t3"}), TStoreResult::Stored);
    EXPECT_EQ(store->Store({"Ann", 100, "real", 4, "t4"}), TStoreResult::Stored);
    EXPECT_EQ(store->Store({"Cy", 5, "", 5, "t5"}), TStoreResult::Stored);
    std::vector<std::string> names;
    ASSERT_TRUE(store->NamesLike("BOB", names));
    EXPECT_EQ(names, (std::vector<std::string>{"Bob", "bob"}));
    ASSERT_TRUE(store->NamesLike("Nobody", names));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(store->SetHidden("BOB", true));
    auto rows = store->Top(100);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text, "forged");
    EXPECT_EQ(store->RemoveScore(rows[0].Id), 1);
    EXPECT_EQ(store->RemoveScore(rows[0].Id), 0);
    EXPECT_EQ(store->RemoveScore(rows[1].Id), 1);
    rows = store->Top(100);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "Ann");
    EXPECT_EQ(rows[0].Text, "real");
    EXPECT_TRUE(store->SetHidden("bOb", false));
    EXPECT_EQ(store->Top(100).size(), 3u);
}

// The service on a scratch SQLite store, with the submission key 'V'.
class ScoreService : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        Store = TSqliteStore::Open(Dir.Path("s.db"), error);
        ASSERT_TRUE(Store) << error;
    }
    // The service, allowing each address `rate` requests of each kind a minute.
    TScoreService& Start(int rate) {
        Service = std::make_unique<TScoreService>(*Store, Tokens, TServiceSettings{'V', rate});
        return *Service;
    }
    ScratchFolder Dir;
    std::unique_ptr<TSqliteStore> Store;
    TTokenIssuer Tokens{Secret};
    std::unique_ptr<TScoreService> Service;
};

TEST_F(ScoreService, AnswersEveryKindOfRequest) {
    TScoreService& service = Start(1000);
    const int64_t now = 1800000000;
    auto get = [&](const std::string& target, const std::string& method = "GET") {
        return service.Handle(method, target, "127.0.0.1", now, 0);
    };
    TResponse hello = get("/cgi/version.pl?version&prg=Vorlatch");
    ASSERT_EQ(hello.Status, 200);
    ASSERT_TRUE(IsHandshakeOk(hello.Body));
    EXPECT_EQ(hello.Body.substr(0, 36), "OK|vorlatch-scores|1.0.0|2027-01-15|") << hello.Body;
    std::string token = CutToken(hello.Body);
    std::string fresh = CutToken(get("/cgi/version.pl?version&prg=Vorlatch").Body);
    std::string old = Tokens.Sign(now - TokenLifetimeSeconds - 1, std::string(32, 'c'));
    struct Case {
        std::string Target;
        int Status;
        std::string Body;
    } cases[] = {
        {Target(BuildScorePayload("Ann", 1234, 'V', token, "hi")), 200, "OK"},
        {Target(BuildScorePayload("Ann", 1234, 'V', token, "hi")), 409, "ERROR used token"},
        {Target(BuildScorePayload("Ann", 1234, 'W', fresh, "")), 403, "ERROR wrong key"},
        {Target(BuildScorePayload("Ann", 1234, 'V', old, "")), 403, "ERROR expired token"},
        {Target(BuildScorePayload("Ann", 1234, 'V', "T0KEN", "")), 403, "ERROR bad token"},
        {Target(BuildScorePayload("Much too long a name", 1, 'V', fresh, "")), 400, "ERROR bad name"},
        {Target(BuildScorePayload("Ann", -5, 'V', fresh, "")), 400, "ERROR bad score"},
        {Target(BuildScorePayload("Ann", 1234567890, 'V', fresh, "")), 400, "ERROR bad score"},
        // Key and token are checked before the score's digits.
        {Target(BuildScorePayload("Ann", 1234567890, 'W', fresh, "")), 403, "ERROR wrong key"},
        {Target(BuildScorePayload("Ann", 1234567890, 'V', "T0KEN", "")), 403, "ERROR bad token"},
        {"/cgi/version.pl?hs&prg=Vorlatch&inf=GARBAGE", 400, "ERROR bad payload"},
        {"/cgi/version.pl?hs&prg=Vorlatch&inf=", 400, "ERROR bad payload"},
        // The refusals above did not use the fresh token up.
        {Target(BuildScorePayload("<b>Bo</b>", 99, 'V', fresh, "<i>&")), 200, "OK"},
        {"/cgi/version.pl?version&prg=Other", 404, "not found"},
        {"/cgi/other.pl?version&prg=Vorlatch", 404, "not found"},
        {"/", 404, "not found"},
        {"/cgi/version.pl?" + std::string(MaxTargetLength, 'x'), 414, "ERROR request too long"},
    };
    for (const Case& c : cases) {
        TResponse r = get(c.Target);
        EXPECT_EQ(r.Status, c.Status) << c.Target.substr(0, 80);
        EXPECT_EQ(r.Body, c.Body) << c.Target.substr(0, 80);
    }
    EXPECT_EQ(get("/cgi/version.pl?version&prg=Vorlatch", "POST").Status, 404);
    TResponse page = get("/cgi/version.pl?prg=Vorlatch&show&type=0");
    EXPECT_EQ(page.Status, 200);
    EXPECT_EQ(page.ContentType, "text/html; charset=utf-8");
    EXPECT_NE(page.Body.find("&lt;b&gt;Bo&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page.Body.find("&lt;i&gt;&amp;"), std::string::npos);
    EXPECT_EQ(page.Body.find("<b>Bo"), std::string::npos);
    bool policy = false, nosniff = false;
    for (const auto& [name, value] : page.Headers) {
        policy = policy || name == "Content-Security-Policy";
        nosniff = nosniff || (name == "X-Content-Type-Options" && value == "nosniff");
    }
    EXPECT_TRUE(policy && nosniff);
    TResponse json = get("/cgi/version.pl?prg=Vorlatch&show&type=0&format=json");
    EXPECT_EQ(json.Body,
              "{\"rows\":[\n{\"rank\":1,\"name\":\"Ann\",\"score\":1234,\"text\":\"hi\",\"date\":"
              "\"2027-01-15\",\"id\":1,\"verified\":false},\n{\"rank\":2,\"name\":\"\\u003cb\\u003eBo\\u003c/"
              "b\\u003e\",\"score\":99,"
              "\"text\":\"\\u003ci\\u003e\\u0026\",\"date\":\"2027-01-15\",\"id\":2,\"verified\":false}]}\n");
}

TEST_F(ScoreService, LimitsEachAddressPerMinute) {
    TScoreService& service = Start(10);
    const std::string hello = "/cgi/version.pl?version&prg=Vorlatch";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(service.Handle("GET", hello, "10.0.0.1", 0, i).Status, 200);
    EXPECT_EQ(service.Handle("GET", hello, "10.0.0.1", 0, 10).Status, 429);
    EXPECT_EQ(service.Handle("GET", hello, "10.0.0.2", 0, 10).Status, 200);
    const std::string submit = Target(BuildScorePayload("Ann", 1, 'V', "x", ""));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(service.Handle("GET", submit, "10.0.0.1", 0, i).Status, 403);
    EXPECT_EQ(service.Handle("GET", submit, "10.0.0.1", 0, 10).Status, 429);
    // The page is not limited.
    EXPECT_EQ(service.Handle("GET", "/cgi/version.pl?prg=Vorlatch&show&type=0", "10.0.0.1", 0, 10).Status,
              200);
}

// The page is rendered at most once a second, and at once (with the batch) after this server
// stored a score that may be on it; a change made beside the server (a hidden name) shows
// within that second.
TEST_F(ScoreService, PageIsFreshAfterAScoreAndWithinASecond) {
    TScoreService& service = Start(1000);
    const int64_t now = 1800000000;
    auto get = [&](const std::string& target, int64_t ms) {
        return service.Handle("GET", target, "127.0.0.1", now, ms).Body;
    };
    const std::string json = "/cgi/version.pl?prg=Vorlatch&show&type=0&format=json";
    EXPECT_EQ(get(json, 0), "{\"rows\":[]}\n");
    std::string token = CutToken(get("/cgi/version.pl?version&prg=Vorlatch", 1));
    ASSERT_EQ(get(Target(BuildScorePayload("Ann", 5, 'V', token, "")), 2), "OK");
    EXPECT_NE(get(json, 3).find("\"Ann\""), std::string::npos);
    ASSERT_TRUE(Store->SetHidden("Ann", true));
    // The table was rendered with the score's batch (at 2), and is good for a second.
    EXPECT_NE(get(json, 1001).find("\"Ann\""), std::string::npos);
    EXPECT_EQ(get(json, 1003).find("\"Ann\""), std::string::npos);
}

// Scores stored at the same moment from many threads share commits; each still gets its own
// answer, and of two scores with one token exactly one is stored.
TEST_P(ScoreStoreTest, ConcurrentScoresAreAllStoredOnceEach) {
    auto store = Open();
    ASSERT_TRUE(store);
    constexpr int Threads = 8, Each = 20;
    std::atomic<int> stored{0}, used{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < Each; ++i) {
                std::string name = "N" + std::to_string(t) + "_" + std::to_string(i);
                // Every pair of threads sends each token twice, once from each side.
                std::string token = "tok" + std::to_string(t / 2) + "_" + std::to_string(i);
                switch (store->Store({name, t * 100 + i, "", 1, token})) {
                case TStoreResult::Stored:
                    ++stored;
                    break;
                case TStoreResult::TokenUsed:
                    ++used;
                    break;
                case TStoreResult::Failed:
                    break;
                }
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(stored.load(), Threads * Each / 2);
    EXPECT_EQ(used.load(), Threads * Each / 2);
    EXPECT_EQ(store->Top(1000).size(), size_t(Threads * Each / 2));
}

// One batch, one transaction: a token used before or earlier in the same batch refuses that
// score alone, the others are stored; each name's best is the best of the batch and the table
// (of equal scores the earlier). Values with quotes, backslashes and braces, and the text
// "NULL", come back as sent.
TEST_P(ScoreStoreTest, ABatchRefusesItsReplayedTokensAndStoresTheRest) {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->Store({"Ann", 100, "first", 10, "t1"}), TStoreResult::Stored);
    const std::vector<TScoreEntry> batch = {
        {"Ann", 200, "up", 20, "t2"},   {"Bo", 900, "replay", 20, "t1"}, {"Q\"\\,{}", 50, "NULL", 20, "t3"},
        {"Cy", 70, "replay", 20, "t2"}, {"Ann", 200, "tie", 20, "t4"},   {"Cy", 60, "a \"b\"", 20, "t5"},
    };
    std::vector<const TScoreEntry*> entries;
    for (const TScoreEntry& e : batch) entries.push_back(&e);
    std::vector<TStoreResult> results;
    store->StoreBatch(entries, results);
    const std::vector<TStoreResult> expected = {TStoreResult::Stored, TStoreResult::TokenUsed,
                                                TStoreResult::Stored, TStoreResult::TokenUsed,
                                                TStoreResult::Stored, TStoreResult::Stored};
    EXPECT_EQ(results, expected);
    auto rows = store->Top(100);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, "Ann");
    EXPECT_EQ(rows[0].Score, 200);
    EXPECT_EQ(rows[0].Text, "up");
    EXPECT_EQ(rows[1].Name, "Cy");
    EXPECT_EQ(rows[1].Text, "a \"b\"");
    EXPECT_EQ(rows[2].Name, "Q\"\\,{}");
    EXPECT_EQ(rows[2].Text, "NULL");
    // The refused scores did not use anything up; their tokens stay spent by the first ones.
    EXPECT_EQ(store->Store({"Dee", 1, "", 30, "t3"}), TStoreResult::TokenUsed);
    EXPECT_EQ(store->Store({"Dee", 1, "", 30, "t6"}), TStoreResult::Stored);
}

// Counts the batches a store is given, so a test can see scores share commits.
class TCountingStore : public TScoreStore {
  public:
    explicit TCountingStore(TScoreStore& inner) : Inner(inner) {}
    void StoreBatch(const std::vector<const TScoreEntry*>& entries,
                    std::vector<TStoreResult>& results) override {
        ++Batches;
        Inner.StoreBatch(entries, results);
    }
    bool ReadTop(int limit, std::vector<TTableRow>& rows, bool verifiedOnly) override {
        return Inner.ReadTop(limit, rows, verifiedOnly);
    }
    TReplayResult StoreReplay(const std::string& tokenId, const std::string& replay, int64_t now) override {
        return Inner.StoreReplay(tokenId, replay, now);
    }
    bool TakeReplay(int64_t now, int leaseSeconds, TReplayJob& job) override {
        return Inner.TakeReplay(now, leaseSeconds, job);
    }
    bool FinishReplay(long long id, TVerification state, const std::string& reason) override {
        return Inner.FinishReplay(id, state, reason);
    }
    bool ReadVerification(long long id, TVerification& state, std::string& reason) override {
        return Inner.ReadVerification(id, state, reason);
    }
    bool SetHidden(const std::string& name, bool hidden) override { return Inner.SetHidden(name, hidden); }
    bool Probe(bool thorough) override { return Inner.Probe(thorough); }
    bool NamesLike(const std::string& name, std::vector<std::string>& names) override {
        return Inner.NamesLike(name, names);
    }
    int RemoveScore(long long id) override { return Inner.RemoveScore(id); }
    std::atomic<int> Batches{0};

  private:
    TScoreStore& Inner;
};

// Many clients at once through the writer, each waiting for its answer like a player: every
// score is answered after its commit, each token is stored once, and scores share commits.
TEST_P(ScoreStoreTest, TheWriterCommitsScoresThatArriveTogetherTogether) {
    auto store = Open();
    ASSERT_TRUE(store);
    TCountingStore counting(*store);
    constexpr int Threads = 16, Each = 25;
    std::atomic<int> stored{0}, used{0}, failed{0};
    {
        TScoreWriter writer(counting);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < Each; ++i) {
                    // Every pair of threads sends each token twice, once from each side.
                    std::string token = "tok" + std::to_string(t / 2) + "_" + std::to_string(i);
                    std::promise<TStoreResult> answer;
                    writer.Add({"N" + std::to_string(t) + "_" + std::to_string(i), t * 100 + i, "", 1, token},
                               [&answer](TStoreResult r) { answer.set_value(r); });
                    TStoreResult r = answer.get_future().get();
                    // Answered only once committed: the score is readable by then.
                    if (r == TStoreResult::Stored) ++stored;
                    if (r == TStoreResult::TokenUsed) ++used;
                    if (r == TStoreResult::Failed) ++failed;
                }
            });
        for (auto& thread : threads) thread.join();
    }
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(stored.load(), Threads * Each / 2);
    EXPECT_EQ(used.load(), Threads * Each / 2);
    EXPECT_EQ(store->Top(1000).size(), size_t(Threads * Each / 2));
    EXPECT_LT(counting.Batches.load(), Threads * Each) << "no two scores shared a commit";
}

// A database restart between batches leaves the pool's connections dead: the next batch and
// read go through on fresh ones, and while the database is down they fail without storing.
TEST(PostgresStore, RestartOfTheDatabaseBetweenBatches) {
    TPgCluster cluster;
    ASSERT_TRUE(cluster.Running()) << cluster.Problem();
    std::string error;
    auto store = OpenScoreStore(cluster.Spec(), error);
    ASSERT_TRUE(store) << error;
    ASSERT_EQ(store->Store({"Ann", 10, "", 1, "t1"}), TStoreResult::Stored);
    ASSERT_EQ(store->Top(10).size(), 1u); // a second pooled connection, for the read
    ASSERT_TRUE(cluster.Stop());
    EXPECT_EQ(store->Store({"Bo", 20, "", 1, "t2"}), TStoreResult::Failed);
    std::vector<TTableRow> rows;
    EXPECT_FALSE(store->ReadTop(10, rows));
    ASSERT_TRUE(cluster.Start());
    EXPECT_EQ(store->Store({"Bo", 20, "", 1, "t2"}), TStoreResult::Stored);
    ASSERT_TRUE(cluster.Stop());
    ASSERT_TRUE(cluster.Start());
    EXPECT_EQ(store->Store({"Cy", 30, "", 1, "t3"}), TStoreResult::Stored);
    EXPECT_EQ(store->Store({"Cy", 30, "", 1, "t2"}), TStoreResult::TokenUsed);
    EXPECT_EQ(store->Top(10).size(), 3u);
}
