/*
 * Plays the rhyme game as a chain of states, one step for each call of play(). announce() picks
 * mWord and its first sound mLetter, the blimps are launched with both, and followBall() judges
 * the landing. A wrong sound leads through Leaving back to Launch with the same word; the right
 * one goes on to be sounded out, rewarded and collected. Steps that must not talk over the coach
 * return until isSilent() holds and are tried again at the next call.
 */
#include "coach/coach.h"
#include "coach/score_board.h"
#include "curriculum/item_modes.h"
#include "foundation/common.h"
#include "games/words/bump/rounds.h"
#include "rounds/wording.h"

namespace blorvy::bump {
namespace {

using Ball = BallLogic3D::State;

/// Onset and rime; empty for a word that has no rhyme record.
Rounds::Words rhymeParts(const std::string& word) {
    const auto record = DataSet::Words.find("rhyme_" + word);
    return record == DataSet::Words.end() ? Rounds::Words{} : record->second.Phonemes;
}

/// The targets show words with one ending and no beginning. The child brings the asked word its first sound.
class RhymeRounds final : public Rounds {
public:
    explicit RhymeRounds(Playfield& playfield) : Rounds(playfield) {}

    // followBall() and endRound() look at the clock themselves, so that a word just won is still
    // collected and the summary still spoken.
    bool endsAtTimeout() const override { return false; }

private:
    void prepare() override {
        // Must come before fillTargets(): rimeOf() reads the second part with at(), which throws
        // for a word that has fewer than two.
        std::erase_if(right(), [](Text word) { return rhymeParts(word).size() < 2; });
        fillTargets(right());
        board().Unhide();
    }

    void play() override {
        switch (mState) {
        case State::Next: return announce();
        case State::Launch: return launchBlimps(mLetter, mWord, 0);
        case State::Blimps: return awaitTap();
        case State::Falling: return followBall();
        case State::Leaving:
            if (sendBallOff()) mState = State::Launch;
            return;
        case State::Landed: return soundOut();
        case State::Complete: return complete();
        case State::RoundEnd: return endRound();
        case State::Summary: return sayTheyRhyme();
        default: return;
        }
    }

    static std::string rimeOf(Text word) {
        const std::string rime = DataSet::GetPostFixGfx(rhymeParts(word).at(1));
        // drawRhyme() puts its own underscore in front, so one that is in the data is dropped
        // here.
        return rime.starts_with('_') ? rime.substr(1) : rime;
    }

    /// One word stands in the middle, two at the sides.
    void fillTargets(Words words) {
        // Two words become first, empty, second; a single word gets an empty card before it here
        // and one after it by the resize. The list is a copy, so right() stays as it is.
        if (words.size() < field.targets.size()) words.insert(words.begin() + words.size() / 2, "");
        words.resize(field.targets.size());
        for (size_t i = 0; i < words.size(); ++i)
            field.targets[i] = {words[i], Common::getWordTexture(words[i], true),
                                words[i].empty() ? "" : rimeOf(words[i])};
        field.ShowTargets();
    }

    void announce() {
        if (!isSilent()) return;
        mWord = nextRight();
        mLetter = rhymeParts(mWord).at(0);
        const auto showsWord = [this](const Playfield::Target& target) { return target.item == mWord; };
        // If the asked word is on no card, the cards move one place to the left: the first drops
        // out and the word comes in at the third.
        if (std::none_of(field.targets.begin(), field.targets.end(), showsWord))
            fillTargets({field.targets[1].item, field.targets[2].item, mWord});

        board().SetImage(mWord, 1, -1, 1);
        board().SetText(mWord, 1, -1, 1);
        board().CloudText = board().CloudWord = mWord;
        coach().RecordStart();
        coach().Stop();
        say({rounds::wordedFor("bounce_coach_inst_1", mLetter)});
        sayWord(mWord, Voice::Second);
        saySound(mLetter, Voice::Second);
        coach().RecordStop();
        mState = State::Launch;
    }

