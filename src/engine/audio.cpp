/*
 * Keeps playback as state that moves on in fixed steps, with no sound device needed. Each source
 * enters its address in a shared list when built and leaves it when destroyed; a step walks that
 * list, moves the playing ones on, and loops or stops those that reach their end. Starts, resumes
 * and seeks each draw a new number from one shared counter, and two listeners hear of starts and
 * of early silences.
 */
#include "engine/audio.h"

#include "engine/clock.h"
#include "engine/inner/world.h"

#include <algorithm>
#include <list>
#include <utility>

namespace blorvy {
namespace {

std::uint64_t gRuns = 0;
float gMasterVolume = 1;
std::function<void(const AudioSource&)> gListener, gCutListener;
// A list, because sources cannot be copied and `all()` holds their addresses, which must not
// change.
std::list<AudioSource> gOneShots;

float sampleAt(const AudioClip::Samples& samples, long index) {
    return index >= 0 && index < std::ssize(samples) ? samples[index] / 32768.f : 0;
}

} // namespace

AudioClip::AudioClip(std::string name, int rate, long sampleCount, std::function<Samples()> source)
    : mPath(std::move(name)), mRate(std::max(rate, 1)), mSampleCount(sampleCount), mSource(std::move(source)) {}

ClipPtr AudioClip::fromSamples(std::string name, Samples samples, int rate) {
    auto clip = std::make_shared<AudioClip>(std::move(name), rate, samples.size(), nullptr);
    clip->mSamples = std::move(samples);
    return clip;
}

std::string AudioClip::name() const {
    // Without a slash, `npos + 1` wraps to 0 and the whole path is the name.
    return mPath.substr(mPath.rfind('/') + 1);
}

const AudioClip::Samples& AudioClip::samples() const {
    // Emptied before it is called, so the source decodes once at most.
    if (mSource) mSamples = std::exchange(mSource, nullptr)();
    return mSamples;
}

std::vector<AudioSource*>& AudioSource::all() {
    static auto& sources = *std::make_unique<std::vector<AudioSource*>>().release(); // outlives static sources
    return sources;
}

AudioSource::AudioSource() {
    all().push_back(this);
}

AudioSource::~AudioSource() {
    stop();
    std::erase(all(), this);
}

void AudioSource::advanceAll() {
    for (AudioSource* source : all()) {
        if (!source->isPlaying()) continue;
        source->mTime += Time::kStep * std::max(source->pitch, 0.f);
        if (source->mTime < source->length()) continue;
        // The remainder keeps the overshoot: 2.01 s into a 2 s loop goes on at 0.01 s. A looping
        // clip of no length stops, as `fmod` by 0 gives no number.
        if (source->loop && source->length() > 0)
            source->mTime = std::fmod(source->mTime, source->length());
        else
            source->stop();
    }
    gOneShots.remove_if([](const AudioSource& source) { return !source.isPlaying(); });
}

void AudioSource::setClip(ClipPtr clip) {
    stop();
    mClip = std::move(clip);
}

void AudioSource::play(ClipPtr clip) {
    setClip(std::move(clip));
    play();
}

void AudioSource::play() {
    if (!mClip) return;
    // A resumed clip is not reported to `gListener` as a start.
    if (isPaused()) return resume();
    if (isPlaying() && gCutListener) gCutListener(*this);
    if (isPlaying()) mTime = 0;
    mState = State::Playing;
    mRun = ++gRuns;
    if (gListener) gListener(*this);
}

void AudioSource::pause() {
    if (!isPlaying()) return;
    mState = State::Paused;
    if (gCutListener) gCutListener(*this);
}

void AudioSource::resume() {
    if (!isPaused()) return;
    mState = State::Playing;
    mRun = ++gRuns;
}

void AudioSource::stop() {
    // Comes before the rewind and, from `setClip`, before the clip is replaced, so the listener
    // still sees both. A clip that ran out has reached its length and is not reported as cut.
    if (mState != State::Stopped && mTime < length() && gCutListener) gCutListener(*this);
    mState = State::Stopped;
    mTime = 0;
}

void AudioSource::setTime(float seconds) {
    mTime = std::clamp(seconds, 0.f, length());
    mRun = ++gRuns;
}

std::array<float, 128> AudioSource::output() const {
    std::array<float, 128> values{};
    if (!isPlaying()) return values;
    // At time 0 this is -128, and `sampleAt` gives silence for indices outside the clip.
    long index = static_cast<long>(mTime * mClip->rate()) - values.size();
    for (float& value : values) value = sampleAt(mClip->samples(), index++);
    return values;
}

float AudioSource::level() const {
    if (!isPlaying()) return 0;
    const auto& samples = mClip->samples();
    const long end = static_cast<long>(mTime * mClip->rate()), count = std::max(mClip->rate() / 30, 1);
    float sum = 0;
    for (long i = end - count; i < end; ++i) sum += sampleAt(samples, i) * sampleAt(samples, i);
    return std::sqrt(sum / count);
}

void inner::stopOneShots() {
    gOneShots.clear();
}

void audio::playOneShot(ClipPtr clip, float volume) {
    // With a null clip the source stays stopped, and the next `advanceAll` removes it.
    AudioSource& source = gOneShots.emplace_back();
    source.volume = volume;
    source.play(std::move(clip));
}

float audio::masterVolume() {
    return gMasterVolume;
}

void audio::setMasterVolume(float volume) {
    gMasterVolume = clamp01(volume);
}

void audio::setListener(std::function<void(const AudioSource&)> listener) {
    gListener = std::move(listener);
}

void audio::setCutListener(std::function<void(const AudioSource&)> listener) {
    gCutListener = std::move(listener);
}

} // namespace blorvy
