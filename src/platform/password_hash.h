// SHA-256 (FIPS 180-4), HMAC-SHA-256 (RFC 2104) and PBKDF2-HMAC-SHA-256 (RFC 8018) on
// byte strings, for systems whose own cryptography lacks PBKDF2.
#pragma once

#include <cstdint>
#include <string>

namespace velkor {

std::string Sha256(const std::string& bytes);
std::string HmacSha256(const std::string& key, const std::string& bytes);
std::string Pbkdf2HmacSha256(const std::string& password, const std::string& salt, uint32_t iterations, size_t length);

}  // namespace velkor
