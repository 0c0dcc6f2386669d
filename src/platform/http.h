// HTTP GET (and the POST of a replay) on a worker thread, for the online scores: the caller
// starts a request, goes on with its frames, and collects the answer when Done() says so. The
// only code that uses curl.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

// Limits of every request: the connection must be made within HttpConnectTimeoutMs and the
// whole request must end within HttpRequestTimeoutMs. An answer longer than HttpMaxAnswerBytes
// is a failure: the game only ever needs a short line.
constexpr long HttpConnectTimeoutMs = 5000;
constexpr long HttpRequestTimeoutMs = 10000;
constexpr std::size_t HttpMaxAnswerBytes = 64 * 1024;

struct THttpAnswer {
    bool Ok = false;  // a complete answer with a 2xx status
    long Status = 0;  // 0 when no status line came
    std::string Body; // empty unless Ok
    std::string Error;
};

// One request running on its own thread from construction: a GET, or a POST of `body` (as
// application/octet-stream) when `post`. The destructor waits for it, which takes at most the
// time-outs above.
class THttpGet {
  public:
    explicit THttpGet(std::string url);
    THttpGet(std::string url, std::string body);
    ~THttpGet();
    THttpGet(const THttpGet&) = delete;
    THttpGet& operator=(const THttpGet&) = delete;

    const std::string& Url() const { return Address; }
    // True once the answer is ready; never blocks.
    bool Done() const { return Finished.load(std::memory_order_acquire); }
    // Blocks until the answer is ready and returns it. Call once.
    THttpAnswer Wait();

  private:
    void Run();

    std::string Address;
    std::string Body;
    bool Post = false;
    THttpAnswer Answer;
    std::atomic<bool> Finished{false};
    std::thread Worker;
};

// Runs one GET on the calling thread, with the same headers and limits.
THttpAnswer HttpGet(const std::string& url);
// Runs one POST of `body` (application/octet-stream) on the calling thread, same limits.
THttpAnswer HttpPost(const std::string& url, const std::string& body);
