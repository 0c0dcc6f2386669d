// libmicrohttpd glue (see http_server.h). The raw request target is taken from the library's
// URI log callback, before the library splits and decodes it: the protocol reads it as sent.
#include "http_server.h"

#include "verifier.h"

#include <microhttpd.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Per connection: the raw target of the request being read. Tied to the connection rather
// than the request because the library tells every connection's end, but not the end of a
// request whose headers never completed.
int64_t MonotonicMs();

} // namespace

struct TConnection {
    std::string Target;
    const char* UriAt = nullptr; // where the library keeps the target (never read through)
    std::string Address;         // the client's, looked up at its first request
    // A submission's or page's answer, set by the thread that stored or read before it
    // resumes the connection.
    TResponse Answer;
    bool Answered = false;
    int Fd = -1;
    // Since when the next request is awaited (the connection's start, or the last answer), and
    // whether one is being answered; read by the sweeper.
    std::atomic<int64_t> WaitingSinceMs{0};
    std::atomic<bool> Busy{false};
    bool Shut = false;     // the sweeper closed it (under the open connections' lock)
    int64_t StartedMs = 0; // when the request being answered was complete
    // A replay being read: what it still needs, whether it holds one of the service's upload
    // places, and whether it grew too large (the rest is then dropped unread into memory).
    TPending Upload;
    std::atomic<bool> Uploading{false};
    std::atomic<int64_t> UploadStartedMs{0};
    bool HoldsPlace = false;
    bool TooLarge = false;
    size_t Dropped = 0;
};

namespace {

int64_t MonotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string ClientAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) return "unknown";
    char host[NI_MAXHOST];
    socklen_t length = info->client_addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (getnameinfo(info->client_addr, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return "unknown";
    return host;
}

} // namespace

// The request log on standard error. Lines go to a thread of their own, which writes whatever
// gathered while it was writing in one go: under load one write for many requests (a write
// per request cost a tenth of the server's time), when quiet each line at once.
class TRequestLog {
  public:
    TRequestLog() : Thread([this] { Run(); }) {}
    // Writes what is left, then stops.
    ~TRequestLog() {
        {
            std::lock_guard<std::mutex> hold(Lock);
            Stopping = true;
        }
        Wake.notify_one();
        Thread.join();
    }
    // One line per request: time, address, kind, status; for a failure of the server also the
    // answer time and why. Never the target: it may hold a token.
    void Add(const std::string& address, const char* kind, int status, int64_t ms = -1,
             const std::string& why = std::string()) {
        time_t now = time(nullptr);
        struct tm t {};
        gmtime_r(&now, &t);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &t);
        std::string line = std::string(stamp) + " " + address + " " + kind + " " + std::to_string(status);
        if (status >= 500) {
            if (ms >= 0) line += " " + std::to_string(ms) + " ms";
            if (!why.empty()) line += ": " + why;
        }
        line += "\n";
        bool idle = false;
        {
            std::lock_guard<std::mutex> hold(Lock);
            idle = Pending.empty();
            // A log nobody reads (a full pipe) must not fill the memory: beyond a bound, lines
            // are counted instead, and the count is logged when writing goes on.
            if (Pending.size() + line.size() > MaxPending) {
                ++Dropped;
                return;
            }
            if (Dropped > 0 && idle) {
                Pending = std::string(stamp) + " log: " + std::to_string(Dropped) + " lines dropped\n";
                Dropped = 0;
            }
            Pending += line;
        }
        if (idle) Wake.notify_one();
    }

  private:
    void Run() {
        std::string out;
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(Lock);
                Wake.wait(hold, [this] { return Stopping || !Pending.empty(); });
                if (Pending.empty()) return;
                out.swap(Pending);
            }
            for (size_t done = 0; done < out.size();) {
                ssize_t wrote = write(STDERR_FILENO, out.data() + done, out.size() - done);
                if (wrote < 0 && errno == EINTR) continue;
                if (wrote <= 0) break; // nowhere to log to: the server goes on
                done += size_t(wrote);
            }
            out.clear();
        }
    }
    static constexpr size_t MaxPending = 4 << 20;
    std::mutex Lock;
    std::condition_variable Wake;
    std::string Pending;
    uint64_t Dropped = 0;
    bool Stopping = false;
    std::thread Thread;
};

