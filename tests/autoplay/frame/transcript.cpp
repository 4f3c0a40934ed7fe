/*
 * Finds a clip's words in the baked text by binary search over sorted line starts, and logs what
 * is heard, scene by scene. The constructor builds the index that `wordsOf` relies on.
 * `beginScene` sets the time from which `add` counts, and makes the next clip open a new line.
 */
#include "autoplay/frame/transcript.h"

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/text.h"

#include <fmt/core.h>

#include <algorithm>

namespace blorvy::autoplay {

Transcript::Transcript(const std::string& file)
    : mLines(text::replace(assets::findText("transcript").value_or(""), "\r", "")) {
    for (size_t start = 0; start < mLines.size();) {
        const size_t end = std::min(mLines.find('\n', start), mLines.size());
        // A line without a tab is left out, so that `keyAt` ends within its own line.
        if (mLines.find('\t', start) < end) mStarts.push_back(static_cast<uint32_t>(start));
        start = end + 1;
    }
    // A path given twice has the words of its last line, as the later line is the one baked over the earlier.
    std::ranges::stable_sort(mStarts, {}, [this](uint32_t line) { return keyAt(line); });
    if (file.empty()) return;
    mFile.open(file);
    if (!mFile) throw std::runtime_error("Cannot write " + file);
}

std::string_view Transcript::keyAt(uint32_t line) const {
    const std::string_view rest = std::string_view(mLines).substr(line);
    return rest.substr(0, rest.find('\t'));
}

std::string Transcript::wordsOf(const std::string& lowerPath) const {
    const auto after = std::ranges::upper_bound(mStarts, std::string_view(lowerPath), {},
                                                [this](uint32_t line) { return keyAt(line); });
    // Equal paths stay in file order, so the entry before the upper bound is the last of them.
    if (after == mStarts.begin() || keyAt(*(after - 1)) != lowerPath) return "";
    const std::string_view line = std::string_view(mLines).substr(*(after - 1));
    const size_t tab = line.find('\t');
    return text::trim(line.substr(tab + 1, line.find('\n') - tab - 1));
}

void Transcript::beginScene(const std::string& title) {
    mFile << "\n\n== " << title << std::flush;
    mSceneStart = Time::real();
    mLastEnd = -1;
}

void Transcript::add(const Heard& clip) {
    if (clip.words.empty() || !mFile.is_open()) return;
    constexpr double kSentenceGap = 1.2, kAudibleCut = 0.3;
    // With the last clip ending at 10.0, a start at 9.5 is marked as interrupted but stays on the
    // line, while one at 11.5 opens a new line.
    if (clip.start < mLastEnd - kAudibleCut) mFile << " [interrupted]";
    if (mLastEnd < 0 || std::abs(clip.start - mLastEnd) > kSentenceGap)
        mFile << fmt::format("\n{:6.1f} ", clip.start - mSceneStart);
    mFile << ' ' << clip.words;
    mLastEnd = clip.end;
}

} // namespace blorvy::autoplay
