#pragma once

#include "assessment/test_engine.h"
#include "assessment/test_flow.h"

namespace blorvy {

/// The placement, level, pre-level, back-to-school and end-of-year tests: the test engine asks and judges, and this
/// sends the learner on to a lesson, to skill buckets or back to the course.
class SectionFlow final : public TestFlow {
public:
    SectionFlow(Pool& owner, AssessmentQuestManager::GameType type);

private:
    int AssessmentIndex() const override { return mTest.assesslevel(); }
    std::string askedMode() const override { return mTest.getCurrentModeName(); }
    void countLevel() override;
    bool isFirstPart() const override { return mTest.GetCurrentDataSet().getIsFirstpart(); }
    Choices nextQuestion() override { return mTest.AddTargets(); }
    void ask() override;
    void answered(bool right) override;

    void endTest();
    void endPlacement();
    void endLevelTest();
    void endPreLevelTest();
    void ExitBtS();

    bool startsInSecondMode() const;
    std::string getModeFromLessonlevel(int lesson) const;
    /// Makes the lesson that the test found the learner's.
    void takeHandOff();
    void recordHandOff();
    void openNewLesson();
    void passStep(const std::string& step);
    void startBuckets(const std::vector<int>& ids);
    void signOutGraduate();

    AssessmentQuestManager mTest;
};

} // namespace blorvy
