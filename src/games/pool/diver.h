#pragma once

#include "engine/animation.h"
#include "engine/audio.h"
#include "foundation/wrnd.h"
#include "games/pool/pool_set.h"
#include "games/pool/state_queue.h"

namespace blorvy {

/// The pux in the pool: it runs to the steps, climbs, bounces, dives and swims back, and it takes the child's taps.
/// Add it to the avatar on "PuxBase", its carrier. The clips carry the movement: the carrier stays on "startpoint" but
/// for the walk there and the aim of a dive.
///
/// It knows no rules. A game derives from it, starts it with "poolClimbupInit" and queues "poolJumpInit" for a dive at
/// the next bounce.
class Diver : public Component {
public:
    explicit Diver(PoolSet& set) : mSet(set) {}

    StateQueue State{"idleInit"};
    /// The board that it dives at.
    Handle<FloatingLetter> PoolTargetObject;

    bool isClimbing() const { return mAnimation->isPlaying("climbup"); }
    /// Back on its first spot, idle.
    void returnToStart();

    void onCreate() override;
    void update() override;

protected:
    // What a game decides and is told.
    virtual bool isFrozen() const;
    virtual bool takesTaps() const { return true; }
    virtual void boardTapped(FloatingLetter& board) = 0;
    virtual bool isChoiceRight() = 0;
    virtual void jumpStarted(bool /*right*/) {}
    /// At the splash of a dive, or the end of a tumble.
    virtual void jumpEnded(bool /*right*/) {}

    // One step of each state that a game may change.
    virtual void startClimb();
    virtual void climb();
    virtual void bounce();
    virtual void dive();
    virtual void tumble();
    virtual void swim();

    /// Goes to "poolTrampoline".
    void startBouncing();
    /// Stands on the tip of the diving board.
    void stand();
    void splash(Vec3 position);
    void Sfx(const std::string& sfx, float volume = 1);

    Node& carrier() const { return *node().parent(); }

    Handle<PoolSet> mSet;
    Handle<Animation> mAnimation;
    std::string prevstate; ///< as last logged

private:
    void takeTap();
    void startWalk();
    void walk();
    void endWalk();
    void beat();
    void stopBouncing();
    void startJump();
    void startSwim(float speed);
    float placeOnWalk();
    void play(std::string_view clip, float speed = 1);

    Handle<Node> mHips;
    AudioSource mVoice;
    Vec3 StartPosition{0}, GotoFromPosition{0}, JumpStartPosition{0}, JumpPosition{0}, BounceBase{0};
    Quat mStartRotation = kNoRotation;
    float GotoStartTime = 0, GotoDuration = 1, BipBase = 0;
    float BounceHeightFrac = 0, BounceHeightFracActual = 0; ///< extra height: asked for by taps, and in force
    int LastAnimRound = 0;
    bool Splashed = false;
    WRnd BounceRnd{8};
    std::string_view BouncingAnim = "bouncing", JumpAnim;
};

} // namespace blorvy
