/*
 * Resolves the device's own host name to an IPv4 address and writes it as numbers.
 */
#include "foundation/geometry.h"

#include <netdb.h>
#include <unistd.h>

#include <memory>

namespace blorvy::U {

std::string LocalIPAddress() {
    char name[NI_MAXHOST] = {};
    addrinfo wanted{}, *found = nullptr;
    wanted.ai_family = AF_INET;
    // The size less one keeps the last byte zero, so a cut name is still terminated.
    if (gethostname(name, sizeof name - 1) != 0 || getaddrinfo(name, nullptr, &wanted, &found) != 0) return "";

    // Frees the whole list on return.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> first(found, freeaddrinfo);
    const int failure = getnameinfo(first->ai_addr, first->ai_addrlen, name, sizeof name, nullptr, 0, NI_NUMERICHOST);
    return failure == 0 ? name : "";
}

} // namespace blorvy::U
