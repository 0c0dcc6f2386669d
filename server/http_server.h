// The score server's HTTP side on GNU libmicrohttpd: a pool of event-driven threads, so a slow
// or idle client only holds its own connection, with limits per client address, on idle time
// and on memory per connection. Every request is answered by TScoreService and logged.
#pragma once

#include "service.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class TRequestLog;
struct MHD_Connection;
struct MHD_Daemon;

struct THttpLimits {
    unsigned Threads = 0; // event threads; 0: one per processor (more only take turns on the same cores)
    unsigned Connections = 900;     // in all, under the usual limit of 1024 open files
    unsigned ConnectionsPerIp = 32; // from one client address (players behind one NAT share it)
    unsigned IdleTimeoutSeconds = 10;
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
    // "http://HOST:PORT" with the port actually bound.
    std::string Url() const { return BaseUrl; }
    // Stops accepting, lets the requests in flight finish (waiting at most `graceMs`), stops.
    void Stop(int graceMs);

    // Used by the library's callbacks.
    TScoreService& Service;
    std::atomic<int> InFlight{0};
    std::unique_ptr<TRequestLog> Log;
    // Counts a connection suspended while its score is stored.
    void Suspending();
    // Gives a suspended connection its answer (`setAnswer`) and resumes it, unless the server
    // has stopped meanwhile and the connection is gone.
    void Resume(MHD_Connection* connection, const std::function<void()>& setAnswer);

  private:
    THttpLimits Limits;
    MHD_Daemon* Daemon = nullptr;
    int ListenFd = -1;
    std::string BaseUrl;
    std::mutex ResumeLock;
    std::condition_variable NoneSuspended;
    int SuspendedCount = 0;
    bool Stopped = false;
};

// "host:port", "[v6 address]:port": false when the text has no port or a bad one.
bool SplitHostPort(const std::string& text, std::string& host, int& port);
