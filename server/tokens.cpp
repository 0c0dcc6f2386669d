// Signed tokens and the secret file (see tokens.h). HMAC-SHA256 comes from OpenSSL's libcrypto.
#include "tokens.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Two lowercase digits per byte, high nibble first: 0xA7 gives "a7", so the result is twice count
// long.
std::string Hex(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

bool IsLowerHex(const std::string& text) {
    // Checks only the characters; an empty string passes, so callers check the length first.
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

void SystemRandom(unsigned char* out, size_t count) {
    while (count > 0) {
        // getrandom may return fewer bytes than asked; the loop advances past them, retries on
        // EINTR and throws on any other failure.
        ssize_t got = getrandom(out, count, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no random source");
        }
        out += got;
        count -= size_t(got);
    }
}

TTokenIssuer::TTokenIssuer(std::string secret) : Secret(std::move(secret)) {
    if (Secret.size() < 32) throw std::invalid_argument("token secret too short");
}

std::string TTokenIssuer::Sign(int64_t issued, const std::string& randomHex) const {
    char time[9];
    // The time is cut to 32 bits and written as 8 zero-padded lowercase hex digits: 255 gives
    // "000000ff"; the ninth byte holds the terminator.
    std::snprintf(time, sizeof time, "%08x", unsigned(uint32_t(issued)));
    std::string body = std::string(time) + randomHex;
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    HMAC(EVP_sha256(), Secret.data(), int(Secret.size()), reinterpret_cast<const unsigned char*>(body.data()),
         body.size(), mac, &macLength);
    // Only the first 16 MAC bytes are kept; with Issue's 16-byte nonce the token is 8 + 32 + 32
    // hex digits.
    return body + Hex(mac, 16);
}

std::string TTokenIssuer::Issue(int64_t now) const {
    unsigned char nonce[16];
    SystemRandom(nonce, sizeof nonce);
    return Sign(now, Hex(nonce, sizeof nonce));
}

TTokenCheck TTokenIssuer::Check(const std::string& token, int64_t now, std::string& id) const {
    if (token.size() != TokenLength || !IsLowerHex(token)) return TTokenCheck::Bad;
    // Parsed from the first 8 characters, already known to be hex.
    int64_t issued = int64_t(std::stoul(token.substr(0, 8), nullptr, 16));
    std::string expected = Sign(issued, token.substr(8, 32));
    // The MAC is recomputed over the token's own time and nonce, so a match means the MAC agrees;
    // CRYPTO_memcmp takes the same time wherever the first difference lies.
    if (CRYPTO_memcmp(expected.data(), token.data(), TokenLength) != 0) return TTokenCheck::Bad;
    // Checked only after the signature, so a forged token reads Bad, not Expired; a time further
    // ahead than the allowed skew counts as expired too.
    if (issued > now + TokenClockSkewSeconds || now - issued > TokenLifetimeSeconds)
        return TTokenCheck::Expired;
    id = token.substr(8, 32);
    return TTokenCheck::Good;
}

bool LoadOrCreateSecret(const std::string& path, std::string& secret, std::string& error) {
    // A symbolic link (a secret kept elsewhere, say on a mounted volume) is followed when the
    // operator made it: the link is the server's user's or root's, and so is the file.
    struct stat link;
    // lstat looks at the link itself, not its target, so the link's owner is what is judged here.
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && link.st_uid != geteuid() &&
        link.st_uid != 0)
        return error = path + " is a symbolic link of another user", false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return error = path + " is not a regular file", false;
        }
        if (st.st_uid != geteuid() && st.st_uid != 0) {
            close(fd);
            return error = path + " belongs to another user", false;
        }
        // Any group or other permission bit refuses the file.
        if (st.st_mode & 077) {
            close(fd);
            return error = path + " is readable by others: chmod 600 it (and make a new one if it leaked)",
                   false;
        }
        char buffer[256];
        // One read of at most 256 bytes: a longer file gives its first 256, and a short file or a
        // failed read (-1) is refused.
        ssize_t got = read(fd, buffer, sizeof buffer);
        close(fd);
        if (got < 32) return error = path + " holds no usable secret (32 bytes or more)", false;
        secret.assign(buffer, size_t(got));
        return true;
    }
    // Only a missing file leads to a new secret; any other failure to open is reported.
    if (errno != ENOENT) return error = path + ": " + std::strerror(errno), false;
    unsigned char bytes[32];
    SystemRandom(bytes, sizeof bytes);
    // Written under a temporary name and renamed, so a crash never leaves half a secret.
    std::string temporary = path + ".new";
    // Removes a temporary left by an earlier crash, so that the O_EXCL open can succeed.
    unlink(temporary.c_str());
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return error = temporary + ": " + std::strerror(errno), false;
    // The fsync comes before the rename so that the renamed file already has its bytes on disk.
    bool ok = write(fd, bytes, sizeof bytes) == ssize_t(sizeof bytes) && fsync(fd) == 0;
    close(fd);
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return error = path + ": cannot write the secret", false;
    }
    // "data/s.db.secret" gives "data/", a bare name gives "."; syncing that directory makes the
    // rename itself durable.
    std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/') + 1);
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    secret.assign(reinterpret_cast<char*>(bytes), sizeof bytes);
    return true;
}
