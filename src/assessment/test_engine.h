#pragma once

#include "assessment/section.h"

#include <optional>

namespace blorvy {

/// One run of a test. It chooses the first section, judges each, follows their links, and finds the learner's lesson
/// and weak skills. The run is kept in the profile after every answer, so a test of the same kind takes it up again.
///
///     AssessmentQuestManager test(AssessmentQuestManager::eAssessment);
///     ask(test.AddTargets());
///     test.SetSectionState(right);
///     switch (test.GetSectionState()) ...   // NextSection: SetNextDataset();  Stopped, Finished: reset()
class AssessmentQuestManager {
public:
    enum GameType { eAssessment, eLessonTest, eLevelTest, ePreLevelTest, eBtS, eEoY };
    enum class Result { Stopped, NextSection, NextQuestion, Finished };

    /// Starts the test for the learner's lesson, or resumes it. Throws when the section table is missing.
    explicit AssessmentQuestManager(GameType type);
    AssessmentQuestManager(const AssessmentQuestManager&) = delete;

    const AssessmentDataSet& GetCurrentDataSet() const { return *mCurrent; }
    /// The next question, target first.
    const AssessmentDataSet::Row& AddTargets() { return mCurrent->randomTargets(); }
    /// Records the answer to it.
    void SetSectionState(bool goodanswer);
    Result GetSectionState();
    void SetNextDataset();
    /// Closes the saved run. A first level test leaves its answers for its repeat.
    void reset() const;

    bool isInitialAssess() const { return mGameType == eAssessment; }
    bool isLessonTest() const { return mGameType == eLessonTest; }
    bool isLevelTest() const { return mGameType == eLevelTest; }
    bool isPreLevelTest() const { return mGameType == ePreLevelTest; }
    bool isBtS() const { return mGameType == eBtS; }

    /// The section is the first round of its level's first part.
    bool firsttry() const { return mCurrent->getIsFirstpart() && !mCurrent->isSecRound; }
    int assesslevel() const { return mCurrent->assessLevel; }
    /// "capital", "lowercase", "phoneme" or "wordrecognition".
    std::string getCurrentModeName() const;

    // The outcome.
    int returnlessonlevel() const { return mHandOff.lesson; }
    /// The mode in which that lesson starts.
    int returnlevel() const { return mHandOff.mode; }
    /// The weak skill buckets, in the order found.
    const std::vector<int>& getBucket() const { return mNeddBucket; }

    /// The letter that is easily taken for this one, or "".
    static std::string getSimilar(const std::string& phonem);

private:
    using Section = AssessmentDataSet;
    enum class Verdict { Failed, Passed, Open };
    enum class BucketCheck { NoBuckets, Sound, Weak };

    /// Null for the end, and for a name that the table lacks.
    Section* find(const std::string& name);
    Section& GetDataSet(const std::string& name);
    std::string chooseStart(int lesson);
    std::string chooseEndOfYearStart(int lesson);

    bool checksBuckets() const { return isLevelTest() || isBtS(); }
    bool isBelowStart() const;
    /// Back to school goes on as a placement once it has risen above its start.
    bool isPlacingUpwards() const { return isBtS() && mFirst->assessLevel < assesslevel(); }
    int linkType() const { return isPlacingUpwards() ? eAssessment : mGameType; }
    const std::string& wrongLink() const;
    bool staysOnLevel(const std::string& link);
    /// Follows the level test's good links past the sections that are complete.
    std::string skipAnswered(std::string name);

    Verdict judge() const;
    bool judgeByBuckets(bool sameNext);
    Result afterPass(bool sameNext);
    Result afterFail(bool mayRetry);
    BucketCheck setBucet(const Section& section);
    bool getLevelState();

    /// Which of the three lists of weak letters this section fills, if any.
    std::optional<size_t> weakLetterList() const;

    // The saved run (saved_test.cpp)
    std::string saveKey() const;
    void SaveGameState() const;
    void LoadGameState();
    void LoadSavedGameState();
    bool loadSections(const std::string& key, bool resetifwrong, std::string& savedCurrent);
    void startAfresh();

    const GameType mGameType;
    std::vector<Section> mDataSets;
    Section *mFirst = nullptr, *mCurrent = nullptr;
    Verdict mSectionState = Verdict::Open;
    Section::HandOff mHandOff;
    std::vector<int> mNeddBucket;
    bool mIsSecLevelTest = false;   ///< the level test is taken again, after its buckets
    int mPuxCurrentAssesslevel = 0; ///< end of year: the level of the learner's lesson
};

/// The letters missed in the tests: capitals, lower-case letters and sounds, each list joined by "^".
std::array<std::string, 3> weakLetters();

} // namespace blorvy
