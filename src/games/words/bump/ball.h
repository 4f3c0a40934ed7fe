#pragma once

#include "engine/texture.h"

#include <functional>

namespace blorvy::bump {

struct Playfield;

/// A ball that carries a letter, a sound or a word. It falls, is steered by tilting or thrown to a tap, bounces off
/// walls and platforms and can be shut in the crate. What a landing means is for the rounds to say.
///
/// Speeds count per reference frame of 0.034 s, except during a throw, when they count per second.
class BallLogic3D {
public:
    enum class State {
        Off,
        Moving,
        StandStill, ///< in the crate, until the prompt is over
        DownWait,   ///< at rest in the gap of the alphabet
        Fading,
        Arrived,      ///< faded away
        BubbleFading, ///< only the skin fades, and the item stays
        Stop
    };
    enum class Wall { Side, Bottom };

    static constexpr float mRadius = 0.25f;
    /// Below this height a ball has landed among the targets.
    static constexpr float kLandingHeight = 0.55f;

    State mState = State::Off;
    Vec2 position{0, 100};
    std::string mLetter;
    TexturePtr letterTexture; ///< null for a word without a picture
    float itemAlpha = 1, skinAlpha = 1;
    int mHitCntr = 0, mFailCntr = 0;
    bool mInGame = false, mLittleBox = false;

    /// It falls from the top.
    void create();
    /// It waits in the crate with its item hidden.
    void createEmpty();
    /// It leaves its blimp.
    void blimpStart();
    void setLetter(const std::string& item, TexturePtr picture);
    void ResetFade();

    /// A tap: the ball is thrown so that it comes down there. In the crate it is shaken.
    void setTargetPosition(Vec2 point);
    void clearTargetPosition() { mTargetPosition.reset(); }
    /// It glides there and comes to rest.
    void GoToTarget(float x);
    /// Up again from the targets.
    void bounceBack();
    void ShootUp();
    bool isOutOfSight() const { return position.y > 4; }

    void update(Playfield& field, const std::function<void(Wall)>& onWallHit);

private:
    using WallHit = std::function<void(Wall)>;

    void launch();
    void fade();
    Vec2 GetWrongAnswerSpeed();
    Vec2 flyToTap();
    Vec2 followTilt();
    bool glide(Vec2& next, const Playfield& field);
    void rattle(Vec2& next, Playfield& field, const WallHit& onWallHit);
    void hitWalls(Vec2& next, const WallHit& onWallHit);
    bool hitsPlatform(Vec2 next, const Playfield& field);

    Vec2 mSpeed{0};
    std::optional<float> mTargetX;
    std::optional<Vec2> mTargetPosition;
    bool mIsFollowingTargetPosition = false, mShootUp = false;
    float mFadeTimer = 0;
};

} // namespace blorvy::bump
