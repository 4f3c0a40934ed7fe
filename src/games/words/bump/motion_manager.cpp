/*
 * Leads the bump game from its greeting to the award or a replay. start loads the lesson's targets
 * and builds the playfield and rounds for their mode; the play button then leads to Teaching,
 * which presents unseen targets, and on to Playing. There each step passes on the taps, moves the
 * ball and runs the rounds until they are Over. EndGame then changes the scene or waits for the
 * button again. A pause, the letter overlay or a won letter holds all this up, because update
 * returns before it reaches the field.
 */
#include "games/words/bump/motion_manager.h"

#include "coach/hud.h"
#include "coach/music_player.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum_holder.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "foundation/timers.h"
#include "games/words/clock_intro.h"
#include "letters/overlay/overlay.h"
#include "profile/pux_main.h"
#include "rounds/wording.h"

#include <utility>

namespace blorvy {
namespace {

using bump::Level;
using RoundState = bump::Rounds::State;

// The greeting is always spoken, the task and the clock's line only outside free play.
struct Introduction {
    const char *greeting, *task, *clock;
};
/// By mode number, from 1.
constexpr Introduction kIntroductions[] = {
    {"cwtr_pickups_09_21_09 27", "new_scaff_letters_1", "clock_intro_letters"},
    {"cwtr_pickups_09_21_09 28", "new_scaff_letters_1", "clock_intro_letters"},
    {"cwtr_pickups_09_21_09 30", "new_scaff_lettersounds_1", "clock_intro_lettersounds"},
    {"cwtr_pickups_09_21_09 34", "new_scaff_wordbuilding_14", "clock_intro_words"},
    {"modec_12_7_1", "new_scaff_rhyming_2", "clock_intro_words"},
    {"cwtr_pickups_09_21_09 36", "new_scaff_wordmatch_3", "clock_intro_words"},
};
// Lessons up to 20 paint their unseen letters in the modes that have an alphabet.
constexpr int kFirstLessonWithoutPainting = 21;

/// The board offers the game in six modes only; the targets of any other are matched as words.
Level levelOf(const std::string& mode) {
    // The number is cast directly, so the values of Level have to agree with the curriculum's mode
    // numbers. They also index kIntroductions, less 1.
    const int number = PuxMain::GetMode(mode);
    return number >= Curriculum::eCapital && number <= Curriculum::eRhyme ? static_cast<Level>(number)
                                                                          : Level::WordRecognition;
}

/// The targets that have never been answered rightly.
std::vector<std::string> unseenTargets() {
    std::vector<std::string> unseen = Curriculum::The->CurrentDataSet.Right;
    std::erase_if(unseen, [](const std::string& item) { return Curriculum::The->GetProgressCount(item) != 0; });
    return unseen;
}

// The lesson and its mode are set before the data set is chosen, and free play is checked last.
void loadTargets() {
    Curriculum& curriculum = *Curriculum::The;
    curriculum.SetLesson(PuxMain::GetLesson());
    curriculum.Mode = PuxMain::GetActualLessonModeString(PuxMain::GetLesson());
    curriculum.SetCurrentDataSet();
    curriculum.CheckFreePlay();
}

const char* roundStateName(bump::Rounds::State state) {
    using State = bump::Rounds::State;
    switch (state) {
    case State::Next: return "next";
    case State::Announce: return "announce";
    case State::Launch: return "launch";
    case State::Blimps: return "blimps";
    case State::Falling: return "falling";
    case State::Wrong: return "wrong";
    case State::Leaving: return "leaving";
    case State::Landed: return "landed";
    case State::Complete: return "complete";
    case State::RoundEnd: return "roundend";
    case State::Summary: return "summary";
    case State::Finish: return "finish";
    case State::Over: return "over";
    }
    return "?";
}

} // namespace

void MotionManager::build() {
    scene::spawn<CurriculumHolder>();
    addGameHud();
    Node& manager = scene::create("_Manager");
    manager.add<IA>();
    manager.add<MotionManager>();
}

void MotionManager::start() {
    guiDepth = 10;
    // The rounds read this flag through MotionManagerFlags, and it outlives the scene, so a
    // warm-up that was broken off must not carry over.
    isWarmupMode = false;
    Messaging::AddListener(*this);
    PuxMain::EntersModule("bump");
    MusicPlayer::PlayMusicTheme("bump");
    loadTargets();
    // Needs the mode that loadTargets has just set; the rounds in turn are made for this field,
    // and SayTaskCoach reads its level.
    mField = std::make_unique<bump::Playfield>(levelOf(Curriculum::The->Mode));
    mRounds = bump::Rounds::of(*mField);

    PuxMain::RefreshCoin();
    Coach::The->InitPraiseList();
    SayTaskCoach();
    ScoreBoard::The->SetScore(0);
    ScoreBoard::The->ClearProgress();
    Subtitle::inGame = true;
}

void MotionManager::SayTaskCoach() const {
    Coach& coach = *Coach::The;
    const Introduction& lines = kIntroductions[static_cast<int>(mField->level) - 1];
    coach.Say("pause");
    coach.Say(lines.greeting);
    if (const std::string& root = Curriculum::The->CurrentDataSet.RhymeRoot;
        mField->level == Level::Rhyme && !root.empty()) {
        coach.Say("modec_11_20_09 1");
        // Leaves out the root's first character. The test for an empty root matters, since
        // substr(1) would throw on one.
        coach.Text(root.substr(1), 1, 1, 1);
        // The rime's clip is named by its sound, as in the pool.
        const auto rime = DataSet::Phonemes.find(root);
        coach.Say("lettersounds/c_" + (rime == DataSet::Phonemes.end() ? root.substr(1) : rime->second.PostFixSfx));
    }
    if (!Curriculum::FreePlay) {
        // Syllables, roots and endings are parts of the word, not its sounds.
        const auto& words = Curriculum::The->CurrentDataSet.Right;
        const bool ofParts = mField->level == Level::WordBuilding && !words.empty() && rounds::isBuiltOfParts(words[0]);
        coach.Say(ofParts ? "part_goal" : lines.task);
        explainClock(coach);
        coach.Say(lines.clock);
    }
    coach.Say("pause");
}

// Serves both the first start, whose targets start() has loaded, and a replay from ButtonWait. The
// state has to be checked before it is set to Teaching.
void MotionManager::StartGame() {
    // A replay gets fresh targets, but keeps the rhyme that was introduced.
    if (mState == State::ButtonWait) loadTargets();
    Coach::The->ClearRecordingBuffer();
    ScoreBoard::The->ClearProgress();
    ScoreBoard::The->CancelFlashCountDown();
    ScoreBoard::The->ResetCountdown();
    mState = State::Teaching;

    const Level level = mField->level;
    if (level == Level::WordBuilding || level == Level::Rhyme) return;
    // Returns at the first target that qualifies, so the preview is announced once at most. Words
    // qualify only while they can't be decoded yet.
    for (const std::string& item : unseenTargets())
        if (level != Level::WordRecognition || Curriculum::The->IsNotYetDecodable(item))
            return Coach::The->Say("Warmup_sneak_preview");
}

// Called in each step of Teaching. While the coach speaks ahead of the letter overlay it returns
// with the state unchanged, and so is tried again; otherwise it passes to Playing in one go.
void MotionManager::PlayTeachingMovies() {
    Curriculum& curriculum = *Curriculum::The;
    ScoreBoard& board = *ScoreBoard::The;
    const std::vector<std::string> unseen = unseenTargets();
    const bool paints = mField->hasAlphabet() && curriculum.Lesson < kFirstLessonWithoutPainting;
    if (paints || mField->level == Level::Phoneme) {
        if (Coach::isBusy()) return;
        if (!unseen.empty()) {
            // Has the prompt repeated when the overlay closes, by way of repeatPromptAfterBreak.
            board.needRepeat = true;
            // The state becomes Playing right after this call, but update returns early while the
            // overlay works, so the rounds wait for its end.
            IA::The->StartWithLetters(text::join(unseen, " "), curriculum.Mode,
                                      paints ? IA::kPaintOnly : IA::kPumpOnly);
        }
    } else if (mField->level == Level::WordRecognition && !unseen.empty() &&
               unseen.front() == curriculum.CurrentDataSet.Right.front() &&
               curriculum.IsNotYetDecodable(unseen.front())) {
        // Only the very first target is shown this way, and only if it is unseen and can't be
        // decoded yet.
        board.SetText(unseen.front(), 1, 1, 1);
        board.needRepeat = false;
        Coach::The->Welding(true);
    }
    board.Countdown();
    mRounds->begin();
    mState = State::Playing;
}

void MotionManager::repeatPromptAfterBreak() {
    const bool interrupted = Common::IsPaused() || IA::IsWorking();
    // Once the time is up nothing is asked again, but in a word that is being finished.
    const bool finishesWord = mField->level == Level::WordBuilding && ScoreBoard::textIndex != 0;
    // Acts only in the one step in which a break ends, as the exchange keeps the last step's
    // value. The wish for a repeat is used up even if the time has run out and nothing is said.
    if (std::exchange(mWasInterrupted, interrupted) && !interrupted &&
        std::exchange(ScoreBoard::The->needRepeat, false) && (!ScoreBoard::The->IsTimeout() || finishesWord))
        Coach::The->Repeat();
}

// A ball that is being sent off can't be steered, but blimps take taps whatever the setting for
// tap control is.
void MotionManager::followTaps() {
    if (mTaps.steer && LocaleSettings::BumpAndBounceTapControlEnabled && mRounds->mState != RoundState::Leaving)
        mField->mBall->setTargetPosition(*mTaps.steer);
    if (mTaps.blimp) mRounds->tapBlimp(*mTaps.blimp);
}

void MotionManager::update() {
    // Has to come first, because it sets mWasInterrupted for the test below and for onGui.
    repeatPromptAfterBreak();
    if (mWasInterrupted || ScoreBoard::The->IsWonALetter()) return;
    mField->update();
    if (mState == State::Teaching)
        PlayTeachingMovies();
    else if (mState == State::Playing)
        playRounds();
}

void MotionManager::playRounds() {
    followTaps();
    // The ball moves before the rounds step, so a landing reported here is dealt with in the same
    // update.
    mField->mBall->update(*mField, [this](bump::BallLogic3D::Wall wall) { mRounds->onWallHit(wall); });

    // States that need not wait follow one another within the step.
    for (std::optional<RoundState> before; before != mRounds->mState && !IA::IsWorking();) {
        // The exchange empties mWonA, so the celebration starts once. update then stays away from
        // the rounds until it is over.
        if (!mRounds->mWonA.empty()) return ScoreBoard::The->StartWonALetter(std::exchange(mRounds->mWonA, ""));
        // The loop ends when a step leaves the state as it was: from Next it can pass Launch and
        // stop at Blimps, all in one update.
        before = mRounds->mState;
        mRounds->step();
        // Relies on the order of the states: from Finish on, the rounds are ending already and
        // can't time out.
        if (mRounds->mState < RoundState::Finish && mRounds->endsAtTimeout() && ScoreBoard::The->IsTimeout())
            mRounds->timeOut();
        if (before != mRounds->mState) log::info("**** GameState {}", roundStateName(mRounds->mState));
    }
    if (mRounds->mState == RoundState::Over && !Coach::isBusy()) EndGame();
}

void MotionManager::EndGame() {
    Curriculum& curriculum = *Curriculum::The;
    // Kept before the data set is chosen anew, so that the verdict rests on how this game was
    // played.
    const bool wasFreePlay = Curriculum::FreePlay;
    curriculum.SetCurrentDataSet();
    ScoreBoard::The->ClearProgress();
    const bool lettersAreThrough = curriculum.Lesson <= 2 && curriculum.CurrentDataSet.Right.empty();
    // The award comes after three wins, when the first two lessons have no targets left, or when a
    // mode is learned outside free play.
    if (mRounds->wonList.size() > 2 || lettersAreThrough || (!wasFreePlay && curriculum.IsModeLearned()))
        return Common::ChangeScene("movie_award");
    mState = State::ButtonWait;
}

void MotionManager::onGui() {
    if (mState == State::CoachIntro || mState == State::ButtonWait) {
        // Asked before the playfield takes the touches, and drawn in front of it.
        const gui::Scope scope;
        gui::setDepth(guiDepth - 1);
        if (PauseMenu::gamePlayButton()) StartGame();
        if (mState == State::ButtonWait) PauseMenu::gameQuitButton();
    }
    // The field is still drawn in the other states, but takes touches only while playing without a
    // break.
    gui::setEnabled(mState == State::Playing && !mWasInterrupted);
    // The taps are kept for followTaps, which reads them in the next step of the rounds.
    mTaps = mField->draw();
}

void MotionManager::onMessage(const Message& message) {
    // Hides the blimps for as long as the board is welding a word; the end message brings them
    // back.
    if (message.name == "OnWeldingStart") mField->blimpsHidden = ScoreBoard::The->IsWelding();
    if (message.name == "OnWeldingEnd") mField->blimpsHidden = false;
}

} // namespace blorvy
