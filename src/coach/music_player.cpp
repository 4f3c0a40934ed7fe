/*
 * Plays one looping theme at a time and changes it by fading out, swapping the clip and fading in.
 * A request only records `newTheme` and the state; `update` moves the volume and makes the swap
 * once it reaches silence. `playbackVolume` is the learner's level and `curVolume` the level of
 * the moment, which a fade moves towards it. The learner's id is compared on every update and
 * before requests, so a change of learner brings in that learner's stored volume.
 */
#include "coach/music_player.h"

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/preferences.h"
#include "flow/calls.h"
#include "foundation/basics.h"
#include "profile/player_data.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr float kFullLevel = 0.11f; ///< well under the voice
// From full level to silence takes 0.11 / 0.4, about 0.28 seconds.
constexpr float kFadePerSecond = 0.4f;

struct Theme {
    std::string_view name, clip;
};
constexpr Theme kThemes[] = {
    {"menu2", "music/blorvypuxes_theme_1"}, {"snowboard", "music/dog_park"},        {"pool", "music/treadmilll"},
    {"bump", "music/climbing_wall"},        {"rewardroom", "music/reward_tune_01"}, {"letterpaint", "music/bmusic"},
    {"superhero", "sfx/superpux_v2"},       {"menu1", "music/Five Beat Loop"},      {"none", ""},
};
/// With a letter after it: that letter's song, which is played once.
constexpr std::string_view kLetterSong = "abcsong_";

// Exactly one small letter must follow: "abcsong_b" passes, "abcsong_" and "abcsong_B" do not.
bool isLetterSong(const std::string& theme) {
    return theme.size() == kLetterSong.size() + 1 && theme.starts_with(kLetterSong) && theme.back() >= 'a' &&
           theme.back() <= 'z';
}

// An empty path, from "none", means silence; no value means an unknown theme, which leaves the
// present music playing.
std::optional<std::string> clipOf(const std::string& theme) {
    if (isLetterSong(theme)) return std::string("music/") + theme.back();
    for (const Theme& known : kThemes)
        if (known.name == theme) return std::string(known.clip);
    return std::nullopt;
}

std::string volumeKey() {
    return std::to_string(PlayerData::GetPuxID()) + ".musicVolume";
}

} // namespace

float MusicPlayer::storedVolume() {
    // A learner with nothing stored gets full volume.
    return std::clamp(DevicePrefs::getInt(volumeKey(), 100), 0, 100) / 100.f;
}

void MusicPlayer::storeVolume(float volume) {
    // Kept as a whole percentage with the fraction dropped, so 0.756 is read back as 0.75.
    DevicePrefs::setInt(volumeKey(), static_cast<int>(volume * 100));
}

void MusicPlayer::PlayMusicTheme(const std::string& theme) {
    if (!The) return Common::Log("music not set - cannot find player!");
    The->followLearner();
    // At volume 0 the request is not remembered either: turning the volume up later does not start
    // that theme.
    if (The->playbackVolume > 0) The->ChangeThemeTo(theme);
}

void MusicPlayer::PauseMusic() {
    if (!The) return;
    AudioSource& source = The->mSource;
    if (!Common::IsPaused())
        source.resume();
    else if (source.isPlaying())
        source.pause();
}

void MusicPlayer::SetMusicVolume(float volume) {
    if (!The) return;
    The->followLearner();
    The->SetVolume(volume);
}

float MusicPlayer::GetMusicVolume() {
    return The ? The->playbackVolume / kFullLevel : 0;
}

std::string MusicPlayer::GetMusicTheme() {
    return The ? The->musicTheme : "";
}

void MusicPlayer::onCreate() {
    if (!The) The = this;
    followLearner();
}

void MusicPlayer::followLearner() {
    // `mLearner` starts without a value, so the first call always loads a volume.
    if (mLearner == PlayerData::GetPuxID()) return;
    mLearner = PlayerData::GetPuxID();
    SetVolume(storedVolume());
}

void MusicPlayer::SetVolume(float volume) {
    playbackVolume = clamp01(volume) * kFullLevel;
    // In a fade the volume may drop at once but not rise; the fade itself climbs to the new level.
    curVolume = state == State::Steady ? playbackVolume : std::min(curVolume, playbackVolume);
    mSource.volume = curVolume;
}

void MusicPlayer::ChangeThemeTo(const std::string& theme) {
    mSource.resume();
    // Compared with the last request, not with what is heard, so repeating a request in mid-fade
    // changes nothing. The very first theme starts without a fade.
    if (theme == newTheme) return;
    if (newTheme.empty())
        SetMusicTheme(theme);
    else
        state = State::FadeOut;
    newTheme = theme;
}

void MusicPlayer::SetMusicTheme(const std::string& name) {
    // If the old theme is asked for again before the fade-out ends, its clip plays on and only the
    // volume dips.
    if (name == musicTheme) return;
    const auto path = clipOf(name);
    if (!path) return Common::LogWarning("not a valid theme: " + name);

    musicTheme = name;
    mSource.loop = !isLetterSong(name);
    if (path->empty())
        mSource.setClip(nullptr);
    else if (ClipPtr clip = assets::clip(*path))
        mSource.play(std::move(clip));
    else
        Common::LogWarning("Cannot load " + *path);
}

void MusicPlayer::update() {
    // A second player stays idle, so the reward time is counted once.
    if (The != this) return;
    calls::updateRewardTime(Time::delta());
    followLearner();
    // Quitting from the pause board ends the pause without the toggle.
    if (!Common::IsPaused()) mSource.resume();
    if (state == State::Steady) return;

    const float goal = state == State::FadeOut ? 0 : playbackVolume;
    mSource.volume = curVolume = moveTowards(curVolume, goal, kFadePerSecond * Time::delta());
    if (curVolume != goal) return;
    if (state == State::FadeOut) SetMusicTheme(newTheme);
    state = state == State::FadeOut ? State::FadeIn : State::Steady;
}

} // namespace blorvy
