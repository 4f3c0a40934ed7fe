#pragma once

#include <string>
#include <string_view>

namespace blorvy::accounts {

/// What is stored of a password: a fresh salt and the scrypt hash of the digest that the game sends.
std::string hashDigest(std::string_view digest);
bool digestMatchesHash(std::string_view digest, std::string_view stored);
/// A fresh salt and random bytes where the hash would be, made without hashing: no digest matches it, and checking
/// one against it costs what any check costs.
std::string unmatchableHash();
/// Whether `stored` has the form that `hashDigest` gives.
bool isStoredHash(std::string_view stored);

} // namespace blorvy::accounts
