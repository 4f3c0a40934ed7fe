#include "accounts/password.h"

#include "wire/encoding.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace blorvy::accounts {
namespace {

constexpr std::size_t kSaltDigits = 32;
constexpr std::size_t kHashBytes = 32;
constexpr int kCost = 1 << 14, kBlockSize = 8, kLanes = 1;

std::string saltedHash(std::string_view digest, std::string_view salt) {
    std::string hash(kHashBytes, '\0');
    if (EVP_PBE_scrypt(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(salt.data()), salt.size(),
                       kCost, kBlockSize, kLanes, 0, reinterpret_cast<unsigned char*>(hash.data()), hash.size()) != 1)
        throw std::runtime_error("the password could not be hashed");
    return std::string(salt) + wire::toHex(hash);
}

} // namespace

std::string hashDigest(std::string_view digest) {
    return saltedHash(digest, wire::toHex(wire::randomBytes(kSaltDigits / 2)));
}

bool digestMatchesHash(std::string_view digest, std::string_view stored) {
    const std::string hash = saltedHash(digest, stored.substr(0, kSaltDigits));
    return hash.size() == stored.size() && CRYPTO_memcmp(hash.data(), stored.data(), hash.size()) == 0;
}

} // namespace blorvy::accounts