    void followBall() {
        const std::optional<int> hit = landedOn();
        if (!hit) return;
        // The timeout is checked first, so a ball that lands after it is not judged.
        if (board().IsTimeout()) {
            ball().mState = Ball::Fading;
            mState = State::Finish;
        } else if (ball().mLetter != mLetter) {
            judgeWrong(*hit);
        } else if (field.targets[*hit].item == mWord) {
            carryBallTo(mWord);
        } else {
            // The sound was right, so mScaffoldingCntr is not raised here and only the sound is
            // repeated.
            bounceBack(*hit);
            coach().Stop();
            saySound(mLetter);
        }
    }

    void judgeWrong(int hit) {
        field.JiggleTarget(hit);
        coach().Stop();
        ++mScaffoldingCntr;
        // Called before setLetter() below, while the ball still carries the wrong sound that the
        // help may name.
        DoRhymeScaffolding(ball().mLetter);
        if (mScaffoldingCntr >= kGiveAwayStep) {
            ball().setLetter(mLetter, Common::GetPhonemeTex(mLetter));
            ball().position = {0, 2};
            return carryBallTo(mWord);
        }
        Curriculum::The->Decrease(mWord);
        ball().mState = Ball::Stop;
        mState = State::Leaving;
    }

    void DoRhymeScaffolding(Text wrong) {
        switch (mScaffoldingCntr) {
        case 2:
        case 4:
            say({rounds::thatSoundClip(wrong)});
            saySound(wrong);
            say({rounds::wordedFor(isProperName(mWord) ? "name_scaff_7" : "cch_11_17_09", mLetter)});
            sayWord(mWord);
            say({rounds::wordedFor("modeb_12_14_2", mLetter), "pause"});
            return saySound(mLetter);
        case 3:
        case 5: saySoundPractice(mLetter); return weld();
        case kWarmupStep: return beginWarmup();
        case kGiveAwayStep:
            say({"new_scaff_lettersounds_9"});
            saySound(mLetter);
            return say({"new_scaff_wordmatch_2"});
        }
    }

    void soundOut() {
        if (!ballIs(Ball::Fading)) return;
        // At the give-away step the help has just given the answer, so the sounding out is skipped
        // and complete() gives no reward.
        if (mScaffoldingCntr < kGiveAwayStep) {
            ScoreBoard::SetTickingEnabled(false);
            saySound(mLetter, Voice::Second);
            coach().Say("lettersounds/m" + DataSet::GetPostFixSfx(rhymeParts(mWord).at(1)), false);
            sayWord(mWord, Voice::Second);
            field.StartRhymeCrossFade(field.GetHitIndex());
            board().SetTextIndex(1);
        }
        mState = State::Complete;
    }

    void complete() {
        if (!isSilent() || !ballIs(Ball::Arrived)) return;
        if (mScaffoldingCntr < kGiveAwayStep) rewardLanding(mWord);
        // mWord and mLetter are kept on the way back to Launch, so the same word is asked again.
        mState = settleHelp() ? State::Launch : State::RoundEnd;
    }

    void endRound() {
        if (!isSilent()) return;
        // collectWin() stands first, so that the word is also collected when time is up.
        mState = collectWin(mWord) || board().IsTimeout() ? State::Summary : State::Next;
    }

    /// After the last word's celebration.
    void sayTheyRhyme() {
        if (!mWonA.empty() || !isSilent()) return;
        // Set before the early return, so that the game also ends with fewer than two words, which
        // cannot show a rhyme.
        mState = State::Finish;
        if (wonList.size() < 2) return;
        for (size_t i = 0; i < std::min<size_t>(wonList.size(), 3); ++i) {
            sayWord(wonList[i], Voice::Second);
            say({"pause"});
        }
        say({"cch_TAG_11_4_07"});
    }

    std::string mWord, mLetter;
};

} // namespace

std::unique_ptr<Rounds> rhymeRounds(Playfield& field) {
    return std::make_unique<RhymeRounds>(field);
}

} // namespace blorvy::bump
