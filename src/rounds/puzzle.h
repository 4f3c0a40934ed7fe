#pragma once

#include "curriculum/round_items.h"

namespace blorvy {

/// What one round set asks for: the open items of the learner's lesson and mode, and the wrong answers beside them.
struct PuzzleObject {
    std::vector<RoundTarget> target;
    /// For the targets that have none of their own: those of the word modes.
    std::vector<RoundItem> distractors;
    int type = 0; ///< the mode number
    int lesson = 0;

    // Kept by the round engine.
    std::string gameType;
    int lessonLevel = 0;
    int currentTargetIdx = 0, currentPhonemeIdx = -1;
    RoundTarget currentTarget;
    RoundItem wrongAnswer;
    bool warmupEnabled = false; ///< a warm-up opens with a tour of its letters

    /// Needs `Curriculum::The`. A name that the course's tables lack is left out. Notes the targets in the lesson's
    /// record, and in the second half of word building first finishes the words whose sounds are all mastered.
    static std::shared_ptr<PuzzleObject> getPuzzle(int targetNum = 3);

    /// More wrong answers for an item whose own are too few: the lesson's other letters or words, best first.
    std::vector<RoundItem> spareDistractors(const PhonemeObject& item) const;

    /// Its targets are asked part by part: word building and rhyme.
    bool asksForParts() const;
    /// Its choices are letters or sounds, not whole words.
    bool offersLetters() const;
    /// The part of the current target at that place; a blank item when there is none.
    const PhonemeObject& part(int index) const;
};

/// A rhyme form's key without its "rhyme_".
std::string plainWord(const std::string& key);

} // namespace blorvy
