#pragma once

#include "buckets/bucket_puzzle.h"

namespace blorvy {

/// Chooses and judges the targets of a bucket game in the pool. It neither speaks nor scores.
///
/// For each target: `prepareBucketManager`; unless `Puzzle.target` is empty, `sayStart`, then `addGameTargetPack` and
/// `betGameTarget` until it is answered. A word is built piece by piece. When the dataset is mastered:
/// `newRoundAvilable`.
class BucketManager {
public:
    static inline PuzzleObjectBucket Puzzle;
    static inline int ActiveTargetIndex = 0;
    static inline RoundItem ActiveTargetPhoneme; ///< What is being asked: the target, or a piece of it.
    static inline bool AllInRow = true;          ///< No mistake so far in this dataset.

    /// Builds a fresh puzzle; `gameType` is the module's name.
    static void prepareBucketManager(const std::string& gameType, bool firstStart = false);
    /// Selects what to ask.
    static void sayStart();
    /// `count` choices of which one is right, the first unless `mixed`. Fewer when there is nothing else to offer.
    static std::vector<BucketGameTarget> addGameTargetPack(int count, bool mixed);
    /// Judges a pick (null is a wrong one). Unless `justTest`, records it; `autoRefreshTargets` moves on after a right
    /// one.
    static bool betGameTarget(const BucketGameTarget* choice, bool justTest, bool autoRefreshTargets);
    /// Moves past a mastered dataset; false when the game is over.
    static bool newRoundAvilable();

    static void reset();
    static void restartBucketManager();
    /// Whether every target of the puzzle is mastered.
    static bool testGameEnd();
    static int getPhonemeListIndex();
    /// The activity type of a lesson and mode; "" when it has none.
    static std::string getType(int lesson, int mode);
};

} // namespace blorvy
