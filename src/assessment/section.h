#pragma once

#include <array>
#include <string>
#include <vector>

namespace blorvy {

struct StatisticObject {
    int wrong = 0, good = 0, answered = 0, all = 0;
};

/// One section of a test: a block of questions of one level, the answers given so far, and where the test goes next.
class AssessmentDataSet {
public:
    using Row = std::vector<std::string>; ///< the target, then the wrong answers

    /// Where a result leads in one kind of test.
    struct Link {
        std::string section; ///< or `kEnd`
        int gameType = 0;
    };
    /// The first is also the default.
    using Links = std::vector<Link>;
    static inline const std::string kEnd = "end";

    /// Where the learner starts when the test ends in this section.
    struct HandOff {
        int lesson = 0, level = 0, mode = 0;
    };

    /// All sections of content/tables/test_sections.tsv, in its order, unanswered.
    static std::vector<AssessmentDataSet> readAll();

    std::string name;
    std::vector<Row> dataset;
    Links nextGoodDatasetIds, nextWrongDatasetIds, nextWrongDatasetBackIds;
    bool isSecRound = false;
    int assessLevel = 0; ///< 1 to 13
    int part = 1, parts = 1;
    HandOff onFail, onPass;
    /// The skill buckets that each question tests: first those of `linkedSection`, then this section's own.
    std::vector<std::vector<int>> buckets;
    std::string linkedSection;

    /// For each row '0' (open), '1' (right) or '2' (wrong).
    const std::string& answerstring() const { return mAnswerString; }
    void reset();
    bool allanswered() const { return mAnswerString.find('0') == mAnswerString.npos; }
    void resetifallanswered();
    /// Takes a saved answer string, unless it does not fit. With `resetifwrong` its wrong answers are asked again.
    void load(const std::string& answers, bool resetifwrong = false);
    StatisticObject getStatistic() const;

    /// Draws the next question: each row once in random order, then any that was left unanswered, then all anew.
    const Row& randomTargets();
    const std::string& currentTarget() const { return dataset[mCurrentTargetNum].front(); }
    int getTargetsindex() const { return mCurrentTargetNum; }
    int getTargetsNum() const { return static_cast<int>(dataset.front().size()); }
    void OnTargetClick(bool goodanswer) { mAnswerString[mCurrentTargetNum] = goodanswer ? '1' : '2'; }

    const std::string& nextGoodDatasetId(int gametype) const;
    const std::string& nextWrongDatasetId(int gametype) const;
    /// For a test that stands below its start.
    const std::string& nextWrongDatasetBackId(int gametype) const;

    bool getIsFirstpart() const { return part == 1; }
    bool lastpart() const { return part == parts; }

private:
    std::vector<int> mQuestionArray; ///< the rows not yet handed out
    std::string mAnswerString;
    int mCurrentTargetNum = 0;
};

} // namespace blorvy
