#pragma once

#include "curriculum/round_items.h"

namespace blorvy {

// A bucket puzzle is made of the same items as a lesson's. Its word targets leave `data` empty: use `name()`.
using TargetObjectBucket = TargetObject;
using PhonemeObjectBucket = PhonemeObject;

/// What the pool asks in a bucket game: all letters of the current dataset, or its first unmastered words. Built by
/// `PlayerData::getBucketPuzzle`.
struct PuzzleObjectBucket {
    std::vector<RoundTarget> target;    ///< Empty when nothing is left to ask.
    std::vector<RoundItem> distractors; ///< For a word that has none of its own.
    int currentPhonemeIdx = -1;
    int type = 0; ///< The mode number.
    std::string gameType;
    int lessonLevel = 0;
    int currentTargetIdx = 0;
    RoundTarget currentTarget;
};

/// One of the choices on offer.
struct BucketGameTarget {
    RoundItem Data;
    bool RightSolution = false;
    RoundTarget TargetData; ///< The puzzle's current target.
};

} // namespace blorvy
