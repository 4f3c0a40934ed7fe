/*
 * Plays a sorted list of timed cues on the dog's animation. StartSong sets the clock and the
 * indices to zero; update then applies the cues that have come due, which leaves at most one wish
 * for the mouth and one for the dance, and act fades to a clip where a wish differs from the last
 * one carried out. ChangeDance serves both the cues and callers outside the song.
 */
#include "games/rescue_dance/dance/dog_sing.h"

#include "avatar/shop/dog_click.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/random.h"

#include <algorithm>

namespace blorvy::dance {
namespace {

/// The first changes of a visit go through these in order, as far as `kLastInOrder`; later ones draw from there on.
constexpr const char* animList[] = {"dance",
                                    "dance_beat",
                                    "dance_mini",
                                    "dance_sing",
                                    "dance_wild",
                                    "dance_wild2",
                                    "dog_dance_boyband",
                                    "dog_dance_cotton",
                                    "dog_dance_shuffle_base",
                                    "dog_dance_shuffle_kick",
                                    "dog_dance_tipitopi",
                                    "dog_dance_shuffleA",
                                    "dog_dance_shuffleB",
                                    "dog_dance_vstep"};
constexpr int kLastInOrder = 5;
constexpr const char* kTricks[] = {"smallbark", "ear", "sitlook", "backflip"};
constexpr int kMouthLayer = 10;

} // namespace

void DogSing::start() {
    Animation& animation = node().animation();
    // The mouth clips are additive and lie on a layer of their own, so they move the mouth on top
    // of whatever dance or trick is running.
    for (const char* clip : {"singopen", "singclose", "singshake"}) {
        animation[clip].layer = kMouthLayer;
        animation[clip].additive = true;
    }
    // A song may have been started before this runs; its dance must not be replaced by idle.
    if (!playing) animation.play("idle");
}

void DogSing::StartSong(std::vector<Cue> cues) {
    cueList = std::move(cues);
    // The sort is stable, so cues with equal times keep their order in the file and the later one
    // decides the state.
    std::ranges::stable_sort(cueList, {}, &Cue::time);
    startTime = Time::now();
    cueIndex = 0;
    lyricsIndex = 0;
    playing = true;
    DogClick::clickAllowed = false;
    node().animation().crossFade("dance_beat");
    node().animation().crossFade("singclose");
}

void DogSing::StopSong() {
    playing = false;
    DogClick::clickAllowed = true;
    node().animation().crossFade("idle", 1);
    node().animation().crossFade("singclose", 0.1f);
}

void DogSing::ChangeDance() {
    Animation& animation = node().animation();
    if (!playing) {
        animation.crossFade(Random::pick(kTricks));
        return animation.crossFadeQueued("idle");
    }
    // The index is raised before it is used: from 0 the first change plays entry 1, "dance_beat",
    // and the fifth entry 5, "dance_wild2".
    animIndex = animIndex < kLastInOrder ? animIndex + 1 : Random::range(kLastInOrder, int(std::size(animList)));
    animation.crossFade(animList[animIndex], 0.5f);
    // Every dance is counted from the song's start, which keeps it on the beat.
    animation[animList[animIndex]].time = Time::now() - startTime;
}

void DogSing::update() {
    // Outside a song the wish is closed and still in every frame; act compares it with the old
    // state, so a trick is not cut short by a new fade to idle.
    mouthState = playing ? Mouth::Unchanged : Mouth::Close;
    danceState = playing ? Dance::Unchanged : Dance::Stop;
    // A slow frame may have several cues to catch up on. The mouth then shows the last of them,
    // but onWord is still told of each word, so the lyrics keep pace.
    while (playing && cueIndex < cueList.size() && Time::now() - startTime >= cueList[cueIndex].time)
        apply(cueList[cueIndex++]);
    act();
}

void DogSing::apply(const Cue& cue) {
    switch (cue.state) {
    case Cue::kDanceOn: danceState = Dance::Play; break;
    case Cue::kDanceOff: danceState = Dance::Stop; break;
    case Cue::kMouthOpen:
        mouthState = Mouth::Open;
        if (onWord) onWord(lyricsIndex++);
        break;
    case Cue::kMouthClosed: mouthState = Mouth::Close; break;
    case Cue::kMouthShaking: mouthState = Mouth::Vibrate; break;
    case Cue::kAllOff:
        mouthState = Mouth::Close;
        danceState = Dance::Stop;
        break;
    default: break;
    }
}

// Stop during a song leaves the running dance alone, yet it is remembered: without a Stop between
// them, a second Play would count as no change.
void DogSing::act() {
    Animation& animation = node().animation();
    if (danceState != Dance::Unchanged && danceState != oldDanceState) {
        oldDanceState = danceState;
        if (danceState == Dance::Play)
            ChangeDance();
        else if (!playing)
            animation.crossFade("idle", 1);
    }
    if (mouthState != Mouth::Unchanged && mouthState != oldMouthState) {
        oldMouthState = mouthState;
        animation.crossFade(mouthState == Mouth::Open    ? "singopen"
                            : mouthState == Mouth::Close ? "singclose"
                                                         : "singshake",
                            0.1f);
    }
}

} // namespace blorvy::dance
