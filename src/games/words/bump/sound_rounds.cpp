/*
 * Plays the rounds in which a spoken sound is matched to one of the letters shown as targets. A
 * round goes from Next through Launch, Falling, Landed and Complete to RoundEnd, and most handlers
 * return early until the coach is silent or the ball has reached the state they need. A miss stays
 * in Falling with the ball bounced back, except that the sixth starts a warm-up and the seventh
 * carries the ball to the answer. The clock running out does not break a round off; it is looked
 * at after a miss and at the round's end.
 */
#include "coach/coach.h"
#include "coach/score_board.h"
#include "curriculum/item_modes.h"
#include "flow/flags.h"
#include "foundation/common.h"
#include "games/words/bump/rounds.h"

#include <utility>

namespace blorvy::bump {
namespace {

using Ball = BallLogic3D::State;

/// The ball says a sound. The child shakes it out of its crate and lands it on the letter that makes the sound.
class SoundRounds final : public Rounds {
public:
    explicit SoundRounds(Playfield& playfield) : Rounds(playfield) {}

    bool endsAtTimeout() const override { return false; }

private:
    void play() override {
        switch (mState) {
        case State::Next: return announce();
        case State::Launch: return launch();
        case State::Falling: return followBall();
        case State::Landed: return showLetter();
        case State::Complete: return complete();
        case State::RoundEnd: return endRound();
        default: return;
        }
    }

    void writeOnBoard() const { board().SetText(DataSet::GetPostFixGfx(mLetter), 1, 1, 1); }

    void announce() {
        if (!isSilent()) return;
        ScoreBoard::SetTickingEnabled(false);
        mLetter = nextRight();
        // In a warm-up all three are mLetter, so whichever target the ball lands on is right.
        const Words letters = deal(mLetter, mLetter, -1);
        for (size_t i = 0; i < letters.size(); ++i) field.targets[i] = {letters[i], Common::GetPhonemeTex(letters[i])};
        field.ShowTargets();

        // The exchange makes the explanation play once for this object, however many games it
        // runs.
        const bool explains = std::exchange(firstTime, false);
        coach().RecordStart();
        if (explains) say({"bb_start_1", "pause300"});
        saySound(mLetter);
        if (explains) say({"bb_start_2"});
        coach().RecordStop();
        if (Curriculum::The->GetProgressCount(mLetter) == 0) writeOnBoard();
        board().CloudText = mLetter;
        board().CloudWord = "";

        ball().setLetter(mLetter, Common::GetPhonemeTex(mLetter));
        ball().createEmpty();
        field.crateKnocks = 0;
        mState = State::Launch;
    }

    void launch() {
        if (!isSilent()) return;
        say({"bb_start_3"});
        ball().mState = Ball::Moving;
        ball().clearTargetPosition();
        mState = State::Falling;
    }

    void followBall() {
        // The clock stands still while the ball is in its crate, so shaking it out costs no time.
        if (!ball().mLittleBox) ScoreBoard::SetTickingEnabled(true);
        const std::optional<int> hit = landedOn();
        if (!hit) return;
        const std::string chosen = field.targets[*hit].item;
        if (chosen == mLetter) {
            ball().GoToTarget(Playfield::kTargetX[*hit]);
            mState = State::Landed;
            return;
        }
        Curriculum::The->Decrease(mLetter);
        coach().Stop();
        saySound(chosen);
        // Out of time: the chosen sound is still named, but no further help is queued.
        if (board().IsTimeout()) {
            mState = State::Finish;
            return;
        }
        ++mScaffoldingCntr;
        DoLSScaffolding();
        bounceBack(*hit);
        // The order matters: carryBallTo sets the ball's course and state over those of the
        // bounce.
        if (mScaffoldingCntr >= kGiveAwayStep) carryBallTo(mLetter);
        // True here when the sixth miss has just begun a warm-up. The round is dropped without a
        // reward or settleHelp, so the counter stays at 6 and the same letter is asked next.
        if (!MotionManagerFlags::isWarmupMode) return;
        ball().mState = Ball::Fading;
        mState = State::RoundEnd;
    }

    void DoLSScaffolding() {
        // Misses 1, 2 and 4 get no more than the sound of the letter that was hit.
        if (mScaffoldingCntr == 3 || mScaffoldingCntr == 5) {
            saySoundPractice(mLetter);
            practise(mLetter);
        } else if (mScaffoldingCntr == kWarmupStep) {
            beginWarmup();
        } else if (mScaffoldingCntr == kGiveAwayStep) {
            say({"new_scaff_lettersounds_9"});
            saySound(mLetter);
            say({"new_scaff_lettersounds_8"});
        }
    }

    void showLetter() {
        if (!ballIs(Ball::Fading)) return;
        if (mScaffoldingCntr < kGiveAwayStep) {
            ScoreBoard::SetTickingEnabled(false);
            writeOnBoard();
            saySound(mLetter);
        }
        mState = State::Complete;
    }

    void complete() {
        if (!isSilent() || !ballIs(Ball::Arrived)) return;
        // The reward must come before settleHelp, which may zero the counter tested here and, at
        // the third warm-up success, clears the flag that keeps credit from counting the answer.
        if (mScaffoldingCntr < kGiveAwayStep) rewardLanding(mLetter);
        settleHelp();
        mState = State::RoundEnd;
    }

    void endRound() {
        if (!isSilent()) return;
        field.HideTargets();
        // collectWin is evaluated first, so a letter won just as time ran out is still handed
        // over.
        mState = collectWin(mLetter) || board().IsTimeout() ? State::Finish : State::Next;
    }

    std::string mLetter;
    bool firstTime = true;
};

} // namespace

std::unique_ptr<Rounds> soundRounds(Playfield& field) {
    return std::make_unique<SoundRounds>(field);
}

} // namespace blorvy::bump
