#pragma once

#include "wire/encoding.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace blorvy::accounts {

/// Random secrets that stand for a value until they have gone unused for a while: session tokens and upload links.
template <typename Value>
class Tickets {
public:
    using Clock = std::chrono::steady_clock;

    explicit Tickets(Clock::duration lifetime) : lifetime(lifetime) {}

    std::string issue(Value value) {
        std::string ticket = wire::toHex(wire::randomBytes(24));
        const auto now = Clock::now();
        const std::lock_guard lock(mutex);
        std::erase_if(entries, [now](const auto& entry) { return entry.second.expiry <= now; });
        entries.emplace(ticket, Entry{std::move(value), now + lifetime});
        return ticket;
    }

    /// Looks the ticket up and extends its life.
    std::optional<Value> use(const std::string& ticket) {
        const std::lock_guard lock(mutex);
        const auto found = entries.find(ticket);
        if (found == entries.end() || found->second.expiry <= Clock::now()) return std::nullopt;
        found->second.expiry = Clock::now() + lifetime;
        return found->second.value;
    }

    /// Looks the ticket up without extending its life.
    std::optional<Value> peek(const std::string& ticket) {
        const std::lock_guard lock(mutex);
        const auto found = entries.find(ticket);
        if (found == entries.end() || found->second.expiry <= Clock::now()) return std::nullopt;
        return found->second.value;
    }

    /// Looks the ticket up and ends it.
    std::optional<Value> redeem(const std::string& ticket) {
        const std::lock_guard lock(mutex);
        const auto node = entries.extract(ticket);
        if (!node || node.mapped().expiry <= Clock::now()) return std::nullopt;
        return node.mapped().value;
    }

    void clear() {
        const std::lock_guard lock(mutex);
        entries.clear();
    }

private:
    struct Entry {
        Value value;
        Clock::time_point expiry;
    };

    const Clock::duration lifetime;
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

} // namespace blorvy::accounts
