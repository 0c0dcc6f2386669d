// Handshake tokens: 128 random bits with the time they were issued, signed with the server's
// secret, so that a token needs no disk write to issue and survives a restart. Single use is
// not kept here: the store refuses a second score with the same token id.
#pragma once

#include <cstdint>
#include <string>

// How long a token stays good, and how far in the future an issue time may lie (clock steps).
constexpr int64_t TokenLifetimeSeconds = 10 * 60;
constexpr int64_t TokenClockSkewSeconds = 60;
// 8 hex digits of issue time, 32 of random bits, 32 of signature.
constexpr size_t TokenLength = 72;

enum class TTokenCheck { Good, Bad, Expired };

class TTokenIssuer {
  public:
    // `secret`: at least 32 bytes.
    explicit TTokenIssuer(std::string secret);

    // A fresh token issued at `now` (seconds since 1970): lower-case hex digits only.
    std::string Issue(int64_t now) const;
    // Whether this server signed `token`, and whether it is still good at `now`. On Good, `id`
    // is the token's random part: the key of its single use.
    TTokenCheck Check(const std::string& token, int64_t now, std::string& id) const;
    // A token with the given issue time and random part (tests make old tokens with it).
    std::string Sign(int64_t issued, const std::string& randomHex) const;

  private:
    std::string Secret;
};

// Fills `out` with `count` bytes from the system's random source. Throws on failure.
void SystemRandom(unsigned char* out, size_t count);

// The secret in the file at `path`: read when it exists (it must hold 32 bytes or more and be
// readable by its owner only), else created with 32 random bytes, mode 0600, written and
// synced before use. False with a reason in `error`.
bool LoadOrCreateSecret(const std::string& path, std::string& secret, std::string& error);
