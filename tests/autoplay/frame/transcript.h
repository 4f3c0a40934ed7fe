#pragma once

#include "autoplay/frame/child.h"

#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

namespace blorvy::autoplay {

/// Knows the words of every clip, and writes down what is heard, with fragments joined into sentences.
class Transcript {
public:
    /// With an empty file name nothing is written.
    explicit Transcript(const std::string& file);

    std::string wordsOf(const std::string& lowerPath) const;
    void beginScene(const std::string& title);
    void add(const Heard& clip);

private:
    std::string_view keyAt(uint32_t line) const;

    /// The baked lines, each a clip's path and its words after a tab, looked up by where each line starts, in the
    /// order of their paths: a map of 25,000 strings took three times the text's 1.1 MB in the process that the
    /// bench measures.
    std::string mLines;
    std::vector<uint32_t> mStarts;
    std::ofstream mFile;
    double mLastEnd = -1, mSceneStart = 0;
};

} // namespace blorvy::autoplay
