#pragma once

#include "engine/math.h"

#include <string>
#include <vector>

namespace blorvy {

/// How each letter is written, from content/tables/letter_strokes.tsv.
struct letterInfo {
    /// From pen down to pen up, in a square of 640 with y down. A single point is a dot.
    using Stroke = std::vector<Vec2>;

    /// In the order of writing; none for anything but one letter from "a" to "z".
    static const std::vector<Stroke>& strokes(const std::string& letter, bool capital);
};

/// What the overlay needs to paint or pump one letter.
struct LetterSetup {
    Vec2 mPipeOffset{0};  ///< where the pump's neck meets the letter
    Vec2 mPipeOffset2{0}; ///< x of a second neck for a group of letters, or 0
    float mLetterScale = 1;
    /// For each stroke, its paint targets on the screen, less than `mTresh` table units apart.
    std::vector<letterInfo::Stroke> strokes;

    static constexpr float mTresh = 20;
    void AddLetterPart(const letterInfo::Stroke& stroke);
};

struct IATools {
    /// `aLetter` is in lower case. A mode that has no letters gives no strokes.
    static LetterSetup SetupIA(const std::string& aLetter, const std::string& aMode);
    /// The modes that teach sounds rather than letter shapes.
    static bool isPhonemeMode(const std::string& mode);
};

} // namespace blorvy
