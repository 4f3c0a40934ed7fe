#pragma once

#include "buckets/bucket_game.h"
#include "curriculum/qz_consts.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace blorvy {

/// How often the learner met one bucket's key words while reading.
struct HitData {
    std::string key; ///< The bucket's id.
    int hit = 0;
    std::optional<std::string> words; ///< Joined by "^".
    int lastpage = 0;                 ///< Lesson * 100 + page.
};

/// A planned move to another game or bucket.
struct BucketTransition {
    bool bucketmode = false;
    int bucketgame = 0;
    int bucketlevel = 0;
    bool rewardtimestarted = false;
};

/// A phonics skill with the games that practise it, and the registry of all of them.
///
/// In bucket mode the profile holds a list of bucket ids and a place in it: the level (position in the list, -1 when
/// the mode is off), the game and the dataset. "Current" means at that place. Pointers into the registry are for
/// immediate use: the learner's own buckets are rebuilt in place.
struct BucketData : QZ_Consts {
    static constexpr int SB_SIGHTWORDS = 53, SB_WORDSENDINGINY = 80, SB_CAPITAL = 93, SB_LOWERCASE = 94,
                         SB_LETTERSOUNDS = 95, SB_SGC = 100;

    int id = 0;
    std::string bucket; ///< The code of its skill group: "1" to "30", "1A" or "9A".
    std::string name;
    std::vector<std::string> keys;
    std::vector<BucketGameObject> games;
    int count = 100;
    int lastpage = 0; ///< The last page of the level on which its key words occur.

    // The registry, from `content/tables/buckets.tsv`.

    static std::map<int, BucketData> Buckets;
    static inline std::vector<int> Bucketlist; ///< The ids in the catalogue's order.

    /// Builds the registry unless it is built.
    static void init();
    /// Drops the pending move, the hits, the word progress and the learner's own games. Call it before a profile is
    /// read.
    static void forgetLearner();
    /// -1 gives the current bucket. Null when there is none.
    static const BucketData* getBucketById(int id);
    static std::string getName(int id);
    /// The ids of a skill group.
    static std::vector<int> returBuckets(const std::string& code);
    /// Content check: logs and returns what the words of the first-grade buckets lack.
    static std::vector<std::string> testbuckets();

    // The learner's place.

    /// The bucket at a position of the list; -1 gives the current one. Null when there is none.
    static const BucketData* getBucketByIndex(int index = -1);
    static const BucketGameObject* currentGame();
    static const BucketGameDataset* currentWords();
    static int getBucketListLength();
    /// -1 outside bucket mode.
    static int getLevel();
    static int getGame();
    static int getDataset();
    /// Goes to the first game of that position and rebuilds the learner's own buckets. Store the list first.
    static void setLevel(int level);
    /// Goes to the start of that game.
    static void setGame(int game);
    /// Chooses a list for a bucket lesson, ends the mode where it cannot hold, and tells whether it is on. -1 is the
    /// current lesson.
    static bool checkBucketMode(int lesson = -1);
    static void clearBucketMode();
    /// -1 outside bucket mode. Chooses a new list when the level is past the end.
    static int getCurrentBucketId();
    /// Whether the current game is done; one without words to master always is.
    static bool getBucketModeLearned();
    /// In the first word-matching game of the words that end in "y".
    static bool isBucket15();

    // Progress in the current game.

    static inline std::vector<int> bucketProgress; ///< Per word of the current dataset; missing entries are 0.
    static inline std::optional<BucketTransition> transitionTo;

    static int getDatasetProgress(const std::string& word);
    /// Records, reports and saves an answer, and returns the word's new progress. A negative step resets it to 0.
    static int increaseDatasetProgress(const std::string& word, int step, const std::string& answer);
    static int decreaseDatasetProgress(const std::string& word, const std::string& answer);
    /// Whether this is a word game whose current dataset is mastered.
    static bool getAllWordProgressed();
    /// Whether the current dataset is finished.
    static bool updateDataset();
    /// Passes finished datasets; true, with the next move planned, when the game has none left.
    static bool advanceDataset(bool perfect);
    static void resetDatasetProgress();
    /// Plans the move to the next game (returns 1) or bucket (returns 3).
    static int preAdvance();
    /// Makes the planned move; after the last bucket that ends bucket mode.
    static void advance();
    /// The stored form "bprogress"; "" when there is nothing to store.
    static std::string getProgress();
    static void setProgress(const std::string& text);
    /// What replaces a wrong word's clip in the current bucket: a prompt list, or "" for silence.
    static std::optional<std::string> getSpecialWrongAnswer(const std::string& wrongAnswer);

    // Reading hits and the choice of buckets.

    /// The buckets that every learner gets, for each second-grade level.
    static constexpr std::array<int, 4> fixedslots[] = {{100, 20, 55, 56}, {104, 64, 80, 92}, {101, 62, 59, 47},
                                                        {105, 21, 37, 60}, {102, 61, 63, 13}, {106, 48, 49, 50},
                                                        {103, 65, 58, 72}};
    static inline std::vector<HitData> Hits; ///< In the order of each bucket's first hit.
    static inline int keylevel = 0;          ///< The curriculum level whose key words are loaded.

    /// Counts a word met on a page of the current lesson for every bucket that has it as a key word.
    static void addHit(const std::string& word, int page = 1);
    /// Loads rows "<id>+<count>+<last page>^word^word...".
    static void setupKeys(const std::vector<std::string>& rows);
    /// The stored form "bhits"; "" when there are none.
    static std::string getHits();
    static void setHits(const std::string& text);
    /// Also settles a pending transition lesson.
    static void clearHits();
    static std::optional<std::string> getBucketWords(int id);
    /// The bucket's rank among the skills, the most basic first; -1 when it has none.
    static int subbucketpriorityIndexOf(int id);
    /// Chooses and stores the list for a lesson (-1: the current one); leaves bucket mode when nothing is due.
    static void getHitBuckets(int lesson = -1);
    /// Removes repeated ids from the stored list; true when it had to leave bucket mode.
    static bool checkBucketList();

    // The learner's own buckets. Items are joined by "^".

    static bool createSightWordsBucket(const std::string& words);
    static bool createLetterBucket(bool uppercase, const std::string& letters);
    static bool createLetterSoundBucket(const std::string& letters);
    /// Rebuilds all four from the profile, choosing a list first when there is none.
    static void debugFillProgress();
};

} // namespace blorvy
