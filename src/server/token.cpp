/*
 * Makes account tokens and SHA-256 digests as lower-case hex, and tests whether text has a token's
 * shape.
 */
#include "server/token.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <cstdint>

namespace server {

namespace {

// High four bits first: 0xa7 gives 'a' (10), then '7'.
std::string hex(const unsigned char* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

}  // namespace

std::string newToken() {
    std::array<unsigned char, 32> bytes{};
    size_t got = 0;
    // getrandom may return fewer bytes than asked: after 20, the next call asks for 12 at offset
    // 20.
    while (got < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        // The kernel's source never runs dry once booted; without it no account can be safe.
        if (n <= 0) return "";
        got += static_cast<size_t>(n);
    }
    return hex(bytes.data(), bytes.size());
}

std::string sha256Hex(const std::string& bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int n = 0;
    // The buffer fits the largest digest; `n` comes back as 32 here, so the hex has 64 digits.
    EVP_Digest(bytes.data(), bytes.size(), md.data(), &n, EVP_sha256(), nullptr);
    return hex(md.data(), n);
}

bool looksLikeToken(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace server
