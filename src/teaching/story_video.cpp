/*
 * Plays a story video when a click message comes, either through Teaching or as a full-screen
 * movie. update carries the state from Play over AfterPlay back to Idle; on the full-screen path
 * it also takes the time watched off the reward time.
 */
#include "teaching/story_video.h"

#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/log.h"
#include "flow/settings.h"
#include "server/session.h"
#include "teaching/movies.h"
#include "teaching/teaching.h"

namespace blorvy {

void playMP4::onMessage(const Message& message) {
    if (message.name == "GetClicked") GetClicked(message.number());
}

void playMP4::GetClicked(int id) {
    log::info("PlayMP4::GetClicked({})", id);
    const std::string movie = mMovieName.empty() ? StoryFolders::GetStoryPath(0) : mMovieName;
    if (!movie.empty()) PlayMovie(movie);
}

void playMP4::PlayMovie(const std::string& name) {
    if (!RewardRoomFlags::playMovieEnabled) return;
    if (LocaleSettings::useScaleForm) {
        Teaching::StartMovies("viru/" + name + "/linear_as3.swf", nullptr, "kivetito_2", Curriculum::bookHalf);
        Teaching::Play();
        // StartMovies has switched playMovieEnabled off, so further clicks are refused until it is
        // set again.
        state = State::AfterPlay;
    } else {
        fileName = name + ".mp4";
        state = State::Play;
    }
}

void playMP4::update() {
    if (state != lastState) {
        lastState = state;
        log::info("state = {}", state == State::Play ? "play" : state == State::AfterPlay ? "afterplay" : "");
    }
    if (state == State::Play) return playFullScreen();
    if (state != State::AfterPlay) return;
    RewardRoomFlags::bookIsPlaying = false;
    if (!LocaleSettings::useScaleForm) chargeRewardTime();
    state = State::Idle;
}

void playMP4::playFullScreen() {
    before = Duvazuz::GetNewTimeStamp();
    AB::PlayMovieSafe(fileName, true);
    // The call above returns at once, but the next update comes only after the movie, so AfterPlay
    // measures its whole length.
    state = State::AfterPlay;
    RewardRoomFlags::bookIsPlaying = true;
}

void playMP4::chargeRewardTime() {
    // Not 0 or less, which would read as no grant or as a fresh one: the board is to see the time run out.
    constexpr float kLastMoment = 0.2f;
    double& time = ActivityBoardFlags::rewardTime;
    if (time <= 0) return;
    // With 30 left, a video that took 10 leaves 20, while one that took 45 gives -15, which
    // becomes 0.2.
    time -= static_cast<double>(Duvazuz::GetNewTimeStamp() - before);
    if (time < 0) time = kLastMoment;
}

void playMP4::onDestroy() {
    RewardRoomFlags::bookIsPlaying = false;
}

} // namespace blorvy
