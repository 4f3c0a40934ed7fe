/*
 * Records one take at a time through the engine's microphone, meters it while it runs, and turns
 * it into a clip when stopped. The flag set by a successful start decides whether stop has
 * anything to do, so the destructor can call it in every case. Both meters read the newest 512
 * samples.
 */
#include "stories/recording/mic_recorder.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/microphone.h"
#include "server/session.h"

#include <algorithm>
#include <span>
#include <utility>

namespace blorvy {
namespace {

constexpr size_t kWindow = 512;
constexpr float kFullScale = 32768;

/// Empty until more than a window has been recorded.
std::span<const std::int16_t> latestSamples() {
    const std::span<const std::int16_t> all = microphone::samples();
    // With 512 samples or fewer the span is empty, and both meters then answer 0.
    return all.last(all.size() > kWindow ? kWindow : 0);
}

} // namespace

bool MicRecorder::HasMicrophone() {
    return microphone::isPresent();
}

std::string MicRecorder::GetLastRecording(const std::string& path) {
    const std::string file = path.substr(path.rfind('/') + 1);
    // "a/b/x.wav" loads "x". Without a slash rfind gives npos, and npos + 1 wraps round to 0, so
    // the whole string counts as the file name.
    return Duvazuz::loadRecording(file.substr(0, file.rfind(".wav")));
}

MicRecorder::~MicRecorder() {
    stop();
}

bool MicRecorder::start(float seconds) {
    mStarted = microphone::start(std::trunc(seconds));
    if (!mStarted) log::error("Could not start recording!");
    return mStarted;
}

void MicRecorder::stop() {
    if (!std::exchange(mStarted, false)) return;
    microphone::stop();
    // The samples have to be fetched before the microphone discards them.
    AudioClip::Samples samples = microphone::samples();
    microphone::discard();
    while (!samples.empty() && samples.back() == 0) samples.pop_back();
    samples.erase(samples.begin(),
                  std::find_if(samples.begin(), samples.end(), [](int sample) { return sample != 0; }));
    if (!samples.empty()) recordedClip = AudioClip::fromSamples("take", std::move(samples), microphone::kRate);
}

bool MicRecorder::CheckLastRecording() const {
    if (!recordedClip) return false;
    const AudioClip::Samples& samples = recordedClip->samples();
    return std::any_of(samples.begin(), samples.end(), [](int sample) { return sample > 0; });
}

bool MicRecorder::isRecording() const {
    return mStarted && microphone::isRecording();
}

float MicRecorder::getPeakPower() {
    if (latestSamples().empty()) return 0;
    int peak = 0;
    for (const int sample : latestSamples()) peak = std::max(peak, std::abs(sample));
    // A peak of 3277 is a tenth of full scale and gives 0.5; from about 6554 on the meter is full.
    const float level = clamp01(peak / kFullScale * 5);
    // A falling level closes 2 * delta of the gap, so a second call in the same frame would make
    // it sink faster.
    return maxPeak = level < maxPeak ? lerp(maxPeak, level, 2 * Time::delta()) : level;
}

float MicRecorder::getAvgPower() const {
    float sum = 0;
    for (const int sample : latestSamples()) sum += std::abs(sample) / kFullScale;
    // A mean of 0.01 is -40 dB and gives 0.5. A sum of 0 has no finite logarithm and is answered
    // with 0.
    return sum > 0 ? clamp01((20 * std::log10(sum / kWindow) + 80) / 80) : 0;
}

} // namespace blorvy
