// The people in the studio, the camera and the lights.

#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "foundation/movers.h"
#include "foundation/timers.h"
#include "gameshow/game_show.h"
#include "profile/player_data.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

constexpr int CROWD_SIZE = 10, kCrowdAfterCrop = 4, kCrowdLooks = 5;
constexpr float kLightShowSeconds = 7;
// Indexed by the shot number, so the order has to match the constants from kFarShot to kEndShot.
constexpr const char* kShotTargets[] = {"FarTarget", "NearTarget", "HostCam", "PlayersCam", "readingCam", "endTarget"};

struct Friend {
    std::string name;
    bool isBoy;
};

/// An entry of the learner's list is a figure's number, "_" and a name.
std::array<Friend, 2> friendsOfLearner() {
    std::array<Friend, 2> friends{Friend{"Zuri", false}, Friend{"Milo", true}};
    const auto& learner = PlayerData::selectedPuxData;
    if (!learner || learner->friends.size() < 2) return friends;
    const std::vector<std::string> field[] = {text::split(learner->friends[0], '_'),
                                              text::split(learner->friends[1], '_')};
    for (int i = 0; i < 2; ++i) {
        // Figures 0 to 2 are boys, so "1_Tom" gives a boy named Tom and "4_Ada" a girl named Ada.
        friends[i].isBoy = field[i][0] == "0" || field[i][0] == "1" || field[i][0] == "2";
        // Both entries must carry a name before either is used; with "4_Ada" and "1" the names
        // stay Zuri and Milo, while the sexes still follow the numbers.
        if (field[0].size() > 1 && field[1].size() > 1) friends[i].name = field[i][1];
    }
    return friends;
}

Node& spawnFriend(const Friend& who, const char* place) {
    Node& pux = Figure::spawn(who.isBoy ? Cast::Boy : Cast::Girl, scene::find(place), false).node();
    Avatar::wear(pux, who.isBoy ? "tshirt02" : "TrikoHeart");
    Avatar::wear(pux, who.isBoy ? "pants01" : "SkirtOrange");
    return pux;
}

} // namespace

void GameShow::Init() {
    InitPux(kChild, Avatar::GetPux("pux1Pos"), PuxMain::GetPuxName());
    addFriends();
    if (host) Avatar::wear(*host, "tuxedo_outfit");
    seatCrowd();
}

void GameShow::addFriends() {
    const auto friends = friendsOfLearner();
    InitPux(0, spawnFriend(friends[0], "pux2Pos"), friends[0].name);
    InitPux(2, spawnFriend(friends[1], "pux3Pos"), friends[1].name);
    puxes[0]->name = "player1";
    puxes[2]->name = "player2";
}

// Fills three parallel arrays, so that a contestant's figure, name and reading head share an
// index. Of the contestants, the learner alone gets a speaking mouth here.
void GameShow::InitPux(int idx, Node& pux, std::string name) {
    puxes[idx] = pux;
    names[idx] = std::move(name);
    if (idx == kChild) Avatar::AddSpeakingMouth(pux, PuxMain::mSex);
    puxHeads[idx] = pux.add<ReadingHead>();
}

// Multiplying by 3 modulo 10 gives the ten seats ten different speeds from 0.85 to 1.21: seat 3
// gets 1.21, seat 4 gets 0.93.
void GameShow::seatCrowd() {
    for (int seat = 0; seat < CROWD_SIZE; ++seat) {
        Node& fan = scene::instantiate(fmt::format("gameshow/fan{}", seat % kCrowdLooks),
                                       scene::find(fmt::format("crowdPos{}", seat + 1)));
        fan.animation().play("idle");
        // Out of step with the neighbours.
        for (const char* clip : {"idle", "applause_loop"})
            fan.animation()[clip].speed = 0.85f + 0.04f * (seat * 3 % 10);
        crowd.push_back(fan);
    }
}

void GameShow::CropCrowd() {
    // Destroyed fans leave their handles in the vector, which is why the applause loops test each
    // one before use.
    for (size_t i = kCrowdAfterCrop; i < crowd.size(); ++i)
        if (crowd[i]) crowd[i]->destroy();
}

