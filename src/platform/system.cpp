// Message boxes, the desktop opener and file checks (see system.h).
#include "platform/system.h"

#include "platform/trace.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool Headless = false;

// Message boxes do not always wrap their text (SDL's own X11 box draws one line however long),
// so long lines are broken at spaces here.
std::string Wrapped(const std::string& text, std::size_t width = 64) {
    std::string out;
    std::size_t lineStart = 0, lastSpace = std::string::npos;
    for (char c : text) {
        out.push_back(c);
        if (c == '\n') {
            lineStart = out.size();
            lastSpace = std::string::npos;
        } else if (c == ' ') {
            lastSpace = out.size() - 1;
        }
        if (out.size() - lineStart > width && lastSpace != std::string::npos) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}
} // namespace

void SetHeadless(bool headless) {
    Headless = headless;
}

bool IsHeadless() {
    return Headless;
}

void ShowMessage(const std::string& text, const std::string& title) {
    Trace("message", text);
    if (Headless) {
        std::fprintf(stderr, "vorlatch: %s\n", text.c_str());
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), Wrapped(text).c_str(), nullptr) !=
        0)
        std::fprintf(stderr, "vorlatch: %s\n", text.c_str());
}

void ShellOpen(const std::string& target) {
    Trace("open", target);
    const char* opener = std::getenv("VORLATCH_OPENER");
    if (Headless && (!opener || !*opener)) return;
    if (!opener || !*opener) opener = "xdg-open";
    // The opener's children must not become zombies of ours: double fork, reap the middle one.
    pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild != 0) _exit(0);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        char* const argv[] = {const_cast<char*>(opener), const_cast<char*>(target.c_str()), nullptr};
        execvp(opener, argv);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
