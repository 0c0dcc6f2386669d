// Helpers of the online tests: the real score server run as a process on a free loopback
// port with a scratch database, a plain-socket HTTP client that sends targets exactly as
// given, and a fake server that answers with whatever a test needs (or never answers).
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

struct TRawAnswer {
    int Status = 0; // 0: no answer, or no status line
    std::string Headers;
    std::string Body;
};

// Sends "GET TARGET HTTP/1.1" (or `method`) to 127.0.0.1:port and reads the answer to the end.
TRawAnswer RawGet(int port, const std::string& target, const std::string& method = "GET");
// One kept-alive connection to 127.0.0.1:port, as browsers and load tools use: each Get sends
// a request on it and reads one answer by its Content-Length. Status 0 once the server closed
// the connection.
class TKeepAliveClient {
  public:
    explicit TKeepAliveClient(int port);
    ~TKeepAliveClient();
    TKeepAliveClient(const TKeepAliveClient&) = delete;
    TKeepAliveClient& operator=(const TKeepAliveClient&) = delete;
    TRawAnswer Get(const std::string& target);

  private:
    int Fd = -1;
    std::string Unread;
};
// A connection to 127.0.0.1:port from the loopback address `source` (127.0.0.2 looks like
// another client); -1 on failure.
int ConnectFrom(const char* source, int port);
// The port of "http://127.0.0.1:PORT".
int PortOf(const std::string& url);

class TScoreServerProcess {
  public:
    // Starts vorlatch-scores --listen 127.0.0.1:0 --db sqlite:DIR/scores.db EXTRA... and waits
    // for its "listening on" line. `dir` must exist.
    TScoreServerProcess(const std::string& dir, const std::vector<std::string>& extra = {});
    ~TScoreServerProcess();
    TScoreServerProcess(const TScoreServerProcess&) = delete;
    TScoreServerProcess& operator=(const TScoreServerProcess&) = delete;

    bool Running() const { return Pid > 0 && !BaseUrl.empty(); }
    const std::string& Url() const { return BaseUrl; }
    int Port() const { return PortOf(BaseUrl); }
    // SIGTERM, then the exit code (or 128 + signal).
    int Stop();
    std::string Log() const;

  private:
    pid_t Pid = -1;
    std::string LogFile, BaseUrl;
};

// Sends `request` whole on a new connection to 127.0.0.1:port and reads the answer to the end.
TRawAnswer Exchange(int port, const std::string& request);
// The head of a POST of `length` bytes to `target`.
std::string PostHead(const std::string& target, size_t length);
// Where a replay for the score of `token` goes.
std::string ReplayTarget(const std::string& token);
// POSTs `replay` for the stored score of `token`.
TRawAnswer Upload(int port, const std::string& token, const std::string& replay);
// A handshake and a submission made by hand: the stored submission's token, or empty.
std::string Submit(int port, const std::string& name, long score);
// The JSON row of `name` in the table's JSON form, or empty.
std::string RowOf(const std::string& json, const std::string& name);

// Asks until `ok` holds, at most `seconds`; whether it did.
template <typename TCheck> bool Within(double seconds, TCheck ok) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (ok()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ok();
}

// Runs vorlatch-scores to its end with `args`; the exit code, with standard error in `err`.
int RunScoresTool(const std::vector<std::string>& args, std::string& err);

// A loopback server on a free port that reads each request and answers the next of `answers`
// verbatim (whole HTTP responses; the last one repeats), or holds the connection without a
// word when that answer is empty.
class TFakeServer {
  public:
    explicit TFakeServer(std::vector<std::string> answers);
    ~TFakeServer();
    TFakeServer(const TFakeServer&) = delete;
    TFakeServer& operator=(const TFakeServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port); }
    // The request targets received so far.
    std::vector<std::string> Targets();

  private:
    void Serve();
    int Listener = -1;
    int Port = 0;
    std::vector<std::string> Answers;
    std::vector<std::string> Seen;
    std::atomic<bool> Stopping{false};
    std::thread Thread;
    std::vector<int> Held;
    std::mutex Lock;
};

// A complete HTTP/1.1 response with `status` and `body`.
std::string HttpResponse(int status, const std::string& body);
