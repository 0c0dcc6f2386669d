// The online tests' helpers (see online_helpers.h).
#include "online_helpers.h"

#include "harness.h"

#include "persist/score_protocol.h"
#include "persist/text_codec.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as an empty string, which callers use to mean "nothing
// written yet".
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the score server binary with `args` after it, with its standard error sent to `errFile`;
// the child's pid.
pid_t Spawn(const std::vector<std::string>& args, const std::string& errFile) {
    TProcessSpec spec;
    spec.Args = {SCORES_BIN};
    spec.Args.insert(spec.Args.end(), args.begin(), args.end());
    spec.Err = errFile;
    return StartProcess(spec);
}

// Polls every 5 ms for the child's end. Past the deadline it kills and reaps it and gives -1, not
// the signal code. Otherwise it gives the exit code or 128 + signal, so a SIGTERM death (15) gives
// 143.
int WaitExit(pid_t pid, int seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(5000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int ConnectLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// Binding to `source` with port 0 fixes only the source address; the kernel picks the source port.
int ConnectFrom(const char* source, int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int PortOf(const std::string& url) {
    size_t colon = url.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(url.c_str() + colon + 1);
}

// The reason phrase is a fixed "X"; Content-Length counts the body's bytes, so the response is
// complete as it stands.
std::string HttpResponse(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Connection: close lets the read loop end at the server's close. The 10-second receive limit also
// ends it if the server stays silent. Either way the answer is whatever arrived.
TRawAnswer RawGet(int port, const std::string& target, const std::string& method) {
    TRawAnswer answer;
    int fd = ConnectLoopback(port);
    if (fd < 0) return answer;
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) {
        close(fd);
        return answer;
    }
    std::string all;
    char buffer[4096];
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) all.append(buffer, size_t(got));
    close(fd);
    size_t end = all.find("\r\n\r\n");
    if (all.rfind("HTTP/1.", 0) != 0 || end == std::string::npos) return answer;
    // "HTTP/1.1 " is 9 characters, so the status digits start there: "HTTP/1.1 404 X" gives 404.
    answer.Status = std::atoi(all.c_str() + 9);
    answer.Headers = all.substr(0, end);
    answer.Body = all.substr(end + 4);
    return answer;
}

// A failed connect leaves Fd at -1, and every Get then returns status 0.
TKeepAliveClient::TKeepAliveClient(int port) : Fd(ConnectLoopback(port)) {
    timeval limit{10, 0};
    if (Fd >= 0) setsockopt(Fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

TKeepAliveClient::~TKeepAliveClient() {
    if (Fd >= 0) close(Fd);
}

// Unread keeps bytes read past one answer, so a pipelined next answer is not lost between calls.
TRawAnswer TKeepAliveClient::Get(const std::string& target) {
    TRawAnswer answer;
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (Fd < 0 || send(Fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) return answer;
    char buffer[4096];
    auto readMore = [&] {
        ssize_t got = recv(Fd, buffer, sizeof buffer, 0);
        if (got > 0) Unread.append(buffer, size_t(got));
        return got > 0;
    };
    size_t end;
    // Reads until the header block is complete; a close or a receive time-out before that gives
    // status 0.
    while ((end = Unread.find("\r\n\r\n")) == std::string::npos)
        if (!readMore()) return answer;
    std::string headers = Unread.substr(0, end);
    size_t at = headers.find("Content-Length: ");
    if (headers.rfind("HTTP/1.1 ", 0) != 0 || at == std::string::npos) return answer;
    // 16 is the length of "Content-Length: ". With the blank line ending at end = 40 and length 5,
    // the loop below needs 49 bytes and then erases exactly those 49.
    size_t length = size_t(std::atol(headers.c_str() + at + 16));
    while (Unread.size() < end + 4 + length)
        if (!readMore()) return answer;
    answer.Status = std::atoi(headers.c_str() + 9);
    answer.Headers = headers;
    answer.Body = Unread.substr(end + 4, length);
    Unread.erase(0, end + 4 + length);
    return answer;
}

// Port 0 in --listen lets the system choose a free port; the real address is learnt from the log.
TScoreServerProcess::TScoreServerProcess(const std::string& dir, const std::vector<std::string>& extra)
    : LogFile(dir + "/server.log") {
    std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--db", "sqlite:" + dir + "/scores.db"};
    args.insert(args.end(), extra.begin(), extra.end());
    // A log of an earlier run in the same folder must not be read as this one's.
    unlink(LogFile.c_str());
    Pid = Spawn(args, LogFile);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string log = Slurp(LogFile);
        size_t at = log.find("listening on ");
        // Only a line ended by a newline counts, so a half-written "listening on" line is read
        // again on the next pass. 13 is the length of "listening on ".
        size_t end = log.find('\n', at);
        if (at != std::string::npos && end != std::string::npos) {
            BaseUrl = log.substr(at + 13, end - at - 13);
            return;
        }
        // An early exit is reaped here, so Pid becomes -1 and Stop will not signal a pid that may
        // have been reused. After the 20-second deadline Pid stays set with BaseUrl empty: Running
        // is false, but the destructor still stops the process.
        if (waitpid(Pid, nullptr, WNOHANG) == Pid) {
            Pid = -1;
            return;
        }
        usleep(5000);
    }
}

TScoreServerProcess::~TScoreServerProcess() {
    Stop();
}

// Pid is cleared after the first call, so the destructor's call after an explicit Stop returns -1
// without sending a signal.
int TScoreServerProcess::Stop() {
    if (Pid <= 0) return -1;
    kill(Pid, SIGTERM);
    int code = WaitExit(Pid, 30);
    Pid = -1;
    return code;
}

std::string TScoreServerProcess::Log() const {
    return Slurp(LogFile);
}

// mkstemp creates a unique empty file whose name the child's standard error is then written to;
// the file is read and removed once the tool has ended or been killed after 30 seconds.
int RunScoresTool(const std::vector<std::string>& args, std::string& err) {
    char pattern[] = "/tmp/vorlatch-scores-tool-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    int code = WaitExit(Spawn(args, pattern), 30);
    err = Slurp(pattern);
    unlink(pattern);
    return code;
}

// Binding port 0 and reading it back with getsockname gives the chosen free port before the
// serving thread starts.
TFakeServer::TFakeServer(std::vector<std::string> answers) : Answers(std::move(answers)) {
    Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (bind(Listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(Listener, 16) != 0 ||
        getsockname(Listener, reinterpret_cast<sockaddr*>(&a), &length) != 0)
        throw std::runtime_error("fake server cannot listen");
    Port = ntohs(a.sin_port);
    Thread = std::thread([this] { Serve(); });
}

// Stopping is seen by Serve within its 20 ms poll, or after a pending 2-second receive limit.
// Connections held without an answer stay open until here.
TFakeServer::~TFakeServer() {
    Stopping = true;
    Thread.join();
    for (int fd : Held) close(fd);
    close(Listener);
}

std::vector<std::string> TFakeServer::Targets() {
    std::lock_guard<std::mutex> hold(Lock);
    return Seen;
}

void TFakeServer::Serve() {
    // The poll time-out keeps the loop checking Stopping even when no client connects.
    while (!Stopping) {
        pollfd p{Listener, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        int fd = accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        timeval limit{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        std::string request;
        char buffer[4096];
        // Reads only up to the end of the request head; a request body, if any, is ignored.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, size_t(got));
        }
        std::string answer;
        {
            std::lock_guard<std::mutex> hold(Lock);
            // The target is the text between the first two spaces of the request line; a request
            // without them is not recorded.
            size_t space = request.find(' ');
            size_t second = request.find(' ', space + 1);
            if (space != std::string::npos && second != std::string::npos)
                Seen.push_back(request.substr(space + 1, second - space - 1));
            // The index is min(max(count seen, 1), number of answers) - 1. With three answers,
            // requests 1, 2 and 3 get answers 0, 1 and 2, and request 4 gets 2 again. An
            // unrecorded request reuses the index of the last recorded one, or 0 before any.
            answer = Answers.empty()
                         ? std::string()
                         : Answers[std::min(std::max<size_t>(Seen.size(), 1), Answers.size()) - 1];
        }
        // An empty answer leaves the client waiting until its own time-out or the destructor's
        // close.
        if (answer.empty()) {
            Held.push_back(fd);
            continue;
        }
        size_t sent = 0;
        while (sent < answer.size()) {
            ssize_t n = send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        close(fd);
    }
}

// Unlike RawGet, the status is read after the first space of the status line.
TRawAnswer Exchange(int port, const std::string& request) {
    TRawAnswer a;
    int fd = ConnectFrom("127.0.0.1", port);
    if (fd < 0) return a;
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    for (size_t sent = 0; sent < request.size();) {
        ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) in.append(buffer, size_t(n));
    close(fd);
    size_t space = in.find(' '), end = in.find("\r\n\r\n");
    if (in.rfind("HTTP/1.", 0) != 0 || space == std::string::npos || end == std::string::npos) return a;
    a.Status = std::atoi(in.c_str() + space + 1);
    a.Headers = in.substr(0, end);
    a.Body = in.substr(end + 4);
    return a;
}

// Only the head: the caller appends exactly `length` body bytes.
std::string PostHead(const std::string& target, size_t length) {
    return "POST " + target +
           " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: application/octet-stream\r\n" +
           "Content-Length: " + std::to_string(length) + "\r\n\r\n";
}

std::string ReplayTarget(const std::string& token) {
    return "/cgi/version.pl?replay&prg=Vorlatch&p=" + token;
}

TRawAnswer Upload(int port, const std::string& token, const std::string& replay) {
    return Exchange(port, PostHead(ReplayTarget(token), replay.size()) + replay);
}

// The handshake's token is cut from the answer body; the token is returned only when the
// submission's answer body is exactly "OK".
std::string Submit(int port, const std::string& name, long score) {
    std::string token = CutToken(RawGet(port, std::string(ScoreScriptPath) + "?" + HandshakeQuery).Body);
    std::string target = std::string(ScoreScriptPath) + "?" + SubmissionQueryPrefix +
                         EncodeText(BuildScorePayload(name, score, 'V', token, ""));
    return RawGet(port, target).Body == "OK" ? token : std::string();
}

// The row is the nearest '{' before the name key through the first '}' after it. In
// [{"rank":1,"name":"Ann","score":5}] it gives {"rank":1,"name":"Ann","score":5}.
std::string RowOf(const std::string& json, const std::string& name) {
    size_t at = json.find("\"name\":\"" + name + "\"");
    if (at == std::string::npos) return std::string();
    size_t begin = json.rfind('{', at), end = json.find('}', at);
    return json.substr(begin, end - begin + 1);
}
