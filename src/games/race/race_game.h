#pragma once

#include "coach/sfx_player.h"
#include "games/race/lane_bubble.h"
#include "games/race/lane_mover.h"
#include "games/race/round_game.h"
#include "games/race/rules.h"

#include <optional>

namespace blorvy {

/// A traveler with a lane mover and a mount on it.
struct Racer {
    Handle<Traveler> traveler;
    Handle<RaceGameTraveler> lanes;
    Handle<Mount> mount;

    /// Standing at the start line; `rival` as for `Mount::create`.
    static Racer create(const RaceRules& rules, const Track& track, int rival, int lane);
};

/// The four races. The child rides an endless track in three lanes; each round three ramps come towards the runner,
/// with an answer in a bubble for each, and the lane in which they are reached is the child's answer.
class RaceGame final : public RoundGame {
public:
    enum class State {
        RoundInit,       ///< the coach presents the target
        Interactive,     ///< the child chooses
        DelayRoundEnd,   ///< over the right ramp
        WaitRoundEnd,    ///< praise
        WaitInteractive, ///< a hint, and then the same answers again
        WaitForCloudEnd,
        WaitForHelpEnd,
        WaitGameEnd, ///< to the finish line
        WaitHappy
    };

    explicit RaceGame(const RaceRules& raceRules) : rules(raceRules) {}

    // What the rivals see.
    const RaceRules& rules;
    Racer player;
    Handle<Obstacles> obstacles;
    Handle<Node> mFinishLine;
    State GetGameState() const { return mGameState; }
    int GetPuxPath() const { return player.lanes->mTargetLane; }
    float GetPuxZ() const { return player.traveler->z(); }
    /// 1 to 3, by the rivals that are ahead or past the finish line.
    int place() const;

    /// Throws the child's runner into the air; a standing one sets off first.
    void startJump(Stunts::Jump jump);

    void onCreate() override;
    void lateUpdate() override;
    void onGui() override;

private:
    // The rounds (race_game.cpp)
    void UpdateGame() override;
    void OnQuestManagerEvent(const std::string& event) override;
    void runState();
    void beginChoosing();
    void choose();
    void judge();
    void endRound();
    void retry();
    void waitForHelp(State wait);
    void resume();
    void headForFinish();
    void crossFinish();
    void celebrate();
    void offerTargets();
    void SetObstacles(int pointsAhead = 14);
    bool isFinishing() const { return mGameState == State::WaitGameEnd || mGameState == State::WaitHappy; }
    bool delayIsOver();

    // Steering, and what lies on the track (race_driving.cpp)
    bool acceptsInput() const;
    void UpdateCollosion();
    bool handleTap(const Node& hit);
    void UserInteract(int lane, bool selectedtarget);
    void steerByTilt();
    void checkPowerUp();
    void checkObstacle();
    void trip(dogrunzavaro& obstacle);
    void jump();
    void setBoost(bool boost);
    float distanceTo(Vec3 point) const { return point.z - GetPuxZ(); }
    void playEngine();

    // Bubbles and dust (race_display.cpp)
    void createBubbles();
    void setGoPos();
    void raiseDust();
    void throwConfetti();

    Handle<Track> mTrack;
    Handle<RaceGameCamera> mCamera;
    Handle<Stunts> mStunts;
    Handle<Node> mGoPos, mFlameParticle;
    std::vector<Racer> mRivals;
    std::vector<Handle<bubbleletternew>> mBubbleLetter;

    State mGameState = State::RoundInit, mNextGameState = State::RoundInit;
    std::optional<State> mPrevGameState; ///< the one logged last
    float mDelayTime = 0, mSaveSpeed = 0;
    bool mGameOver = false;
    bool mIsOffering = false;       ///< the answers are up, and no ramp has judged them yet
    bool mIsTargetSelected = false; ///< by a tap, which is final
    bool mSpeedUp = false;
    std::optional<int> mPrevPath;      ///< the lane of this round's last mishap
    std::optional<float> mPowerUpTime; ///< seconds of boost left
    float mCollosionTime = 0;          ///< until then taps on the track are dropped
    float mParked = 0, mNextDust = 0;
    SfxPlayer mSfxPlayer{"sfx/"};
    std::string mEngineLoop;
};

} // namespace blorvy
