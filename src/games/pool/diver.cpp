/*
 * Moves the pux through a loop of states, one step of one state per update: walk to the start,
 * climb, bounce, dive or tumble, swim back and climb again. Clips animate the body while the code
 * shifts its carrier, and the height of the hips tells when it lifts, lands or hits the water.
 * Requests queued from outside wait for a beat of the bounce or the end of a walk, where `pop`
 * lets them in. Taps raise the next bounces or go to the game as a choice, and the game's verdict
 * picks between dive and tumble.
 */
#include "games/pool/diver.h"

#include "avatar/pux_name.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "foundation/answer_mark.h"
#include "foundation/assets.h"
#include "foundation/basics.h"

namespace blorvy {
namespace {

constexpr float kCrossFade = 0.2f;
constexpr float cGotoThreshold = 0.9f;
constexpr float kTapReach = 100;
/// A dive at the very middle of a board would end out of sight, behind its card.
constexpr float kInFrontOfCard = 0.8f;
/// The feet meet the diving board this long before a bounce clip loops.
constexpr float kLanding = 0.1f;
/// The plain dive comes first: a raised bounce never ends in it.
constexpr std::string_view kDives[] = {"jumpintowater", "jumpkungfu", "jumpswandive", "jumptriple", "jumptwirls"};
constexpr std::string_view kTricks[] = {"bouncingflip", "bouncingspinccw", "bouncingspin"};

} // namespace

void Diver::onCreate() {
    mAnimation = node().animation();
    mHips = node().require("Bip01");
    StartPosition = carrier().position();
    mStartRotation = carrier().rotation();
}

void Diver::returnToStart() {
    carrier().setPosition(StartPosition);
    carrier().setRotation(mStartRotation);
    mAnimation->play("idle");
    State.reset("idleInit");
}

bool Diver::isFrozen() const {
    return Common::IsPaused();
}

void Diver::update() {
    if (prevstate != State.current()) {
        prevstate = std::string(State.current());
        log::info("PoolPux State:{}", prevstate);
    }
    // A freeze stops taps and state steps alike, but a change of state is still logged above.
    if (isFrozen()) return;
    if (input::pressed() && takesTaps()) takeTap();
    // The name is hidden while the hips are at or below height 0, and when there is no name to
    // show.
    if (auto* label = node().get<PuxName>()) label->visible = mHips->position().y > 0 && !label->ownerName.empty();

    if (State.is("idleInit")) {
        play("idle");
        return State.goTo("idle");
    }
    if (State.is("gotoInit")) return startWalk();
    if (State.is("goto")) return walk();
    if (State.is("gotoStop")) return endWalk();
    if (State.is("poolClimbupInit")) return startClimb();
    if (State.is("poolClimbup")) return climb();
    if (State.is("poolTrampoline")) return bounce();
    if (State.is("poolTrampolineStop")) return stopBouncing();
    if (State.is("poolJumpInit")) return startJump();
    if (State.is("poolJump")) return dive();
    if (State.is("failJump")) return tumble();
    if (State.is("poolSwimOut")) return swim();
}

void Diver::takeTap() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    // A board that is sinking must not shield the one that rises in its place.
    for (const RayHit& hit : scene::raycastAll(camera->screenRay(input::position()), kTapReach)) {
        // Each tap closes half of the gap to full height: 0, 0.5, 0.75 and so on, never above 1.
        // The loop goes on, as a letter may lie further along the same ray.
        if (hit.node->tag == "divingboard") BounceHeightFrac = lerp(BounceHeightFrac, 1.f, 0.5f);
        if (auto* board = hit.node->get<FloatingLetter>(); board && hit.node->tag == "letter")
            return boardTapped(*board);
    }
}

void Diver::play(std::string_view clip, float speed) {
    (*mAnimation)[clip].speed = speed;
    // The speed stays with the clip, so it is set at every start; otherwise a clip once played at
    // double speed would keep it.
    mAnimation->crossFade(clip, kCrossFade);
}

void Diver::Sfx(const std::string& sfx, float volume) {
    mVoice.volume = volume;
    mVoice.play(AB::Load<AudioClip>("sfx/effects/" + sfx));
}

void Diver::startWalk() {
    GotoFromPosition = carrier().position();
    GotoStartTime = Time::now();
    const float distance = glm::distance(GotoFromPosition, mSet->landmark("startpoint").position());
    // Long ways take longer, but less than in proportion: distance 10 gives 1.6 seconds, and no
    // distance reaches 3.1. The added 0.1 keeps the division in `placeOnWalk` from being by zero.
    GotoDuration = (1 - 10 / (distance + 10)) * 3 + 0.1f;
    play("run");
    State.goTo("goto");
}

