// What the coach can be asked to say: clips, numbers and praise.

#include "coach/coach.h"
#include "coach/sound_manager.h"
#include "coach/voice_paths.h"
#include "engine/clock.h"
#include "flow/settings.h"
#include "foundation/locale.h"

#include <algorithm>

namespace blorvy {
namespace {

const std::string kCoachFolder = "sfx/coach/";

// For 0 the word "zero" goes in ahead of whatever `numberClips` gives. The clips go straight to
// the sound manager and bypass the coach's `MediaBuffer`.
void queueNumber(int number) {
    if (number == 0) SoundManager::Add("audio/words/cwords_zero");
    for (const std::string& clip : voice::numberClips(number)) SoundManager::Add(clip);
}

} // namespace

void Coach::Say(Name say, bool localize) {
    Say(say, kCoachFolder, localize, true);
}

void Coach::Say(Name say, Name path, bool needToTranslate, bool dotalk) {
    ++BufferedCount;
    // Without `dotalk` the clip is queued all the same, but a figure that is not idle is sent to
    // idle.
    if (dotalk)
        beginTalking();
    else if (State != Activity::Idle)
        State = Activity::IdleInit;

    record([=, this] { Say(say, path, needToTranslate); });
    MediaBuffer.push_back({(needToTranslate ? Locale::GetSfxPath(path) : path) + say, nullptr});
    // What is said after the coach's update in this step starts in the next.
    Time::dueIn(0);
}

// The remark is held apart from `MediaBuffer`, and there is room for one: a second call replaces
// the first.
void Coach::SayAtSentenceEnd(Name say, bool endsRound) {
    beginTalking();
    mRemark = Locale::GetSfxPath(kCoachFolder) + say;
    mRemarkEndsRound = endsRound;
}

void Coach::GoesOn() {
    // Searched from the back, past entries that carry an action, to the clip queued last. With no
    // clip in the buffer nothing is marked.
    const auto clip = std::ranges::find_if(MediaBuffer.rbegin(), MediaBuffer.rend(),
                                           [](const MediaEvent& event) { return !event.action; });
    if (clip != MediaBuffer.rend()) clip->goesOn = true;
}

void Coach::beginTalking() {
    // A coach already in `Talk` stays there, so a further clip does not start the talking over.
    if (State != Activity::Talk) State = Activity::TalkInit;
}

void Coach::SayVocab(Name say, bool localize) {
    Say(say, localize ? "sfx_" + LocaleSettings::ORIGINAL_LANGUAGE + "/coach/" : kCoachFolder, localize, true);
}

void Coach::SayNumber(int num, bool needToTranslate) {
    beginTalking();
    // One number may take several clips, and each raises `BufferedCount` by one, as `Say` does for
    // its own.
    for (const std::string& clip : voice::numberClips(num)) {
        ++BufferedCount;
        MediaBuffer.push_back({needToTranslate ? Locale::GetSfxPath(clip) : clip, nullptr});
    }
    Time::dueIn(0);
}

void Coach::SayCoinNumber(int num) {
    // Asked before `SayNumber`, which itself sets the coach talking. A request made during speech
    // is dropped, not queued.
    if (IsTalking()) return;
    SayNumber(num);
    if (num == 1)
        Say("cwords_coin", "audio/words/");
    else
        Say("Cwords_coins", "sfx/coach/coachwords/");
}

void Coach::SayNumberOfCoins(int num) {
    if (SoundManager::IsPlayingAny()) return;
    queueNumber(num);
    // Only English gets the singular clip here; elsewhere 1 is followed by the plural one.
    const bool singular = num == 1 && LocaleSettings::LANGUAGE == "en";
    SoundManager::Add(singular ? "audio/words/cwords_coin" : "sfx/coach/coachwords/Cwords_coins");
}

void Coach::SayStaticNumber(int num) {
    if (!SoundManager::IsPlayingAny()) queueNumber(num);
}

void Coach::InitPraiseList() {
    PraiseRnd.Init(PraiseList.size());
}

void Coach::Praise() {
    // The drawn value is a position in the list, not the clip's number: an entry of 7 there plays
    // "coachrev7". `InitPraiseList` sets the range to the list's size, and `at` throws for a
    // position beyond it.
    Say("coachrev" + std::to_string(PraiseList.at(PraiseRnd.Get())));
}

} // namespace blorvy
