/*
 * Runs what the different kinds of rounds share, while a derived class supplies play() for its own
 * states. begin() filters the curriculum's target list and sets the first state; after that each
 * step() handles one state, so a wait is simply a return that leaves the state alone. Targets come
 * from nextRight() and choices from deal(); a right answer goes through credit() and later
 * collectWin(), which shrinks the list. Finish holds until the coach is silent and mWonA is empty,
 * and then FinishGame() closes the game.
 */
#include "games/words/bump/rounds.h"

#include "coach/coach.h"
#include "coach/score_board.h"
#include "curriculum/item_modes.h"
#include "engine/random.h"
#include "engine/text.h"
#include "foundation/common.h"
#include "letters/overlay/overlay.h"
#include "profile/pux_main.h"
#include "rounds/wording.h"

#include <utility>

namespace blorvy::bump {
namespace {

constexpr size_t kChoices = 3;
// An alias of one global flag, not a member: whatever a round sets here is seen wherever the flag
// is read. FinishGame clears it so that the next game does not start in a warm-up.
bool& isWarmupMode = MotionManagerFlags::isWarmupMode;

} // namespace

std::unique_ptr<Rounds> Rounds::of(Playfield& field) {
    switch (field.level) {
    case Level::Phoneme: return soundRounds(field);
    case Level::WordBuilding: return wordBuildingRounds(field);
    case Level::Rhyme: return rhymeRounds(field);
    case Level::WordRecognition: return wordMatchingRounds(field);
    default: return letterRounds(field);
    }
}

// The length of the target list is not known here, so the start may lie beyond its end; nextRight
// wraps it before use.
Rounds::Rounds(Playfield& playfield) : field(playfield), mRightIndexHelper(Random::range(0, 3)) {}

Coach& Rounds::coach() {
    return *Coach::The;
}

ScoreBoard& Rounds::board() {
    return *ScoreBoard::The;
}

Rounds::Words& Rounds::right() {
    return Curriculum::The->CurrentDataSet.Right;
}

void Rounds::begin() {
    mScore = 0;
    board().SetScore(0);
    ScoreBoard::SetTickingEnabled(false);
    // Blank entries go first, and mHadTargets is taken after prepare(), which may drop more. With
    // nothing left the game goes straight to Finish, and the flag keeps FinishGame from taking the
    // empty list for a full win.
    std::erase(right(), "");
    prepare();
    mHadTargets = !right().empty();
    mState = mHadTargets ? State::Next : State::Finish;
}

void Rounds::step() {
    if (mState == State::Finish) {
        if (isSilent() && mWonA.empty()) FinishGame();
    } else if (mState != State::Over) {
        play();
    }
}

void Rounds::tapBlimp(int index) {
    // A second tap finds the state at Falling and does nothing.
    if (mState != State::Blimps) return;
    field.releaseBall(index);
    // The prompt is cut off before the ball's own sound is queued, or that sound would be cut too.
    // The clock starts below because awaitTap starts it only once the prompt has ended.
    coach().Stop();
    onBallReleased();
    ScoreBoard::SetTickingEnabled(true);
    mState = State::Falling;
}

void Rounds::onWallHit(BallLogic3D::Wall wall) {
    if (isSilent()) sayItem(ball().mLetter, wall == BallLogic3D::Wall::Bottom ? Voice::Second : Voice::Coach);
}

void Rounds::timeOut() {
    if (ball().mInGame && !ballIs(BallLogic3D::State::Off)) ball().ShootUp();
    // The score board has just held back "Time is up" for the end of the sentence under way, which is heard out.
    coach().Praise();
    mState = State::Finish;
}

bool Rounds::isSilent() {
    return !coach().IsTalking();
}

void Rounds::say(std::initializer_list<std::string> clips) {
    for (const std::string& clip : clips) coach().Say(clip);
}

void Rounds::saySound(Text sound, Voice voice) {
    const auto known = DataSet::Phonemes.find(sound);
    const std::string name = known == DataSet::Phonemes.end() ? text::lower(sound) : known->second.PostFixSfx;
    coach().Say((voice == Voice::Coach ? "lettersounds/c_" : "lettersounds/m_") + name, false);
}

void Rounds::sayWord(Text word, Voice voice) {
    coach().Say((voice == Voice::Coach ? "coachwords/Cwords_" : "quovwords/Mwords_") + word, false);
}

void Rounds::sayItem(Text item, Voice voice) const {
    if (field.level == Level::WordRecognition) return sayWord(item, voice);
    if (!field.hasAlphabet()) return saySound(item, voice);
    // Asked for by the letter as it is shown, so that its caption writes it so.
    coach().Say((voice == Voice::Coach ? "letternames/c_" : "letternames/m_") + item, false);
}

bool Rounds::isProperName(Text word) {
    return holds(DataSet::ofLesson(PuxMain::GetLesson()).StoryProperNames, word) || Curriculum::IsProperName(word);
}

std::string Rounds::nextRight() {
    const int count = static_cast<int>(right().size());
    // After the last warm-up success the flag is off but the counter still stands at 6, so the
    // same target is asked once more, now among real choices. Otherwise the index moves on: with
    // five targets, index 4 and a step of 2 give 6, which wraps to 1. On an empty list at()
    // throws.
    if (!isWarmupMode && mScaffoldingCntr < kWarmupStep) mRightIndexHelper += count < 3 ? 1 : Random::range(1, 3);
    mRightIndexHelper %= std::max(count, 1);
    return right().at(mRightIndexHelper);
}

Rounds::Words Rounds::deal(Text answer, Text target, int part) const {
    Words dealt{answer};
    const auto add = [&dealt](Words candidates) {
        Random::shuffle(candidates);
        for (const std::string& candidate : candidates) {
            // Compared by texture path and not by text, since two items drawn alike could not be
            // told apart.
            const auto looksAlike = [&candidate](Text other) {
                return Common::GetPhonemeTexPath(other) == Common::GetPhonemeTexPath(candidate);
            };
            if (dealt.size() < kChoices && !candidate.empty() && std::none_of(dealt.begin(), dealt.end(), looksAlike))
                dealt.push_back(candidate);
        }
    };
    if (!isWarmupMode) {
        // Distractors chosen for the target come first, and the general ones fill the places left.
        // If one alone is found, answer a and distractor b become a, b, b before the shuffle.
        add(Curriculum::The->GetValidDistractors(target, part));
        add(Curriculum::The->CurrentDataSet.Distractors);
    }
    while (dealt.size() < kChoices) dealt.push_back(dealt.back());
    Random::shuffle(dealt);
    return dealt;
}

void Rounds::launchBlimps(Text answer, Text target, int part) {
    const Words items = deal(answer, target, part);
    for (int i = 0; i < std::ssize(items); ++i) field.launchBlimp(i, items[i]);
    mState = State::Blimps;
}

void Rounds::awaitTap() {
    if (isSilent()) ScoreBoard::SetTickingEnabled(true);
}

std::optional<int> Rounds::landedOn() {
    if (ball().position.y >= BallLogic3D::kLandingHeight) return std::nullopt;
    // An index at or past the number of targets means that none was hit.
    const int hit = field.GetHitIndex();
    if (hit < std::ssize(field.targets)) return hit;
    coach().Stop();
    sayItem(ball().mLetter);
    bounceBack(hit);
    return std::nullopt;
}

void Rounds::bounceBack(int hitIndex) {
    field.JiggleTarget(hitIndex);
    ball().bounceBack();
}

void Rounds::carryBallTo(Text item) {
    // The search stops at the last place, so an item that is not shown would send the ball there.
    size_t place = 0;
    while (place + 1 < field.targets.size() && field.targets[place].item != item) ++place;
    ball().GoToTarget(Playfield::kTargetX[place]);
    ball().mState = BallLogic3D::State::Moving;
    mState = State::Landed;
}

bool Rounds::sendBallOff() {
    // Called again on each step until it gives true: the ball waits in Stop while the coach talks,
    // and is then shot up and watched until it is out of sight.
    if (ballIs(BallLogic3D::State::Stop) && isSilent()) ball().ShootUp();
    return ball().isOutOfSight();
}

void Rounds::practise(Text item) const {
    if (!IA::The) return;
    board().needRepeat = true;
    IA::The->StartWithLetters(item, Curriculum::The->Mode, field.hasAlphabet() ? IA::kPaintOnly : IA::kPumpOnly,
                              mScaffoldingCntr == 3);
}

void Rounds::weld() const {
    board().needRepeat = true;
    coach().Welding(mScaffoldingCntr == 3);
}

void Rounds::saySoundPractice(Text sound) const {
    // A syllable or an ending such as "less" is a part of a word, not a sound.
    if (rounds::isWordPart(sound))
        say({mScaffoldingCntr == 3 ? "part_practice" : "part_listen", "pause"});
    else
        say({rounds::wordedFor(mScaffoldingCntr == 3 ? "new_scaff_lettersounds_4" : "new_scaff_lettersounds_7", sound),
             "pause"});
    saySound(sound);
}

void Rounds::beginWarmup() {
    say({"CLOUDS-COACH-1"});
    isWarmupMode = true;
    mWarmupRound = 0;
}

bool Rounds::settleHelp() {
    if (!isWarmupMode) {
        mScaffoldingCntr = 0;
        return false;
    }
    // beginWarmup zeroed the count, so two successes give 1 and 2 and keep the warm-up on, and the
    // third gives 3 and ends it. mScaffoldingCntr is left alone, which makes nextRight hold the
    // item for one ordinary round.
    isWarmupMode = ++mWarmupRound <= 2;
    return !isWarmupMode;
}

void Rounds::SuccessEffect(float x, float y) {
    coach().FadeOut();
    say({"correct_answer_01"});
    field.sparkle({x, y});
}

void Rounds::AddScore(int points) {
    board().SetScore(mScore += points);
}

void Rounds::credit(Text item) {
    // In a warm-up Increase is not called at all. The result is kept for collectWin, which may run
    // some steps later.
    mPlayWonaLetter = !isWarmupMode && Curriculum::The->Increase(item);
}

void Rounds::rewardLanding(Text item) {
    SuccessEffect(ball().position.x);
    coach().Praise();
    credit(item);
    AddScore(1);
}

bool Rounds::collectWin(Text item) {
    // Reading the flag clears it, so a win is handed over once.
    if (!std::exchange(mPlayWonaLetter, false)) return false;
    wonList.push_back(item);
    mWonA = item;
    std::erase(right(), mWonA);
    return right().empty() || (Curriculum::The->IsModeLearned() && !Curriculum::FreePlay);
}

void Rounds::FinishGame() {
    mScaffoldingCntr = 0;
    isWarmupMode = false;
    field.HideTargets();
    field.InitialHideBlimps();
    field.word.clear();
    field.mGapsize = 0;
    ball().mState = BallLogic3D::State::Off;

    say({"cwtr_pickups_09_21_09 48"});
    // The coin needs a list that began with targets, was emptied by wins and beat the clock. The
    // timeout is read before the countdown is reset below.
    if (mHadTargets && right().empty() && !board().IsTimeout()) {
        say({"times_up_clockbeat"});
        Coach::Coin(1);
        coach().Say("cwtr_pickups_09_21_09 5" + std::to_string(Random::range(0, 6)));
    }
    board().ResetCountdown();
    ScoreBoard::SetTickingEnabled(false);
    board().ClearProgress();
    board().CloudText = board().CloudWord = "";
    mState = State::Over;
}

} // namespace blorvy::bump
