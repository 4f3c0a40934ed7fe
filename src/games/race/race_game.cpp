/*
 * Runs the rounds of a race as a state machine driven from two sides. UpdateGame() takes input,
 * runs the handler of the current state and then sets the speed; OnQuestManagerEvent() offers
 * answers, places or hides the ramps and may change the state in between. A usual round goes from
 * RoundInit to Interactive until the ramps are near, then judge() leads to DelayRoundEnd and
 * WaitRoundEnd, or after a wrong answer to WaitInteractive and back. mIsOffering and
 * mIsTargetSelected link the events, the steering and the bubbles, so they have to change along
 * with the state.
 */
#include "games/race/race_game.h"

#include "coach/coach.h"
#include "coach/score_board.h"
#include "coach/sound_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "games/race/rival.h"
#include "profile/pux_main.h"
#include "rounds/quest_manager.h"

#include <utility>

namespace blorvy {
namespace {

constexpr int kStartPoint = 3, kPointsToFinish = 14, kPointsAfterWarmup = 24;
/// Ramps nearer than this when the choosing begins would leave no time to choose.
constexpr float kShortestRunUp = 45;

void enableCloud(bool enabled) {
    ScoreBoard::The->enabledCloud = ScoreBoard::The->enabledRepeat = enabled;
}

// `place` has to be 1 to 3, as it indexes the names. First place pays 4 - 1 = 3 coins, third pays
// 1, which takes the singular ending.
void payForPlace(int place) {
    constexpr const char* kPlaces[] = {"coins_first", "coins_second", "coins_third"};
    const int coins = 4 - place;
    Coach::The->Say(kPlaces[place - 1]);
    Coach::The->SayNumber(coins);
    Coach::The->Say(coins == 1 ? "coins_ending_singular" : "coins_ending_plural");
    PuxMain::AddCoin(coins);
}

} // namespace

// The traveler sits on a parent node, and the racer hangs below it with lane mover and mount, so
// moving along the path stays apart from moving between lanes.
Racer Racer::create(const RaceRules& rules, const Track& track, int rival, int lane) {
    const std::string name = rival == 0 ? "Player" : "Rival" + std::to_string(rival);
    auto& traveler = scene::create(name + "Ghost").add<Traveler>(track.path());
    traveler.setToPoint(kStartPoint);
    Node& racer = traveler.node().createChild(name);
    auto& lanes = racer.add<RaceGameTraveler>(traveler, rules.track.laneWidth, rival == 0 ? rules.sideSpeed : 1);
    lanes.SetLane(lane, false);
    return {traveler, lanes, Mount::create(rules.vehicle, racer, rival)};
}

void RaceGame::onCreate() {
    guiDepth = 10;
    setUp(rules.module, rules.gameType, "snowboard");
    mTrack = scene::spawn<Track>(rules.track);
    obstacles = scene::spawn<Obstacles>(rules.track, rules.obstacles);
    player = Racer::create(rules, *mTrack, 0, 0);
    mTrack->follow(*player.traveler);
    mCamera = node().add<RaceGameCamera>(*player.traveler, rules.camera);
    mCamera->setPos();
    mGoPos = scene::create("GoPos");

    mFlameParticle = player.mount->node().find("Flame_particle");
    // The zones hang from the traveler's node, not from the racer below it, so they go along the
    // track with the runner but stay put when the runner changes lanes. handleTap() reads the lane
    // from the letter.
    for (int index = 0; index < 3 && rules.hasLaneZones; ++index) {
        const float width = rules.track.laneWidth, x = width * static_cast<float>(index - 1);
        player.traveler->node().createChild(std::string("lane_") + "ABC"[index]).collider =
            Collider::box({x, 0, 30}, {width, 0.02f, 80});
    }

    mFinishLine = scene::instantiate("Finish/finish");
    mFinishLine->name = "Finishline";
    mFinishLine->localScale = Vec3(rules.track.laneWidth / 5);
    mFinishLine->setActive(false);

    if (!rules.isContest) return;
    // Both racers have to exist before the first Rival is spawned, because each Rival is also
    // given the other racer.
    mRivals = {Racer::create(rules, *mTrack, 1, -1), Racer::create(rules, *mTrack, 2, 1)};
    for (int index : {0, 1}) scene::spawn<Rival>(*this, mRivals[index], mRivals[1 - index]);
}

// The speed comes last, so that it follows the clip and boost that input or state have set in this
// same step.
void RaceGame::UpdateGame() {
    UpdateCollosion();
    steerByTilt();
    runState();
    player.mount->setSpeed(*player.traveler, mSpeedUp ? rules.mPowerUpSpeed : rules.mRunSpeed);
    mCamera->showsSpeedUp = mSpeedUp;
}

void RaceGame::runState() {
    // mPrevGameState starts empty, so the first state is logged too, and after that only changes
    // are.
    if (std::exchange(mPrevGameState, mGameState) != mGameState) {
        // Indexed by the value of State, so the order has to match the enum.
        static constexpr const char* kNames[] = {"ROUNDINIT",      "INTERACTIVE",     "DELAYROUNDEND",
                                                 "WAITROUNDEND",   "WAITINTERACTIVE", "WAITFORCLOUDEND",
                                                 "WAITFORHELPEND", "WAITGAMEEND",     "WAITHAPPY"};
        log::info("**** GameState {}", kNames[static_cast<int>(mGameState)]);
    }
    switch (mGameState) {
    case State::RoundInit: return beginChoosing();
    case State::Interactive: return choose();
    case State::DelayRoundEnd: return endRound();
    case State::WaitRoundEnd:
        enableCloud(false);
        if (!QuestManager::isBusy()) mGameState = State::RoundInit;
        return;
    case State::WaitInteractive: return retry();
    case State::WaitForCloudEnd:
    case State::WaitForHelpEnd: return resume();
    case State::WaitGameEnd: return crossFinish();
    case State::WaitHappy: return celebrate();
    }
}

// Each call takes a step off the delay, so it may be called only once per step.
bool RaceGame::delayIsOver() {
    mDelayTime -= Time::delta();
    return mDelayTime <= 0;
}

void RaceGame::SetObstacles(int pointsAhead) {
    if (!mGameOver) obstacles->place(*mTrack, *player.traveler, pointsAhead);
}

void RaceGame::beginChoosing() {
    if (QuestManager::isBusy()) return;
    // Obstacles placed already are kept if they leave enough run-up. Ramps at 60 stay; ramps at
    // 30, or behind the runner with a negative distance, are placed anew.
    if (!obstacles->isVisible() || distanceTo(obstacles->rampsPosition()) < kShortestRunUp) SetObstacles();
    if (!player.traveler->isMoving()) player.mount->playSequence({rules.run});
    enableCloud(true);
    // In a new round no lane is marked by a mishap, so a tap on any of them can lock the choice.
    mPrevPath.reset();
    mGameState = State::Interactive;
}

void RaceGame::choose() {
    checkPowerUp();
    checkObstacle();
    // Ramps on a stage that has not yet been moved to the front lie far behind.
    if (obstacles->isVisible() && std::abs(distanceTo(obstacles->rampsPosition())) < rules.gateDistance) judge();
}

// Called once the ramps are within gateDistance. The target lane is the answer, even without a
// tap: lanes -1 to 1 stand for answers 0 to 2.
void RaceGame::judge() {
    const int lane = GetPuxPath();
    // Cleared before pack.choose(), whose events may already offer the next target and set it
    // again; endRound() relies on that difference.
    mIsOffering = false;
    mPowerUpTime.reset();
    if (mFlameParticle) mFlameParticle->setActive(false);
    if (pack.isRight(lane + 1)) {
        if (rules.doesStunts()) {
            startJump(Stunts::Jump::Ramp);
        } else {
            jump();
            SoundManager::Play("sfx/pux_emote_01");
        }
        throwConfetti();
        mDelayTime = rules.roundEndDelay;
        mGameState = State::DelayRoundEnd;
    } else {
        if (rules.doesStunts())
            startJump(Stunts::Jump::Fail);
        else
            player.mount->playSequence(rules.wrong);
        // Remembers the wrong lane, so that UserInteract() does not lock it as the choice in the
        // retry.
        mPrevPath = lane;
        mIsTargetSelected = mSpeedUp = false;
        obstacles->hide();
        mDelayTime = rules.retryDelay;
        mGameState = State::WaitInteractive;
    }
    // Last, because the round engine may answer with events that set another state.
    pack.choose(lane + 1);
}

void RaceGame::endRound() {
    enableCloud(false);
    if (!delayIsOver()) return;
    // The next target may be up already.
    if (!mIsOffering) {
        obstacles->hide();
        mIsTargetSelected = false;
    }
    if (!mIsTargetSelected) setBoost(false);
    mGameState = State::WaitRoundEnd;
}

void RaceGame::retry() {
    enableCloud(false);
    // delayIsOver() is asked first, so the delay also runs down while the quest manager is busy.
    if (!delayIsOver() || QuestManager::isBusy()) return;
    enableCloud(true);
    if (!obstacles->isVisible()) SetObstacles();
    mIsOffering = true;
    mGameState = State::Interactive;
}

void RaceGame::waitForHelp(State wait) {
    // A second request during a wait must not save again: it would store the waiting state itself,
    // and resume() would return to that instead of, say, Interactive.
    if (mGameState != State::WaitForCloudEnd && mGameState != State::WaitForHelpEnd) {
        mNextGameState = mGameState;
        mSaveSpeed = player.traveler->mMaxSpeed;
    }
    mGameState = wait;
    player.mount->playSequence({rules.wait});
}

void RaceGame::resume() {
    // A wait for help also lasts until the quest manager is free, while a cloud wait ends with the
    // flag alone.
    if (IAFlags::IsWorking() || (mGameState == State::WaitForHelpEnd && QuestManager::isBusy())) return;
    mGameState = mNextGameState;
    player.traveler->mSpeed = mSaveSpeed;
    player.mount->playSequence({rules.run});
}

void RaceGame::headForFinish() {
    if (isFinishing()) return;
    mGameState = State::WaitGameEnd;
    setBoost(false);
    player.lanes->SetLane(0);
    if (!player.traveler->isMoving()) player.mount->playSequence({rules.run});
    standOnTrack(*mFinishLine, *player.traveler, kPointsToFinish);
    mFinishLine->setActive(true);
}

int RaceGame::place() const {
    // The mark stops at the finish line, so a rival who is over it counts as ahead even if the
    // child has since passed. With the line at 500, the child at 502 and one rival at 501, the
    // mark is 500 and the place is 2.
    const float mark = std::min(GetPuxZ(), mFinishLine->position().z);
    int place = 1;
    for (const Racer& rival : mRivals) place += rival.traveler->z() > mark;
    return place;
}

void RaceGame::crossFinish() {
    enableCloud(false);
    // The distance shrinks as the runner nears, so this returns until the line is reached; the
    // rest then runs once, because the state changes at its end.
    if (distanceTo(mFinishLine->position()) > 0) return;
    player.mount->playSequence(rules.finish);
    player.lanes->mYRot = 165;
    throwConfetti();
    if (rules.finishSound) SoundManager::Play(rules.finishSound);
    if (rules.isContest) payForPlace(place());
    mDelayTime = rules.happyDelay;
    mGameState = State::WaitHappy;
}

void RaceGame::celebrate() {
    // Returning before delayIsOver() means that the delay does not run while the coach is talking.
    if (rules.happyWaitsForCoach && Coach::isBusy()) return;
    if (delayIsOver()) leave();
}

void RaceGame::offerTargets() {
    createBubbles();
    obstacles->showLetters(pack);
    mIsTargetSelected = false;
    mIsOffering = true;
}

void RaceGame::OnQuestManagerEvent(const std::string& event) {
    using Event = QuestEvents;
    if (event == "cloudclick" || event == "helpclick") {
        // Once the run to the finish has begun, requests for help are ignored, so they cannot stop
        // it.
        if (!isFinishing()) waitForHelp(event == "cloudclick" ? State::WaitForCloudEnd : State::WaitForHelpEnd);
    } else if (event == "pauseon" || event == "waitforactionbegin") {
        obstacles->hide();
    } else if (event == "pauseoff") {
        // Brings back only what the pause took from a retry; in other states the obstacles stay as
        // they are.
        if (mGameState == State::WaitInteractive) SetObstacles();
    } else if (event == Event::START_PRESENT_NEW_TARGET) {
        pack.present();
        offerTargets();
    } else if (event == Event::NEW_TARGET_PRESENTED) {
        // The bubbles are up since the presentation began, but the ramps come only now, so the
        // run-up starts after it.
        SetObstacles();
    } else if (event == Event::SCAFFOLDING_NEXT_PHONEME || event == Event::CLEAR_TARGETS) {
        if (event == Event::SCAFFOLDING_NEXT_PHONEME) pack.presentAsFound();
        // Whatever stands on the track shows answers to a question that is over.
        obstacles->hide();
        mIsOffering = mIsTargetSelected = false;
        setBoost(false);
        mGameState = State::RoundInit;
    } else if (event == Event::START_WARMUP) {
        pack.deal();
        if (rules.showsWarmupOnBoard) pack.showOnBoard();
        offerTargets();
    } else if (event == Event::STOP_WARMUP) {
        pack.deal();
        pack.showOnBoard();
        offerTargets();
        // The first ramps after the warmup stand 24 points ahead instead of the default 14, which
        // gives a longer run-up.
        SetObstacles(kPointsAfterWarmup);
    } else if (event == Event::ROUND_OVER) {
        // From here SetObstacles() places nothing and setGoPos() keeps the bubbles hidden. In
        // DelayRoundEnd the runner is still at the ramps, so hiding them is left to endRound().
        mGameOver = true;
        if (mGameState != State::DelayRoundEnd) obstacles->hide();
    } else if (event == Event::FLAG_GameEndSpeakOver) {
        headForFinish();
    }
}

} // namespace blorvy
