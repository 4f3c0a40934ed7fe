/*
 * Runs the hub screen between activities. On start it settles what the last activity left behind,
 * picks the board to show, reads the learner's place in the course and has the coach greet; update
 * then shows or hides the figures by board and times the idle hints. Choosing an activity writes
 * the flags that go with it and notes the name of its scene, while open hands a name to the loader
 * scene. The board, its page and the sight word task are static, so they outlive the scene.
 */
#include "hub/activity_board.h"

#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "coach/coach.h"
#include "coach/music_player.h"
#include "curriculum/curriculum.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "flow/lifetime.h"
#include "flow/settings.h"
#include "foundation/common.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "server/content_loader.h"
#include "server/session.h"
#include "teaching/workbook.h"

namespace blorvy {
namespace {

constexpr float kIdleHintSeconds = 30;
constexpr float kUnitsPerMetre = 82;

/// The coach has welcomed this learner to the board.
bool alreadyBeenHere = false;

// These outlast the scene; without the reset the next learner would miss the welcome and inherit
// the last one's sight word task.
const ResetAtEndOf kReset{Lifetime::Learner, [] {
                              alreadyBeenHere = false;
                              activityboard::HFWtask.reset();
                              activityboard::StoryMode.clear();
                          }};

/// A place for a figure whose feet are at that screen position, turned a little towards the middle.
Node& placeAt(std::string name, Vec2 feet) {
    Node& place = scene::create(std::move(name));
    place.localPosition = Vec3((flipY(feet) - kScreen.center()) / kUnitsPerMetre, 0);
    // The two yaws lie 18 degrees to either side of 180, so figures left and right of the middle
    // mirror each other.
    place.localRotation = euler(0, feet.x < kScreen.center().x ? 162 : 198, 0);
    return place;
}

void enableHighFrequencyWords() {
    if (!ActivityBoardFlags::HFWenabled) PlayerData::loadMasteredWords();
}

} // namespace

void activityboard::SwitchToBoard(int board) {
    boardType = board;
    page = 0;
    pageOffset = 0;
}

void activityboard::RefreshHFW() {
    HFWtask = PlayerData::getHFWtask();
    const double progress = PlayerData::getHFWProgress();
    const bool wordsAreDone = progress < 0 || progress > 0.999;
    // Progress below 0 counts as done, as does anything above 0.999. At 0.5 the mode is "blimp";
    // at 1 it is "normal", unless the task is "hfwdancewrong", which still puts the sight words
    // first.
    StoryMode = wordsAreDone && !(HFWtask && HFWtask->gmode == "hfwdancewrong") ? "normal" : "blimp";
}

bool activityboard::AreThereLettersToPaint() {
    lettersToPaint.clear();
    // The flags must equal the two exactly: a letter that is earned but not rewarded, or that has
    // a further flag, is left out.
    if (const int lesson = PuxMain::GetLesson(); lesson == 1 || lesson == 2)
        for (const CurriculumData& letter : Curriculum::GetAllCurriculumData(lesson, lesson, false))
            if (letter.GetFlags() == (CurriculumData::FLAG_EARNED | CurriculumData::FLAG_REWARDED))
                lettersToPaint += letter.Data;
    return !lettersToPaint.empty();
}

void activityboard::onCreate() {
    guiDepth = kDepth;
    askLogout = confirmLeave = Common::gStartWait = false;
    spawnFigures();
}

void activityboard::spawnFigures() {
    Camera& camera = Camera::createMain({0, 0, -10}, {0, 0, 0});
    camera.orthographic = true;
    // Half the screen's height in metres, at the same scale as in placeAt, so that a figure's feet
    // land on the screen position given there.
    camera.orthographicSize = kScreenHeight / 2 / kUnitsPerMetre;
    camera.clear = Camera::Clear::DepthOnly;
    camera.overGuiDepth = kFiguresDepth;

    mPuxPlace = placeAt("pux_pos", {122, 318});
    mDogPlace = placeAt("dogposition", {522, 304});
    mCoachPlace = placeAt("coach_pos", {522, 352});
    Avatar::GetPux("pux_pos");
    Avatar::EnableDog("dogposition");
    Node& coach = Figure::spawn(Cast::Coach, mCoachPlace.get()).node();
    addCoach().node().name = "voice";
    Figure::of(coach).speaksWhile(Coach::isBusy, *this, "talk");
    mPause = scene::spawn<PauseOverlay>();
    mPause->corner = PauseMenu::kTopRight;
}

void activityboard::start() {
    MusicPlayer::SetMusicVolume(MusicPlayer::storedVolume());
    if (NeedTransition) finishStory();
    Curriculum::workbookEnabled = Workbook::IsEnabled();
    startRewardClock();
    isAllDone = PlayerData::isAllDone();
    mIsCheatMode = PuxMain::GetDemoMode();
    if (Prefs::GetString("drilldown") == "2" && PuxMain::GetBucketLevel() == -1) Prefs::SetString("drilldown", "");
    // Rewards remembered from the last visit give way to the activities once the time is used up,
    // except in cheat mode. Even when the board stays the same, the call takes it back to its
    // first page.
    SwitchToBoard(rewardTime == 0 && boardType == kRewards && !mIsCheatMode ? kActivities : boardType);

    Curriculum::The->CalculatePageNum();
    PuxMain::EntersModule("activityboard");
    mPlace = hub::LessonPlace::read();
    if (Common::IsPaused()) {
        Common::togglePause();
        // Turns off the idle hints for this visit, and the welcome to the activities with them.
        mHintMode = Hint::None;
    }
    MusicPlayer::PlayMusicTheme("menu2");

    const bool hasNoSounds = mPlace.lesson > 2 && Curriculum::GetDataSet(mPlace.lesson).PhonemeArray.empty();
    if (mPlace.mode_int == Curriculum::ePhoneme && hasNoSounds)
        PuxMain::SaveLessonMode(mPlace.lesson, Curriculum::eWordBuilding);
    mRewRoomEnabled |= Prefs::GetInt("RewRoomEnabled") >= 0;
    mShopEnabled |= Prefs::GetInt("ShopEnabled") >= 0;
    mAlphabetRow.read(mPlace.lesson);

    welcome();
    if (LocaleSettings::animalRescueEnabled && !scene::isLoading()) CheckSuperHeroTime(false);
    RefreshHFW();
}

void activityboard::welcome() {
    // Reward time takes precedence over the ordinary welcome and brings up its own board,
    // whichever one start had picked.
    if (rewardTime > 0 && !rewardTimeHintSaid) {
        Coach::The->Say("rb_general_1");
        rewardTimeHintSaid = true;
        SwitchToBoard(kRewards);
    } else if (mHintMode != Hint::None && boardType == kActivities && !alreadyBeenHere) {
        Coach::The->Say("ios_ab_2");
        Coach::The->Say("ios_ab_7");
        alreadyBeenHere = true;
    }
}

void activityboard::update() {
    UpdatePages();
    giveIdleHints();
    mPause->enabled = !askLogout;
    mPuxPlace->setActive(boardType != kStorySelection);
    mCoachPlace->setActive(boardType == kActivities);
    mDogPlace->setActive(boardType == kRewards);
}

void activityboard::giveIdleHints() {
    if (boardType != kActivities || mHintMode == Hint::None || askLogout) return;
    mHintTimer += Time::delta();
    if (mHintTimer <= kIdleHintSeconds) return Time::dueIn(kIdleHintSeconds - mHintTimer);
    if (mHintMode == Hint::Repeating) {
        Coach::The->Say("ios_ab_4");
    } else {
        if (Duvazuz::isOnline) Coach::The->Say("ios_ab_7");
        if (mIsCheatMode) Coach::The->Say("ios_ab_5");
    }
    // The first round counts even if it said nothing, as happens offline outside cheat mode; later
    // rounds say "ios_ab_4".
    mHintMode = Hint::Repeating;
    mHintTimer = 0;
}

void activityboard::choose(const hub::Activity& activity) {
    using enum hub::Activity::Entry;
    using Room = RewardRoomFlags;
    using Studio = DanceStudioFlags;
    Common::PlaySFX("click");
    log::info("The board's {} is chosen; it opens {}", activity.name, activity.scene);
    mLevelToGo = activity.scene;
    switch (activity.entry) {
    case Plain: break;
    case Practice: PoolFlags::IsAssessment = false; break;
    case Bucket:
    case Test:
        // Both flags are written in either case, so that a value from an earlier choice can't
        // linger.
        PoolFlags::IsAssessment = activity.entry == Test;
        PoolFlags::IsBucket = activity.entry == Bucket;
        break;
    case Story: enableHighFrequencyWords(); break;
    case WordDance:
    case FreeDance:
        if (activity.entry == WordDance) enableHighFrequencyWords();
        // A free dance gets no task, so the songs and words below fall back to those of a default
        // HFWtaskObject.
        Studio::HFWtask = activity.entry == WordDance ? HFWtask : std::nullopt;
        Studio::HFWsongs = Studio::HFWtask.value_or(HFWtaskObject{}).danceSongs;
        Studio::HFWwords = Studio::HFWtask.value_or(HFWtaskObject{}).danceWords;
        break;
    case BookCheck:
        Room::isLessoncheck = true;
        Room::playMovieEnabled = false;
        break;
    case RoomVisit:
        Room::cameFromRewardBoard = Room::playMovieEnabled = true;
        Room::isLessoncheck = false;
        break;
    case Carousel:
        BoardHooks::startStorySelection();
        SwitchToBoard(kStorySelection);
        break;
    }
}

void activityboard::open(const std::string& target) {
    Common::PlaySFX("click");
    LoaderSceneFlags::mTargetScene = target;
    // Depends on the flag that choose sets for the pool, so the choice must be made before this
    // call.
    if (PoolFlags::IsAssessment) {
        LoaderSceneFlags::skipVideo = true;
        AB::SetAssetBundle(0);
    } else {
        LoaderSceneFlags::skipBundleAndVideo = true;
    }
    scene::load("LoaderScene");
}

void activityboard::onDestroy() {
    // boardType is static: left as it is, the next start would open on the story selection without
    // having started the carousel.
    if (boardType == kStorySelection) {
        boardType = kActivities;
        BoardHooks::stopStorySelection();
    }
    countRewardTime = true;
}

} // namespace blorvy
