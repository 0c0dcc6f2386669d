// libmicrohttpd glue (see http_server.h). The raw request target is taken from the library's
// URI log callback, before the library splits and decodes it: the protocol reads it as sent.
#include "http_server.h"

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
struct TConnection {
    std::string Target;
    std::string Address; // the client's, looked up at its first request
    // A submission's answer, set by the score writer's thread before it resumes the connection.
    TResponse Answer;
    bool Answered = false;
};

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
    // One line per request: time, address, kind, status. Never the target: it may hold a token.
    void Add(const std::string& address, const char* kind, int status) {
        time_t now = time(nullptr);
        struct tm t {};
        gmtime_r(&now, &t);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &t);
        std::string line =
            std::string(stamp) + " " + address + " " + kind + " " + std::to_string(status) + "\n";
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

void OnConnection(void*, MHD_Connection*, void** socketContext, MHD_ConnectionNotificationCode code) {
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        *socketContext = new TConnection();
    } else {
        delete static_cast<TConnection*>(*socketContext);
        *socketContext = nullptr;
    }
}

TConnection* ConnectionOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<TConnection*>(info->socket_context) : nullptr;
}

void* OnUri(void*, const char* uri, MHD_Connection* connection) {
    // Longer targets are refused anyway; keep one byte more so the refusal still sees them long.
    if (TConnection* c = ConnectionOf(connection)) c->Target.assign(uri, strnlen(uri, MaxTargetLength + 1));
    return nullptr;
}

// Called for every request whose handler ran: its answer is sent or given up.
void OnCompleted(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    auto* server = static_cast<TScoreHttpServer*>(cls);
    if (*context) server->InFlight.fetch_sub(1);
    *context = nullptr;
}

MHD_Result Answer(TScoreHttpServer* server, MHD_Connection* connection, const TResponse& r,
                  const std::string& address) {
    MHD_Response* response = MHD_create_response_from_buffer(r.Body.size(), const_cast<char*>(r.Body.data()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, r.ContentType.c_str());
    for (const auto& [name, value] : r.Headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    MHD_Result queued = MHD_queue_response(connection, unsigned(r.Status), response);
    MHD_destroy_response(response);
    server->Log->Add(address, r.Kind, r.Status);
    return queued;
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char*, const char* method, const char*,
                     const char*, size_t* uploadSize, void** context) {
    auto* server = static_cast<TScoreHttpServer*>(cls);
    if (!*context) {
        // First call for this request: count it until its answer is done. Answer on a later
        // call: a response queued while only the headers are in makes the library close the
        // connection afterwards, and every client would pay a new connection per request.
        *context = server;
        server->InFlight.fetch_add(1);
        return MHD_YES;
    }
    // A body is never wanted: it is read and dropped, and the answer goes after it.
    if (*uploadSize > 0) {
        *uploadSize = 0;
        return MHD_YES;
    }
    TConnection* c = ConnectionOf(connection);
    if (!c) return MHD_NO;
    if (c->Answered) {
        // Back from the writer: the submission's batch has committed.
        c->Answered = false;
        return Answer(server, connection, c->Answer, c->Address);
    }
    if (c->Address.empty()) c->Address = ClientAddress(connection);
    TResponse r;
    TScoreEntry entry;
    if (server->Service.Begin(method, c->Target, c->Address, time(nullptr), MonotonicMs(), r, entry))
        return Answer(server, connection, r, c->Address);
    // A score for the writer: this thread serves the other connections until its batch has
    // committed. Suspended first, so the writer's resume always finds it suspended.
    MHD_suspend_connection(connection);
    server->Suspending();
    server->Service.StoreLater(std::move(entry), [server, connection, c](TResponse later) {
        server->Resume(connection, [&] {
            c->Answer = std::move(later);
            c->Answered = true;
        });
    });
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

bool TScoreHttpServer::Start(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        return error = host + ": " + gai_strerror(rc), false;
    for (addrinfo* a = found; a && ListenFd < 0; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 128) == 0)
            ListenFd = fd;
        else {
            error = std::string("cannot listen on ") + host + ":" + service + ": " + std::strerror(errno);
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (ListenFd < 0) {
        if (error.empty()) error = "cannot listen on " + host + ":" + service;
        return false;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(ListenFd, reinterpret_cast<sockaddr*>(&bound), &length);
    char name[NI_MAXHOST], portText[NI_MAXSERV];
    getnameinfo(reinterpret_cast<sockaddr*>(&bound), length, name, sizeof name, portText, sizeof portText,
                NI_NUMERICHOST | NI_NUMERICSERV);
    bool v6 = bound.ss_family == AF_INET6;
    BaseUrl = std::string("http://") + (v6 ? "[" : "") + name + (v6 ? "]" : "") + ":" + portText;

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
    return true;
}

void TScoreHttpServer::Stop(int graceMs) {
    if (!Daemon) return;
    // No new connections; the ones open finish what they started.
    MHD_socket listener = MHD_quiesce_daemon(Daemon);
    if (listener != MHD_INVALID_SOCKET) close(listener);
    ListenFd = -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (InFlight.load() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        // A score still being written past the grace time finds the daemon gone and leaves
        // its connection alone.
        std::lock_guard<std::mutex> hold(ResumeLock);
        Stopped = true;
    }
    MHD_stop_daemon(Daemon);
    Daemon = nullptr;
    // The writer may still hold answers for connections now gone: wait until it let go of them.
    {
        std::unique_lock<std::mutex> hold(ResumeLock);
        NoneSuspended.wait(hold, [this] { return SuspendedCount == 0; });
    }
    Log.reset();
}

void TScoreHttpServer::Suspending() {
    std::lock_guard<std::mutex> hold(ResumeLock);
    ++SuspendedCount;
}

void TScoreHttpServer::Resume(MHD_Connection* connection, const std::function<void()>& setAnswer) {
    std::lock_guard<std::mutex> hold(ResumeLock);
    if (!Stopped) {
        setAnswer();
        MHD_resume_connection(connection);
    }
    if (--SuspendedCount == 0) NoneSuspended.notify_all();
}
