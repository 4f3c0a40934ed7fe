#pragma once

#include "assessment/test_flow.h"
#include "profile/l1l2_progress.h"

namespace blorvy {

/// The check that ends each group of letters in lessons 1 and 2: every letter is asked three times. It can be left and
/// resumed, and it is passed at any score.
class LetterCheck final : public TestFlow {
public:
    explicit LetterCheck(Pool& owner);

private:
    int AssessmentIndex() const override { return mLesson; }
    std::string askedMode() const override { return mLesson == 1 ? "capital" : "lowercase"; }
    void countLevel() override;
    Choices nextQuestion() override;
    void answered(bool right) override;

    void finish();

    const int mLesson;
    L1L2Progress lessonCheckProgress;
    std::string mLetters; ///< one for each question that was open at the start, in the order of asking
    size_t LessonCheckIndex = 0;
};

} // namespace blorvy