namespace {

void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                  MHD_ConnectionNotificationCode code) {
    auto* server = static_cast<TScoreHttpServer*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        auto* c = new TConnection();
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        c->Fd = info ? info->connect_fd : -1;
        c->WaitingSinceMs = MonotonicMs();
        *socketContext = c;
        server->Opened(c);
    } else {
        auto* c = static_cast<TConnection*>(*socketContext);
        if (c) server->Closed(c);
        delete c;
        *socketContext = nullptr;
    }
}

TConnection* ConnectionOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<TConnection*>(info->socket_context) : nullptr;
}

void* OnUri(void*, const char* uri, MHD_Connection* connection) {
    // Longer targets are refused anyway; keep one byte more so the refusal still sees them long.
    if (TConnection* c = ConnectionOf(connection)) {
        c->Target.assign(uri, strnlen(uri, MaxTargetLength + 1));
        c->UriAt = uri;
    }
    return nullptr;
}

// Called for every request whose handler ran: its answer is sent or given up.
void OnCompleted(void* cls, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
    auto* server = static_cast<TScoreHttpServer*>(cls);
    if (*context) server->InFlight.fetch_sub(1);
    *context = nullptr;
    if (TConnection* c = ConnectionOf(connection)) {
        // A replay refused or cut off while it was read gives its place back.
        if (c->HoldsPlace) server->Service.ReleaseUpload();
        c->HoldsPlace = false;
        c->Uploading = false;
        c->TooLarge = false;
        c->Dropped = 0;
        c->Upload = TPending();
        c->WaitingSinceMs = MonotonicMs();
        c->Busy = false;
        c->UriAt = nullptr;
    }
}

