/*
 * Plays sounds through one SoundPlayer component, which is spawned by the first call that needs it
 * and reached through gPlayer. Queued steps wait in its queue and sound one at a time on
 * mainChannel, driven by update; sounds from Play start at once, each on a channel of its own in
 * sfxList. Calls that only ask or stop do not spawn a player: without one they find nothing.
 */
#include "coach/sound_manager.h"

#include "coach/coach.h"
#include "coach/subtitle.h"
#include "coach/voice_paths.h"
#include "engine/clock.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/calls.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "foundation/locale.h"

#include <algorithm>
#include <deque>
#include <list>

namespace blorvy::SoundManager {
namespace {

// Counted from the start of the last queued sound, not from its end: after a clip of 0.05 s the
// next waits until 0.2 s have passed, after one of 2 s it may follow as soon as the channel is
// silent.
constexpr float kQueueGap = 0.2f;
/// Ended sounds are remembered, for `GetPos`, until the list outgrows this.
constexpr size_t MAXSFX = 5;

struct Sfx {
    std::string name;
    AudioSource channel;
    bool pausable = true; ///< a sound started in a pause belongs to the pause board
};

ClipPtr findAndCaption(const std::string& name) {
    std::vector<std::string> paths = voice::soundPaths(name);
    paths.insert(paths.begin(), Locale::GetSfxPath(name));
    ClipPtr clip = voice::firstClip(paths, name);
    if (clip) {
        Subtitle::SetText(name, clip->length());
    } else {
        // A missing clip is still captioned, without a length, and the null goes back to the
        // caller.
        Common::Log("   SFX not loaded: " + name);
        Subtitle::SetText(name);
    }
    return clip;
}

/// Holds the sounds of one scene; made on first use.
class SoundPlayer final : public Component {
public:
    struct Step {
        std::string sfx;
        std::function<void()> callback;
    };

    std::deque<Step> queue;
    std::list<Sfx> sfxList;
    AudioSource mainChannel;
    float playbackSpeed = 1;

    void play(AudioSource& channel, const ClipPtr& clip) const {
        channel.pitch = playbackSpeed;
        channel.volume = LocaleSettings::soundVolume;
        channel.play(clip);
    }

    // Ended sounds of the same name are dropped first, so that GetPos does not find an old run.
    // From MAXSFX entries on, every ended sound goes: of 5 with 3 ended, 2 stay and the new one
    // makes 3. Sounds that play or are paused are kept, so the list can grow beyond MAXSFX.
    float playInParallel(const std::string& name, const ClipPtr& clip) {
        const bool full = sfxList.size() >= MAXSFX;
        sfxList.remove_if([&](const Sfx& sfx) {
            return !sfx.channel.isPlaying() && !sfx.channel.isPaused() && (full || sfx.name == name);
        });
        Sfx& sfx = sfxList.emplace_back();
        sfx.name = name;
        // Fixed at the start: a sound begun in a pause is left alone by update in later pauses
        // too.
        sfx.pausable = !Common::IsPaused();
        play(sfx.channel, clip);
        return sfx.channel.length();
    }

    // Callbacks queued in a row can all run in one step, while a sound ends the loop, because
    // takeStep resets playStarted. That holds for a missing clip too, which delays the queue by
    // the gap and no more. The conditions are asked again before each step, as a callback may
    // pause the game or change the queue.
    void update() override {
        followPause(mainChannel);
        for (Sfx& sfx : sfxList)
            if (sfx.pausable) followPause(sfx.channel);
        while (!queue.empty() && mayGoOn()) takeStep();
    }

private:
    static void followPause(AudioSource& channel) {
        if (!Common::IsPaused())
            channel.resume();
        else if (channel.isPlaying())
            channel.pause();
    }

    bool mayGoOn() const {
        return !Common::IsPaused() && !scene::isLoading() && !mainChannel.isPlaying() &&
               Time::now() - playStarted > kQueueGap && !anotherVoiceSpeaks();
    }

    /// A queued line waits for the coach's sentence and a film's speech under way, so that it never splits them.
    static bool anotherVoiceSpeaks() {
        return Coach::isBusy() || (Coach::The && Coach::The->IsMidSentence()) || calls::filmSpeaks();
    }

    void takeStep() {
        // Taken out of the queue before the callback runs, since that may call StopAll and clear
        // the queue.
        const Step step = std::move(queue.front());
        queue.pop_front();
        if (step.callback) step.callback();
        if (step.sfx.empty()) return;
        play(mainChannel, findAndCaption(step.sfx));
        playStarted = Time::now();
    }

