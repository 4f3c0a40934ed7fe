/*
 * Drives the dog run: turns taps and tilt into a lane, the lane into an answer, and both into
 * speed. A round goes from RoundInit through Interactive to judge(), which returns to RoundInit
 * after a right answer, or after a wrong one passes through the stumble and the hint back to
 * Interactive. Events from the round engine deal the answers, place or clear the station and can
 * change the state at any point between. The camera mode doubles as shared state: TargetFollow
 * means that a station is on offer, and lookAhead() ends that.
 */
#include "games/race/classic/dog_run.h"

#include "curriculum/qz_consts.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "foundation/common.h"
#include "games/race/classic/rival_dog.h"
#include "rounds/quest_manager.h"

#include <algorithm>

#include <utility>

namespace blorvy {
namespace {

// Distances are cut to whole units before they are compared, so a gate at 9 already triggers at
// 9.9.
constexpr int kGateDistance = 9, kJumpDistance = 7, kStopDistance = 4;
/// A station that has come this near while the coach was talking leaves no time to choose.
constexpr int kTooNear = 25;
constexpr float kStumbleSeconds = 2;

// Rival 0 is the player, whose top speed stays 0 until setSpeed() gives it one. The lanes sit on a
// child of the traveler, so the traveler follows the path while its child shifts sideways.
Racer createRacer(const Oval& oval, int rival, int lane) {
    const std::string id = rival == 0 ? "" : "AI" + std::to_string(rival);
    auto& traveler = scene::create("SzellemKutya" + id).add<Traveler>(oval.path());
    traveler.setToPoint(Oval::kStartPoint);
    traveler.mSpeedUp = rival == 0;
    traveler.mMaxSpeed = rival == 0 ? 0 : dogrun::mRunSpeed;
    Node& racer = traveler.node().createChild(rival == 0 ? "PlayerPux" : "Pux" + id);
    auto& lanes = racer.add<RaceGameTraveler>(traveler, Oval::kLaneWidth, 1.f);
    lanes.SetLane(lane, false);
    return {traveler, lanes, Mount::create(Vehicle::Dog, racer, rival)};
}

} // namespace

void dogrun::onCreate() {
    setUp(QZ_Consts::DOGRUN, QZ_Consts::DOGRUN, "snowboard");
    mHasVocabularyWarmup = false;
    oval = scene::spawn<Oval>();
    player = createRacer(*oval, 0, 0);
    mCamera = node().add<dogruncamera>(*player.traveler);
    mCamera->update();
    for (int target = 0; target < TargetPack::kSize; ++target) {
        const float x = Oval::kLaneWidth * static_cast<float>(Oval::targetOf(target));
        // These boxes travel with the dog and catch taps on the ground. The letter encodes the
        // answer's index, which handleTap() turns back into a lane: index 0 gives "lane_A2" at x =
        // 5, and 'A' leads back to lane 1.
        player.traveler->node().createChild(std::string("lane_") + "ABC"[target] + "2").collider =
            Collider::box({x, 0, 15}, {Oval::kLaneWidth, 0.02f, 50});
    }
    // Both racers must exist before either AI is spawned, since each is given the lanes of the
    // other.
    const Racer rivals[] = {createRacer(*oval, 1, -1), createRacer(*oval, 2, 1)};
    for (int index : {0, 1}) scene::spawn<dogrunAI>(*this, rivals[index], *rivals[1 - index].lanes);
}

int dogrun::GetCurrentTargetDistanceFrom(Vec3 position) const {
    return oval->GetTargetDistance(oval->mCurrentObstacle, position);
}

int dogrun::GetPlayerDistanceFrom(Vec3 position) const {
    return static_cast<int>(glm::distance(player.lanes->node().position(), position));
}

void dogrun::UpdateGame() {
    if (std::exchange(mPrevGameState, mGameState) != mGameState) {
        // Indexed by the value of State, so the names must keep the order of the enum.
        static constexpr const char* kNames[] = {"ROUNDINIT",       "INTERACTIVE",     "WAITINTERACTIVEPRE",
                                                 "WAITINTERACTIVE", "WAITFORCLOUDEND", "WAITFORHELPEND",
                                                 "WAITGAMEEND"};
        log::info("******************* GameState {}", kNames[static_cast<int>(mGameState)]);
    }
    // Input comes first, so that a tap counts in this step's choice, and speed last, so that it
    // sees the clip and the mSpeedUp that this step has set.
    UpdateCollosion();
    steerByTilt();
    runState();
    setSpeed();
}

void dogrun::runState() {
    switch (mGameState) {
    case State::RoundInit: return beginChoosing();
    case State::Interactive: return choose();
    case State::WaitInteractivePre: return stumble();
    case State::WaitInteractive: return retry();
    case State::WaitForCloudEnd:
    case State::WaitForHelpEnd: return resume();
    case State::WaitGameEnd: return;
    }
}

void dogrun::placeStation() {
    if (mGameState == State::WaitGameEnd) return;
    // The index must be set before SetObstacles(), which reads it to find the place for the
    // station.
    oval->mCurrentObstacle = oval->findCurrentObstacle(player.traveler->node().position());
    oval->SetObstacles(pack);
    mCamera->mTarget = oval->station();
    mCamera->mCamPos = dogruncamera::Mode::TargetFollow;
}

void dogrun::lookAhead() {
    mCamera->mCamPos = dogruncamera::Mode::PlayerFollow;
    oval->hideSigns();
}

void dogrun::clearTrack() {
    lookAhead();
    oval->HideObstacles();
}

void dogrun::beginChoosing() {
    const bool isOffering = mCamera->mCamPos == dogruncamera::Mode::TargetFollow;
    // This runs even while the coach is still talking. A station 24 away is given up for a later
    // one, since findCurrentObstacle() skips whatever is nearer than 40, so the child has a full
    // run-up once the talking ends.
    if (isOffering && distanceToStation() < kTooNear) placeStation();
    if (QuestManager::isBusy()) return;
    if (!isOffering) placeStation();
    mSpeedUp = mIsTargetSelected = mIsHinting = false;
    // Taking the target lane rather than the current one lets a change of lane that is under way
    // count as finished.
    mPath = player.lanes->mTargetLane;
    mPrevPath.reset();
    if (!player.traveler->isMoving()) player.mount->playSequence({"run"});
    mGameState = State::Interactive;
}

void dogrun::choose() {
    checkHurdle();
    if (oval->isShown() && distanceToStation() <= kGateDistance) judge();
}

void dogrun::judge() {
    // Hides just the signs; the ramps stay, because the dog is about to jump over one.
    lookAhead();
    mIsTargetSelected = false;
    if (IsRightLane(mPath)) {
        player.mount->playSequence({"staticjump", "run"});
        Common::PlaySFX("pux/Yee_Ha");
        mGameState = State::RoundInit;
    } else {
        player.mount->playSequence({"staticjump", "sudden_stop_turn", "run"});
        // Remembered until the next round: a tap on the answer in this lane still steers there,
        // but is no longer final.
        mPrevPath = mPath;
        mDelayTime = kStumbleSeconds;
        mGameState = State::WaitInteractivePre;
    }
    // Last, because the round engine may answer with events that set another state.
    pack.choose(Oval::targetOf(mPath));
}

void dogrun::stumble() {
    if ((mDelayTime -= Time::delta()) > 0) return;
    clearTrack();
    mGameState = State::WaitInteractive;
}

// Another try at the same question, so unlike beginChoosing() it keeps mPath, mPrevPath and the
// speed-up.
void dogrun::retry() {
    if (QuestManager::isBusy()) return;
    placeStation();
    mIsHinting = false;
    mGameState = State::Interactive;
}

void dogrun::waitForHelp(State wait) {
    if (mGameState == State::WaitGameEnd) return;
    // Of several interruptions in a row, the first saves the state; saving a wait would make
    // resume() return to that wait.
    if (mGameState != State::WaitForCloudEnd && mGameState != State::WaitForHelpEnd) mNextGameState = mGameState;
    mGameState = wait;
    player.traveler->mSpeed = 0;
    player.mount->playSequence({"stand"});
}

void dogrun::resume() {
    // A cloud click waits for the interactive part alone, a click for help also for the round
    // engine to finish.
    if (IAFlags::IsWorking() || (mGameState == State::WaitForHelpEnd && QuestManager::isBusy())) return;
    mGameState = mNextGameState;
    player.traveler->mSpeed = mRunSpeed;
    player.mount->playSequence({"run"});
}

void dogrun::OnQuestManagerEvent(const std::string& event) {
    using Event = QuestEvents;
    if (event == "cloudclick" || event == "helpclick") {
        waitForHelp(event == "cloudclick" ? State::WaitForCloudEnd : State::WaitForHelpEnd);
    } else if (event == "pauseon" || event == "pauseoff") {
        mIsHinting = event == "pauseon";
    } else if (event == "waitforactionbegin") {
        clearTrack();
    } else if (event == Event::START_PRESENT_NEW_TARGET) {
        pack.present();
    } else if (event == Event::NEW_TARGET_PRESENTED || event == "waitforactionend") {
        placeStation();
    } else if (event == Event::SCAFFOLDING_NEXT_PHONEME || event == Event::CLEAR_TARGETS) {
        if (event == Event::SCAFFOLDING_NEXT_PHONEME) pack.presentAsFound();
        // Whatever stands on the track shows answers to a question that is over.
        clearTrack();
        mGameState = State::RoundInit;
    } else if (event == Event::START_WARMUP || event == Event::STOP_WARMUP) {
        pack.deal();
        if (event == Event::STOP_WARMUP) pack.showOnBoard();
        // Placed ahead of the choice: the camera now follows the target, so beginChoosing() keeps
        // this station unless the dog comes too near.
        placeStation();
        mGameState = State::RoundInit;
    } else if (event == Event::ROUND_OVER) {
        // Past the gate the camera already looks ahead, and the ramps are left standing under the
        // jumping dog.
        if (mCamera->mCamPos == dogruncamera::Mode::TargetFollow) clearTrack();
        mGameState = State::WaitGameEnd;
    } else if (event == Event::FLAG_GameEndSpeakOver) {
        leave();
    }
}

bool dogrun::acceptsInput() const {
    const bool isChoosing = mGameState == State::Interactive && !mIsTargetSelected;
    return (isChoosing || (mGameState == State::WaitInteractive && !mIsHinting)) && isFreeToTouch();
}

void dogrun::UpdateCollosion() {
    for (const RayHit& hit : CheckCollision())
        if (handleTap(*hit.node)) return;
}

bool dogrun::handleTap(Node& hit) {
    if (auto* hurdle = hit.get<dogrunzavaro>())
        hurdle->OnClicked = true;
    else if (hit.name.starts_with("ugrato_obstacle"))
        UserInteract(Oval::targetOf(hit.name.back() - '1'), true);
    else if (hit.name.starts_with("lane_"))
        UserInteract(Oval::targetOf(hit.name[5] - 'A'), false);
    else
        return hit.parent() && handleTap(*hit.parent());
    return true;
}

void dogrun::UserInteract(int lane, bool selectedtarget) {
    if (!acceptsInput()) return;
    const bool isMoving = player.traveler->mSpeed > 0;
    player.lanes->SetLane(lane, isMoving);
    mPath = lane;
    // Only a tap on an answer is final; a tap on the lane leaves the child free to change again.
    // With no mishap so far mPrevPath is empty, which differs from every lane.
    mIsTargetSelected |= selectedtarget && lane != mPrevPath;
    mSpeedUp |= isMoving;
}

void dogrun::steerByTilt() {
    RaceGameTraveler& lanes = *player.lanes;
    if (mGameState != State::Interactive || !acceptsInput() || !player.traveler->isMoving()) return lanes.SetDx(0);
    const float tilt = Common::GetAccX();
    const int side = tilt < 0 ? -1 : 1;
    // Coming back to the middle takes less tilt than leaving it: at 0.3 a dog in lane -1 returns
    // to 0, while a dog in lane 0 stays until the tilt passes 0.4.
    const bool leansInwards = std::abs(tilt) > 0.2f && lanes.mLane == -side;
    const int wanted = std::abs(tilt) > 0.4f ? side : leansInwards ? 0 : lanes.mLane;
    // When wanted is the current lane the difference is 0, so levelling the device does not call
    // off a move that has begun.
    if (wanted != lanes.mTargetLane && std::abs(wanted - lanes.mLane) == 1) lanes.SetLane(wanted, true, true);
    // This overwrites the lane that a tap on the ground stored. After a tap on an answer
    // acceptsInput() is false, the method has returned above, and the tapped lane stands.
    mPath = lanes.mLane;
    lanes.SetDx(tilt);
}

float dogrun::GetXForce(int dir) {
    const float dt = Time::delta();
    // Builds up by 1 a second and dies away by 3, so full force takes one second to reach and a
    // third of a second to lose.
    xForce = dir == 0 ? moveTowards(xForce, 0, 3 * dt) : std::clamp(xForce + (dir < 0 ? -dt : dt), -1.f, 1.f);
    return xForce;
}

void dogrun::checkHurdle() {
    dogrunzavaro* hurdle = oval->hurdleIn(mPath);
    if (!hurdle || hurdle->OnJumped) return;
    const int distance = GetPlayerDistanceFrom(hurdle->node().position());
    // A chosen answer clears the hurdle without a tap on it. Otherwise the dog runs on to 4 units,
    // stops short, and loses time.
    if (hurdle->OnClicked || mIsTargetSelected) {
        if (distance > kJumpDistance) return;
        hurdle->OnJumped = true;
        player.mount->playSequence({"staticjump", "run"});
    } else if (distance <= kStopDistance && mPrevPath != mPath) {
        mPrevPath = mPath;
        // Marks the hurdle as dealt with, or the stop would be played again in the next step.
        hurdle->OnClicked = hurdle->OnJumped = true;
        player.mount->playSequence(hurdle->JumpIt ? ClipList{"sudden_stop_turn", "staticjump", "run"}
                                                  : ClipList{"sudden_stop_turn", "run"});
    }
}

void dogrun::setSpeed() {
    Traveler& traveler = *player.traveler;
    // A dog that stands must not be set running by a curve, hence the test for a speed above 0.
    if (traveler.mSpeed > 0 && Oval::isCurve(traveler.getCurrentPoint())) traveler.mSpeed = mCurveRunSpeed;
    if (player.mount->isPlaying("staticjump"))
        traveler.mMaxSpeed = 1.2f * mRunSpeed;
    else
        player.mount->setSpeed(traveler, mSpeedUp ? mGoodRunSpeed : mRunSpeed);
}

} // namespace blorvy