MHD_Result Answer(TScoreHttpServer* server, MHD_Connection* connection, const TResponse& r,
                  const TConnection& c, bool close = false) {
    MHD_Response* response = MHD_create_response_from_buffer(r.Body.size(), const_cast<char*>(r.Body.data()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, r.ContentType.c_str());
    for (const auto& [name, value] : r.Headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    if (close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    MHD_Result queued = MHD_queue_response(connection, unsigned(r.Status), response);
    MHD_destroy_response(response);
    int64_t ms = MonotonicMs() - c.StartedMs;
    server->Log->Add(c.Address, r.Kind, r.Status, ms, r.Why);
    server->Service.Metrics().Answered(r.Kind, r.Status, ms);
    return queued;
}

TResponse Stopping() {
    TResponse r;
    r.Status = 503;
    r.Body = "ERROR server stopping";
    r.Why = "the server is stopping";
    return r;
}

// The refusal of a replay before its body is read: it is checked (rate, token, a free place,
// its length) as soon as its headers are in, and the connection is closed after the answer,
// so a refused body is never read.
MHD_Result BeginUpload(TScoreHttpServer* server, MHD_Connection* connection, TConnection* c,
                       const char* method) {
    if (c->Address.empty()) c->Address = ClientAddress(connection);
    if (server->Draining) return Answer(server, connection, Stopping(), *c, true);
    TResponse r;
    TPending pending;
    if (server->Service.Begin(method, c->Target, c->Address, time(nullptr), MonotonicMs(), r, pending))
        return Answer(server, connection, r, *c, true);
    c->HoldsPlace = true;
    const char* length =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (length && (std::strlen(length) > 9 || std::strtoull(length, nullptr, 10) > MaxReplayBytes)) {
        r.Status = 413;
        r.Body = "ERROR too large";
        r.Kind = "replay";
        return Answer(server, connection, r, *c, true);
    }
    c->Upload = std::move(pending);
    c->UploadStartedMs = MonotonicMs();
    c->Uploading = true;
    return MHD_YES;
}

// A piece of a replay's body: kept up to the largest replay, then dropped as it comes (the
// answer is 413); a client that goes on sending far beyond that is cut off.
MHD_Result TakeUpload(TConnection* c, const char* data, size_t size) {
    if (!c->TooLarge && c->Upload.Bytes.size() + size <= MaxReplayBytes) {
        c->Upload.Bytes.append(data, size);
        return MHD_YES;
    }
    if (!c->TooLarge) {
        c->TooLarge = true;
        std::string().swap(c->Upload.Bytes);
    }
    c->Dropped += size;
    return c->Dropped > 4 * MaxReplayBytes ? MHD_NO : MHD_YES;
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char*, const char* method,
                     const char* version, const char* uploadData, size_t* uploadSize, void** context) {
    auto* server = static_cast<TScoreHttpServer*>(cls);
    if (!*context) {
        // First call for this request: count it until its answer is done. Answer on a later
        // call: a response queued while only the headers are in makes the library close the
        // connection afterwards, and every client would pay a new connection per request.
        *context = server;
        server->InFlight.fetch_add(1);
        TConnection* c = ConnectionOf(connection);
        if (c) {
            c->Busy = true;
            c->StartedMs = MonotonicMs();
        }
        if (c && std::strcmp(method, "POST") == 0) return BeginUpload(server, connection, c, method);
        return MHD_YES;
    }
    TConnection* c = ConnectionOf(connection);
    // A body is only wanted for a replay; any other is read and dropped, and the answer goes
    // after it.
    if (*uploadSize > 0) {
        size_t size = *uploadSize;
        *uploadSize = 0;
        if (c && c->Uploading) return TakeUpload(c, uploadData, size);
        return MHD_YES;
    }
    if (!c) return MHD_NO;
    if (c->Uploading && !c->Answered) {
        c->Uploading = false;
        TResponse r;
        r.Kind = "replay";
        if (c->TooLarge || c->Upload.Bytes.empty()) {
            r.Status = c->TooLarge ? 413 : 400;
            r.Body = c->TooLarge ? "ERROR too large" : "ERROR empty replay";
            return Answer(server, connection, r, *c, true);
        }
        // The place goes with the replay: the service frees it once the replay is stored.
        c->HoldsPlace = false;
        if (!server->Suspend(connection, c, std::move(c->Upload))) {
            server->Service.ReleaseUpload();
            return Answer(server, connection, Stopping(), *c, true);
        }
        return MHD_YES;
    }
    if (c->Answered) {
        // Back from the writer or the reader: the score's batch committed, or the table was read.
        c->Answered = false;
        return Answer(server, connection, c->Answer, *c);
    }
    if (c->Address.empty()) c->Address = ClientAddress(connection);
    // A NUL byte in the target: the library hands the target on as a C string, cut at the
    // NUL, though the request line went on ("...&inf=X%00" then a raw NUL and "&prg=Other").
    // The library parses the line in place, so its version text follows the whole target;
    // a gap between the target as seen and the version shows the cut. Refused, as a proxy would.
    if (c->UriAt && version && c->Target.size() <= MaxTargetLength &&
        version != c->UriAt + c->Target.size() + 1) {
        TResponse bad;
        bad.Status = 400;
        bad.Body = "ERROR bad request";
        return Answer(server, connection, bad, *c, true);
    }
    // Stopping: what is in flight finishes, a new request is refused and its connection closed.
    if (server->Draining) return Answer(server, connection, Stopping(), *c, true);
    TResponse r;
    TPending pending;
    if (server->Service.Begin(method, c->Target, c->Address, time(nullptr), MonotonicMs(), r, pending))
        return Answer(server, connection, r, *c);
    // A score for the writer, or a page for the reader: this thread serves the other
    // connections meanwhile.
    if (!server->Suspend(connection, c, std::move(pending)))
        return Answer(server, connection, Stopping(), *c, true);
    return MHD_YES;
}

} // namespace

bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    else if (host.find(':') != std::string::npos)
        return false;
    std::string digits = text.substr(colon + 1);
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(digits);
    return !host.empty() && port <= 65535;
}

TScoreHttpServer::TScoreHttpServer(TScoreService& service, THttpLimits limits)
    : Service(service), Limits(limits) {}

TScoreHttpServer::~TScoreHttpServer() {
    Stop(0);
}

int ListenOn(const std::string& host, int port, std::string& url, bool& v6, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        return error = host + ": " + gai_strerror(rc), -1;
    int listenFd = -1;
    for (addrinfo* a = found; a && listenFd < 0; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 128) == 0)
            listenFd = fd;
        else {
            error = std::string("cannot listen on ") + host + ":" + service + ": " + std::strerror(errno);
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (listenFd < 0) {
        if (error.empty()) error = "cannot listen on " + host + ":" + service;
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(listenFd, reinterpret_cast<sockaddr*>(&bound), &length);
    char name[NI_MAXHOST], portText[NI_MAXSERV];
    getnameinfo(reinterpret_cast<sockaddr*>(&bound), length, name, sizeof name, portText, sizeof portText,
                NI_NUMERICHOST | NI_NUMERICSERV);
    v6 = bound.ss_family == AF_INET6;
    url = std::string("http://") + (v6 ? "[" : "") + name + (v6 ? "]" : "") + ":" + portText;
    return listenFd;
}

namespace {

MHD_Result OnMetricsRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                            const char*, const char*, size_t* uploadSize, void** context) {
    auto* server = static_cast<TScoreHttpServer*>(cls);
    if (!*context) {
        *context = server;
        return MHD_YES;
    }
    if (*uploadSize > 0) {
        *uploadSize = 0;
        return MHD_YES;
    }
    TResponse r = std::strcmp(method, "GET") == 0 ? server->MetricsAnswer(url) : TResponse();
    MHD_Response* response = MHD_create_response_from_buffer(r.Body.size(), const_cast<char*>(r.Body.data()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, r.ContentType.c_str());
    MHD_Result queued = MHD_queue_response(connection, unsigned(r.Status), response);
    MHD_destroy_response(response);
    return queued;
}

void OnMetricsCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    *context = nullptr;
}

} // namespace

TResponse TScoreHttpServer::MetricsAnswer(const std::string& target) {
    if (target == "/healthz") return Service.Health();
    TResponse r;
    if (target != "/metrics") {
        r.Body = "not found";
        return r;
    }
    size_t open = 0;
    {
        std::lock_guard<std::mutex> hold(OpenLock);
        open = Open.size();
    }
    r.Status = 200;
    r.ContentType = "text/plain; version=0.0.4; charset=utf-8";
    r.Body = Service.Metrics().Render(open, Service.StorageOk());
    return r;
}

bool TScoreHttpServer::StartMetrics(const std::string& host, int port, std::string& error) {
    bool v6 = false;
    int fd = ListenOn(host, port, MetricsBaseUrl, v6, error);
    if (fd < 0) return false;
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL | MHD_USE_ITC;
    if (v6) flags |= MHD_USE_IPv6;
    MetricsDaemon =
        MHD_start_daemon(flags, 0, nullptr, nullptr, &OnMetricsRequest, this, MHD_OPTION_LISTEN_SOCKET, fd,
                         MHD_OPTION_CONNECTION_LIMIT, 64u, MHD_OPTION_CONNECTION_TIMEOUT, 10u,
                         MHD_OPTION_NOTIFY_COMPLETED, &OnMetricsCompleted, this, MHD_OPTION_END);
    if (!MetricsDaemon) {
        close(fd);
        return error = "cannot start the metrics server", false;
    }
    return true;
}

bool TScoreHttpServer::Start(const std::string& host, int port, std::string& error) {
    bool v6 = false;
    std::string url;
    int fd = ListenOn(host, port, url, v6, error);
    return fd >= 0 && Start(fd, url, v6, error);
}

bool TScoreHttpServer::Start(int listenFd, const std::string& url, bool v6, std::string& error) {
    ListenFd = listenFd;
    BaseUrl = url;

    unsigned threads = Limits.Threads ? Limits.Threads : std::max(2u, std::thread::hardware_concurrency());
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC | MHD_ALLOW_SUSPEND_RESUME;
    if (v6) flags |= MHD_USE_IPv6;
    Log = std::make_unique<TRequestLog>();
    Daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &OnRequest, this, MHD_OPTION_LISTEN_SOCKET,
                              ListenFd, MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT,
                              Limits.Connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, Limits.ConnectionsPerIp,
                              MHD_OPTION_CONNECTION_TIMEOUT, Limits.IdleTimeoutSeconds,
                              MHD_OPTION_CONNECTION_MEMORY_LIMIT, Limits.MemoryPerConnection,
                              MHD_OPTION_NOTIFY_CONNECTION, &OnConnection, this, MHD_OPTION_URI_LOG_CALLBACK,
                              &OnUri, this, MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted, this, MHD_OPTION_END);
    if (!Daemon) {
        close(ListenFd);
        ListenFd = -1;
        return error = "cannot start the HTTP server", false;
    }
    Sweeper = std::thread([this] { Sweep(); });
    return true;
}

