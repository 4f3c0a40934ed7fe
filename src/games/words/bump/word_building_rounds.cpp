/*
 * Plays the rounds in which a word is built part by part, with mIndex counting the parts already
 * placed. For each part the states go from Announce through Launch, Blimps and Falling to Landed,
 * and placePart() leads back to Announce or, after the last part, on to completeWord(). A wrong
 * ball is judged either when it fades through the gap or when it hits the bottom wall, and then
 * passes through Leaving back to Launch. Help follows mScaffoldingCntr, which starts afresh with
 * every part, and no warm-up is begun here.
 */
#include "coach/coach.h"
#include "coach/score_board.h"
#include "curriculum/item_modes.h"
#include "foundation/common.h"
#include "games/words/bump/rounds.h"
#include "letters/overlay/overlay.h"
#include "profile/answer_count.h"
#include "profile/pux_main.h"
#include "rounds/wording.h"
#include "server/session.h"

namespace blorvy::bump {
namespace {

using Ball = BallLogic3D::State;

constexpr size_t mMaxWordLength = 12;
constexpr int kFullScore = 5, kLastLessonWithPumping = 28;
constexpr float kWidestGap = 3.5f;

bool isWholeWord(const std::string& part) {
    return part.find('*') != std::string::npos;
}

// The order of the tests matters: the asterisk that marks a whole word is looked for first, then a
// part of this word, and what remains is told apart by how many letters are shown.
const char* findPartClip(const std::string& part, const std::string& word) {
    if (isWholeWord(part)) return "general-instruction-word";
    if (rounds::isPartOf(part, word)) return "part_find_says";
    return DataSet::GetPostFixGfx(part).size() > 1 ? "general-instruction-multiletters" : "dataset_coach_8_27_09 37";
}

/// The child builds a word from its sounds, dropping each through the gap over its letters.
class WordBuildingRounds final : public Rounds {
public:
    explicit WordBuildingRounds(Playfield& playfield) : Rounds(playfield) {}

    /// A word that is begun may be finished.
    bool endsAtTimeout() const override { return mIndex == 0; }

    void onWallHit(BallLogic3D::Wall wall) override {
        Rounds::onWallHit(wall);
        // Once judgeWrong has set Leaving, further knocks on the bottom are not judged again.
        if (wall != BallLogic3D::Wall::Bottom || mState != State::Falling) return;
        if (ball().mLetter != part()) return judgeWrong();
        // A right ball that missed the gap stays in play and finds it wider next time. Since the
        // width is tested before the radius is added, the last step may pass kWidestGap. The
        // word's score drops from 5 by one for each such miss and stays at 1 or more.
        if (field.mGapsize < kWidestGap) field.mGapsize += BallLogic3D::mRadius;
        mRoundScore = std::max(mRoundScore - 1, 1);
    }

private:
    void prepare() override {
        mIndex = 0;
        // part() reads the phonemes with at(), so a word without any would throw later. begin()
        // counts the targets after this, and a list emptied here ends the game at once.
        std::erase_if(right(), [](Text word) {
            const auto record = DataSet::Words.find(word);
            if (word.size() <= mMaxWordLength && record != DataSet::Words.end() && !record->second.Phonemes.empty())
                return false;
            Common::LogWarning("The ball game cannot build the word " + word);
            return true;
        });
    }

    void play() override {
        switch (mState) {
        case State::Next: return nextWord();
        case State::Announce:
            if (isSilent()) CheckMastered();
            return;
        case State::Launch: return launch();
        case State::Blimps: return awaitTap();
        case State::Falling: return followBall();
        case State::Leaving: return clearWrongBall();
        case State::Landed:
            if (ballIs(Ball::Arrived)) placePart("1");
            return;
        case State::Complete: return sayWholeWord();
        case State::RoundEnd: return endRound();
        default: return;
        }
    }

    void onBallReleased() override { saySound(ball().mLetter, Voice::Second); }

    const std::string& word() const { return mWord.mWord; }
    const std::string& part() const { return mWord.Phonemes.at(mIndex); }
    bool isLastPart() const { return mIndex + 1 == std::ssize(mWord.Phonemes); }
    bool isKnown() const { return Curriculum::The->GetProgressCount(word()) > 0; }

