#include "engine/inner/speakers.h"

#include "engine/log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace blorvy {
namespace {

/// The device runs a little behind the steps. Within this much, a clip keeps its first and its last sound.
constexpr float kLag = 0.12f;
/// What the device still holds once the last clip has ended plays out before it stops mixing.
constexpr auto kLastSound = std::chrono::milliseconds(250);
/// Every clip of the game is sampled at this rate or at 16 kHz: mixing at a higher one would only work out more samples
/// of the same sound, and the output limiter with them. What plays the device's output at its own rate converts it.
constexpr ALCint kMixingRate = 22050;

} // namespace

Speakers::Speakers() : mDevice(alcOpenDevice(nullptr)) {
    const ALCint attributes[] = {ALC_FREQUENCY, kMixingRate, 0};
    if (mDevice) mContext = alcCreateContext(mDevice, attributes);
    if (!mContext || !alcMakeContextCurrent(mContext)) {
        log::warning("There is no sound device, so the game will be silent.");
        return;
    }
    if (alcIsExtensionPresent(mDevice, "ALC_SOFT_pause_device")) {
        mPause = reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(mDevice, "alcDevicePauseSOFT"));
        mResume = reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(mDevice, "alcDeviceResumeSOFT"));
    }
    rest(true);
}

Speakers::~Speakers() {
    silence();
    alcMakeContextCurrent(nullptr);
    if (mContext) alcDestroyContext(mContext);
    if (mDevice) alcCloseDevice(mDevice);
}

Speakers::Voice Speakers::startVoice(const AudioSource& source) {
    Voice voice;
    const auto& samples = source.clip()->samples();
    alGenBuffers(1, &voice.buffer);
    alBufferData(voice.buffer, AL_FORMAT_MONO16, samples.data(), samples.size() * 2, source.clip()->rate());
    alGenSources(1, &voice.source);
    alSourcei(voice.source, AL_BUFFER, voice.buffer);
    if (source.time() > kLag) alSourcef(voice.source, AL_SEC_OFFSET, source.time());
    return voice;
}

void Speakers::release(Voice& voice) {
    alDeleteSources(1, &voice.source);
    alDeleteBuffers(1, &voice.buffer);
}

void Speakers::rest(bool resting) {
    if (resting == mResting || !mPause || !mResume) return;
    mResting = resting;
    (resting ? mPause : mResume)(mDevice);
}

void Speakers::follow() {
    if (!mContext) return;
    for (auto& [run, voice] : mVoices) voice.wanted = false;
    for (const AudioSource* source : AudioSource::all()) {
        if (!source->isPlaying()) continue;
        const bool isNew = !mVoices.contains(source->mRun);
        // At once, in the step that starts the clip: the device's own lag is all that it waits.
        if (isNew) rest(false);
        Voice& voice = mVoices[source->mRun];
        if (isNew) voice = startVoice(*source);
        voice.wanted = true;
        voice.secondsLeft = source->loop ? 1e9f : source->length() - source->time();
        alSourcef(voice.source, AL_GAIN, source->mute ? 0 : std::max(source->volume, 0.f) * audio::masterVolume());
        alSourcef(voice.source, AL_PITCH, std::max(source->pitch, 0.01f));
        alSourcei(voice.source, AL_LOOPING, source->loop);
        if (isNew) alSourcePlay(voice.source);
    }
    std::erase_if(mVoices, [](auto& entry) {
        Voice voice = entry.second;
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (voice.wanted || (state == AL_PLAYING && voice.secondsLeft < kLag)) return false;
        release(voice);
        return true;
    });
    if (!mVoices.empty())
        mSilentSince.reset();
    else if (!mSilentSince)
        mSilentSince = std::chrono::steady_clock::now();
    else if (std::chrono::steady_clock::now() - *mSilentSince >= kLastSound)
        rest(true);
}

bool Speakers::playsOnce() {
    return std::ranges::any_of(AudioSource::all(),
                               [](const AudioSource* source) { return source->isPlaying() && !source->loop; });
}

void Speakers::silence() {
    for (auto& [run, voice] : mVoices) release(voice);
    mVoices.clear();
    rest(true);
}

} // namespace blorvy
