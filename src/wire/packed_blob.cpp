/*
 * Packs a profile's text into one string of hexadecimal digits and unpacks it again. A blob is a
 * 16-digit header, CRC and length, followed by a raw DEFLATE stream. Unpacking inflates the stream
 * first, then builds the header anew from the text and compares it with the one that came. The
 * save time is no part of the header: it lies in the text as a bracketed item, so it must be added
 * before packing and read after unpacking.
 */
#include "wire/packed_blob.h"

#include "wire/crc32.h"
#include "wire/encoding.h"

#define ZLIB_CONST
#include <fmt/format.h>
#include <zlib.h>

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace blorvy::wire {
namespace {

constexpr std::string_view kTimestampItem = "[savetimeutc ";
constexpr std::size_t kHeaderLength = 16;
constexpr int kRawWindow = -15;
/// A finished course takes well under a megabyte; this only stops a stream built to exhaust memory.
constexpr std::size_t kLargestText = 16 << 20;

// Counts UTF-16 units without decoding: one for each byte that starts a character, and one more
// where a lead byte of 0xF0 or above needs a surrogate pair. "é" (C3 A9) gives 1, a four-byte
// emoji 2.
std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const unsigned char byte : utf8) {
        if ((byte & 0xC0) != 0x80) ++units;
        if (byte >= 0xF0) ++units;
    }
    return units;
}

std::string headerOf(std::string_view text) {
    return fmt::format("{:08x}{:08x}", ~CRC32::calculateCRCArray(text), utf16Length(text));
}

z_stream streamOver(std::string_view input) {
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    return stream;
}

} // namespace

std::string addTimestamp(std::string_view braced, std::int64_t seconds) {
    // "[[old]]" with 5 becomes "[[old][savetimeutc 5]]": the last bracket is cut off here and put
    // back after the item.
    if (!braced.ends_with(']')) return std::string(braced);
    braced.remove_suffix(1);
    return fmt::format("{}{}{}]]", braced, kTimestampItem, seconds);
}

TimestampedText removeTimestamp(std::string_view text) {
    const std::size_t item = text.rfind(kTimestampItem);
    if (item == std::string_view::npos) return {std::string(text), 0};
    TimestampedText result{std::string(text.substr(0, item)) + "]", 0};
    std::from_chars(text.data() + item + kTimestampItem.size(), text.data() + text.size(), result.timestamp);
    return result;
}

double trustedSaveTime(std::string_view blob, double now) {
    const auto text = unpackBlob(blob);
    if (!text) return -1;
    // Read in place: a profile late in the course unpacks to hundreds of kilobytes.
    double stamp = 0;
    if (const std::size_t item = text->rfind(kTimestampItem); item != std::string::npos)
        std::from_chars(text->data() + item + kTimestampItem.size(), text->data() + text->size(), stamp);
    // `from_chars` also reads "inf" and "nan", so a stamp that parsed may still be no finite
    // number.
    return std::isfinite(stamp) && stamp >= 0 && stamp <= now + kClockAheadAtMost ? stamp : 0;
}

std::string Deflate(std::string_view text) {
    z_stream stream = streamOver(text);
    if (deflateInit2(&stream, 6, Z_DEFLATED, kRawWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflating: the codec could not be set up");
    // `deflateBound` gives room for the worst case, so that one call with Z_FINISH can end the
    // stream.
    std::string packed(deflateBound(&stream, text.size()), '\0');
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("deflating: the stream did not end");
    return toHex(packed);
}

std::string packBlob(std::string_view text) {
    return headerOf(text) + Deflate(text);
}

std::optional<std::string> Inflate(std::string_view blob) {
    if (blob.size() < kHeaderLength) return std::nullopt;
    const auto packed = fromHex(blob.substr(kHeaderLength));
    if (!packed) return std::nullopt;

    z_stream stream = streamOver(*packed);
    if (inflateInit2(&stream, kRawWindow) != Z_OK) return std::nullopt;
    std::string text;
    std::array<char, 10480> chunk;
    int status = Z_OK;
    // A stream cut short ends the loop with Z_BUF_ERROR, one that is too long with Z_OK still
    // standing; the check for Z_STREAM_END refuses both.
    while (status == Z_OK && text.size() <= kLargestText) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = chunk.size();
        status = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk.data(), chunk.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return text;
}

std::optional<std::string> unpackBlob(std::string_view blob) {
    auto text = Inflate(blob);
    if (!text || fromHex(blob.substr(0, kHeaderLength)) != fromHex(headerOf(*text))) return std::nullopt;
    return text;
}

bool isIntactBlob(std::string_view blob) {
    return unpackBlob(blob).has_value();
}

} // namespace blorvy::wire
