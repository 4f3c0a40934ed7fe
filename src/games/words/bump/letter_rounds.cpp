/*
 * Runs the rounds in which a missing letter is dropped into its gap in the alphabet. A good round
 * goes from Next through Launch, Blimps, Falling and Complete to RoundEnd; a wrong letter leads to
 * Leaving and back to Launch with the same target. mScaffoldingCntr grows with each mistake and
 * picks the help, up to the step where the answer is given away. Steps that speak or move on wait
 * for silence, so that lines don't run into each other.
 */
#include "coach/coach.h"
#include "coach/score_board.h"
#include "curriculum/item_modes.h"
#include "engine/random.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "foundation/common.h"
#include "games/words/bump/rounds.h"

#include <utility>

namespace blorvy::bump {
namespace {

using Ball = BallLogic3D::State;

/// A letter is missing from its run of the alphabet. The child drops it into its place, and hears the run read out.
class LetterRounds final : public Rounds {
public:
    explicit LetterRounds(Playfield& playfield) : Rounds(playfield) {}

    // A right letter that lands beside the gap just bounces and may try again; a wrong one is
    // judged as soon as it touches the platform.
    void onWallHit(BallLogic3D::Wall wall) override {
        Rounds::onWallHit(wall);
        if (wall == BallLogic3D::Wall::Bottom && mState == State::Falling && ball().mLetter != mLetter) judgeWrong();
    }

private:
    void play() override {
        switch (mState) {
        case State::Next: return nextLetter();
        case State::Launch: return launch();
        case State::Blimps: return awaitTap();
        case State::Falling: return followBall();
        case State::Leaving: return clearWrongBall();
        case State::Complete: return readOut();
        case State::RoundEnd: return endRound();
        default: return;
        }
    }

    /// In free play every letter is done already, and the last one drawn serves.
    void chooseLetter() {
        for (int draw = 0; draw < 20; ++draw) {
            mLetter = Random::pick(right());
            if (!Curriculum::The->IsDone(mLetter)) break;
        }
        // A letter that upper leaves unchanged is looked up among the capitals.
        const std::string& alphabet = alphabetOf(text::upper(mLetter) == mLetter ? 1 : 2);
        const size_t place = alphabet.find(mLetter);
        constexpr int kOffsets[] = {-2, -1, 1, 2};
        for (size_t i = 0; i < field.markers.size(); ++i) {
            // Unsigned sums wrap, so a place before "a" becomes huge and fails the size test: "b"
            // gets "", "a", "c" and "d". A letter that wasn't found needs its own check, since
            // npos + 1 wraps to 0 and would pass.
            const size_t neighbour = place + kOffsets[i];
            const bool exists = place != std::string::npos && neighbour < alphabet.size();
            field.markers[i].letter = exists ? alphabet.substr(neighbour, 1) : "";
        }
    }

    void nextLetter() {
        if (!isSilent()) return;
        ScoreBoard::SetTickingEnabled(false);
        // During a warm-up the letter and its neighbours stay as they were.
        if (!MotionManagerFlags::isWarmupMode) chooseLetter();
        coach().RecordStart();
        coach().Stop();
        say({"coach_find_the_letter"});
        sayItem(mLetter, Voice::Second);
        coach().RecordStop();
        mState = State::Launch;
    }

    void launch() {
        // Undoes the widening from an earlier launch, which gapIsWidened tells by comparing with
        // this very value.
        field.mGapsize = Playfield::mStartWBGapSize;
        board().CloudText = mLetter;
        board().CloudWord = "";
        launchBlimps(mLetter, mLetter, -1);
    }

    bool gapIsWidened() const { return field.mGapsize != Playfield::mStartWBGapSize; }

