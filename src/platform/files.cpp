// Whole-file reading and the crash-safe replacing write (see files.h), on POSIX calls.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// FaultStep and FaultError hold the single pending test fault that SetAtomicWriteFault arms. While
// FaultStep is None, no step of WriteFileAtomically is made to fail.
AtomicWriteStep FaultStep = AtomicWriteStep::None;
int FaultError = 0;

// True (with errno set) when the test hook asks this step to fail; the hook fires once.
bool InjectedFault(AtomicWriteStep step) {
    if (FaultStep != step) return false;
    // The fault is cleared before reporting, so it fires once. A second check of the same step, or
    // the next save, goes ahead normally.
    FaultStep = AtomicWriteStep::None;
    errno = FaultError;
    return true;
}

// Reads errno at the moment of the call. Callers must therefore build their message before any
// other system call, such as close or unlink, can overwrite it.
std::string Reason() {
    return std::strerror(errno);
}

// Examples: "saves/slot1" gives "saves", "/slot1" gives "/", and "slot1" gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A fresh file beside `path`, created exclusively so that two savers never share one.
int CreateTemp(const std::string& path, std::string& tempPath) {
    // Names look like PATH.tmp-PID-N, with N taken from a counter shared by every save in the
    // process. O_EXCL makes open fail with EEXIST on a name already taken, and only that error
    // moves on to the next N. Any other error, or 100 collisions in a row, returns -1 with errno
    // set.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// write may accept fewer bytes than asked, so the loop advances by what it returned and retries on
// EINTR. Empty data returns true without writing.
bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Flushing the folder makes the renamed directory entry itself durable.
bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot flush a folder; the rename is then as safe as they allow.
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    // close could change errno, so it is restored to let the caller's Reason() report the fsync
    // error.
    const int saved = errno;
    close(fd);
    errno = saved;
    return ok;
}

} // namespace

// lstat does not follow links, so a link whose target is missing still counts as existing.
bool PathExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Reads in chunks of at most 64 KiB, each capped by what is left of maxBytes. With maxBytes
// 100000, the reads ask for 65536 and then 34464 bytes. A longer file is cut at maxBytes and still
// returns true. On a read error, data is cleared so the caller never sees partial content.
bool ReadWholeFile(const std::string& path, std::string& data, std::string& error, std::size_t maxBytes) {
    data.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path + ": " + Reason();
        return false;
    }
    char buffer[65536];
    while (data.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - data.size());
        const ssize_t n = read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path + ": " + Reason();
            close(fd);
            data.clear();
            return false;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

bool WriteFileAtomically(const std::string& givenPath, const std::string& data, std::string& error) {
    // A symbolic link is written through: the file it points to is replaced, the link stays.
    std::string path = givenPath;
    struct stat link;
    // When realpath fails, for a link whose target is missing, path stays the link itself, and the
    // rename then replaces the link with a regular file.
    if (lstat(givenPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        if (char* target = realpath(givenPath.c_str(), nullptr)) {
            path = target;
            std::free(target);
        }
    std::string tempPath;
    // An injected fault stands in for CreateTemp entirely, and errno comes from FaultError.
    const int fd = InjectedFault(AtomicWriteStep::CreateTemp) ? -1 : CreateTemp(path, tempPath);
    if (fd < 0) {
        error = "cannot create a temporary file beside " + path + ": " + Reason();
        return false;
    }
    // The new file gets the old one's permissions, so saving never widens or narrows access.
    struct stat old;
    // With no regular file at path, the temporary file keeps mode 0666 as reduced by the umask.
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits.
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);

    // Until the rename, any failure removes the temporary file and leaves `path` alone.
    auto fail = [&](const std::string& what, bool open) {
        error = what + ": " + Reason();
        if (open) close(fd);
        unlink(tempPath.c_str());
        return false;
    };
    if (InjectedFault(AtomicWriteStep::Write) || !WriteAll(fd, data))
        return fail("cannot write the temporary file for " + path, true);
    if (InjectedFault(AtomicWriteStep::Sync) || fsync(fd) != 0)
        return fail("cannot flush the temporary file for " + path + " to disk", true);
    if (InjectedFault(AtomicWriteStep::Close))
        return fail("cannot close the temporary file for " + path, true);
    // The close has already been attempted here, so fail is told not to close fd again.
    if (close(fd) != 0) return fail("cannot close the temporary file for " + path, false);
    // rename swaps the directory entry in one step, so readers see either the old content or the
    // new, never a mix.
    if (InjectedFault(AtomicWriteStep::Rename) || rename(tempPath.c_str(), path.c_str()) != 0)
        return fail("cannot replace " + path, false);
    // Past the rename, nothing is undone: path already holds the new data, so only the message
    // differs.
    if (InjectedFault(AtomicWriteStep::SyncFolder) || !SyncFolder(FolderOf(path))) {
        error = path + " was written, but its folder could not be flushed to disk: " + Reason();
        return false;
    }
    return true;
}

bool RenamePath(const std::string& from, const std::string& to, std::string& error) {
    // A `to` that exists is replaced. Between file systems rename fails with EXDEV.
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    error = "cannot rename " + from + " to " + to + ": " + Reason();
    return false;
}

void SetAtomicWriteFault(AtomicWriteStep step, int errorCode) {
    FaultStep = step;
    FaultError = errorCode;
}

bool UseGameFolderBesideProgram(const std::string& probe) {
    if (PathExists(probe)) return false;
    char exe[4096];
    // readlink does not terminate its result, so one byte is kept free for the NUL written below.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return false;
    exe[n] = '\0';
    const std::string folder = FolderOf(exe);
    // False also when the program's folder lacks `probe` or chdir fails; the current folder is
    // then unchanged.
    if (!PathExists(folder + "/" + probe) || chdir(folder.c_str()) != 0) return false;
    return true;
}

void RemoveLeftoverTemporaryFiles(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::size_t slash = path.find_last_of('/');
    // For "saves/slot1" the prefix is "slot1.tmp-", and every regular file in "saves" starting
    // with it is removed.
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
    for (const std::string& name : FilesInFolder(folder))
        if (name.compare(0, prefix.size(), prefix) == 0)
            unlink((folder == "." ? name : folder + "/" + name).c_str());
}

std::string FreeNumberedName(const std::string& path) {
    if (!PathExists(path)) return path;
    // Numbering starts at 2: with "shot" and "shot-2" taken, the result is "shot-3".
    for (int copy = 2;; ++copy) {
        const std::string name = path + "-" + std::to_string(copy);
        if (!PathExists(name)) return name;
    }
}

std::vector<std::string> FilesInFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st;
        // lstat keeps out folders, including "." and "..", and links. The sort is bytewise, so
        // "a10" comes before "a2".
        if (lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool MakeFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0777) == 0) return true;
    struct stat st;
    // stat follows links, so a link to a folder counts as success. A regular file already at that
    // name, or a missing parent, returns false.
    return errno == EEXIST && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::string& path) {
    if (unlink(path.c_str()) != 0) return false;
    // The folder flush makes the removal durable; its failure is ignored, and the result reflects
    // only unlink.
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return true;
}