// Places the carrier for the current time and returns the share of the walk that has passed. The
// result is not clamped, so that `endWalk` can see it go beyond 1.
float Diver::placeOnWalk() {
    const float t = (Time::now() - GotoStartTime) / GotoDuration, left = 1 - clamp01(t);
    // Slow at both ends: at half time `left` is 0.5 and the way covered is 0.75 squared, about
    // 0.56.
    const float eased = (1 - left * left) * (1 - left * left);
    carrier().setPosition(lerp(GotoFromPosition, mSet->landmark("startpoint").position(), eased));
    return t;
}

void Diver::walk() {
    const Vec3 before = carrier().position();
    const float t = placeOnWalk();
    const Vec3 way = mSet->landmark("startpoint").position() - GotoFromPosition;
    // A walk without horizontal distance has no direction to look in, so the rotation is left
    // alone.
    if (way.x != 0 || way.z != 0)
        carrier().setRotation(slerp(carrier().rotation(), lookRotation({way.x, 0, way.z}), t));
    // The legs follow the real pace: standing still gives clip speed 0, pace 1 gives 0.5, pace 3
    // gives 0.9, and 1 is never exceeded.
    const float pace = 32 * glm::distance(before, carrier().position()) / frames::increment(1);
    (*mAnimation)["run"].speed = 1 - 1 / (pace * pace + 1);
    if (t <= cGotoThreshold) return;
    play("idle");
    State.goTo("gotoStop");
}

void Diver::endWalk() {
    const float t = placeOnWalk();
    // The last tenth of the walk turns the pux to the start's own rotation: at t 0.95 half of the
    // turn is asked for.
    const float turned = (t - cGotoThreshold) / (1 - cGotoThreshold);
    carrier().setRotation(slerp(carrier().rotation(), mSet->landmark("startpoint").rotation(), turned));
    if (t <= 1) return;
    // Idle is set first as the fallback; `pop` then replaces it with whatever was queued, such as
    // the climb that asked for this walk.
    State.goTo("idleInit");
    State.pop();
}

void Diver::startClimb() {
    const Node& start = mSet->landmark("startpoint");
    // More than 1 unit off the start, the pux walks there first and the climb is queued to resume
    // afterwards. Nearer than that it is simply put in place.
    if (glm::distance(carrier().position(), start.position()) > 1) {
        State.goTo("gotoInit");
        return State.queue("poolClimbupInit");
    }
    carrier().setPosition(start.position());
    carrier().setRotation(start.rotation());
    play("climbup");
    State.goTo("poolClimbup");
}

void Diver::climb() {
    if (!isClimbing()) startBouncing();
}

void Diver::stand() {
    carrier().setPosition(mSet->landmark("startpoint").position());
    // Called again while the clip is running, this must not start the fade anew.
    if (mAnimation->current() != "pool_wait") play("pool_wait");
}

void Diver::startBouncing() {
    mSet->bounceDivingBoard();
    Sfx("boing", 0.5f);
    BouncingAnim = "bouncing";
    // The carrier's place now is the base for every lift of the bounce and for the start of a
    // jump, so it must be taken before `bounce` moves the carrier.
    BounceBase = carrier().position();
    BounceHeightFrac = BounceHeightFracActual = 0;
    (*mAnimation)[BouncingAnim].time = 0;
    play(BouncingAnim);
    LastAnimRound = 0;
    State.goTo("poolTrampoline");
}

void Diver::bounce() {
    // Another clip has taken over, so the bounce starts afresh, with its extra height back at 0.
    if (mAnimation->current() != BouncingAnim) return startBouncing();
    const float height = std::max(mHips->localPosition.y - BipBase, 0.f);
    // The clip's own rise is exaggerated by moving the carrier too: hips 0.4 above their base at
    // height 0.5 add 0.3.
    carrier().setPosition(BounceBase + kUp * (BounceHeightFracActual * height * 1.5f));

    const AnimationState& clip = (*mAnimation)[BouncingAnim];
    // Clip time runs on across loops, so this counts landings. With a clip of 1 second the count
    // goes from 0 to 1 at 0.9, when the feet touch the board.
    const int round = static_cast<int>((clip.time + kLanding) / clip.length());
    if (std::exchange(LastAnimRound, round) != round) beat();
}

void Diver::beat() {
    // A landing is the moment at which a queued state, such as a dive, may begin. The rest of the
    // beat still runs after the change.
    State.pop();
    // With 8 entries this picks among the 5 that have waited longest, so the last three picks
    // cannot recur. The pick is turned round: 7, 6 and 5 become tricks 0, 1 and 2, and the other
    // five mean a plain bounce.
    const size_t trick = BounceRnd.Size() - 1 - BounceRnd.Get(BounceRnd.Size() - 3);
    const float time = (*mAnimation)[BouncingAnim].time;
    BouncingAnim = trick < std::size(kTricks) ? kTricks[trick] : "bouncing";
    mAnimation->play(BouncingAnim);
    // The new clip takes over the old one's time, or its count of loops would fire a false beat.
    AnimationState& clip = (*mAnimation)[BouncingAnim];
    clip.time = time;
    // Measured afresh at each landing, as the clips need not hold the hips at the same height.
    BipBase = mHips->localPosition.y;
    // Taps take effect only here, so the height does not jump in mid-air. At full height the clip
    // slows to 0.65 to fill the longer flight.
    BounceHeightFracActual = BounceHeightFrac;
    clip.speed = 1 - 0.35f * BounceHeightFracActual;

    mSet->bounceDivingBoard();
    mSet->Bouncing();
    Sfx("boing", 0.5f);
}