    void followBall() {
        // The second miss widens the gap by half. The counter can stay at 2 for many steps, so the
        // test for a widened gap keeps it from growing again.
        if (ball().mFailCntr == 2 && !gapIsWidened()) field.mGapsize *= 1.5f;
        if (!ballIs(Ball::DownWait)) return;
        // A wrong letter can also fall straight through the gap without touching the platform, so
        // it is judged here too.
        if (ball().mLetter != mLetter) {
            ball().position.y = BallLogic3D::kLandingHeight;
            return judgeWrong();
        }
        ScoreBoard::SetTickingEnabled(false);
        sayItem(mLetter, Voice::Second);
        say({"pause"});
        ball().mState = Ball::BubbleFading;
        board().SetText(mLetter, 1, 1, 1);
        mReading = gapIsWidened() ? 1 : 0;
        mReadAny = false;
        mState = State::Complete;
    }

    void judgeWrong() {
        // Copied, because the give-away below puts another letter on the ball.
        const std::string wrong = ball().mLetter;
        Curriculum::The->Decrease(mLetter);
        coach().Stop();
        sayItem(wrong, Voice::Second);
        ++mScaffoldingCntr;
        DoLNScaffolding(wrong);
        ball().mState = Ball::Stop;
        // Read after DoLNScaffolding, which may have begun a warm-up.
        mState = MotionManagerFlags::isWarmupMode ? State::Launch : State::Leaving;
        if (mScaffoldingCntr < kGiveAwayStep) return;
        // From this step on the ball itself shows the right letter in the middle, and
        // clearWrongBall then goes on to a new one.
        ball().setLetter(mLetter, Common::GetPhonemeTex(mLetter));
        ball().position = {0, BallLogic3D::kLandingHeight};
    }

    // The help grows with the mistakes: the task again, then the wrong letter set against the
    // right one, then practice, each of the last two twice. Past the warm-up step the answer is
    // told.
    void DoLNScaffolding(Text wrong) {
        switch (mScaffoldingCntr) {
        case 1: say({"coach_find_the_letter"}); return sayItem(mLetter);
        case 2:
        case 4:
            say({"dataset_coach_8_27_09 28"});
            sayItem(wrong);
            say({"new_scaff_letters_2"});
            return sayItem(mLetter);
        case 3:
        case 5:
            say({mScaffoldingCntr == 3 ? "new_scaff_letters_3" : "new_scaff_general_1", "pause"});
            sayItem(mLetter);
            return practise(mLetter);
        case kWarmupStep: return beginWarmup();
        default:
            say({"new_scaff_letters_6"});
            sayItem(mLetter);
            say({"new_scaff_letters_5"});
        }
    }

    void clearWrongBall() {
        if (mScaffoldingCntr < kGiveAwayStep) {
            if (sendBallOff()) mState = State::Launch;
        } else if (isSilent()) {
            mScaffoldingCntr = 0;
            mState = State::Next;
        }
    }

    /// One of the five places at a time; a widened gap has pushed the outer two off the screen.
    void readOut() {
        if (!isSilent()) return;
        // Place 2 is the ball's own, so the four markers close up around it: places 0, 1, 3 and 4
        // read markers 0, 1, 2 and 3. A widened gap reads 1 to 3 only.
        if (mReading == 2) {
            SuccessEffect(ball().position.x, ball().position.y);
            credit(mLetter);
            // The landing has just named it: "a b c", not "a a b c", where no letter comes before it.
            if (std::exchange(mReadAny, true)) sayItem(mLetter, Voice::Second);
            field.ballBob.start();
        } else if (Playfield::Marker& marker = field.markers[mReading - (mReading > 2)]; !marker.letter.empty()) {
            marker.bob.start();
            sayItem(marker.letter, Voice::Second);
            mReadAny = true;
        }
        if (++mReading > (gapIsWidened() ? 3 : 4)) mState = State::RoundEnd;
    }

    void endRound() {
        if (!isSilent()) return;
        settleHelp();
        ball().mState = Ball::Off;
        mState = collectWin(mLetter) ? State::Finish : State::Next;
    }

    std::string mLetter;
    int mReading = 0;
    bool mReadAny = false; ///< a letter of the row was read out before the ball's
};

} // namespace

std::unique_ptr<Rounds> letterRounds(Playfield& field) {
    return std::make_unique<LetterRounds>(field);
}

} // namespace blorvy::bump
