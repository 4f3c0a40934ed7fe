/*
 * Plays the rounds in which a picture is matched to its printed word. After announce() has set up
 * the targets and the prompt has ended, launch() creates the ball and followBall() judges each
 * landing. A miss goes to Wrong, where the ball waits for the coach before it falls again, and the
 * fifth miss carries it to the answer. Either way of arriving passes through Landed and Complete
 * to RoundEnd, but a word that was given away earns neither point nor progress.
 */
#include "coach/coach.h"
#include "coach/score_board.h"
#include "curriculum/item_modes.h"
#include "engine/random.h"
#include "foundation/common.h"
#include "games/words/bump/rounds.h"
#include "profile/pux_main.h"

namespace blorvy::bump {
namespace {

using Ball = BallLogic3D::State;

/// The ball carries a word's picture, and the child lands it on the printed word. There is no warm-up.
class WordMatchingRounds final : public Rounds {
public:
    explicit WordMatchingRounds(Playfield& playfield) : Rounds(playfield) {}

private:
    // Lower than kWarmupStep, so settleHelp finds no warm-up and sets the counter back to 0 after
    // each round.
    static constexpr int kGivenAt = 5;

    void play() override {
        switch (mState) {
        case State::Next: return announce();
        case State::Launch: return launch();
        case State::Falling: return followBall();
        case State::Wrong: return bounceWhenSilent();
        case State::Landed: return showWord();
        case State::Complete: return complete();
        case State::RoundEnd: return endRound();
        default: return;
        }
    }

    /// The targets in their order, as far as the asked one, made up to three with other words.
    void fillTargets() {
        const auto asked = std::find(right().begin(), right().end(), mWord) - right().begin();
        // Starting at most two before the asked word keeps it among the first three. With A, B, C,
        // D, E and D asked, the list starts at B and the targets show B, C, D; with A asked they
        // show A, B, C.
        Words shown(right().begin() + std::max<long>(asked - 2, 0), right().end());
        // The sources are used in this order, so later ones fill only what is still open. They are
        // copied, and the shuffle leaves the curriculum's own lists as they were.
        for (Words others : {Curriculum::The->GetValidDistractors(shown.front(), -1),
                             DataSet::ofLesson(PuxMain::GetLesson()).WordsWordRecognitionBase,
                             Curriculum::The->CurrentDataSet.Distractors}) {
            Random::shuffle(others);
            for (const std::string& word : others)
                if (shown.size() < field.targets.size() && !word.empty() && !holds(shown, word)) shown.push_back(word);
        }
        // Words beyond the number of targets are dropped. If too few were found the list starts
        // over: A, B becomes A, B, A.
        for (size_t i = 0; i < field.targets.size(); ++i) field.targets[i] = {shown[i % shown.size()]};
    }

    void sayFindTheWord(Voice voice) const {
        say({Common::ItIsAName(mWord) ? "general-instruction-name" : "general-instruction-word"});
        sayWord(mWord, voice);
    }

    void announce() {
        if (!isSilent()) return;
        mWord = nextRight();
        fillTargets();
        field.HideTargets();
        field.ShowTargets();
        ball().clearTargetPosition();

        board().SetImage(mWord, 1, -1, 1);
        board().CloudText = board().CloudWord = mWord;
        coach().RecordStart();
        coach().Stop();
        sayFindTheWord(Voice::Second);
        coach().RecordStop();
        ScoreBoard::SetTickingEnabled(false);
        mState = State::Launch;
    }

    void launch() {
        // The ball appears and the clock starts only after the prompt, so listening costs no time.
        if (!isSilent()) return;
        ball().setLetter(mWord, Common::getWordTexture(mWord, true));
        ball().create();
        ScoreBoard::SetTickingEnabled(true);
        mState = State::Falling;
    }

    void followBall() {
        const std::optional<int> hit = landedOn();
        if (!hit) return;
        const std::string chosen = field.targets[*hit].item;
        if (chosen == mWord) {
            ball().GoToTarget(Playfield::kTargetX[*hit]);
            mState = State::Landed;
            return;
        }
        // Progress is lowered for the word that was asked, not for the one that was hit.
        Curriculum::The->Decrease(mWord);
        coach().Stop();
        sayWord(chosen);
        ++mScaffoldingCntr;
        DoWRScaffolding(chosen);
        // The bounce is set up first and the ball then held in Stop, so that it does not move on
        // while the help is spoken. carryBallTo likewise has to come after the bounce, as it gives
        // the ball a new course.
        bounceBack(*hit);
        if (mScaffoldingCntr >= kGivenAt) return carryBallTo(mWord);
        ball().mState = Ball::Stop;
        mState = State::Wrong;
    }

    void DoWRScaffolding(Text wrong) {
        // The first miss gets no more than the name of the word that was hit. Both the third and
        // the fourth weld the word, but weld() passes true for the third alone.
        switch (mScaffoldingCntr) {
        case 2:
            say({"dataSet_coach_8_27_09 31", "pause"});
            sayWord(wrong);
            return sayFindTheWord(Voice::Coach);
        case 3:
        case 4:
            board().SetText(mWord, 1, 1, 1);
            say({"new_scaff_wordmatch_1", "pause"});
            sayWord(mWord);
            return weld();
        case kGivenAt:
            say({Common::ItIsAName(mWord) ? "name_scaff_final" : "tmcw_09_26_09 78"});
            sayWord(mWord);
            return say({"new_scaff_wordmatch_2"});
        }
    }

    void bounceWhenSilent() {
        if (!isSilent()) return;
        ball().mState = Ball::Moving;
        mState = State::Falling;
    }

    void showWord() {
        if (!ballIs(Ball::Fading)) return;
        // A word that was given away has just been spoken as part of the help, so it is not said
        // again.
        if (mScaffoldingCntr < kGivenAt) {
            ScoreBoard::SetTickingEnabled(false);
            board().SetText(mWord, 1, 2, 1);
            sayWord(mWord, Voice::Second);
        }
        mState = State::Complete;
    }

    void complete() {
        if (!isSilent() || !ballIs(Ball::Arrived)) return;
        // Tested before settleHelp, which zeroes the counter; the other way round a word given
        // away would be rewarded.
        if (mScaffoldingCntr < kGivenAt) rewardLanding(mWord);
        settleHelp();
        mState = State::RoundEnd;
    }

    void endRound() {
        if (!isSilent()) return;
        field.HideTargets();
        // The clock needs no look here: this class keeps the inherited endsAtTimeout, which lets a
        // timeout end the game at once.
        mState = collectWin(mWord) ? State::Finish : State::Next;
    }

    std::string mWord;
};

} // namespace

std::unique_ptr<Rounds> wordMatchingRounds(Playfield& field) {
    return std::make_unique<WordMatchingRounds>(field);
}

} // namespace blorvy::bump
