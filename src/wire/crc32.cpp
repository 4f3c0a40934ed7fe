#include "wire/crc32.h"

#include <zlib.h>

namespace blorvy {

std::uint32_t CRC32::calculateCRCArray(std::string_view bytes, std::uint32_t crcVal) {
    if (bytes.empty()) return crcVal;
    // zlib inverts the register on the way in and on the way out.
    return ~static_cast<std::uint32_t>(crc32_z(~crcVal, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string wire::checksumHeader(std::string_view body) {
    return std::to_string(CRC32::calculateCRCArray(body));
}

} // namespace blorvy
