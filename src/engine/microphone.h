#pragma once

#include "engine/audio.h"

/// Recording, 16 kHz mono.
namespace blorvy::microphone {

inline constexpr int kRate = 16000;

class Device {
public:
    virtual ~Device() = default;
    virtual bool isPresent() = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    /// Called once a step while open: appends what has been captured. False when the device is gone.
    virtual bool read(AudioClip::Samples& samples) = 0;
};
/// There is no microphone until one is set.
void setDevice(std::unique_ptr<Device> device);
std::unique_ptr<Device> systemDevice();

bool isPresent();
/// Begins a new take, which ends by itself after `maxSeconds` or when the device vanishes.
bool start(float maxSeconds);
void stop();
bool isRecording();
/// The take so far; its size is the write position. It stays until the next take, `discard` or the scene's end.
const AudioClip::Samples& samples();
void discard();

} // namespace blorvy::microphone
