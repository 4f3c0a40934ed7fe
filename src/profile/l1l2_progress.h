#pragma once

#include <array>
#include <string>

namespace blorvy {

/// The running letter check of lessons 1 and 2: up to three letters, each asked three times. Read and stored through
/// `Curriculum::GetL1L2Progress` and `SetL1L2Progress`, so that an interrupted check resumes.
struct L1L2Progress {
    std::string targets;        ///< the letters, one character each
    bool hasCount = false;      ///< the stored form also gives their number
    std::array<int, 3> right{}; ///< by position in `targets`
    std::array<int, 3> wrong{};

    const std::string& keyToString() const { return targets; }
    void addkey(char letter) { targets += letter; }
    /// Counts one answer for that letter.
    void SetProgress(const std::string& target, bool correct);
    /// All answers so far, right or wrong.
    int answers() const;
    /// Every try of every letter is used.
    bool IsLast() const;
    /// Tries in all divided by answers so far; 0 without any.
    int GetSumProgress() const;
};

} // namespace blorvy
