#pragma once

#include "games/race/classic/oval.h"
#include "games/race/classic/turning_camera.h"
#include "games/race/race_game.h"

namespace blorvy {

/// The scene "dogrun_classic": laps of an oval, with the round's answers at the next station ahead. The lane in which
/// the dog reaches it is the child's answer. There is no finish line and no prize; it ends with the coach's last word.
class dogrun final : public RoundGame {
public:
    enum class State {
        RoundInit,          ///< the coach praises, and presents the target
        Interactive,        ///< the child chooses
        WaitInteractivePre, ///< the dog stumbles
        WaitInteractive,    ///< a hint, and then the same answers at another station
        WaitForCloudEnd,
        WaitForHelpEnd,
        WaitGameEnd
    };
    /// In path time a second: as a rule, after the child has chosen a lane, and at most in the curves.
    static constexpr float mRunSpeed = 0.08f, mGoodRunSpeed = 0.2f, mCurveRunSpeed = 0.11f;

    // What the rivals see.
    Racer player;
    Handle<Oval> oval;
    State GetGameState() const { return mGameState; }
    float GetPuxSpeed() const { return player.traveler->mMaxSpeed; }
    int GetPuxPath() const { return mPath; }
    int GetCurrentTargetDistanceFrom(Vec3 position) const;
    int GetPlayerDistanceFrom(Vec3 position) const;
    bool IsRightLane(int lane) const { return pack.isRight(Oval::targetOf(lane)); }

    /// A steering force, -1 to 1, that grows while `dir` points to a side and dies away at 0. Call it once a step.
    float GetXForce(int dir);

    void onCreate() override;

private:
    void UpdateGame() override;
    void OnQuestManagerEvent(const std::string& event) override;
    void runState();
    void beginChoosing();
    void choose();
    void judge();
    void stumble();
    void retry();
    void waitForHelp(State wait);
    void resume();
    void placeStation();
    void lookAhead();
    void clearTrack();
    int distanceToStation() const { return GetCurrentTargetDistanceFrom(player.traveler->node().position()); }

    bool acceptsInput() const;
    void UpdateCollosion();
    bool handleTap(Node& hit);
    void UserInteract(int lane, bool selectedtarget);
    void steerByTilt();
    void checkHurdle();
    void setSpeed();

    Handle<dogruncamera> mCamera;
    State mGameState = State::RoundInit, mNextGameState = State::RoundInit;
    std::optional<State> mPrevGameState; ///< the one logged last
    int mPath = 0;                       ///< the chosen lane
    std::optional<int> mPrevPath;        ///< the lane of this round's last mishap
    bool mIsTargetSelected = false;      ///< by a tap, which is final
    bool mSpeedUp = false;
    bool mIsHinting = false;
    float mDelayTime = 0, xForce = 0;
};

} // namespace blorvy
