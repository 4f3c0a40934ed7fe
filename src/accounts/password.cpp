#include "accounts/password.h"

#include "wire/encoding.h"

#include <malloc.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace blorvy::accounts {
namespace {

constexpr std::size_t kSaltDigits = 32;
constexpr std::size_t kHashBytes = 32;
constexpr int kCost = 1 << 14, kBlockSize = 8, kLanes = 1;

std::string hashHere(std::string_view digest, std::string_view salt) {
    std::string hash(kHashBytes, '\0');
    if (EVP_PBE_scrypt(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(salt.data()), salt.size(),
                       kCost, kBlockSize, kLanes, 0, reinterpret_cast<unsigned char*>(hash.data()), hash.size()) != 1)
        throw std::runtime_error("the password could not be hashed");
    return std::string(salt) + wire::toHex(hash);
}

/// scrypt's 16 MB would otherwise stay with the allocator of each thread that hashed, once the allocator had raised its
/// bound for mapping blocks of their own after the first were given back: so many threads hashing side by side would
/// keep them many times over. Blocks this large are always mapped, and given back to the system when freed.
constexpr int kMappedFrom = 1 << 20;

std::string saltedHash(std::string_view digest, std::string_view salt) {
    static const bool mapped = mallopt(M_MMAP_THRESHOLD, kMappedFrom) == 1;
    (void)mapped;
    return hashHere(digest, salt);
}

} // namespace

std::string hashDigest(std::string_view digest) {
    return saltedHash(digest, wire::toHex(wire::randomBytes(kSaltDigits / 2)));
}

std::string unmatchableHash() {
    return wire::toHex(wire::randomBytes(kSaltDigits / 2)) + wire::toHex(wire::randomBytes(kHashBytes));
}

bool digestMatchesHash(std::string_view digest, std::string_view stored) {
    const std::string hash = saltedHash(digest, stored.substr(0, kSaltDigits));
    return hash.size() == stored.size() && CRYPTO_memcmp(hash.data(), stored.data(), hash.size()) == 0;
}

} // namespace blorvy::accounts

namespace blorvy::accounts {

bool isStoredHash(std::string_view stored) {
    return stored.size() == kSaltDigits + 2 * kHashBytes &&
           stored.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

} // namespace blorvy::accounts
