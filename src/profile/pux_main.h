#pragma once

#include <string>
#include <vector>

namespace blorvy {

/// Where the learner is (lesson, mode, module, bucket position), the purse, and the avatar's plain state. The figures
/// themselves are built in `avatar`, by a class that derives from this one.
///
/// Modes: 1 "capital", 2 "lowercase", 3 "phoneme", 4 "wordbuilding", 5 "rhyme", 6 "wordrecognition", 7 "story",
/// 8 "vocabulary", 9 "vocabularyexam", 10 "workbook", 11 "picturewalk", 17 "lessoncheck", 18 "levelcheck",
/// 19 "storygameshow", 22 "prelevelcheck". The profile holds one mode, whichever lesson is named.
class PuxMain {
public:
    // Lesson and mode

    static int GetLesson();
    /// A different lesson resets the stored mode to 0. False for a negative one.
    static bool SetLesson(int lesson);
    /// -1 for a text that names no mode.
    static int GetMode(const std::string& name);
    /// "" for a number without a name.
    static std::string GetMode(int mode);
    /// The nearest mode that the lesson can play; 0 in lesson 0.
    static int CheckModeValidity(int lesson, int mode);
    static std::string CheckModeValidity(int lesson, const std::string& mode);
    /// Stores the lesson and then, unless it is no mode (false), the mode made valid.
    static bool SaveLessonMode(int lesson, int mode);
    static bool SaveLessonMode(int lesson, const std::string& mode);

    /// The stored mode, 0 when there is none.
    static int GetModeI();
    static std::string GetModeS();
    static std::string GetCurrentMode() { return GetModeS(); }
    static std::string GetActualLessonModeString(int lesson);
    /// The stored mode, but at least 3.
    static int GetActualLessonModeInt(int lesson);
    /// What the heads-up display calls the stored mode.
    static std::string GetModeDisplayName();

    /// The modes of a lesson in their order of play, through both book halves and the checks.
    static std::vector<int> getModeList(int lesson = GetLesson());
    /// The lesson ends with a level check.
    static bool LastLessonInThisLevel(int lesson = GetLesson());

    // Reward time

    /// Grants reward time, and says so, when a phonics lesson leaves word building or the story.
    static bool CheckRewardTime(const std::string& lastMode, const std::string& nextMode);
    static void SetRewardTime(int milliseconds);
    static int GetRewardTime();

    // The position in the skill buckets

    static void SetBucketLevel(int level);
    static int GetBucketLevel(); ///< -1 outside bucket mode
    static void SetBucketGame(int game);
    static int GetBucketGame();
    static void SetBucketDataSet(int dataset);
    static int GetBucketDataSet();
    static void SetBucketTransitionLevel(int lesson);
    static int GetBucketTransitionLevel();
    static void SetBucketList(const std::vector<int>& ids); ///< an empty list clears it
    static std::vector<int> GetBucketList();
    static void SetBucketWords(const std::string& words);
    static std::string GetBucketWords();

    // Modules

    /// The activity last entered: "activityboard", "pool", "bump", ...
    static inline std::string Module;
    /// Reports leaving the last module and entering this one, unless they are the same.
    static void EntersModule(const std::string& module);
    /// The exit of every bucket game: moves the bucket on when its game is learned, then opens the activity board.
    static void EndGame();

    // The purse

    /// The purse as last read or written.
    static inline int mCoinNum = 0;
    /// Earning chinks. False, and no change, when the purse would go below 0. Reports nothing to the server.
    static bool AddCoin(int coins);
    static void SetCoin(int coins);
    static void RefreshCoin() { AddCoin(0); }

    // The avatar

    static inline std::string mPuxName;
    static inline bool mShowPuxName = true;       ///< the switch of all name labels
    static inline int mSex = -1;                  ///< 1 boy, 2 girl, -1 not read yet
    static inline std::vector<int> mClothesOnPux; ///< catalog ids worn by the avatar and the dog
    static inline std::vector<int> mPuxClothes;   ///< catalog ids owned

    static std::string GetPuxName();
    static void SetPuxName(const std::string& name);
    /// The catalog ids of what a new avatar of that sex wears: top, then bottom.
    static std::vector<int> defaultOutfit(int sex);
    /// Puts the default outfit into both lists while both are empty.
    static void AddDefaultSet();
    /// The account's e-mail or the avatar's name ends in "*": the tester's controls are shown.
    static bool GetDemoMode();
    static bool IsGoToShop() { return false; }
};

} // namespace blorvy
