/*
 * Records one take at a time from a replaceable device. `start` opens the device,
 * `inner::readMicrophone` pulls what was captured into `gTake`, and `stop` closes the device but
 * keeps the take until `discard`. `gRecording` is true just while `gDevice` exists and has been
 * opened, which is why `stop` and `readMicrophone` use the pointer without checking it.
 */
#include "engine/microphone.h"

#include "engine/inner/speakers.h"
#include "engine/inner/world.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace blorvy {
namespace microphone {
namespace {

class SystemDevice final : public Device {
public:
    ~SystemDevice() override { close(); }

    bool isPresent() override {
        if (mDevice) return true;
        // Some systems list a default device that cannot be opened, so only opening tells; it is too slow for every
        // step.
        if (mProbedScene != scene::visit()) {
            mProbedScene = scene::visit();
            open();
            close();
        }
        // Within a scene this repeats the outcome of the last probe, `open` or `read`, so a device
        // lost while reading counts as absent until the next scene's probe.
        return mOpened;
    }

    bool open() override {
        mDevice =
            Speakers::openDevice([] { return alcCaptureOpenDevice(nullptr, kRate, AL_FORMAT_MONO16, 2 * kRate); });
        if (mDevice) alcCaptureStart(mDevice);
        return mOpened = mDevice != nullptr;
    }

    void close() override {
        if (mDevice) alcCaptureCloseDevice(mDevice);
        mDevice = nullptr;
    }

    bool read(AudioClip::Samples& samples) override {
        // Starts as 1 so that a system that does not answer the query counts as connected.
        ALCint connected = 1, count = 0;
        alcGetIntegerv(mDevice, ALC_CONNECTED, 1, &connected);
        alcGetIntegerv(mDevice, ALC_CAPTURE_SAMPLES, 1, &count);
        samples.resize(samples.size() + count);
        if (count > 0) alcCaptureSamples(mDevice, &samples[samples.size() - count], count);
        return mOpened = connected;
    }

private:
    ALCdevice* mDevice = nullptr;
    int mProbedScene = -1;
    bool mOpened = false;
};

std::unique_ptr<Device> gDevice;
AudioClip::Samples gTake;
size_t gMaxSamples = 0;
bool gRecording = false;

} // namespace

void setDevice(std::unique_ptr<Device> device) {
    // The old device has to be closed before it is replaced.
    stop();
    gDevice = std::move(device);
}

std::unique_ptr<Device> systemDevice() {
    return std::make_unique<SystemDevice>();
}

bool isPresent() {
    return gDevice && gDevice->isPresent();
}

bool start(float maxSeconds) {
    discard();
    gMaxSamples = static_cast<size_t>(std::max(maxSeconds, 0.f) * kRate);
    return gRecording = isPresent() && gDevice->open();
}

void stop() {
    if (gRecording) gDevice->close();
    gRecording = false;
}

bool isRecording() {
    return gRecording;
}

const AudioClip::Samples& samples() {
    return gTake;
}

void discard() {
    stop();
    gTake = AudioClip::Samples();
}

} // namespace microphone

void inner::readMicrophone() {
    using namespace microphone;
    if (!gRecording) return;
    if (!gDevice->read(gTake) || gTake.size() >= gMaxSamples) stop();
    // With a limit of 8000, a take of 7900 that reads 300 more stops and is cut back from 8200 to
    // 8000.
    gTake.resize(std::min(gTake.size(), gMaxSamples));
}

} // namespace blorvy
