#pragma once

#include "engine/audio.h"

namespace blorvy {

/// One take from the microphone. It is held in memory only: a child's voice reaches the disk encrypted or not at all.
class MicRecorder {
public:
    static bool HasMicrophone();
    /// The WAV file of a kept take, of whose path only the file name counts; "" when it is missing or damaged.
    static std::string GetLastRecording(const std::string& path);

    MicRecorder() = default;
    MicRecorder(const MicRecorder&) = delete;
    ~MicRecorder();

    /// For that many whole seconds at most. False when the microphone does not start.
    bool start(float seconds);
    /// Ends the take; silence at both ends is dropped.
    void stop();
    /// Also false once the time is up or the microphone has vanished.
    bool isRecording() const;
    /// Null before `stop`, and when nothing was heard.
    const ClipPtr& take() const { return recordedClip; }
    /// Whether the take holds any sample above 0.
    bool CheckLastRecording() const;

    /// For a meter, 0 to 1: it rises at once and falls back slowly. Ask once in a step.
    float getPeakPower();
    /// The mean level, 0 at -80 dB and 1 at full scale.
    float getAvgPower() const;

private:
    bool mStarted = false;
    ClipPtr recordedClip;
    float maxPeak = 0;
};

} // namespace blorvy
