/*
 * Runs the studio as a state machine: update advances it by time, silence and the recorder, while
 * the buttons in studio_screen.cpp call the steps that the child chooses. A take passes from
 * startTake through watchTake and endTake to playTake and a question; for a line, keepTake or
 * rejectTake then leads on. enter clears timers, sounds and the values of the last state, so
 * whatever belongs to the new one, such as a timer or the coach's words, has to come after it.
 */
#include "stories/recording/studio.h"

#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "coach/coach.h"
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/drawable.h"
#include "foundation/timers.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "server/session.h"
#include "stories/recording/story_lines.h"
#include "stories/viewer/book_viewer.h"

#include <fmt/core.h>

#include <utility>

namespace blorvy {
namespace {

constexpr int kOrdinaryLines = 3;
constexpr float kRecordPromptAfter = 10, kSavePromptAfter = 11;

const char* stateName(RecordingMain::State state) {
    using State = RecordingMain::State;
    switch (state) {
    case State::Opening: return "opening";
    case State::ClickRecord: return "click_record";
    case State::SayYourName: return "say_your_name";
    case State::Listen: return "listen";
    case State::DidYouHear: return "did_you_hear";
    case State::Demonstration: return "demonstration";
    case State::WaitForRec: return "waitforrec";
    case State::Recording: return "recording";
    case State::Playback: return "playback";
    case State::WantToSave: return "wanttosave";
    case State::WeCouldNot: return "we_could_not";
    case State::Interrupted: return "interrupted";
    case State::NoMicrophone: return "no_microphone";
    case State::Finished: return "finished";
    case State::Leaving: return "leaving";
    case State::Left: return "left";
    }
    return "?";
}

} // namespace

void RecordingMain::onCreate() {
    instance = this;
    guiDepth = 10;
    Subtitle::clearance = 140;
    ActivityBoardFlags::mIsSayRewardTimeUp = false;
    MusicPlayer::PlayMusicTheme("none");
    player = Avatar::GetPux("UserPux");
    // The condition is asked through the flag, so the figure talks just while playTake's timer is
    // pending.
    Figure::of(*player).speaksWhile([this] { return mIsPlayingBack; }, *this, "talk");
    mMicrophones[0] = scene::find("studio_mic1");
    mMicrophones[1] = scene::find("studio_mic2");
    node().add<SkipButton>();

    const std::string story = StoryFolders::GetStoryPath();
    if (const auto script = Book::GetBook(story)) storyScript = *script;
    wordPath = "viru/" + story + "/words/";
    mLineCount = storyScript.pageCount();
    // Outside the level's last lesson at most three pages are read; a shorter story keeps its own
    // count.
    if (!PuxMain::LastLessonInThisLevel()) mLineCount = std::min(mLineCount, kOrdinaryLines);
    // The line count must be settled first, because lineAfter scales and limits the progress by
    // it: a stored 66 with 3 lines resumes at index 2.
    currentPage = recording::lineAfter(Prefs::GetString("lcrec"), mLineCount);
    open();
}

void RecordingMain::onDestroy() {
    ActivityBoardFlags::mIsSayRewardTimeUp = true;
    EventManager::Clear();
    Drawable::Clear();
    showOnAir = false;
    recorder.reset();
}

// The recorder is left alone here, since Listen, Playback and WantToSave still need its take.
// Callers that are done with the take reset it themselves.
void RecordingMain::enter(State next) {
    state = next;
    mStateTime = mSilence = peakPower = 0;
    mIsPlayingBack = mShowsSavePanel = false;
    mFlash = {};
    // On in the two states in which a take runs; interrupt uses it to tell whether there is a take
    // to drop.
    showOnAir = next == State::SayYourName || next == State::Recording;
    SkipButton::visible = next == State::Demonstration;
    cancelTimers();
    SoundManager::StopAll();
}

void RecordingMain::coachSay(const std::string& clip, const std::string& folder) {
    SoundManager::StopAll();
    Coach::The->Say(clip, folder);
}

void RecordingMain::sayOneOf(const std::string& before, int count, const std::string& after,
                             const std::string& folder) {
    coachSay(before + std::to_string(Random::range(1, count + 1)) + after, folder);
}

bool RecordingMain::isShutup() const {
    return !Coach::isBusy() && !SoundManager::IsPlayingAny();
}

void RecordingMain::update() {
    // Logs once for each change seen between two frames; a state entered and left within one frame
    // does not appear.
    if (std::exchange(lastState, state) != state) log::info("Recording studio state = {}", stateName(state));
    // Nothing below runs during a pause, so the clocks stand still. interrupt is called in each
    // paused frame but acts once, as entering Interrupted switches the sign off.
    if (Common::IsPaused()) return interrupt();
    // This relies on the order of the enum: from NoMicrophone on the visit is over, and a
    // returning window must not open the studio again. The note is used up in either case.
    if (std::exchange(afterPause, false) && state < State::NoMicrophone) open();
    mStateTime += Time::delta();
    // Only unbroken silence counts. Any sound sets it back to 0, so a prompt comes after ten quiet
    // seconds, not ten seconds after the state began.
    mSilence = isShutup() ? mSilence + Time::delta() : 0;
    mFlash.left -= Time::delta();
    moveSet();

    switch (state) {
    case State::Opening:
        if (isShutup()) startCheck();
        break;
    case State::SayYourName: return watchTake(TIME_RECORD_NAME);
    case State::Recording: return watchTake(TIME_RECORD_MAX);
    case State::Listen:
        // Waits for the coach's announcement to end; the flag keeps the take from being started
        // again in the frames that follow.
        if (isShutup() && !mIsPlayingBack) playTake();
        break;
    case State::WaitForRec: return promptWhenIdle(kRecordPromptAfter);
    case State::WantToSave: return promptWhenIdle(kSavePromptAfter);
    case State::Interrupted: return resume();
    case State::NoMicrophone:
    case State::Finished:
        if (!isShutup()) break;
        Curriculum::The->Increase("", "lessoncheck");
        // Moving on at once makes sure that the progress is counted a single time. Leaving then
        // waits for a coach who is still speaking, and Left keeps the exit from being asked for
        // twice.
        state = State::Leaving;
        break;
    case State::Leaving:
        if (Coach::isBusy()) break;
        state = State::Left;
        Common::QuitButtonExit(true);
        break;
    default: break;
    }
}

void RecordingMain::initNextPage() {
    recorder.reset();
    // Script pages count from 1, currentPage from 0. The page is not advanced here: keepTake does
    // that beforehand, while rejectTake and resume count on getting the same line again.
    mLine = recording::lineText(storyScript.GetPageText(currentPage + 1));
    enter(State::WaitForRec);
}

void RecordingMain::promptWhenIdle(float seconds) {
    // The prompt itself breaks the silence, so the wait begins anew and prompts repeat for as long
    // as the child does nothing.
    if (mSilence < seconds) return;
    if (state == State::WantToSave) return sayOneOf("ds_yesno_", 4, "_coach");
    // The third and the fifth offer the coach's help; the others point to the button.
    const int prompt = Random::range(1, 6);
    if (prompt != 3 && prompt != 5) flashButton(Control::Record, 4, 0.2f);
    coachSay(fmt::format("ds_record_iap_{}_coach", prompt));
}

void RecordingMain::startTake(State during, float seconds) {
    Coach::The->Stop();
    // Kept apart from the state, because endTake, playTake and resume ask for the kind of take
    // after the state has changed.
    mIsNameTake = during == State::SayYourName;
    recorder.reset();
    recorder = std::make_unique<MicRecorder>();
    // With time to spare, so that a take which ends by itself has lost its microphone.
    if (!recorder->start(2 * seconds)) return microphoneFailed();
    // Entered only once the microphone runs, so that the limit in watchTake is measured from the
    // start of the take.
    enter(during);
}

void RecordingMain::watchTake(float limit) {
    if (!recorder->isRecording()) return microphoneFailed();
    peakPower = recorder->getPeakPower();
    if (mStateTime >= limit) endTake();
}

void RecordingMain::endTake() {
    recorder->stop();
    // A take that reached its end breaks the row of failures that microphoneFailed counts, even if
    // nothing was heard in it.
    mMicrophoneFailures = 0;
    if (!recorder->take()) return takeFailed();
    enter(mIsNameTake ? State::Listen : State::Playback);
    // A name is announced by the coach first and then played from update; a line is played back at
    // once.
    if (mIsNameTake)
        coachSay("rec_mc_4", "sfx/");
    else
        playTake();
}

// Needs a stopped recorder with a take, and the state already entered: enter would cancel the
// timer and clear the flag set here.
void RecordingMain::playTake() {
    mIsPlayingBack = true;
    EventManager::AddTimerEvent(*this, SoundManager::Play(recorder->take()) + 0.1f, [this] {
        enter(mIsNameTake ? State::DidYouHear : State::WantToSave);
        if (!mIsNameTake) return sayOneOf("ds_yesno_", 4, "_coach");
        // The name is not needed any more, whereas the take of a line must live until keepTake has
        // stored it.
        recorder.reset();
        coachSay("rec_mc_5", "sfx/");
    });
}

// Serves names and lines alike; the button of the message leads back to the check of the
// microphone.
void RecordingMain::takeFailed() {
    recorder.reset();
    enter(State::WeCouldNot);
    sayOneOf("record_coach_too_quiet_", 2, "", "sfx/");
}

void RecordingMain::microphoneFailed() {
    Common::LogWarning("Mic not found!");
    // With a microphone present, the first failure is treated like an unheard take. The second in
    // a row, or a missing microphone, ends recording for this visit.
    if (MicRecorder::HasMicrophone() && ++mMicrophoneFailures < 2) return takeFailed();
    recorder.reset();
    enter(State::NoMicrophone);
    coachSay("rec_no_microphone", "sfx/");
}

void RecordingMain::keepTake() {
    Coach::The->Stop();
    // The number after q is currentPage, from 0, so the same line of the same lesson gets the same
    // name when it is read again.
    const std::string name = fmt::format("{}_lesson{}_q{}", PlayerData::GetPuxID(), PuxMain::GetLesson(), currentPage);
    // A take that is not listed for upload would be deleted at the next sign-in.
    const bool stored = Duvazuz::storeRecording(name, recorder->take()->toWav()) && Duvazuz::UploadFile(name);
    if (!stored && !mCannotStore) {
        // Once more; should that fail as well, the disk is full or refuses, and the child goes on without storing.
        mCannotStore = true;
        initNextPage();
        return coachSay("rec_not_saved", "sfx/");
    }
    // With 3 lines, storing index 0 writes 33. If index 0 was given up, storing index 1 or 2
    // writes 0, so that the next visit begins with the missing line. A success also grants the
    // next failure its second try; until then further failures pass without one.
    if (stored) {
        mCannotStore = false;
        // The first line that was not stored is the one to read at the next visit, though later ones were.
        Prefs::SetString("lcrec", recording::progressText(mFirstNotStored.value_or(currentPage + 1), mLineCount));
        Duvazuz::SaveAsset();
    } else {
        Common::LogWarning("The recording could not be stored; the child goes on without it.");
        if (!mFirstNotStored) mFirstNotStored = currentPage;
    }
    sayOneOf("ds_yes_", 4, "_coach");
    if (!isLastLine()) {
        ++currentPage;
        return initNextPage();
    }
    recorder.reset();
    enter(State::Finished);
    sayOneOf("coach_rec_outro", 2, "");
    Figure::of(*player).act("cheer");
}

void RecordingMain::rejectTake() {
    Coach::The->Stop();
    initNextPage();
    sayOneOf("ds_no_", 3, "_coach");
}

void RecordingMain::help() {
    if (Coach::isBusy()) return;
    if (isLastLine()) return coachSay("rec_read_alone", "sfx/");
    const std::string sentence = recording::sentenceClip(storyScript, currentPage + 1);
    // A page without such a clip gets no help at all, not even the coach's opening words.
    if (sentence.empty()) return;
    sayOneOf("ds_help_", 4, "_coach");
    coachSay(sentence, wordPath);
}

void RecordingMain::OnTextTapped(const std::string& word) {
    if (!isShutup()) return;
    if (isLastLine()) return coachSay("rec_read_alone", "sfx/");
    // A word without a clip stays silent.
    if (const ClipPtr clip = AB::Find<AudioClip>(wordPath + recording::clipOfWord(word))) SoundManager::Play(clip);
}

// Does nothing when no studio exists. The return is merely noted, and update acts on it once the
// game is no longer paused.
void RecordingMain::StopRecording(bool pausestate) {
    if (!instance) return;
    if (pausestate)
        instance->interrupt();
    else
        instance->afterPause = true;
}

void RecordingMain::ForceStopRecording() {
    if (state == State::Recording) interrupt();
}

// The state stays Interrupted for the length of the pause; the first update after it calls resume,
// unless afterPause opens the studio afresh.
void RecordingMain::interrupt() {
    if (!showOnAir) return;
    recorder.reset();
    enter(State::Interrupted);
}

void RecordingMain::resume() {
    if (mIsNameTake)
        startCheck();
    else
        initNextPage();
}

void RecordingMain::onMessage(const Message& message) {
    if (message.name == "OnTextTapped") return OnTextTapped(message.text());
    // OnSkip begins the line anew and drops the recorder, so a skip arriving in another state
    // would cost the child a running take.
    if (message.name == "OnSkip" && state == State::Demonstration && !Common::IsPaused()) OnSkip();
}

} // namespace blorvy
