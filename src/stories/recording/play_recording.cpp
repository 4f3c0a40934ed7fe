/*
 * Plays a kept take by its path and reports back through callbacks, either of which may be empty;
 * success after a real take waits for the time that SoundManager::Play returned.
 */
#include "stories/recording/play_recording.h"

#include "coach/sound_manager.h"
#include "engine/log.h"
#include "stories/recording/mic_recorder.h"

namespace blorvy {

void PlayRecording::Play(const std::string& path, const Action& success, const Action& fail) {
    if (path.empty()) {
        if (success) success();
    } else if (const ClipPtr clip = AudioClip::decode(path, MicRecorder::GetLastRecording(path))) {
        const float length = SoundManager::Play(clip);
        if (success) after(length, success);
    } else {
        log::warning("The take {} cannot be played", path);
        if (fail) fail();
    }
}

} // namespace blorvy
