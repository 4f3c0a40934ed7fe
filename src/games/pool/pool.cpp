/*
 * Builds the scene and links the boards, the pux and the flow. Each update runs the flow's handler
 * for the current state, or its paused step. A tap reaches choose through the pux; it stores what
 * was chosen, answers with sound and rings, and tells the flow whether it matches rightChoice,
 * which the pux asks again for its jump. The mode flags are static and outlive the scene, so setUp
 * and onDestroy both set them.
 */
#include "games/pool/pool.h"

#include "avatar/avatar.h"
#include "coach/hud.h"
#include "coach/music_player.h"
#include "coach/subtitle.h"
#include "coach/voice_paths.h"
#include "curriculum/curriculum_holder.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "games/pool/bucket_flow.h"
#include "games/pool/lesson_flow.h"
#include "profile/player_data.h"
#include "profile/prefs.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr int kGuiDepth = 10;

} // namespace

bool Pool::hasClip(const std::string& name) {
    return std::ranges::any_of(voice::coachPaths("sfx/coach/" + name),
                               [](const std::string& path) { return AB::Find<AudioClip>(path) != nullptr; });
}

Pool& Pool::build(const TestChooser& chooseTest) {
    // The curriculum's holder comes first, because setUp dereferences Curriculum::The.
    scene::spawn<CurriculumHolder>();
    Pool& pool = scene::create("!PoolManager").add<Pool>();
    pool.setUp(chooseTest);
    return pool;
}

void Pool::ResetVocabExam() {
    // Four fields, as LessonFlow::resumeVocabExam expects them: right, wrong, total and lesson.
    Prefs::SetString("vocabexamsave", "0:0:0:0");
}

int Pool::getStartAssessmentIndex() {
    constexpr int kByRating[] = {1, 1, 3, 4, 8}, kBeyond = 12;
    const int rating = PlayerData::selectedPuxData ? PlayerData::selectedPuxData->readingSelfAssessment : 1;
    // A rating of 3 gives 4. Anything outside 0 to 4 gives 12, and without a selected pux the
    // rating counts as 1.
    return rating >= 0 && rating < std::ssize(kByRating) ? kByRating[rating] : kBeyond;
}

void Pool::setUp(const TestChooser& chooseTest) {
    guiDepth = kGuiDepth;
    isWarmupMode = false;
    TeachingFlags::IsAutoStart = false;
    VocabModeFlags::IsRewardBoard = false;
    Subtitle::inGame = true;
    IsVocabExam = Curriculum::The->Mode == "vocabularyexam";

    // The set must exist before the pux, whose constructor dereferences it.
    set = PoolSet::build();
    mPauseButton = addGameHud({.coachFigure = &set->coachFigure()}).pause;
    Pux = Avatar::GetPux("PuxBase").add<PoolPux>(*this);

    const int reached = Prefs::GetInt("assesslevel");
    Common::Log("AssessmentIndex = " + std::to_string(reached >= 1 ? reached : getStartAssessmentIndex()));
    // A test goes before a bucket, and a bucket before a lesson. mFlow is still null while a flow
    // is being constructed, so constructors must not call flow().
    mFlow = chooseTest(*this);
    if (!mFlow && IsBucket) mFlow = std::make_unique<BucketFlow>(*this);
    if (!mFlow) mFlow = std::make_unique<LessonFlow>(*this);

    PuxMain::EntersModule(IsAssessment ? "assessment" : "pool");
    MusicPlayer::PlayMusicTheme("pool");
}

void Pool::update() {
    if (std::exchange(lastState, State.current()) != State.current()) Common::Log("State: " + std::string(lastState));
    Common::IsPaused() ? mFlow->whilePaused() : mFlow->step();
    mPauseButton->enabled = Common::IsPaused() || !State.is("wantplayagain");
}

void Pool::onGui() {
    if (!Common::IsPaused()) mFlow->onGui();
    repeatAfterInterruption();
}

