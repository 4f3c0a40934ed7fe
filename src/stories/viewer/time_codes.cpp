/*
 * Turns the text of a timing table into a map from clip name to start times, which GetTime reads
 * with a fallback for whatever is missing.
 */
#include "stories/viewer/time_codes.h"

#include "engine/text.h"
#include "foundation/assets.h"

namespace blorvy {

std::optional<TimedSFX> TimedSFX::LoadTimedSFX(std::string_view resource) {
    return parse(AB::findText(resource).value_or(""));
}

std::optional<TimedSFX> TimedSFX::parse(std::string_view source) {
    constexpr size_t kMostTimes = 256;
    // Text after the last line feed is dropped, so a line that was cut short gives no times.
    const size_t end = source.rfind('\n');
    if (end == source.npos) return std::nullopt;

    TimedSFX table;
    for (const std::string& line : text::lines(text::replace(source.substr(0, end), "\r", "\n"))) {
        const std::vector<std::string> fields = text::words(line);
        if (fields.size() < 2) continue;
        // Assigning an empty list first means that a clip named twice keeps its later line alone.
        std::vector<int>& times = table.mTimes[fields[0]] = {};
        // An unreadable time is stored as 0 instead of being skipped, so the words after it keep
        // their index.
        for (size_t field = 1; field < fields.size() && times.size() < kMostTimes; ++field)
            times.push_back(text::toInt(fields[field]).value_or(0));
    }
    return table;
}

int TimedSFX::GetTime(const std::string& clip, int index, int fallback) const {
    const auto found = mTimes.find(clip);
    return found != mTimes.end() && index >= 0 && index < std::ssize(found->second) ? found->second[index] : fallback;
}

} // namespace blorvy
