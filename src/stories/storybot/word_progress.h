#pragma once

#include <string>
#include <vector>

namespace blorvy::storybot {

/// How the child has done at the first choice for each word of this try.
struct Score {
    int good = 0, bad = 0;
    std::vector<std::string> goodWords; ///< in the order of answering

    /// More wrong words than a fifth of the right ones.
    bool callsForSecondTry() const;
};

/// What lets an interrupted reading go on: the page ("sbaktp") and a mark for each word answered ("sbwrds"), both for
/// the lesson "sblast". Marks are written one after the other from the start of the text, also in the second half.
class WordProgress {
public:
    Score score;

    /// Whether what is stored belongs to the current lesson.
    static bool isStored();
    /// The page after the last one that was turned.
    static int storedPage();
    static void forgetStored();

    /// `words` are those of the whole book; the half being read starts at `firstOfHalf`. Restores the stored marks.
    void begin(const std::vector<std::string>& words, size_t firstOfHalf);
    void markWrong();
    /// Moves on to the next word. One that was marked wrong stays so.
    void markRight();
    void save(int finishedPage) const;
    /// Clears the marks, here and in the profile, but not the score.
    void ResetWordProgress();

private:
    std::string sbWrdsStat;
    size_t wordIndex = 0;
};

} // namespace blorvy::storybot
