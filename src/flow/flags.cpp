/*
 * Answers whether teaching holds up the games, and puts the flags that scenes share back to their
 * starting values when a learner leaves. The flags are static, so nothing else about a scene's end
 * resets them here.
 */
#include "flow/flags.h"

#include "flow/calls.h"

#include <fmt/core.h>

namespace blorvy {

std::string HeroModeData::ToString() const {
    return fmt::format("lesson: {} mode: {} half: {} show: {}", lesson, mode, half, show ? "True" : "False");
}

bool IAFlags::IsWorking() {
    // `TeachingFlags::working` is not asked, so a teaching page showing by itself does not count
    // as work.
    return mWorking || IA2Flags::mWorking || calls::isWelding();
}

// The values repeat the initialisers in flags.h, so a new or changed flag has to be entered in
// both places. `LoaderSceneFlags` and `LoginFlags` are left out because they must outlast the
// sign-out.
void resetLearnerFlags() {
    using Pool = PoolFlags;
    Pool::IsAssessment = Pool::IsBucket = Pool::IsBtS = Pool::IsEoY = Pool::IsLevelCheck = false;
    Pool::IsPreLevelCheck = Pool::IsLessonCheck = Pool::IsVocabExam = Pool::isWarmupMode = false;

    using Board = ActivityBoardFlags;
    Board::boardType = 0;
    Board::rewardTime = 0;
    Board::askLogout = Board::confirmLeave = Board::rewardTimeHintSaid = Board::rewardTimeElapsed = false;
    Board::shouldAddRewardTime = Board::NeedTransition = Board::HFWenabled = Board::isPandPBucket = false;
    Board::mShopEnabled = Board::mRewRoomEnabled = false;
    // These two rest at true, unlike the switches above.
    Board::countRewardTime = Board::mIsSayRewardTimeUp = true;
    Board::lettersToPaint.clear();
    Board::rewarded.clear();
    // Leaves no value at all, which differs from a `HeroModeData` of zeros.
    Board::heromode.reset();
    StorySelectionFlags::storySelect = false;

    using Room = RewardRoomFlags;
    Room::isLessoncheck = Room::playMovieEnabled = Room::cameFromRewardBoard = false;
    Room::playDVDAfterReading = Room::bookIsPlaying = false;
    Room::mMovieVersion = 0;

    IAFlags::mWorking = IA2Flags::mWorking = TeachingFlags::working = false;
    IA2Flags::alternateTeachingVideos.clear();
    TeachingFlags::IsAutoStart = true;
    VocabModeFlags::isPlaying = VocabModeFlags::IsRewardBoard = MotionManagerFlags::isWarmupMode = false;
    QuestManagerFlags::mManagerEventPlay = QuestManagerFlags::WarmupMode = false;
    GameShowFlags::selectedStory = 5;
    RecordingFlags::showOnAir = false;

    DanceStudioFlags::HFWtask.reset();
    DanceStudioFlags::HFWsongs.clear();
    DanceStudioFlags::HFWwords.clear();
    DanceStudioFlags::remediationsong.clear();
}

} // namespace blorvy