void TScoreHttpServer::Stop(int graceMs) {
    if (MetricsDaemon) {
        MHD_stop_daemon(MetricsDaemon);
        MetricsDaemon = nullptr;
    }
    if (!Daemon) return;
    // No new connections; the ones open get 503 for a new request and finish what they started.
    Draining = true;
    MHD_socket listener = MHD_quiesce_daemon(Daemon);
    if (listener != MHD_INVALID_SOCKET) close(listener);
    ListenFd = -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (InFlight.load() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        // What still waits for the store past the grace time is answered 503 now (a score
        // stored after all is refused as used when sent again): the library must not stop
        // with a connection suspended.
        std::lock_guard<std::mutex> hold(ResumeLock);
        Stopped = true;
        for (auto& [id, s] : Suspended) {
            s.State->Answer = Stopping();
            s.State->Answer.Kind = s.Kind;
            s.State->Answered = true;
            MHD_resume_connection(s.Connection);
        }
        Suspended.clear();
    }
    {
        std::lock_guard<std::mutex> hold(SweepLock);
        SweepStopping = true;
    }
    SweepWake.notify_one();
    if (Sweeper.joinable()) Sweeper.join();
    MHD_stop_daemon(Daemon);
    Daemon = nullptr;
    // The writer and the reader may still owe answers to connections now gone: wait until they
    // let go of them (each within the database's time limit).
    {
        std::unique_lock<std::mutex> hold(ResumeLock);
        NoneOutstanding.wait(hold, [this] { return Outstanding == 0; });
    }
    Log.reset();
}

