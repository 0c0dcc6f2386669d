// vorlatch-scores: the score server of the game. Reads its options, opens the store and the
// token secret, serves until SIGTERM or SIGINT, then lets the requests in flight finish.
#include "http_server.h"
#include "options.h"
#include "service.h"
#include "store.h"
#include "tokens.h"
#include "verifier.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// --hide, --unhide, --remove: the change, and what it matched.
int ChangeTable(TScoreStore& store, const TServerOptions& options) {
    if (options.Remove > 0) {
        int removed = store.RemoveScore(options.Remove);
        if (removed < 0) {
            std::fprintf(stderr, "vorlatch-scores: cannot change the table: %s\n", store.LastError().c_str());
            return 1;
        }
        if (removed == 0) {
            std::fprintf(stderr, "vorlatch-scores: no score has the id %lld\n", options.Remove);
            return 1;
        }
        std::fprintf(stderr, "removed: score %lld\n", options.Remove);
        return 0;
    }
    bool hide = !options.Hide.empty();
    const std::string& name = hide ? options.Hide : options.Unhide;
    std::vector<std::string> names;
    if (!store.NamesLike(name, names) || !store.SetHidden(name, hide)) {
        std::fprintf(stderr, "vorlatch-scores: cannot change the table: %s\n", store.LastError().c_str());
        return 1;
    }
    std::string matched;
    for (const std::string& n : names) matched += (matched.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "%s %s (%s)\n", hide ? "hidden:" : "shown again:", name.c_str(),
                 names.empty() ? "no stored score has this name yet" : ("matches " + matched).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    TServerOptions options;
    std::string error;
    if (!ParseServerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vorlatch-scores: %s\n%s", error.c_str(), ServerUsage);
        return 2;
    }
    if (options.Help) {
        std::fputs(ServerUsage, stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("%s %s\n", ServerName, ServerVersion);
        return 0;
    }
    std::string host;
    int port = 0;
    if (!SplitHostPort(options.Listen, host, port)) {
        std::fprintf(stderr, "vorlatch-scores: --listen needs HOST:PORT\n");
        return 2;
    }
    std::string metricsHost;
    int metricsPort = 0;
    if (!options.MetricsListen.empty() && !SplitHostPort(options.MetricsListen, metricsHost, metricsPort)) {
        std::fprintf(stderr, "vorlatch-scores: --metrics-listen needs HOST:PORT\n");
        return 2;
    }
    // The address first: a start that fails on a busy port must not leave a database behind.
    std::string url;
    bool v6 = false;
    int listenFd = -1;
    if (!options.Admin) {
        listenFd = ListenOn(host, port, url, v6, error);
        if (listenFd < 0) {
            std::fprintf(stderr, "vorlatch-scores: %s\n", error.c_str());
            return 1;
        }
    }
    if (!options.Verifier.empty()) {
        // The verifier runs in its folder: the folder's path must not depend on ours.
        char* folder = realpath(options.Verifier.c_str(), nullptr);
        if (!folder || access((std::string(folder) + "/vorlatch").c_str(), X_OK) != 0) {
            std::fprintf(stderr, "vorlatch-scores: --verifier %s: no program vorlatch there\n",
                         options.Verifier.c_str());
            std::free(folder);
            if (listenFd >= 0) close(listenFd);
            return 1;
        }
        options.Verifier = folder;
        std::free(folder);
    }
    // Changing the table needs a database that exists: a mistyped path is an error, not a new
    // empty database.
    std::unique_ptr<TScoreStore> store =
        OpenScoreStore(options.Db, error, options.DbTimeoutMs, !options.Admin);
    if (!store) {
        std::fprintf(stderr, "vorlatch-scores: %s\n", error.c_str());
        return 1;
    }
    if (options.Admin) return ChangeTable(*store, options);
    std::string secret, secretPath = options.Secret.empty() ? SecretPathFor(options.Db) : options.Secret;
    if (secretPath.empty()) {
        std::fprintf(stderr, "vorlatch-scores: --secret FILE is needed with this database\n");
        return 2;
    }
    if (!LoadOrCreateSecret(secretPath, secret, error)) {
        std::fprintf(stderr, "vorlatch-scores: %s\n", error.c_str());
        return 1;
    }

    // The signals are taken by this thread alone (sigwait), so block them before any other
    // thread starts; the server's threads inherit the mask.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    TTokenIssuer tokens(secret);
    TScoreService service(*store, tokens,
                          {options.Key, options.RatePerMinute, options.RequireVerified, options.ReplayQueue});
    std::unique_ptr<TVerifierPool> verifiers;
    if (!options.Verifier.empty()) {
        TVerifierSettings settings;
        settings.Dir = options.Verifier;
        settings.Workers = options.Verifiers > 0 ? options.Verifiers
                                                 : int(std::max(1u, std::thread::hardware_concurrency() / 2));
        settings.TimeoutSeconds = options.VerifySeconds;
        verifiers = std::make_unique<TVerifierPool>(
            *store, settings,
            [&service](TVerification verdict) {
                service.Metrics().Verdict(int(verdict));
                if (verdict != TVerification::Unverified) service.TableChanged();
            },
            [](const std::string& line) {
                std::string out = line + "\n";
                ssize_t ignored = write(STDERR_FILENO, out.data(), out.size());
                (void)ignored;
            });
        service.OnReplayStored([&verifiers] { verifiers->Wake(); });
    }
    THttpLimits limits;
    limits.ConnectionsPerIp = options.ConnectionsPerAddress;
    limits.Connections = std::max(options.MaxConnections, limits.ConnectionsPerIp);
    // A request waiting for the database: a batch may take two tries, each with its time limit.
    limits.AnswerTimeoutMs = 3 * (options.DbTimeoutMs + 1000);
    TScoreHttpServer server(service, limits);
    if (!server.Start(listenFd, url, v6, error)) {
        std::fprintf(stderr, "vorlatch-scores: %s\n", error.c_str());
        return 1;
    }
    if (!options.MetricsListen.empty()) {
        if (!server.StartMetrics(metricsHost, metricsPort, error)) {
            std::fprintf(stderr, "vorlatch-scores: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "metrics on %s/metrics\n", server.MetricsUrl().c_str());
    }
    std::fprintf(stderr, "listening on %s\n", server.Url().c_str());
    std::fflush(stderr);
    int signal = 0;
    sigwait(&stop, &signal);
    std::fprintf(stderr, "stopping\n");
    server.Stop(10000);
    // Verifications under way end; their replays stay pending for the next start.
    verifiers.reset();
    return 0;
}
