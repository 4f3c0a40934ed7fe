/*
 * Plays clips on a pool of voices that grows when none is free. Every play passes through
 * PlaySfxLooped, which leaves the index of the chosen voice in mLastASNdx, and the other calls
 * take such an index. One callback at a time can wait for its voice to end, and it runs only from
 * Poll. In a game pause Poll stops what plays while CheckPause holds it for later, so the owner's
 * choice between them decides whether sounds outlast the pause.
 */
#include "coach/sfx_player.h"

#include "coach/subtitle.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/locale.h"

#include <utility>

namespace blorvy {

void SfxPlayer::Init(std::string path) {
    mPath = std::move(path);
    mAudioSources.clear();
    mLastASNdx = mCallbackNdx = -1;
}

AudioSource* SfxPlayer::source(int index) {
    return index >= 0 && index < std::ssize(mAudioSources) ? &mAudioSources[index] : nullptr;
}

AudioSource& SfxPlayer::GetFreeAudiosource() {
    // When no voice is free, the loop ends with the index equal to the pool's size, which is the
    // place that emplace_back then fills: with voices 0 and 1 playing it ends at 2. A paused voice
    // counts as taken, so that a new sound does not replace the one it holds.
    for (mLastASNdx = 0; AudioSource* voice = source(mLastASNdx); ++mLastASNdx)
        if (!voice->isPlaying() && !voice->isPaused()) return *voice;
    return mAudioSources.emplace_back();
}

float SfxPlayer::PlaySfxLooped(const std::string& name, const std::string& path, bool loop, float pitch) {
    const std::string sound = (path.empty() ? mPath : path) + name;
    const ClipPtr clip = AB::Load<AudioClip>(Locale::GetSfxPath(sound));
    curLength = clip ? clip->length() : 0;
    Subtitle::SetText(sound, clip ? curLength : -1);

    AudioSource& voice = GetFreeAudiosource();
    voice.volume = 1;
    voice.pitch = pitch;
    voice.loop = loop;
    voice.play(clip);
    return curLength;
}

float SfxPlayer::PlaySfx(const std::string& name, const std::string& path, SfxCallback callback) {
    const float length = PlaySfx(name, path);
    mCallback = std::move(callback);
    // Only after the play does mLastASNdx name this sound's voice. An empty callback leaves
    // nothing awaited.
    mCallbackNdx = mCallback ? mLastASNdx : -1;
    return length;
}

void SfxPlayer::Poll() {
    if (Common::IsPaused())
        for (int index = 0; source(index); ++index) Stop(index);

    const AudioSource* awaited = source(mCallbackNdx);
    if (!awaited || awaited->isPlaying() || awaited->isPaused()) return;
    // Disarmed while it runs, so that a callback which starts the next sound keeps the one that it gives with it.
    const int index = std::exchange(mCallbackNdx, -1);
    // Run from a copy, as the callback may itself call PlaySfx and overwrite mCallback. If voice 2
    // was awaited and the answer is false, 2 is awaited again, unless a new play has put its own
    // index there.
    const SfxCallback callback = mCallback;
    if (!callback() && mCallbackNdx < 0) mCallbackNdx = index;
}

bool SfxPlayer::IsPlaying(int index) const {
    return index >= 0 && index < std::ssize(mAudioSources) && mAudioSources[index].isPlaying();
}

bool SfxPlayer::IsPlayingAnyExcept(int except) const {
    for (int index = 0; index < std::ssize(mAudioSources); ++index)
        if (index != except && IsPlaying(index)) return true;
    return false;
}

void SfxPlayer::SetVolume(int index, float volume) {
    if (AudioSource* voice = source(index)) voice->volume = volume;
}

void SfxPlayer::SetLoop(int index, bool loop) {
    if (AudioSource* voice = source(index)) voice->loop = loop;
}

void SfxPlayer::SetPitch(int index, float pitch) {
    if (AudioSource* voice = source(index)) voice->pitch = pitch;
}

void SfxPlayer::Pause(int index) {
    if (IsPlaying(index)) source(index)->pause();
}

void SfxPlayer::UnPause(int index) {
    if (AudioSource* voice = source(index); voice && !voice->isPlaying()) voice->play();
}

bool SfxPlayer::Stop(int index) {
    if (!IsPlaying(index)) return false;
    source(index)->pitch = 1;
    source(index)->stop();
    return true;
}

void SfxPlayer::StopAll() {
    for (AudioSource& voice : mAudioSources) {
        voice.pitch = 1;
        voice.stop();
    }
}

void SfxPlayer::PauseAll() {
    for (int index = 0; source(index); ++index) Pause(index);
    paused = true;
}

void SfxPlayer::UnPauseAll() {
    for (AudioSource& voice : mAudioSources) voice.resume();
    paused = false;
}

void SfxPlayer::CheckPause() {
    // Acts only when the two states differ, so a PauseAll made while the game runs is undone by
    // the next call.
    if (Common::IsPaused() != paused) paused ? UnPauseAll() : PauseAll();
}

void playSfxMC::onMessage(const Message& message) {
    if (message.name == "playSoundMC") playSoundMC(message.text());
}

} // namespace blorvy
