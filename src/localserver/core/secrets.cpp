/*
 * Draws random strings from OpenSSL's generator and hashes strings with SHA-256 into hex, keeping
 * no state between calls.
 */
#include "localserver/core/secrets.h"

#include <fmt/format.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace grelo::server {

std::string newSecret(int length, std::string_view alphabet) {
    std::string secret;
    for (int i = 0; i < length; ++i) {
        std::uint64_t bits = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&bits), sizeof bits) != 1) {
            throw std::runtime_error("The system has no randomness to give.");
        }
        // `alphabet` must not be empty, as its size is the divisor; with 16 characters, a draw of
        // 35 picks index 3.
        secret += alphabet[bits % alphabet.size()];
    }
    return secret;
}

std::string digest(std::string_view secret) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> hash{};
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), hash.data());
    // Padding each byte to two digits (10 gives `0a`) keeps the result at 64 characters.
    return fmt::format("{:02x}", fmt::join(hash, ""));
}

} // namespace grelo::server
