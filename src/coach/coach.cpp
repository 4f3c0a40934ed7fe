/*
 * Plays queued clips and runs queued actions in a single line, so that speech, delays, callbacks
 * and score board changes happen in the order they were asked for. An update that is not paused
 * lets a running delay hold everything, then looks for a tap, moves the figure, takes at most one
 * entry and goes on with a fade. Entries are taken only while the audio source is silent, so an
 * action waits for the clip before it. A remark goes ahead of the queue once no sentence is under
 * way. Marks rest on ProcessedCount, which counts clips and not actions.
 */
#include "coach/coach.h"

#include "coach/hooks.h"
#include "coach/score_board.h"
#include "coach/subtitle.h"
#include "coach/voice_paths.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/texture_change.h"
#include "profile/learner_hooks.h"
#include "profile/pux_main.h"

#include <algorithm>
#include <utility>

namespace blorvy {
namespace {

constexpr float kFadeOutSeconds = 0.125f;
constexpr float kCrossFadeSeconds = 0.2f;
constexpr float kTapReach = 100;
constexpr float kMostSentencePause = 1;

// Climbs from the node through its parents, so a hit on a part of the figure counts as well as one
// on the figure itself.
bool isAtOrBelow(const Node* node, const Node& ancestor) {
    while (node && node != &ancestor) node = node->parent();
    return node != nullptr;
}

} // namespace

void Coach::onCreate() {
    The = this;
    InitPraiseList();
}

void Coach::start() {
    // A figure without an "idle" clip leaves mAnimation empty, which turns off its animations and
    // also the repeat on a tap.
    if (Animation& animation = node().animation(); animation.has("idle")) mAnimation = &animation;
    mMouth = node().get<TextureChange>();
    moveMouth(false);
}

void Coach::onDestroy() {
    // Another coach may have taken The since, and its handle must stay.
    if (The == this) The = nullptr;
    mSource.stop();
}

void Coach::update() {
    if (Common::IsPaused()) return;
    // A pause that something other than the pause toggle ended must not leave the clip hanging.
    mSource.resume();
    // While the delay runs, the early return holds back taps, the figure and a fade as well as the
    // queue.
    if (mDelayLeft) {
        *mDelayLeft -= Time::delta();
        if (*mDelayLeft < 0) mDelayLeft.reset();
        // What waits for the delay goes on in the step after the one on which it ends.
        return Time::dueIn(mDelayLeft.value_or(0) + Time::delta());
    }
    repeatWhenTapped();
    animateFigure();
    takeEvent();
    fade();
}

void Coach::repeatWhenTapped() {
    if (IsTalking() || !mAnimation || !input::pressed()) return;
    const Camera* camera = Camera::main();
    if (!camera) return;
    const auto hit = scene::raycast(camera->screenRay(input::position()), kTapReach);
    if (hit && isAtOrBelow(hit->node, node())) Repeat();
}

void Coach::animateFigure() {
    Animation* animation = mAnimation.get();
    // Does nothing without an animation, but the states below still move on, so the mouth keeps
    // working.
    const auto play = [&](const std::string& clip) {
        if (animation) animation->crossFade(clip, kCrossFadeSeconds);
    };
    switch (State) {
    case Activity::Init: State = Activity::IdleInit; break;
    case Activity::IdleInit:
        play("idle");
        moveMouth(false);
        State = Activity::Idle;
        break;
    case Activity::Idle: break;
    case Activity::TalkInit:
        if (animation) play("talk" + std::to_string(Random::range(0, 3)));
        moveMouth(true);
        State = Activity::Talk;
        break;
    case Activity::Talk:
        // Queued entries count as talking, so the short silence between two clips does not send
        // the figure back to idle. If its animation ends first, TalkInit picks another.
        if (!IsTalking())
            State = Activity::IdleInit;
        else if (animation && !animation->isPlaying())
            State = Activity::TalkInit;
        break;
    case Activity::DrawGirlInit:
        play("drawgirl");
        State = Activity::DrawGirl;
        break;
    case Activity::DrawGirl:
        if (!animation || !animation->isPlaying("drawgirl")) State = Activity::IdleInit;
        break;
    }
}

void Coach::moveMouth(bool talking) {
    if (auto* mouth = mMouth.get()) talking ? mouth->StartTalking() : mouth->StopTalking();
}

void Coach::takeEvent() {
    if (mSource.isPlaying()) return;
    // With three clips and one callback queued, a remark that ends the round raises ProcessedCount
    // by three and leaves the callback in place.
    if (!mRemark.empty() && !mMidSentence && !boardSpells()) {
        // What was queued for the round goes unsaid, as if said, so that a wait for it ends; what is to be done stays.
        if (std::exchange(mRemarkEndsRound, false))
            ProcessedCount +=
                static_cast<int>(std::erase_if(MediaBuffer, [](const MediaEvent& event) { return !event.action; }));
        playClip(std::exchange(mRemark, ""));
        // Set after playClip, which clears the flag for every clip it starts.
        mSayingRemark = true;
        return;
    }
    // A sentence whose end never comes is given up after a while, so that a remark is not held for ever.
    mQuietSeconds = MediaBuffer.empty() ? mQuietSeconds + Time::delta() : 0;
    // Quiet time grows only while the queue is empty, and any queued entry sets it back to zero.
    if (mQuietSeconds > kMostSentencePause) mMidSentence = false;
    // The remark goes on in the step after the sentence is given up.
    if (!mRemark.empty()) Time::dueIn(mMidSentence ? kMostSentencePause - mQuietSeconds + Time::delta() : 0);
    if (MediaBuffer.empty()) return;
    // Out of the queue first: the action may empty it or add to it.
    const MediaEvent event = std::move(MediaBuffer.front());
    MediaBuffer.pop_front();
    if (event.action) return event.action();

    // Counted as the clip starts, not as it ends, which is why IsMarkPassed also checks for
    // silence when the counts are equal. A clip that cannot be found counts too.
    ++ProcessedCount;
    playClip(event.path, event.goesOn);
}

void Coach::playClip(Name path, bool goesOn) {
    const ClipPtr clip = voice::firstClip(voice::coachPaths(path), path);
    // Nothing is started for a missing clip, so the source stays silent and the queue goes on at a
    // later step. The path stands in as the subtitle.
    if (!clip) {
        Common::Log("Missing sfx: " + path);
        return Subtitle::SetText(path);
    }
    CurrentAudioClipLength = clip->length();
    currentSfx = path;
    mSayingRemark = false;
    // A pause inside a sentence leaves it under way.
    if (!AB::GetFileName(text::lower(path)).starts_with("pause"))
        mMidSentence = goesOn || voice::waitsForMore(path) || nextGoesOnWithTheSentence();
    startSource(clip);
    // `Stop` rests the mouth at once, and speech queued in the same step finds the figure still talking.
    if (State == Activity::Talk) moveMouth(true);
    Subtitle::SetText(path, clip->length());
}

bool Coach::nextGoesOnWithTheSentence() const {
    // A word ends "The first sound in ant" only if "is" and its sound are not already queued.
    for (const MediaEvent& event : MediaBuffer) {
        // Actions and pauses say nothing about the sentence, so the first other clip decides. If
        // there is none, the sentence is not continued.
        if (event.action || AB::GetFileName(text::lower(event.path)).starts_with("pause")) continue;
        return voice::continuesSentence(event.path);
    }
    return false;
}

void Coach::startSource(const ClipPtr& clip) {
    // A fade left over from the clip before would otherwise turn down and stop the new one, and
    // the volume must come back from where that fade left it.
    mFadeLeft.reset();
    mSource.volume = CurrentVolume;
    mSource.play(clip);
}

void Coach::fade() {
    if (!mFadeLeft) return;
    *mFadeLeft -= Time::delta();
    // Scales CurrentVolume without changing it: with half of the 0.125 seconds left, the clip
    // plays at half the chosen volume.
    mSource.volume = CurrentVolume * clamp01(*mFadeLeft / kFadeOutSeconds);
    if (*mFadeLeft > 0) return;
    mSource.stop();
    mFadeLeft.reset();
}

void Coach::queue(std::function<void()> action) {
    MediaBuffer.push_back({{}, std::move(action)});
    Time::dueIn(0);
}

void Coach::queueForBoard(std::function<void(ScoreBoard&)> action) {
    queue([action = std::move(action)] {
        // The board is looked up when the action runs, not when it is queued, so one that has gone
        // by then is passed over.
        if (ScoreBoard::The) action(*ScoreBoard::The);
    });
}

void Coach::Volume(float volume) {
    record([this, volume] { Volume(volume); });
    // The change takes its turn in the queue, so clips queued earlier keep the old volume.
    queue([this, volume] { CurrentVolume = volume; });
}

void Coach::AddCallback(Object& owner, std::function<void()> callback) {
    // The handle does not keep the owner alive. It is tested just before the call, since the owner
    // may go while speech ahead of it is still playing.
    queue([owner = Handle<Object>(owner), callback = std::move(callback)] {
        if (owner && callback) callback();
    });
}

void Coach::AddDelay(float time) {
    // The time starts to run when the queue reaches this entry, not when AddDelay is called.
    queue([this, time] { mDelayLeft = time; });
}

void Coach::QuestEvent(Name command) {
    // Name is a reference, but capturing it by value copies the string, so the caller's text may
    // go before the action runs.
    queue([command] { CoachHooks::questEvent(command); });
}

void Coach::Movie(Name movie) {
    record([this, movie] { Movie(movie); });
    queue([movie] { CoachHooks::playMovie(movie); });
}

void Coach::Message(Node& target, Name message) {
    queue([target = Handle<Node>(target), message] {
        // A view into the captured message, which takeEvent keeps alive until the action returns.
        // Text without a dot names no component and is ignored.
        const std::string_view text = message;
        const size_t dot = text.find('.');
        if (!target || dot == text.npos) return;
        if (Component* receiver = target->get(text.substr(0, dot))) receiver->onMessage({text.substr(dot + 1), {}});
    });
}

void Coach::Welding(bool enableSkip) {
    queueForBoard([enableSkip](ScoreBoard& board) { board.StartScaffoldingWelding(false, enableSkip); });
    // Must directly follow the queueing, as it marks whatever entry is last. boardSpells finds the
    // mark and holds a remark back before the spelling has even begun.
    MediaBuffer.back().welds = true;
}

bool Coach::boardSpells() const {
    return (ScoreBoard::The && ScoreBoard::The->IsWelding()) || std::ranges::any_of(MediaBuffer, &MediaEvent::welds);
}

void Coach::Text(Name text, float fadeIn, float sustain, float fadeOut) {
    queueForBoard([=](ScoreBoard& board) { board.SetText(text, "wordrecognition", fadeIn, sustain, fadeOut); });
}

void Coach::Score(int score) {
    queueForBoard([this, score](ScoreBoard& board) {
        // Played straight away, since an action runs only in silence. The next entry then waits
        // for this sound as for speech.
        startSource(AB::Load<AudioClip>("sfx/effects/Coin_Collect_01"));
        board.SetScore(score);
    });
}

void Coach::ShowClock() {
    queueForBoard([](ScoreBoard& board) { board.ShowClockStart(); });
}

void Coach::FlashClock() {
    queueForBoard([](ScoreBoard& board) {
        board.ClockAnimTime = Time::now();
        board.ClockAnim = true;
    });
}

void Coach::ShowTimeOnClock(int phase) {
    queueForBoard([phase](ScoreBoard& board) {
        if (phase == 1 || phase == 2) board.FlashCountDown(phase == 1 ? 18 : 6);
    });
}

void Coach::StartProgressDemo() {
    queueForBoard([](ScoreBoard& board) { board.StartAssessmentProgressDemo(); });
}

void Coach::EndProgressDemo() {
    queueForBoard([](ScoreBoard& board) { board.EndAssessmentProgressDemo(); });
}

void Coach::Coin(int coins) {
    // Report and purse do not depend on a coach or a board; only the pulse needs the board.
    SendCoinsReport(coins);
    PuxMain::AddCoin(coins);
    if (ScoreBoard* board = ScoreBoard::The.get()) {
        board->MoneyAnimTime = Time::now();
        board->MoneyAnim = true;
    }
}

void Coach::SendCoinsReport(int coins) {
    LearnerHooks::SendReport(QZevent::EVENT_EARNEDCOINS, std::to_string(coins));
}

void Coach::Stop() {
    // StopTalking records a Stop for the prompt, so none is recorded here.
    StopTalking();
    moveMouth(false);
    Clear();
}

void Coach::Stop(Name sfx) {
    std::erase_if(MediaBuffer, [&](const MediaEvent& event) { return !event.action && event.path == sfx; });
}

void Coach::StopTalking() {
    record([this] { Stop(); }, true);
    // The sentence is broken off, so a waiting remark has no end of it to wait for.
    mMidSentence = false;
    // A remark such as "Time is up!" is short, and is heard out: what comes next waits for it.
    if (mSayingRemark && mSource.isPlaying()) return;
    mSource.stop();
    mFadeLeft.reset();
}

void Coach::FadeOut() {
    record([this] { FadeOut(); }, true);
    // A second call does not start the fade afresh, and a remark is heard out at full volume. The
    // queue is emptied at once either way.
    if (mSource.isPlaying() && !mFadeLeft && !mSayingRemark) mFadeLeft = kFadeOutSeconds;
    Clear();
}

void Coach::Clear() {
    MediaBuffer.clear();
    // Dropped clips count as done, so that a wait on a mark can end: with 5 buffered and 3
    // processed, the count goes to 5.
    ProcessedCount = BufferedCount;
    if (ScoreBoard::The) ScoreBoard::The->ShowClockStop();
}

void Coach::TogglePause() {
    // Acts on the pause state as it stands, so the game must have changed it before this call.
    if (!Common::IsPaused())
        mSource.resume();
    else if (mSource.isPlaying())
        mSource.pause();
}

void Coach::record(std::function<void()> replay, bool stops) {
    if (mRecording) RecordingBuffer.push_back({std::move(replay), stops});
}

void Coach::RecordStart() {
    RecordingBuffer.clear();
    mRecording = true;
}

void Coach::ClearRecordingBuffer() {
    RecordingBuffer.clear();
    mRecording = false;
}

void Coach::Repeat(bool stop) {
    // The replayed calls pass through record again. With recording left on they would add to
    // RecordingBuffer while the loop walks it, which invalidates the loop and doubles the prompt.
    const bool wasRecording = std::exchange(mRecording, false);
    for (const RecordedCall& call : RecordingBuffer)
        if (stop || !call.stops) call.replay();
    mRecording = wasRecording;
}

bool Coach::IsMarkPassed() const {
    // With the mark at 4, it has passed once a fifth clip is taken, or when the fourth has been
    // taken and nothing plays.
    return ProcessedCount > BufferMarker || (ProcessedCount == BufferMarker && !mSource.isPlaying());
}

float Coach::GetPlaybackPosition() const {
    return CurrentAudioClipLength > 0 ? clamp01(mSource.time() / CurrentAudioClipLength) : 0;
}

std::string Coach::GetCurrentSfx() const {
    return mSource.isPlaying() ? currentSfx : "";
}

float Coach::GetPos(Name sfx) const {
    if (GetCurrentSfx() == sfx) return GetPlaybackPosition();
    const bool queued = std::any_of(MediaBuffer.begin(), MediaBuffer.end(),
                                    [&](const MediaEvent& event) { return !event.action && event.path == sfx; });
    // A path that was never queued gives 1, just like one already said.
    return queued ? 0 : 1;
}

float Coach::GetDecibel(float min, float max, float refval) const {
    return IsTalking() ? voice::decibel(mSource, min, max, refval) : 0;
}

} // namespace blorvy
