#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The form in which a learner's profile travels and rests: CRC-32, length and raw DEFLATE stream, all in hexadecimal.
namespace blorvy::wire {

/// Inserts the save time before the final bracket. A text without one is returned unchanged.
std::string addTimestamp(std::string_view braced, std::int64_t seconds);

struct TimestampedText {
    std::string text;
    double timestamp = 0; ///< 0 when the text carried none.
};
TimestampedText removeTimestamp(std::string_view text);

/// The raw DEFLATE stream of the text, in hexadecimal.
std::string Deflate(std::string_view text);

std::string packBlob(std::string_view text);

/// The text of a packed blob, whatever its CRC and length fields say. Nothing for a damaged or oversized stream.
std::optional<std::string> Inflate(std::string_view blob);

/// The text, only when it has the CRC and the length that the blob claims. A changed digit of the stream often still
/// inflates, to other numbers, so a reader of a profile asks this rather than `Inflate`.
std::optional<std::string> unpackBlob(std::string_view blob);
bool isIntactBlob(std::string_view blob);

/// How long a device's clock may run ahead of the one that judges its stamps, its time zone included.
inline constexpr double kClockAheadAtMost = 24 * 60 * 60;
/// The save time of a packed blob, as far as it can outrank another's: -1 for a damaged blob, which never stands in for
/// another, and 0, as for a blob without one, for a stamp that is no finite number or lies more than
/// `kClockAheadAtMost` beyond `now` (seconds since 1970), as a clock set wrong gives.
double trustedSaveTime(std::string_view blob, double now);

} // namespace blorvy::wire
