#pragma once

#include "hub/film.h"

/// The films between activities. Each function fills the scene that has just opened.
namespace blorvy::hub {

// A new learner's first minutes, in the yard
void playGameIntro();
void playDogChoice();

// The television shows
void playLessonIntro();
void playNextLetters();
void playWordsToBuild();
void playWordsToRhyme();
void playWordsToFind();

// Short ways from one activity to the next
void playApplause();
void playPaintCall();
void playAlphabetEnd();
void playArrival();
void playLessonEnd();
void playPreview();

// Awards
void playBookPrinting();
void playBookAndDvd();
void playGraduation();

// What their scripts share

inline const std::string kLines = "sfx/movies/", kCoachLines = "sfx/coach/";
inline const std::string kCheer = kLines + "Pux_Emote_01", kReward = kLines + "Reward_01",
                         kWhooshDown = kLines + "Whoosh_Down_01", kWhooshUp = kLines + "Whoosh_Up_01";

/// One of two hand claps at each frame, as that field of a cue.
std::vector<Cue> claps(std::initializer_list<int> frames, std::string Cue::*kind = &Cue::effect);
/// A cue's call: coloured stars fly from that node.
std::function<void(Film&)> starsAt(std::string who);
/// A cue's call: shows the text on the studio's television.
std::function<void(Film&)> onTelevision(std::string text);
/// The speed at which a film of that length lasts at least so long.
inline float slowedToLast(float seconds, float atLeast) {
    return std::min(seconds / atLeast, 1.f);
}

} // namespace blorvy::hub
