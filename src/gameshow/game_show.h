#pragma once

#include "flow/flags.h"
#include "gameshow/lights.h"
#include "gameshow/quiz_player.h"
#include "gameshow/reading_head.h"

#include <optional>

namespace blorvy {

class SGSDisplay;

/// The scene "GameShow": a television quiz in which a host reads `selectedStory` on a big screen and then asks about
/// it. The child's pux plays against two friends, who answer only when the child does not. It lives on the main
/// camera's node, and runs the stage for its `QuizPlayer`.
class GameShow final : public Component, public GameShowFlags {
public:
    enum class State { InitScene, Init, ShowHost, Start, Play, Stop, End };
    enum Shot { kFarShot, kBoardShot, kHostShot, kPlayersShot, kReadingShot, kEndShot };
    /// The friends are contestants 0 and 2.
    static constexpr int kContestants = 3, kChild = 1;

    State state = State::InitScene;
    std::optional<State> laststate; ///< the last one that was logged
    bool forced = false;            ///< the show is a step of the course, not a reward
    bool jumpenabled = true, skipVisible = false;
    Handle<Node> host;
    std::array<Handle<Node>, kContestants> puxes;
    Handle<SGSDisplay> display;
    std::unique_ptr<QuizPlayer> quizPlayer;
    SGSProgress progress;

    // An index that is no contestant's gives "" or 0, and changes nothing.
    std::string GetName(int idx) const;
    int GetPoints(int idx) const;
    void AddPoints(int idx, int pts = 1);

    /// Into the learner's purse; the coin in the corner pulses.
    void payCoins(int coins);
    /// Starts the stage's opening over.
    void IntroEnd() { state = State::Init; }

    void SaveProgress();
    /// Forgets this story's progress, unless `forced`.
    void SaveReset();

    /// Nothing happens when it is the present shot.
    void SetCamera(int mode, float time);
    /// "idle_back", "idle_front" and "idle_side" are "idle" after a turn.
    void SetAnimXFade(int idx, const std::string& anim);
    void SetAnimXFadeQueued(int idx, const std::string& anim);
    void animateContestants(const std::string& anim);
    /// Swings the place on which the figure stands round to that heading.
    void turnTo(Node& figure, float yaw);
    void ApplauseStart();
    void ApplauseEnd();
    bool IsApplausing() const { return applauseStarted; }
    /// 1 runs the lights for seven seconds, 0 stops them.
    void SetLightShow(int id);
    /// The contestants' heads follow a row that takes that long to read.
    void Newline(float duration);
    /// Turns them to a point of the row instead: 0 is its start, 10 its end.
    void UpdatePuxHeadsPos(float x);

    /// Whether this step began paused: the tap that ends a pause is not meant for the stage.
    bool wasPaused() const { return mWasPaused; }

    void start() override;
    void update() override;
    void onGui() override;
    void onMessage(const Message& message) override;
    void onDestroy() override;

private:
    // game_show.cpp
    void scheduleIntro();
    void startStory();
    void cutIntroShort(float cropDelay);
    void skip();
    void QuitButtonPushed();

    // stage.cpp
    void Init();
    void addFriends();
    void InitPux(int idx, Node& pux, std::string name);
    void seatCrowd();
    void CropCrowd();
    void ShowScreen() { SetCamera(kBoardShot, 2); }
    void ShowReadingCam() { SetCamera(kReadingShot, 3); }
    std::string afterTurning(Node& pux, int idx, const std::string& anim);
    void continueTurns();

    std::array<std::string, kContestants> names;
    std::array<int, kContestants> points{};
    std::array<Handle<ReadingHead>, kContestants> puxHeads;
    std::vector<Handle<Node>> crowd;
    std::vector<std::pair<Handle<Node>, Quat>> mTurns;
    StageLights mLights;
    int lastCam = kBoardShot;
    bool applauseStarted = false, mWasPaused = false;
    bool MoneyAnim = false;
    float MoneyAnimTime = 0; ///< when the coin began to pulse
    QuizSave mSave;
    std::string progress_currentkey;
};

} // namespace blorvy
