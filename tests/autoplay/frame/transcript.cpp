#include "autoplay/frame/transcript.h"

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/text.h"

#include <fmt/core.h>

namespace blorvy::autoplay {

Transcript::Transcript(const std::string& file) {
    for (const std::string& line : text::lines(assets::findText("transcript").value_or("")))
        if (const size_t tab = line.find('\t'); tab != line.npos)
            mWords[line.substr(0, tab)] = text::trim(line.substr(tab + 1));
    if (file.empty()) return;
    mFile.open(file);
    if (!mFile) throw std::runtime_error("Cannot write " + file);
}

std::string Transcript::wordsOf(const std::string& lowerPath) const {
    const auto found = mWords.find(lowerPath);
    return found == mWords.end() ? "" : found->second;
}

void Transcript::beginScene(const std::string& title) {
    mFile << "\n\n== " << title << std::flush;
    mSceneStart = Time::real();
    mLastEnd = -1;
}

void Transcript::add(const Heard& clip) {
    if (clip.words.empty() || !mFile.is_open()) return;
    constexpr double kSentenceGap = 1.2, kAudibleCut = 0.3;
    if (clip.start < mLastEnd - kAudibleCut) mFile << " [interrupted]";
    if (mLastEnd < 0 || std::abs(clip.start - mLastEnd) > kSentenceGap)
        mFile << fmt::format("\n{:6.1f} ", clip.start - mSceneStart);
    mFile << ' ' << clip.words;
    mLastEnd = clip.end;
}

} // namespace blorvy::autoplay
