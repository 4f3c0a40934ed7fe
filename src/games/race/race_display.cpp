// What a race shows besides its track and riders: the answer bubbles, dust and confetti.

#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/draw.h"
#include "flow/flags.h"
#include "foundation/palette.h"
#include "games/race/race_game.h"
#include "rounds/quest_manager.h"

namespace blorvy {
namespace {

constexpr float kBubbleSpacing = 5;
/// From the camera, at the bubbles' own size: three of them fill the width of the screen below the score board.
const Vec3 kInFrontOfCamera{0, 3, 20.4f};
/// From the ramps, for lanes as wide as the bubbles' spacing.
const Vec3 kOverRamps{0, 8, 4};
constexpr float kParkedSize = 1.75f, kParkDistance = 22, kParkSeconds = 0.6f;
constexpr float kDustEvery = 0.1f;

} // namespace

void RaceGame::createBubbles() {
    for (const auto& bubble : mBubbleLetter) bubble->node().destroyNow();
    mBubbleLetter.clear();
    const std::string word = QuestManager::Puzzle->asksForParts() ? pack.Target : "";
    for (int index = 0; pack.has(index); ++index) {
        auto& bubble = bubbleletternew::CreateBubbleLetter(word, pack.text(index), Curriculum::The->Mode, index);
        bubble.node().setParent(mGoPos.get(), Node::Keep::LocalPose);
        bubble.SetPos(kRight * (kBubbleSpacing * static_cast<float>(index - 1)));
        mBubbleLetter.push_back(bubble);
    }
}

void RaceGame::setGoPos() {
    const bool isWaiting = mGameState == State::WaitForHelpEnd || IAFlags::IsWorking();
    const bool areShown = mIsOffering && !mGameOver && !isWaiting;
    for (int index = 0; index < std::ssize(mBubbleLetter); ++index)
        mBubbleLetter[index]->SetActive(areShown && (!mIsTargetSelected || index == GetPuxPath() + 1));

    // The bubbles ride with the camera, so that they can be read, until the ramps come under them.
    const float laneScale = rules.track.laneWidth / kBubbleSpacing;
    const Vec3 ramps = obstacles->rampsPosition();
    const bool parks = mGameState == State::Interactive && obstacles->isVisible() &&
                       std::abs(distanceTo(ramps)) < kParkDistance * laneScale;
    mParked = parks ? moveTowards(mParked, 1, Time::delta() / kParkSeconds) : 0;
    const float parked = easeInOut(mParked), size = kParkedSize * laneScale;
    mGoPos->localPosition = lerp(node().toWorld(kInFrontOfCamera * size), ramps + kOverRamps * laneScale, parked);
    mGoPos->localRotation = node().rotation();
    mGoPos->localScale = Vec3(size);
}

void RaceGame::raiseDust() {
    if (player.traveler->mSpeed < 0.05f || Time::now() < mNextDust) return;
    mNextDust = Time::now() + kDustEvery;
    const float size = rules.track.laneWidth / 5;
    burst(
        player.lanes->node().toWorld(Vec3(0, 0.3f, -1.2f) * size),
        {.count = 3, .life = 0.4f, .size = 0.7f * size, .speed = 3 * size, .drift = kUp, .colors = {rules.track.dust}});
}

void RaceGame::throwConfetti() {
    const float size = rules.track.laneWidth / 5;
    const Vec3 along = kForward * (player.traveler->mSpeed * (isFinishing() ? 0.f : 45.f));
    burst(player.lanes->node().position() + Vec3(0, 7, 2) * size,
          {.count = 36,
           .life = 1.2f,
           .size = 0.5f * size,
           .speed = 8 * size,
           .drift = along,
           .colors = {ui::kSun, ui::kPink, ui::kGo, ui::kPurple, ui::kWater}});
}

void RaceGame::lateUpdate() {
    setGoPos();
    raiseDust();
    if (rules.hasEngine) playEngine();
}

} // namespace blorvy