void Pool::repeatAfterInterruption() {
    // Both exchanges run at every call, so that the end of a pause or of the help is noticed
    // exactly once.
    const bool paused = Common::IsPaused(), working = IAFlags::IsWorking();
    const bool resumed = std::exchange(mWasPaused, paused) && !paused;
    const bool helped = std::exchange(lastIAIsWorking, working) && !working;
    // A repeat empties the coach's queue, where a welding may be waiting for its turn.
    const bool helpIsDue = working || State.is("waitforwelding");
    // needRepeat comes last in the chain and is used up only when a repeat really follows. If a
    // pause ends while help is still working, the flag survives until the help ends.
    if ((!resumed && !helped) || helpIsDue || IsOver() || !std::exchange(ScoreBoard::The->needRepeat, false)) return;
    Coach::The->Repeat();
}

void Pool::onMessage(const Message& message) {
    if (message.name == "CloudClicked") {
        Common::Log("CloudClicked()");
        State.interrupt("waitforwelding");
    }
    if (message.name == "GreenButtonClicked") mFlow->GreenButtonClicked();
}

void Pool::onDestroy() {
    // The flow goes first, while the pool that it refers to is still whole.
    mFlow.reset();
    TeachingFlags::IsAutoStart = true;
    Subtitle::inGame = false;
    IsAssessment = IsBucket = IsBtS = IsEoY = IsLevelCheck = IsPreLevelCheck = IsLessonCheck = false;
    IsVocabExam = isWarmupMode = false;
}

std::vector<std::string> Pool::partsOfTarget() const {
    if (Curriculum::The->Mode != "rhyme") return DataSet::getWord(Target).Phonemes;
    // Rhymes have their own entries: the target "cat" is looked up as "rhyme_cat". If there is
    // none, the word's ordinary sounds are used.
    if (const auto rhyme = DataSet::Words.find("rhyme_" + Target); rhyme != DataSet::Words.end())
        return rhyme->second.Phonemes;
    Common::LogError("The word table has no rhyme form of " + Target);
    return DataSet::getWord(Target).Phonemes;
}

std::string Pool::rightChoice() const {
    if (Curriculum::The->Mode != "wordbuilding" && Curriculum::The->Mode != "rhyme") return Target;
    const auto parts = partsOfTarget();
    // Empty once WordIndex has passed the last sound.
    return WordIndex < std::ssize(parts) ? parts[WordIndex] : "";
}

void Pool::choose(FloatingLetter& board) {
    // Stored before anything else, since sayChoice and EvaluateChoice read it.
    ChosenOne = board.LetterSet;
    ScoreBoard::The->CloudText.clear();
    ScoreBoard::The->CloudWord.clear();
    Common::PlaySFX("click");
    set->untagBoards();
    set->ringsAt(board.node().position());
    board.flash();
    // The coach is faded out before the choice is spoken, or the fade would catch the new clip.
    Coach::The->FadeOut();
    sayChoice();
    mFlow->answerTapped(EvaluateChoice());
}

void Pool::sayChoice() const {
    const std::string& mode = Curriculum::The->Mode;
    std::string clip = "coachwords/Cwords_" + ChosenOne;
    if (mode == "capital" || mode == "lowercase")
        clip = "letternames/m_" + PoolFlow::asShown(ChosenOne);
    else if (mode == "phoneme" || mode == "rhyme" || mode == "wordbuilding")
        clip = "lettersounds/m_" + soundNameOf(ChosenOne);
    else if (!hasClip(clip))
        return; // a misspelling is only ever printed
    Coach::The->Say(clip, false);
}

int Pool::PreviousTarget(const std::string& item) const {
    return static_cast<int>(std::ranges::count(pastTargets, item));
}

bool Pool::IsTimeout() const {
    // In word building the clock counts only at the first sound, so a word that was begun can be
    // finished.
    return ScoreBoard::The->IsTimeout() && (Curriculum::The->Mode != "wordbuilding" || WordIndex == 0);
}

} // namespace blorvy