void TScoreHttpServer::Opened(TConnection* c) {
    std::lock_guard<std::mutex> hold(OpenLock);
    Open.insert(c);
}

// The library calls this before it closes the socket, so the sweeper (which shuts sockets
// down under the same lock) never touches a descriptor that has been reused.
void TScoreHttpServer::Closed(TConnection* c) {
    std::lock_guard<std::mutex> hold(OpenLock);
    Open.erase(c);
}

bool TScoreHttpServer::Suspend(MHD_Connection* connection, TConnection* c, TPending pending) {
    uint64_t id = 0;
    const char* kind = pending.Kind == TPending::Score    ? "submission"
                       : pending.Kind == TPending::Page   ? "page"
                       : pending.Kind == TPending::Replay ? "replay"
                                                          : "json";
    {
        // Suspended under the lock, so a resume (or the stop) always finds it suspended.
        std::lock_guard<std::mutex> hold(ResumeLock);
        if (Stopped) return false;
        MHD_suspend_connection(connection);
        id = ++NextId;
        Suspended[id] = {connection, c, MonotonicMs() + Limits.AnswerTimeoutMs, kind};
        ++Outstanding;
    }
    Service.Finish(std::move(pending), [this, id](TResponse later) { Resume(id, std::move(later)); });
    return true;
}

void TScoreHttpServer::Resume(uint64_t id, TResponse answer) {
    std::lock_guard<std::mutex> hold(ResumeLock);
    auto it = Suspended.find(id);
    if (it != Suspended.end()) {
        it->second.State->Answer = std::move(answer);
        it->second.State->Answered = true;
        MHD_resume_connection(it->second.Connection);
        Suspended.erase(it);
    }
    if (--Outstanding == 0) NoneOutstanding.notify_all();
}

void TScoreHttpServer::Sweep() {
    std::unique_lock<std::mutex> wait(SweepLock);
    while (!SweepWake.wait_for(wait, std::chrono::milliseconds(200), [this] { return SweepStopping; })) {
        int64_t now = MonotonicMs();
        {
            // Slow senders: a whole request within the time limit, counted from the
            // connection's start or its last answer. When the server is crowded the limit
            // shortens, so new clients find room (one sends its request in milliseconds).
            std::lock_guard<std::mutex> hold(OpenLock);
            bool crowded = Open.size() * 4 > size_t(Limits.Connections) * 3;
            int64_t limit = crowded ? Limits.CrowdedRequestTimeoutMs : Limits.RequestTimeoutMs;
            for (TConnection* c : Open)
                if (!c->Shut && c->Fd >= 0 &&
                    ((!c->Busy && now - c->WaitingSinceMs >= limit) ||
                     (c->Uploading && now - c->UploadStartedMs >= Limits.UploadTimeoutMs))) {
                    shutdown(c->Fd, SHUT_RDWR);
                    c->Shut = true;
                }
        }
        // Requests that waited too long for the database: 503 rather than an open end.
        std::lock_guard<std::mutex> hold(ResumeLock);
        for (auto it = Suspended.begin(); it != Suspended.end();) {
            if (now < it->second.DeadlineMs) {
                ++it;
                continue;
            }
            TResponse& r = it->second.State->Answer;
            r = TResponse();
            r.Status = 503;
            r.Body = "ERROR storage unavailable";
            r.Kind = it->second.Kind;
            r.Why = "no answer from the database in " + std::to_string(Limits.AnswerTimeoutMs) + " ms";
            it->second.State->Answered = true;
            MHD_resume_connection(it->second.Connection);
            it = Suspended.erase(it);
        }
    }
}