void GameShow::ApplauseStart() {
    for (const Handle<Node>& fan : crowd) {
        if (!fan) continue;
        fan->animation().crossFade("applause_start");
        fan->animation().crossFadeQueued("applause_loop");
    }
    applauseStarted = true;
}

void GameShow::ApplauseEnd() {
    for (const Handle<Node>& fan : crowd)
        if (fan) fan->animation().crossFade("idle");
    applauseStarted = false;
}

void GameShow::SetCamera(int mode, float time) {
    // A repeated request for the current shot is dropped together with its time, so a move under
    // way isn't restarted.
    if (mode == lastCam) return;
    lastCam = mode;
    Common::Log("SetCamera() - " + std::to_string(mode));
    // A number outside the range falls back to the far shot, though lastCam keeps the number asked
    // for.
    if (const Node* target = scene::find(kShotTargets[mode >= kFarShot && mode <= kEndShot ? mode : kFarShot]))
        VIruCamera::setMainTarget(VIruCamTrg::at(*target, time));
}

// Show 1 ends itself by calling back with 0 after seven seconds; ids other than 0 and 1 do
// nothing.
void GameShow::SetLightShow(int id) {
    if (id == 0) mLights.turnOff();
    if (id != 1) return;
    mLights.turnOn();
    CallbackManager::Add(
        *this, [this] { SetLightShow(0); }, kLightShowSeconds);
}

// The heading goes to the figure's parent, whose rotation continueTurns then eases. A figure
// without a parent isn't turned.
void GameShow::turnTo(Node& figure, float yaw) {
    Node* place = figure.parent();
    if (!place) return;
    // An older turn of the same place must go, or two headings would pull at it in each step.
    std::erase_if(mTurns, [&](const auto& turn) { return turn.first == place; });
    mTurns.emplace_back(place, euler(0, yaw, 0));
}

void GameShow::continueTurns() {
    // Covers a share of the remaining angle, 7/60 or about 12 percent at 60 steps a second, so the
    // turn slows as it nears its heading.
    for (const auto& [place, heading] : mTurns)
        if (place) place->localRotation = slerp(place->localRotation, heading, 7 * Time::delta());
}

/// The clip that is left to play.
std::string GameShow::afterTurning(Node& pux, int idx, const std::string& anim) {
    // These three names stand for a turn plus the plain "idle" clip. For "idle_back", contestant 2
    // heads for 340 - 10 = 330 degrees.
    if (anim != "idle_back" && anim != "idle_front" && anim != "idle_side") return anim;
    turnTo(pux, anim == "idle_back" ? 340 - 5 * idx : anim == "idle_side" ? 240 : 0);
    return "idle";
}

void GameShow::SetAnimXFade(int idx, const std::string& anim) {
    if (Node* pux = idx >= 0 && idx < kContestants ? puxes[idx].get() : nullptr)
        pux->animation().crossFade(afterTurning(*pux, idx, anim));
    else
        Common::LogWarning(fmt::format("XFade animation not set! IDX: {}  ANIM: {}", idx, anim));
}

void GameShow::SetAnimXFadeQueued(int idx, const std::string& anim) {
    // The turn starts at once, even though the clip waits in the queue.
    if (Node* pux = idx >= 0 && idx < kContestants ? puxes[idx].get() : nullptr)
        pux->animation().crossFadeQueued(afterTurning(*pux, idx, anim));
    else
        Common::LogWarning(fmt::format("Queued XFade animation not set! IDX: {}  ANIM: {}", idx, anim));
}

void GameShow::animateContestants(const std::string& anim) {
    for (int idx = 0; idx < kContestants; ++idx) SetAnimXFade(idx, anim);
}

void GameShow::Newline(float duration) {
    for (const Handle<ReadingHead>& head : puxHeads)
        if (head) head->StartReadingLine(duration + Random::range(0.f, 0.5f));
}

void GameShow::UpdatePuxHeadsPos(float x) {
    // Maps 0 to 10 onto the row: 5 is its middle, and 12 is held at its end.
    for (const Handle<ReadingHead>& head : puxHeads)
        if (head) head->LookAt(clamp01(x / 10));
}

} // namespace blorvy