    /// Of three clips numbered in a row: for the first, a middle or the last part.
    void sayByPosition(Text clip, int first) const {
        // With first at 5, the first part gives 5, a middle one 6 and the last 7. A word of a
        // single part counts as the first.
        coach().Say(clip + std::to_string(first + (mIndex == 0 ? 0 : isLastPart() ? 2 : 1)));
        sayWord(word());
    }

    void askForPart(bool manyLetters) const {
        if (Curriculum::IsContraction(word())) return sayByPosition("instr_contraction_", 1);
        sayByPosition("new_scaff_wordbuilding_", manyLetters ? 8 : 5);
    }

    void report(Text result) const {
        Duvazuz::SendReport(QZevent::EVENT_GOTWBCONTENT, word(), result, part(),
                            Curriculum::IsMastered(part()) ? "MASTERED" : "");
    }

    static void tally(bool right) {
        const int lesson = PuxMain::GetLesson();
        AnswerCount::GetInstance().AddAnswer(lesson, PuxMain::GetActualLessonModeInt(lesson), right);
    }

    void nextWord() {
        if (!isSilent()) return;
        mWord = DataSet::getWord(nextRight());
        board().SetImage(word(), 1, -1, 1);
        board().SetText(word(), 1, -1, 1);
        mIndex = 0;
        mRoundScore = kFullScore;
        field.showWord(word(), mWord.Links, 0);
        field.targets[0] = {word(), Common::getWordTexture(word(), true)};
        field.HideTargets();
        field.ShowTargets();
        say({"new_scaff_rhyming_1"});
        sayWord(word(), Voice::Second);
        mState = State::Announce;
    }

    /// In the second half of the book a mastered sound fills itself in.
    void CheckMastered() {
        // Set first, because placePart may replace it with Announce, Complete or Finish. Mastered
        // parts in a row are thus filled in one at a time, each after the coach has finished the
        // one before.
        mState = State::Launch;
        if (Curriculum::bookHalf != 2 || !Curriculum::IsMastered(part())) return;
        board().SetTextIndex(mIndex + 1);
        placePart("2");
    }

    void launch() {
        if (!isSilent()) return;
        field.mGapsize = Playfield::mStartWBGapSize;
        // After misses 1 to 5 DoWBScaffolding has already worded the request, so the full prompt
        // is left out. It returns after the sixth; the seventh does not come back to this state.
        if (mScaffoldingCntr == 0 || mScaffoldingCntr >= kWarmupStep) {
            coach().RecordStart();
            if (isProperName(word())) {
                sayByPosition("name_scaff_", 7);
                say({"modeb_12_14_2"});
                saySound(part());
            } else {
                askForPart(DataSet::GetPostFixGfx(part()).size() > 1);
            }
            coach().RecordStop();
        }
        board().CloudText = isKnown() ? word() : part();
        board().CloudWord = word();
        launchBlimps(part(), word(), mIndex);
    }

    void followBall() {
        // Fading means that the ball has gone through the gap; a ball that hits the bottom wall
        // instead comes in through onWallHit.
        if (!ballIs(Ball::Fading)) return;
        coach().Stop();
        saySound(ball().mLetter, Voice::Second);
        if (ball().mLetter == part()) return reveal();
        // The wrong ball is lifted back and its fade undone, so that it can leave like one that
        // missed the gap.
        ball().position.y = BallLogic3D::kLandingHeight;
        ball().ResetFade();
        judgeWrong();
    }

    void reveal() {
        board().CloudText = board().CloudWord = "";
        ScoreBoard::SetTickingEnabled(false);
        board().SetTextIndex(mIndex + 1);
        mState = State::Landed;
    }

    void judgeWrong() {
        report("0");
        // Receives the number of misses before this one; the help below needs the number including
        // it, so the increment stands between them.
        Curriculum::SetMastered(part(), word(), mScaffoldingCntr, false);
        ++mScaffoldingCntr;
        DoWBScaffolding(ball().mLetter);
        tally(false);
        // Stop holds the ball in place until the coach is silent, when sendBallOff shoots it up.
        ball().mState = Ball::Stop;
        mState = State::Leaving;
    }

