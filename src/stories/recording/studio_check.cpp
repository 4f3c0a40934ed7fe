/*
 * Opens the studio, leads through the microphone check, and shows the buttons in a timed
 * demonstration before the first line. The demonstration ends through OnSkip, whether the coach
 * has finished or the child skips, and only that marks it as seen; one cut short by reopening the
 * studio is shown again after the check.
 */
#include "coach/coach.h"
#include "foundation/timers.h"
#include "stories/recording/studio.h"

namespace blorvy {

void RecordingMain::open() {
    Coach::The->Stop();
    recorder.reset();
    if (!MicRecorder::HasMicrophone()) return microphoneFailed();
    enter(State::Opening);
    coachSay("record_coach_instructions_1", "sfx/");
}

void RecordingMain::startCheck() {
    Coach::The->Stop();
    enter(State::ClickRecord);
    coachSay("rec_mc_1", "sfx/");
    coachSay("rec_mc_3_tap", "sfx/");
}

void RecordingMain::closeMicCheckPanel() {
    Coach::The->Stop();
    initNextPage();
    // The line must be prepared first, because the demonstration displays it; OnSkip then prepares
    // it again for the real reading.
    if (introplay) demonstrate();
}

void RecordingMain::demonstrate() {
    enter(State::Demonstration);
    coachSay("pause");
    Coach::The->AddCallback(*this, [this] {
        // The times follow the words of the reminder.
        EventManager::AddTimerEvent(*this, 4, [this] { flashButton(Control::Record, 5, 0.5f); });
        EventManager::AddTimerEvent(*this, 9, [this] { flashButton(Control::Stop, 5, 0.5f); });
        EventManager::AddTimerEvent(*this, 11, [this] { mShowsSavePanel = true; });
        EventManager::AddTimerEvent(*this, 15, [this] { flashButton(Control::Yes, 3, 0.5f); });
        EventManager::AddTimerEvent(*this, 18, [this] { flashButton(Control::No, 3, 0.5f); });
        EventManager::AddTimerEvent(*this, 24, [this] { mShowsSavePanel = false; });
    });
    coachSay("rec_reminder", "sfx/");
    Coach::The->AddCallback(*this, [this] { OnSkip(); });
}

void RecordingMain::OnSkip() {
    EventManager::RemoveTimerEvents();
    Coach::The->Stop();
    introplay = false;
    initNextPage();
}

void RecordingMain::flashButton(Control control, int times, float seconds) {
    // Five times 0.5 s gives a period of 1 s and 5 s in all, each period half lit and half dark.
    mFlash = {control, 2 * seconds, 2 * seconds * times};
}

} // namespace blorvy
