#pragma once

#include "autoplay/frame/child.h"

#include <fstream>
#include <unordered_map>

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
    std::unordered_map<std::string, std::string> mWords;
    std::ofstream mFile;
    double mLastEnd = -1, mSceneStart = 0;
};

} // namespace blorvy::autoplay
