#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blorvy {

struct CRC32 {
    /// The CRC-32 register after `bytes`, without the final inversion. Pass an earlier result to continue it.
    static std::uint32_t calculateCRCArray(std::string_view bytes, std::uint32_t crcVal = 0xFFFFFFFF);
};

namespace wire {
/// The value of the "Qzchecksum" header for a request body.
std::string checksumHeader(std::string_view body);
} // namespace wire

} // namespace blorvy