void Diver::stopBouncing() {
    const AnimationState& clip = (*mAnimation)[BouncingAnim];
    // Waits for the next landing, so that the pux does not stop in the air; a clip that has ended
    // counts as landed.
    if (clip.enabled && static_cast<int>((clip.time + kLanding) / clip.length()) == LastAnimRound) return;
    stand();
    mSet->bounceDivingBoard();
    mSet->Bouncing();
    State.goTo("poolTrampolineStand");
}

void Diver::startJump() {
    JumpStartPosition = JumpPosition = BounceBase;
    if (PoolTargetObject)
        JumpPosition += PoolTargetObject->node().position() - mSet->landmark("JumpReference").position();
    JumpPosition.y = BounceBase.y;
    JumpPosition.z -= kInFrontOfCard;
    carrier().setPosition(BounceBase);
    Splashed = false;

    // Asked once per jump, so that the mark, the clip, the state and the game's notice all agree.
    const bool right = isChoiceRight();
    // Beside the printed choice, which stays in view: a long word reaches past the ring's shoulder.
    if (FloatingLetter* chosen = PoolTargetObject.get()) {
        std::vector<const Node*> others;
        for (FloatingLetter* board : mSet->FloatingLetters())
            if (board != chosen) others.push_back(board->node().find("print"));
        if (const Node* print = chosen->node().find("print"))
            answers::showMarkBeside(*print, others, right);
        else
            answers::showMarkOver(chosen->node().position(), right, {66, -60});
    }
    if (right) {
        // The upper bound is exclusive: a raised bounce draws from 1 to 4, a flat one from 0 to 4.
        JumpAnim = kDives[Random::range(BounceHeightFracActual > 0 ? 1 : 0, static_cast<int>(std::size(kDives)))];
        play(JumpAnim);
        Sfx("fly");
    } else {
        play("failjump", 2);
    }
    State.goTo(right ? "poolJump" : "failJump");
    jumpStarted(right);
}

void Diver::splash(Vec3 position) {
    Splashed = true;
    mSet->splashAt(position);
    Sfx("splash", 0.25f);
}

void Diver::dive() {
    const AnimationState& clip = (*mAnimation)[JumpAnim];
    // The end of the clip also counts as a splash, so a dive whose hips never drop below the
    // reference still reports its end, and `Splashed` keeps that to once.
    if (!Splashed && (mHips->position().y < mSet->landmark("JumpReference").position().y || !clip.enabled)) {
        splash(mHips->position());
        mSet->cheer();
        jumpEnded(true);
    }
    if (clip.enabled) {
        // The carrier is over the target after two thirds of the clip; at one third it has covered
        // 0.5 to the power 1.5, about 0.35.
        const float aimed = std::pow(std::min(1.5f * clip.normalizedTime(), 1.f), 1.5f);
        return carrier().setPosition(lerp(JumpStartPosition, JumpPosition, aimed));
    }
    mSet->SwimmingOut();
    startSwim(1);
}

void Diver::tumble() {
    if (!Splashed && mHips->position().y < mSet->landmark("JumpReference").position().y) splash(mHips->position());
    const AnimationState& clip = (*mAnimation)["failjump"];
    // Cut at nine tenths, so that the swim fades in before the tumble has run out.
    if (clip.enabled && clip.normalizedTime() < 0.9f) return;
    startSwim(2);
    // Told last, so that a state which the game sets in reply is not overwritten by the swim.
    jumpEnded(false);
}

void Diver::startSwim(float speed) {
    play("climbfromwater", speed);
    State.goTo("poolSwimOut");
}

void Diver::swim() {
    const AnimationState& clip = (*mAnimation)["climbfromwater"];
    const Vec3 start = mSet->landmark("startpoint").position();
    // Ends exactly on the start, so the next climb finds no distance to walk.
    if (!clip.enabled) {
        carrier().setPosition(start);
        return State.goTo("poolClimbupInit");
    }
    const float t = clip.normalizedTime();
    // The pull towards the start grows with the square of the clip's progress: weak at first, so
    // the pux surfaces near where it fell in, and strong towards the end.
    carrier().setPosition(lerp(carrier().position(), start, frames::approach(t * t)));
}

} // namespace blorvy
