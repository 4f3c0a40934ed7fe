// The show's clips, and the figures that act to them.

#include "avatar/figure.h"
#include "coach/coach.h"
#include "coach/sound_manager.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "foundation/locale.h"
#include "gameshow/game_show.h"
#include "gameshow/quiz_player.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

constexpr float kApplauseSeconds = 8;
constexpr const char* SHanim_talk[] = {"speak_a", "speak_b", "gesture_a", "gesture_b", "gesture_c", "gesture_d"};

constexpr const char *kCheer = "qsfx_pux_applause_cheer_1", *kClapping = "qsfx_pux_applause_a_4";
// Cues that are swapped for crowd clips. The crowd names hold _applause_, which playSound and
// folderOf test for.
constexpr std::pair<const char*, const char*> kCrowdClips[] = {
    {"qsfx_fmqs_shtolk_160", kCheer}, {"qsfx_fmqs_shtolk_161", kClapping}, {"qsfx_fmqs_shtolk_163", kClapping},
    {"qsfx_fmqs_shtolk_165", kCheer}, {"qsfx_fmqs_shtolk_172", kClapping}, {"qsfx_mqs_shtolk_172", kClapping},
    {"qsfx_fmqs_shtolk_178", kCheer}, {"qsfx_fmqs_shtolk_179", kCheer}};

// The prefix goes on first because the cues in kCrowdClips include it: fmQS_SHTolk_160 becomes
// qsfx_fmqs_shtolk_160 and then the cheer.
std::string fileKeyOf(const std::string& clip) {
    std::string key = "qsfx_" + text::lower(clip);
    for (const auto& [cue, crowd] : kCrowdClips) key = text::replace(key, cue, crowd);
    return key;
}

std::string folderOf(const std::string& key) {
    const bool ofStory = text::contains(key, "_gs_") || text::contains(key, "_sn_") || text::contains(key, "_p");
    // A crowd name such as qsfx_pux_applause_cheer_1 holds _p too, so without the second test it
    // would be sought among the story's clips.
    if (!ofStory || text::contains(key, "_applause_")) return "sfx/sgs/";
    const bool inKorean = LocaleSettings::ORIGINAL_LANGUAGE == "kr" && text::contains(key, "qsfx_word_");
    return fmt::format("{}/sgs/stories/{:02}/", inKorean ? "sfx_kr" : "sfx", GameShow::selectedStory);
}

} // namespace

// The type decides who waits. Talk sets playedsound, which holds up the whole page play; Talk,
// Effect and Repeat set playedsfx, by which the spoken words bounce, while Timer and Answer clear
// it. Effect and Repeat return early; the others are handed to Coach at the end.
void QuizPlayer::playSound(const std::string& clip, Sound type) {
    const std::string key = fileKeyOf(clip), folder = folderOf(key);
    Common::Log("playSound(" + key + ")");
    if (text::contains(key, "_applause_")) {
        qmain.ApplauseStart();
        applauseTime = 0;
    }
    playedsfx = type == Sound::Talk || type == Sound::Effect || type == Sound::Repeat ? clip : "";
    if (type != Sound::Answer) starttime = elapsedTime;
    switch (type) {
    case Sound::Effect:
        return SoundManager::Add(Locale::GetSfxPath(folder + key));
        // Not queued, because only a sound that plays beside the queue can be cut short by an answer.
    case Sound::Repeat: SoundManager::Play(folder + key); return;
    case Sound::Talk: playedsound = key; break;
    case Sound::Timer: questiontimer = Locale::GetSfxPath(folder + key); break;
    case Sound::Answer: exclusivesound = key; break;
    }
    Coach::The->Say(key, folder);
}

void QuizPlayer::say(int who, const std::string& clip) {
    talker = who;
    playSound(clip, Sound::Talk);
}

void QuizPlayer::stopSound(const std::string& clip) {
    SoundManager::StopLike(clip);
    // The host's repeat was given to SoundManager under this key, so it is ended by name as well.
    if (currentQuestion) SoundManager::StopLike(fileKeyOf(currentQuestion->sfx));
    Coach::The->Stop(clip);
}

// Clearing both names ends the waits on them. questiontimer and exclusivesound keep theirs, so
// that stopTimer and the next click can still stop those clips.
void QuizPlayer::stopSounds() {
    Coach::The->Stop();
    playedsfx.clear();
    playedsound.clear();
    if (qmain.IsApplausing()) qmain.ApplauseEnd();
}

void QuizPlayer::UpdateSounds() {
    if (!applauseTime) return;
    *applauseTime += Time::delta();
    if (*applauseTime <= kApplauseSeconds) return;
    qmain.ApplauseEnd();
    applauseTime.reset();
}

// A named pose is carried out; an empty one follows the talker, reading while the host talks and
// idling afterwards. Nothing is started while the pose stays the same.
void QuizPlayer::updateReader(std::string wanted) {
    if (!qmain.host) return;
    Animation& animation = qmain.host->animation();
    if (wanted.empty() && talker == talkHost) {
        wanted = "read";
        // When a gesture has run out, forgetting the state makes "read" count as new, and another
        // gesture is picked.
        if (!animation.isPlaying()) hoststate.clear();
    } else if (wanted.empty() && hoststate == "read") {
        wanted = "idle";
    }
    if (hoststate == wanted) return;
    hoststate = wanted;

    if (wanted == "read") {
        animation.crossFade(Random::pick(SHanim_talk));
    } else if (wanted == "bow") {
        playSound("pux_applause_cheer_2", Sound::Effect);
        animation.crossFade("boy_bowA");
    } else if (wanted == "show") {
        animation.crossFade("show");
        animation.crossFadeQueued("reader_idle_a");
    } else if (wanted == "st_0" || wanted == "st_1") {
        // A turn is no lasting pose: with the state set to idle, the last line of this method
        // fades in the idle animation.
        hoststate = "idle";
        qmain.turnTo(*qmain.host, wanted == "st_0" ? 130 : 50);
    }
    if (hoststate == "idle") animation.crossFade("reader_idle_a");
}

void QuizPlayer::updatePuxes(const std::string& wanted) {
    if (wanted == "st_10") {
        // The same command starts and ends the talk. With talkerpux at -1 a contestant is picked
        // and speaks; the next time, that one goes idle and the index returns to -1.
        const bool begins = talkerpux < 0;
        if (begins) talkerpux = Random::range(0, 2);
        qmain.SetAnimXFade(talkerpux, begins ? "speak_backwards" : "idle_back");
        if (!begins) talkerpux = -1;
    } else if (wanted == "st_0" || wanted == "idle") {
        qmain.animateContestants("idle_front");
    } else if (wanted == "st_1") {
        qmain.animateContestants("idle_side");
    } else if (wanted == "st_2") {
        qmain.animateContestants("idle_back");
    }
}

void QuizPlayer::moveMouths() {
    // A repeated question does not set playedsound, so while an answer is awaited SoundManager is
    // asked instead. The contestants' mouths follow talkerpux alone.
    const bool speaks = !playedsound.empty() || (awaitsAnswer() && SoundManager::IsPlaying());
    if (qmain.host) Figure::of(*qmain.host).setTalking(speaks && (talker == talkHost || talker == talkNarrator));
    for (int k = 0; k < GameShow::kContestants; ++k)
        if (qmain.puxes[k]) Figure::of(*qmain.puxes[k]).setTalking(k == talkerpux);
}

} // namespace blorvy
