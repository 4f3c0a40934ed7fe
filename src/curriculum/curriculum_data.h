#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace blorvy {

/// The learner's progress on one letter, phoneme, word or lesson in one mode.
///
/// Word building, rhyme, vocabulary and the exam have flags of their own (4, 5, 8, 9); the other modes use the plain
/// ones. Stored as "<flag word> <progress>" under "curriculum.<mode name>.<item>". An `int mode` is a mode number.
struct CurriculumData {
    static constexpr std::uint32_t FLAG_EARNED = 0x1, FLAG_REWARDED = 0x2, FLAG_TROPHIED = 0x4, FLAG_ACTBOARDED = 0x200;
    static constexpr std::uint32_t FLAG_REWARDED4 = 0x8, FLAG_TROPHIED4 = 0x10, FLAG_EARNED4 = 0x20,
                                   FLAG_ACTBOARDED4 = 0x400;
    static constexpr std::uint32_t FLAG_REWARDED5 = 0x40, FLAG_TROPHIED5 = 0x80, FLAG_EARNED5 = 0x100,
                                   FLAG_ACTBOARDED5 = 0x800, FLAG_STEP5FIRST = 0x1000, FLAG_STEP5SECOND = 0x2000;
    static constexpr std::uint32_t FLAG_REWARDED8 = 0x4000, FLAG_TROPHIED8 = 0x8000, FLAG_EARNED8 = 0x10000,
                                   FLAG_ACTBOARDED8 = 0x20000, FLAG_STEP8FIRST = 0x40000, FLAG_STEP8SECOND = 0x80000;
    static constexpr std::uint32_t FLAG_EARNED9 = 0x100000;
    static constexpr std::uint32_t FLAG_WORKBOOK = 0x200000, FLAG_LESSONTEST = 0x400000, FLAG_LEVELTEST = 0x800000,
                                   FLAG_GAMESHOW = 0x1000000, FLAG_PRELEVELTEST = 0x2000000;
    static constexpr std::uint32_t FLAG_MASTEREDONCE = 0x4000000, FLAG_MASTEREDTWICE = 0x8000000,
                                   FLAG_MASTERED = 0x10000000;
    static constexpr std::uint32_t FLAG_LETTERDONE = 0x1201307;

    // Each actboarded/finished pair shares one stored bit.
    bool Earned = false, Rewarded = false, Trophied = false, Actboarded = false, Finished = false;
    bool masteredonce = false, masteredtwice = false, mastered = false;
    bool rewarded4 = false, trophied4 = false, earned4 = false, actboarded4 = false, finished4 = false;
    // A letter's record uses `earned5` for "painted" and `step5first` for "its transition movie was shown".
    bool step5first = false, step5second = false;
    bool rewarded5 = false, trophied5 = false, earned5 = false, actboarded5 = false, finished5 = false;
    bool step8first = false, step8second = false;
    bool rewarded8 = false, trophied8 = false, earned8 = false, actboarded8 = false, finished8 = false;
    bool earned9 = false;
    bool workbook = false, lessontest = false, leveltest = false, preleveltest = false, gameshow = false;
    bool troubleshowed = false; ///< Never stored.
    bool alphabetbook = false;  ///< Stored as `earned5`.
    bool transmovie = false;    ///< Stored as `step5first`.
    int Progress = 0;
    std::string Data; ///< The item.

    /// The flags that belong to a mode; -1 packs them all.
    std::uint32_t GetFlags(int mode = -1) const;
    /// With the patch, a plain earned, rewarded or trophied bit also completes word building and vocabulary.
    void SetFlags(std::uint32_t flags, bool flagsPatch = true);
    void RemoveFlagsPatch();

    void SetEarned(int mode, bool value);
    void SetRewarded(int mode, bool value);
    void SetTrophied(int mode, bool value);
    void SetFinished(int mode, bool value);
    /// Earned in that mode; always false for the story.
    bool IsLearned(int mode) const;
    /// Rewarded in that mode; always false for the story.
    bool IsRewardedIn(int mode) const;

    void SetLetterDone(bool done);
    bool IsLetterDone() const { return IsDone() && step5first; }
    bool IsDone() const { return Earned && Rewarded && IsPainted() && lessontest && workbook && gameshow; }
    void SetPainted(bool painted) { earned5 = Trophied = Actboarded = painted; }
    bool IsPainted() const { return earned5 && Trophied && Actboarded; }
    bool IsPainted2() const { return earned5 && Finished && Actboarded; }
    void SetTransition(bool shown) { transmovie = step5first = shown; }
    bool IsTransition() const { return step5first; }

    bool IsEarned() const { return Earned || earned4 || earned5 || earned8 || earned9; }
    bool IsRewarded() const { return Rewarded || rewarded4 || rewarded5 || rewarded8; }
    bool IsTrophied() const { return Trophied || trophied4 || trophied5 || trophied8; }
    bool IsFinished() const { return Finished || finished4 || finished5 || finished8; }
    bool IsActboarded() const { return Actboarded || actboarded4 || actboarded5 || actboarded8; }

    void SetWorkBook(bool done) { workbook = done; }
    bool IsWorkbook() const { return workbook; }
    void SetGameShow(bool done) { gameshow = done; }
    bool IsGameShow() const { return gameshow; }
    void SetLevelTest(bool done) { leveltest = done; }
    bool IsLevelTest() const { return leveltest; }
    void SetPreLevelTest(bool done) { preleveltest = done; }
    bool IsPreLevelTest() const { return preleveltest; }
    void SetLessonTest(bool done) { lessontest = done; }
    bool IsLessonTest() const { return lessontest; }

    /// Reads the stored value, split at blanks: flags, progress. A field that is no number reads as 0.
    void Init(const std::string& data, const std::vector<std::string>& list, bool flagsPatch = true);
    /// Reads the three-field form: unused, flags, progress times 100.
    void Read(const std::string& data, const std::vector<std::string>& list);
    std::string Dump() const;
    /// Stores the record in the profile; asks for no upload.
    void Save(const std::string& modeName) const;

    std::string ToString() const;  ///< The set flags on one line.
    std::string ToString2() const; ///< Every flag, one per line.
};

} // namespace blorvy
