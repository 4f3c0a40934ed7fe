/*
 * Builds the reward room and directs one visit to it. start() picks the course: a forced reading
 * followed by the dog's show, the show of earned items, the lesson check, or a free visit.
 * update() then watches for a reason to leave, keeps book, film and name tags out of each other's
 * way, and advances whichever show is running. The exits made by the room itself pass through
 * leave(), which mHasLeft limits to one. What a visit is for arrives in static flags, which
 * onDestroy() clears for the next one.
 */
#include "rewards/room/reward_room.h"

#include "avatar/avatar.h"
#include "avatar/backpack.h"
#include "avatar/pux_name.h"
#include "coach/hud.h"
#include "coach/music_player.h"
#include "curriculum/curriculum.h"
#include "curriculum/curriculum_holder.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "foundation/movers.h"
#include "hub/film.h"
#include "server/session.h"
#include "teaching/movies.h"
#include "teaching/story_video.h"
#include "teaching/teaching.h"

#include <utility>

namespace blorvy {
namespace {

constexpr float kDaylight = 0.5f;

} // namespace

void rewardroom::build() {
    scene::spawn<CurriculumHolder>();
    Node& set = scene::instantiate("rewards/room");
    set.require("sunlight").add<Light>().intensity = kDaylight;

    const Node& view = set.require("BaseTarget");
    Camera& camera = Camera::createMain(view.position(), view.position() + view.forward());
    camera.fieldOfView = 45;
    // Every layer but the page surface's own is seen by this camera.
    camera.layerMask = ~(1u << PageSurface::kLayer);
    camera.node().add<VIruCamera>();
    camera.node().add<doInput>();
    camera.node().add<Teaching>();
    camera.node().add<rewardroom>();

    Node& book = set.require("BookPos");
    // The model has to be there before the book starts, because RRBook::start() takes the first
    // child of its node as the model.
    scene::instantiate("rewards/reading_book", &book);
    book.add<RRBook>();
    book.add<doClicked>(book, 0);
    Node& sensor = set.require("DVDSensor");
    putOnDvdCover(scene::instantiate("films/dvd", &sensor));
    sensor.add<playMP4>();
    sensor.add<doClicked>(sensor, 0);
    addGameHud({.scoreBoard = false});
}

void rewardroom::start() {
    // The room ends play time itself once the book is closed: the remark would cut into the book's words.
    ActivityBoardFlags::mIsSayRewardTimeUp = false;
    // Set by RRBook::start(), which has run by now thanks to the book's lower order().
    mBook = RRBook::mInstance;
    sunlight = scene::findComponent<Light>();
    canvas = scene::instantiate("rewards/screen", &node()).require("canvas");
    canvas->setActive(false);
    PuxMain::EntersModule(isLessoncheck ? "rewardroombook" : "rewardroom");
    MusicPlayer::PlayMusicTheme("rewardroom");

    mPux = Avatar::GetPux("PuxPos");
    dog = Avatar::EnableDog("dog_dummy");
    putOnBackpack(*mPux);

    mDVDSensor = scene::find("DVDSensor");
    removeDVD = !isDvdEarned();
    if (removeDVD)
        log::info("The story's DVD and the trophy are hidden: not earned yet");
    else
        log::info("The story's DVD is earned");
    for (const char* prize : {"DVDSensor", "trophy"})
        if (Node* found = scene::find(prize)) found->setActive(!removeDVD);

    if (mMovieVersion != 0) {
        // Called before mMovieVersion is cleared, because GetClicked() still reads it. This course
        // returns early: the backpack is not looked at, and the dog's show leads to the exit.
        mBook->GetClicked(RRBook::kForced);
        mMovieVersion = 0;
        goOn(DogShow::Reading);
    }
    const std::vector<std::string> inBackPack = EarnedShow::inBackPack();
    if (!inBackPack.empty()) log::info("The backpack holds {}", text::join(inBackPack, ", "));
    mBook->turnpageVisible = inBackPack.empty();
    if (!inBackPack.empty()) {
        // Also stops ordinary taps on the book, which GetClicked() refuses while this is false.
        playMovieEnabled = false;
        mEarnedShow.emplace(inBackPack, *mBook, *mPux);
    } else if (isLessoncheck) {
        mBook->ToTable();
    }

    // A visit with nothing to show and nothing to tap needs its way out too.
    mArrow = node().add<GreenButton>();
    mArrow->mSendMessage = true;
    // A lesson check has already sent its book to the table here, so its state is no longer the
    // waiting one and the arrow stays off.
    mArrow->enabled = mEarnedShow || (mBook->state() == RRBook::State_WaitforStart && !playMovieEnabled);
}

// Any one of three things earns the DVD: the lesson learned or its test reached; this mode
// learned, in lessons 1 and 2 or in the second half from sentence building on; or the story
// learned, again from that mode on. So in lesson 5, with sentence building learned but bookHalf 1,
// the lesson or the story must be learned too.
bool rewardroom::isDvdEarned() {
    Curriculum& curriculum = *Curriculum::The;
    const int lesson = PuxMain::GetLesson(), mode = PuxMain::GetModeI();
    const bool modeLearned = curriculum.IsModeLearned(PuxMain::GetCurrentMode());
    const bool isFromStoryOn = mode >= Curriculum::eSentenceBuilding;
    return curriculum.IsLessonLearned() || mode == Curriculum::eLessonTest ||
           (modeLearned && (lesson == 1 || lesson == 2 || (isFromStoryOn && Curriculum::bookHalf == 2))) ||
           (isFromStoryOn && curriculum.IsModeLearned("story"));
}

bool rewardroom::CanLeave() const {
    return ActivityBoardFlags::rewardTimeElapsed && !bookIsPlaying && !Teaching::working;
}

void rewardroom::update() {
    // Once the visit is over nothing below may run again, neither the shows nor a second exit.
    if (mHasLeft) return;
    // Elapsed time ends only a visit that came from the reward board, and never in the middle of
    // the dog's show.
    const bool timeIsUp = cameFromRewardBoard && CanLeave() && mMovieMode == DogShow::None;
    if (timeIsUp || mQuitAsked || mBook->isCheckOver()) return leave();

    // One thing at a time: no label over the page or the film, and no film over the open book.
    const bool isIdle = mBook->state() == RRBook::State_WaitforStart && !Teaching::working;
    showNameTags(isIdle);
    showMovie(Teaching::working); // a story video announces only its end
    mDVDSensor->collider->enabled = isIdle && !Common::IsPaused();
    // The two shows exclude each other: while there are earned items, the dog's steps are not run.
    if (!mEarnedShow) return runDogShow();
    mEarnedShow->update();
    // The end of the show takes the same way as the arrow, which records the items before leaving.
    if (mEarnedShow->isOver()) GreenButtonClicked();
}

// Clears the clock, so the times in runDogShow() count from the start of each step. The names
// follow the order of DogShow, and an empty clip leaves the dog's animation as it is.
void rewardroom::goOn(DogShow step, std::string_view dogClip) {
    static constexpr const char* kSteps[] = {"",         "Reading",  "Closing",  "Telling", "Resting",
                                             "Watching", "Praising", "Flipping", "Sitting", "Ending"};
    log::info("The dog's show goes to {}", kSteps[static_cast<int>(step)]);
    mMovieMode = step;
    mMovieCnt = 0;
    if (dog && !dogClip.empty()) dog->animation().crossFade(dogClip);
}

void rewardroom::runDogShow() {
    mMovieCnt += Time::delta();
    switch (mMovieMode) {
    case DogShow::None: return;
    case DogShow::Reading:
        // The book sets the pace here: this step lasts until it begins to close, by its last page
        // or by its arrow.
        if (mBook->IsBookClosing()) goOn(DogShow::Closing);
        return;
    case DogShow::Closing:
        if (mMovieCnt <= 1.6f) return;
        RRBook::SetCamera(RRBook::kRoomView, 0.7f);
        mBook->Say("DOG_READ_STORY");
        return goOn(DogShow::Telling, "talks");
    case DogShow::Telling:
        if (mMovieCnt > 2.1f) goOn(DogShow::Resting, "idle");
        return;
    case DogShow::Resting:
        if (mMovieCnt <= 1) return;
        // The exchange stands first so that the wish is used up even when the DVD is hidden.
        if (std::exchange(playDVDAfterReading, false) && !removeDVD) PlayDVD();
        // Without a DVD the dog still does its trick and the room is left: waiting here would leave the child stuck.
        return goOn(DogShow::Watching);
    case DogShow::Watching:
        // For the first quarter second the film flag is not trusted to decide anything; after that
        // the step lasts as long as Teaching is working. The clock runs on meanwhile, so the dog
        // speaks as soon as the film ends.
        if (mMovieCnt <= 0.25f || Teaching::working) return;
        playMovieEnabled = false; // the visit is about to end
        mBook->Say("DOG_READ_WATCHDVD");
        return goOn(DogShow::Praising, "talks");
    // From here the times add up to 3.1 + 1.5 + 0.7 + 1 = 6.3 seconds until the room is left.
    case DogShow::Praising:
        if (mMovieCnt > 3.1f) goOn(DogShow::Flipping, "backflip");
        return;
    case DogShow::Flipping:
        if (mMovieCnt > 1.5f) goOn(DogShow::Sitting, "sitdown");
        return;
    case DogShow::Sitting:
        if (mMovieCnt > 0.7f) goOn(DogShow::Ending, "idle");
        return;
    case DogShow::Ending:
        if (mMovieCnt > 1) leave();
    }
}

void rewardroom::PlayDVD() {
    const std::string story = GetStoryPath(0);
    // Without a story path no film starts, and the Watching step simply passes after its quarter
    // second.
    if (story.empty()) return;
    if (LocaleSettings::useScaleForm) {
        Teaching::StartMovies("viru/" + story + "/linear_as3.swf", nullptr, "kivetito_2", Curriculum::bookHalf);
        return Teaching::Play();
    }
    AB::PlayMovieSafe(story + ".mp4", true);
    Duvazuz::SendReport(QZevent::EVENT_WATCHEDMOVIE, story + ".mp4", "Dvd", "1");
}

void rewardroom::showMovie(bool isShowing) {
    if (sunlight) sunlight->intensity = isShowing ? 0 : kDaylight;
    if (canvas) canvas->setActive(isShowing);
}

void rewardroom::showNameTags(bool areShown) {
    for (const Handle<Node>& figure : {mPux, dog})
        if (PuxName* tag = figure ? figure->get<PuxName>() : nullptr) tag->SetVisible(areShown);
}

// Outside the lesson check a quit sets mHasLeft directly, which halts update() and turns leave()
// into a no-op.
void rewardroom::onMessage(const Message& message) {
    if (message.name == "GreenButtonClicked") GreenButtonClicked();
    if (message.name == "StopMovie") playMovieEnabled = true;
    // Only in the lesson check does the pause menu leave the exit to the room.
    if (message.name == "QuitButtonPushed") (isLessoncheck ? mQuitAsked : mHasLeft) = true;
}

void rewardroom::GreenButtonClicked() {
    if (mHasLeft) return;
    mArrow->enabled = false;
    // Has to come before leave(), so that the items are recorded while the visit still lasts. The
    // test of mHasLeft above keeps a second press from recording them again.
    if (mEarnedShow) mEarnedShow->EndSniff();
    leave();
}

void rewardroom::leave() {
    // A second exit would move the learner on twice.
    if (!std::exchange(mHasLeft, true)) Common::QuitButtonExit(true);
}

void rewardroom::onDestroy() {
    ActivityBoardFlags::mIsSayRewardTimeUp = true;
    // These flags are static and outlive the room; left set, they would turn the next visit into a
    // lesson check or a reward board visit.
    isLessoncheck = cameFromRewardBoard = playMovieEnabled = bookIsPlaying = false;
}

} // namespace blorvy
