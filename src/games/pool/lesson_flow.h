#pragma once

#include "games/pool/practice_flow.h"

namespace blorvy {

/// The pool as the game of the current lesson and mode: 150 seconds to win its targets. The vocabulary exam has no
/// clock, asks each word once, and can be left and resumed.
class LessonFlow final : public PracticeFlow {
public:
    explicit LessonFlow(Pool& owner);

    void onGui() override;
    void ResetTargets() override;

private:
    using Words = std::vector<std::string>;

    bool isPractised() const override;
    std::string upcomingWord() const override;
    static Words& targets();

    void restart();
    void replay();
    void resumeVocabExam();
    void recordExamAnswer(bool right);
    void saveVocabExam() const;
    Words newTargets() const;
    void chooseTeaching();
    void teach();

    void generateTarget();
    void generate();
    bool fillInMasteredSound();
    Words drawChoices() const;

    void rightAnswer();
    bool scoreAnswer(bool& soundsRemain);
    bool isGameOver(bool targetWon) const;
    void wrongAnswer();
    void dropTarget();

    void complete();
    void end();

    WRnd TargetRnd;
    bool Restarted = false, vocabularyExamRestart = false;
    bool mHasTaught = false;
    bool masteredPhoneme = false; ///< the sound is filled in for the child
    int mWarmupRound = 0;
    int RightAnswers = 0, WrongAnswers = 0, vocabExamTargetCount = 0;
};

} // namespace blorvy