    void DoWBScaffolding(Text wrong) {
        if (mScaffoldingCntr == kGiveAwayStep) {
            say({"new_scaff_lettersounds_9"});
            return saySound(part());
        }
        if (mScaffoldingCntr == 3 || mScaffoldingCntr == 5) {
            saySoundPractice(part());
            // Pumping is kept for words with no progress yet, up to lesson 28, and for parts that
            // can be pumped; otherwise the word is welded from its sounds.
            const bool pumps = !isKnown() && PuxMain::GetLesson() <= kLastLessonWithPumping &&
                               IA::CanPumpLetter("wordbuilding", DataSet::GetPostFixGfx(part()));
            return pumps ? practise(part()) : weld();
        }
        const bool isContraction = Curriculum::IsContraction(word());
        // The choices are of the asked part's kind, and an ending is no word even beside a root.
        say({isContraction || isWholeWord(part()) ? "dataset_coach_8_27_09 31"
             : rounds::isPartOf(wrong, word())    ? "part_that_says"
                                                  : "dataset_coach_8_27_09 29"});
        saySound(wrong);
        if (isContraction || isKnown()) return askForPart(board().CloudText.size() >= 2);
        // The extra clip for a name comes at its first part, and wordsSeen keeps it from being
        // repeated for that name.
        if (Common::ItIsAName(word()) && mIndex == 0 && !holds(Curriculum::wordsSeen, word())) {
            Curriculum::wordsSeen.push_back(word());
            say({"modec_1710_2"});
        }
        say({findPartClip(part(), word())});
        saySound(part());
    }

    void clearWrongBall() {
        if (mScaffoldingCntr < kGiveAwayStep) {
            if (sendBallOff()) mState = State::Launch;
            return;
        }
        // The seventh miss turns the wrong ball into the answer and holds it in the middle while
        // the coach speaks. Then reveal() must run before placePart(), which moves mIndex on and
        // replaces the Landed state.
        ball().setLetter(part(), Common::GetPhonemeTex(part()));
        ball().position = {0, 2};
        if (!isSilent()) return;
        reveal();
        ball().mState = Ball::Off;
        placePart("1");
    }

    /// `result` is "1" for an answer and "2" for a sound that filled itself in.
    void placePart(Text result) {
        report(result);
        // All uses of part() and of the miss count come before the reset and the increment below.
        if (result == "1") Curriculum::SetMastered(part(), word(), mScaffoldingCntr, true);
        if (mScaffoldingCntr < kGiveAwayStep) SuccessEffect(field.gapMiddle);
        if (result == "2") saySound(part());
        mScaffoldingCntr = 0;
        // Taken before the increment: after the last part mIndex lies past the phonemes, where
        // part() would throw.
        const bool wasLast = isLastPart();
        field.showWord(word(), mWord.Links, ++mIndex);
        if (wasLast) return completeWord();
        tally(true);
        mState = State::Announce;
    }

    void completeWord() {
        field.mGapsize = 0;
        AddScore(mRoundScore);
        // Asked before credit(), which may change the progress that isKnown reads.
        if (!isKnown()) {
            board().needRepeat = false;
            board().StartWelding();
        }
        credit(word());
        // If this word ends the game, the state goes straight to Finish, without the repeated word
        // and the praise of the next two states.
        mState = collectWin(word()) ? State::Finish : State::Complete;
    }

    void sayWholeWord() {
        if (!isSilent()) return;
        sayWord(word(), Voice::Second);
        mState = State::RoundEnd;
    }

    void endRound() {
        if (!isSilent()) return;
        coach().Praise();
        mState = board().IsTimeout() ? State::Finish : State::Next;
    }

    Word mWord;
    int mIndex = 0; ///< parts placed
    int mRoundScore = kFullScore;
};

} // namespace

std::unique_ptr<Rounds> wordBuildingRounds(Playfield& field) {
    return std::make_unique<WordBuildingRounds>(field);
}

} // namespace blorvy::bump