    float playStarted = -1;
};

Handle<SoundPlayer> gPlayer;

SoundPlayer& player() {
    if (!gPlayer) gPlayer = scene::spawn<SoundPlayer>();
    return *gPlayer;
}

// The pointer leads into sfxList and lasts only until a later play drops that entry, so use it at
// once.
const Sfx* findSound(const std::function<bool(const Sfx&)>& matches) {
    if (!gPlayer) return nullptr;
    const auto found = std::find_if(gPlayer->sfxList.begin(), gPlayer->sfxList.end(), matches);
    return found == gPlayer->sfxList.end() ? nullptr : &*found;
}

// Stopped sounds stay in the list until playInParallel drops them; the queue and mainChannel are
// not touched.
void stopSounds(const std::function<bool(const Sfx&)>& matches) {
    if (!gPlayer) return;
    for (Sfx& sfx : gPlayer->sfxList)
        if (matches(sfx)) sfx.channel.stop();
}

bool plays(const Sfx& sfx) {
    return sfx.channel.isPlaying();
}

} // namespace

void Add(const std::string& sfx) {
    player().queue.push_back({sfx, nullptr});
    // What is queued after the player's update in this step starts in the next.
    Time::dueIn(0);
}

void Add(Object& owner, std::function<void()> callback) {
    auto guarded = [owner = Handle<Object>(owner), callback = std::move(callback)] {
        if (owner && callback) callback();
    };
    // With no sound name, takeStep returns before it touches the channel or playStarted, so the
    // next step need not wait out a new gap. If the owner is gone, the step is still taken but
    // does nothing.
    player().queue.push_back({{}, std::move(guarded)});
    Time::dueIn(0);
}

float Play(const std::string& sfx) {
    return sfx.empty() ? 0 : player().playInParallel(sfx, findAndCaption(sfx));
}

float Play(ClipPtr clip) {
    return player().playInParallel({}, clip);
}

float Play(const std::string& sfx, AudioSource& channel) {
    player().play(channel, findAndCaption(sfx));
    return channel.length();
}

float PlayOnly(const std::string& sfx) {
    StopAll();
    return Play(sfx);
}

void Stop(const std::string& path) {
    stopSounds([&](const Sfx& sfx) { return sfx.name == path; });
}

void StopLike(const std::string& path) {
    // An empty text is turned away because it would match every name.
    if (!path.empty()) stopSounds([&](const Sfx& sfx) { return text::contains(sfx.name, path); });
}

void StopAll() {
    if (!gPlayer) return;
    stopSounds([](const Sfx&) { return true; });
    gPlayer->queue.clear();
    gPlayer->mainChannel.stop();
}

bool IsPlayingAny() {
    // A sound that the pause holds is not over: whoever waits for silence must go on waiting.
    const auto isUnderWay = [](const AudioSource& channel) { return channel.isPlaying() || channel.isPaused(); };
    return gPlayer && (!gPlayer->queue.empty() || isUnderWay(gPlayer->mainChannel) ||
                       findSound([&](const Sfx& sfx) { return isUnderWay(sfx.channel); }));
}

bool IsBusy() {
    return findSound(plays) != nullptr;
}

bool IsPlaying(const std::string& name) {
    return findSound([&](const Sfx& sfx) { return sfx.name == name && (plays(sfx) || sfx.channel.isPaused()); });
}

bool IsPlaying() {
    return gPlayer && gPlayer->mainChannel.isPlaying();
}

float GetPos(const std::string& name) {
    const Sfx* sound = findSound([&](const Sfx& sfx) { return sfx.name == name; });
    return sound ? sound->channel.time() : 1;
}

float GetDecibel(float min, float max, float refval) {
    if (!gPlayer) return 0;
    // The queue's channel comes first; only when it is silent is the earliest started sound of the
    // list that still plays measured instead.
    const Sfx* sound = IsPlaying() ? nullptr : findSound(plays);
    return voice::decibel(sound ? sound->channel : gPlayer->mainChannel, min, max, refval);
}

void SetPlaybackSpeed(float speed) {
    // Read when a sound starts, so those already playing keep their pitch. It also applies to
    // sounds played on a caller's own source.
    player().playbackSpeed = speed;
}

} // namespace blorvy::SoundManager
