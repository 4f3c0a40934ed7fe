#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace blorvy {

/// When each word of a book's narration clips starts, in tenths of a second. The resource has a line for each clip:
/// its name and its times, separated by blanks and ended by a line feed.
class TimedSFX {
public:
    /// None when the resource is missing or holds no whole line.
    static std::optional<TimedSFX> LoadTimedSFX(std::string_view resource);
    static std::optional<TimedSFX> parse(std::string_view text);

    int GetTime(const std::string& clip, int index, int fallback) const;

private:
    std::map<std::string, std::vector<int>> mTimes;
};

} // namespace blorvy
