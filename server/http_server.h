// The score server's HTTP side on GNU libmicrohttpd: a pool of event-driven threads, so a slow
// or idle client only holds its own connection, with limits per client address, on idle time
// and on memory per connection. Every request is answered by TScoreService and logged.
#pragma once

#include "service.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

class TRequestLog;
struct MHD_Connection;
struct MHD_Daemon;
struct TConnection;

struct THttpLimits {
    unsigned Threads = 0; // event threads; 0: one per processor (more only take turns on the same cores)
    unsigned Connections = 900;     // in all, under the usual limit of 1024 open files
    unsigned ConnectionsPerIp = 32; // from one client address (players behind one NAT share it)
    unsigned IdleTimeoutSeconds = 10;
    // A whole request must arrive within this time of the connection's start or of the answer
    // before it (a client dripping a byte a second makes progress, but not a request).
    int RequestTimeoutMs = 10000;
    // With more than three quarters of the connections taken, a request must arrive within
    // this time instead, and the slowest make room for new clients first.
    int CrowdedRequestTimeoutMs = 1000;
    // A replay's body must arrive within this time of its headers (it holds one of the few
    // upload places meanwhile).
    int UploadTimeoutMs = 30000;
    // A request waiting for the database is answered 503 after this time at the latest.
    int AnswerTimeoutMs = 3 * 6000;
    size_t MemoryPerConnection = 16 * 1024; // request line, headers and answer buffer
};

class TScoreHttpServer {
  public:
    explicit TScoreHttpServer(TScoreService& service, THttpLimits limits = THttpLimits());
    ~TScoreHttpServer();
    TScoreHttpServer(const TScoreHttpServer&) = delete;
    TScoreHttpServer& operator=(const TScoreHttpServer&) = delete;

    // Listens on HOST:PORT (port 0: a free one). False with a reason in `error`.
    bool Start(const std::string& host, int port, std::string& error);
    // Serves a socket of ListenOn (taken over, also on failure).
    bool Start(int listenFd, const std::string& url, bool v6, std::string& error);
    // "http://HOST:PORT" with the port actually bound.
    std::string Url() const { return BaseUrl; }
    // Serves GET /metrics (and /healthz) on HOST:PORT, an address of its own so that the
    // public port never shows them. After Start.
    bool StartMetrics(const std::string& host, int port, std::string& error);
    std::string MetricsUrl() const { return MetricsBaseUrl; }
    // The answer of the metrics address to `target`.
    TResponse MetricsAnswer(const std::string& target);
    // Stops accepting, refuses new requests on open connections (503), lets the requests in
    // flight finish (waiting at most `graceMs`), answers what still waits 503, stops.
    void Stop(int graceMs);

    // Used by the library's callbacks.
    TScoreService& Service;
    std::atomic<int> InFlight{0};
    std::atomic<bool> Draining{false};
    std::unique_ptr<TRequestLog> Log;
    void Opened(TConnection* c);
    void Closed(TConnection* c);
    // Suspends a connection whose request waits for the store and hands it `pending`; false
    // when the server is stopping (then it is answered at once).
    bool Suspend(MHD_Connection* connection, TConnection* c, TPending pending);

  private:
    // Gives suspended connection `id` its answer and resumes it, unless it was answered already.
    void Resume(uint64_t id, TResponse answer);
    // Closes connections that take too long to send a request; answers requests that waited
    // too long for the store.
    void Sweep();
    THttpLimits Limits;
    MHD_Daemon* Daemon = nullptr;
    int ListenFd = -1;
    std::string BaseUrl;
    MHD_Daemon* MetricsDaemon = nullptr;
    std::string MetricsBaseUrl;

    std::mutex OpenLock;
    std::unordered_set<TConnection*> Open;

    struct TSuspended {
        MHD_Connection* Connection;
        TConnection* State;
        int64_t DeadlineMs;
        const char* Kind;
    };
    std::mutex ResumeLock;
    std::condition_variable NoneOutstanding;
    std::map<uint64_t, TSuspended> Suspended;
    uint64_t NextId = 0;
    int Outstanding = 0; // answers the writer or the reader still owes
    bool Stopped = false;

    std::mutex SweepLock;
    std::condition_variable SweepWake;
    bool SweepStopping = false;
    std::thread Sweeper;
};

// A listening socket on HOST:PORT (port 0: a free one), and its "http://HOST:PORT"; -1 with a
// reason in `error`. The server binds before it opens anything, so a busy port leaves no file.
int ListenOn(const std::string& host, int port, std::string& url, bool& v6, std::string& error);
// "host:port", "[v6 address]:port": false when the text has no port or a bad one.
bool SplitHostPort(const std::string& text, std::string& host, int& port);
