#pragma once

#include "flow/hook.h"

#include <string>

/// The upward calls that the foundation makes, and those that several areas share. Each is named after what it stands
/// for; whoever owns the far end connects it in `app`. A call that one area alone makes is a hook in that area's
/// header.
namespace blorvy::calls {

// The learner and the course.
inline Hook<void(bool sendMessage)> quitButtonExit;     ///< the rule behind `Common::QuitButtonExit`
inline Hook<bool(const std::string& word)> isName;      ///< `Word::isName`
inline Hook<bool(const std::string& name)> isStoryName; ///< `Curriculum::IsProperName`
/// `PostFixGfx` of a phoneme in `DataSet::Phonemes`; "" for one that is not there.
inline Hook<std::string(const std::string& phoneme)> phonemePictureName;

// The coach and the HUD.
inline Hook<void(const std::string& sound, float seconds)> showSubtitle; ///< `Subtitle::SetText`
inline Hook<void()> toggleCoachPause;  ///< `Coach::The->TogglePause`, if there is a coach
inline Hook<void()> toggleMusicPause;  ///< `MusicPlayer::PauseMusic`
inline Hook<bool()> isPlayButtonShown; ///< `PauseMenu::mPlayButtonTimer` is not 0
inline Hook<bool()> isWelding;         ///< `ScoreBoard::The->IsWelding`, if there is a board
inline Hook<bool()> filmSpeaks;        ///< `justPlaySfx::IsSpeaking`: a film's speech plays or waits

// Scenes.
inline Hook<void(bool paused)> pauseLessonPage;    ///< `GameSelector::SP->Pause`, if a page is up
inline Hook<void()> addRewardTime;                 ///< `activityboard::AddRewardTime`
inline Hook<void(float elapsed)> updateRewardTime; ///< `activityboard::UpdateRewardTime`
inline Hook<void()> refreshHFW;                    ///< `activityboard::RefreshHFW`
inline Hook<void()> resetVocabExam;                ///< `Pool::ResetVocabExam`
inline Hook<void()> stopDanceStudio;               ///< `DanceStudio::Stop`

} // namespace blorvy::calls
