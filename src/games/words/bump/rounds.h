#pragma once

#include "games/words/bump/playfield.h"

namespace blorvy {
class Coach;
class ScoreBoard;
} // namespace blorvy

namespace blorvy::bump {

/// The rounds of one mode: a state machine that asks one item after another, and what all five kinds share.
class Rounds {
public:
    using Text = const std::string&;
    using Words = std::vector<std::string>;
    /// Each kind passes through the states that it needs.
    enum class State {
        Next,
        Announce,
        Launch,  ///< the ball or the blimps come in
        Blimps,  ///< until one is tapped
        Falling, ///< until the ball lands
        Wrong,
        Leaving, ///< a wrong ball flies off
        Landed,  ///< a right ball settles
        Complete,
        RoundEnd,
        Summary,
        Finish,
        Over ///< the closing words have been queued
    };

    static std::unique_ptr<Rounds> of(Playfield& field);
    virtual ~Rounds() = default;

    State mState = State::Over;
    Words wonList;     ///< of all games since the scene opened
    std::string mWonA; ///< waits for the score board's celebration

    /// A game begins.
    void begin();
    /// Handles the present state once.
    void step();
    void tapBlimp(int index);
    virtual void onWallHit(BallLogic3D::Wall wall);
    /// Whether the clock running out ends the game at once; otherwise the rounds look at it themselves.
    virtual bool endsAtTimeout() const { return true; }
    void timeOut();

protected:
    enum class Voice { Coach, Second };
    /// From the sixth miss the answers are made easy; the seventh is given away.
    static constexpr int kWarmupStep = 6, kGiveAwayStep = 7;

    explicit Rounds(Playfield& playfield);
    virtual void prepare() {}
    virtual void play() = 0;
    virtual void onBallReleased() { sayItem(ball().mLetter); }

    static Coach& coach();
    static ScoreBoard& board();
    /// The targets that are not won yet.
    static Words& right();
    BallLogic3D& ball() const { return *field.mBall; }
    bool ballIs(BallLogic3D::State state) const { return ball().mState == state; }

    // Speech.
    static bool isSilent();
    static void say(std::initializer_list<std::string> clips);
    static void saySound(Text sound, Voice voice = Voice::Coach);
    static void sayWord(Text word, Voice voice = Voice::Coach);
    /// As a letter's name, a sound or a word, by the mode.
    void sayItem(Text item, Voice voice = Voice::Coach) const;
    static bool isProperName(Text word);

    // Dealing.
    /// Steps on through the targets, unless a warm-up holds the present one.
    std::string nextRight();
    /// The answer in a random place between two that look different from it; in a warm-up, three times the answer.
    Words deal(Text answer, Text target, int part) const;
    void launchBlimps(Text answer, Text target, int part);
    /// Lets the clock run once the prompt is over.
    static void awaitTap();

    // Landing among the targets.
    /// The target that the ball has come down on. Between two it is named and bounces back.
    std::optional<int> landedOn();
    void bounceBack(int hitIndex);
    void carryBallTo(Text item);
    /// Shoots a wrong ball off once the coach is silent; true when it is gone.
    bool sendBallOff();

    // Helping.
    /// The help of steps 3 and 5: paint or pump the item, or hear the word joined from its sounds.
    void practise(Text item) const;
    void weld() const;
    void saySoundPractice(Text sound) const;
    void beginWarmup();
    /// After a round: the help starts afresh, or a warm-up ends at its third success, which gives true.
    bool settleHelp();

    // Ending.
    void SuccessEffect(float x, float y = 0.35f);
    void AddScore(int points);
    /// Counts a right answer, unless this is a warm-up.
    void credit(Text item);
    /// For a ball that the child has landed on its target: sparkle, praise, progress and a point.
    void rewardLanding(Text item);
    /// Hands over the item if the last answer won it. True when that ends the game.
    bool collectWin(Text item);

    Playfield& field;
    int mScaffoldingCntr = 0; ///< wrong answers to the present item
    int mWarmupRound = 0;

private:
    void FinishGame();

    int mRightIndexHelper, mScore = 0;
    bool mPlayWonaLetter = false, mHadTargets = false;
};

std::unique_ptr<Rounds> letterRounds(Playfield& field);
std::unique_ptr<Rounds> soundRounds(Playfield& field);
std::unique_ptr<Rounds> wordBuildingRounds(Playfield& field);
std::unique_ptr<Rounds> rhymeRounds(Playfield& field);
std::unique_ptr<Rounds> wordMatchingRounds(Playfield& field);

} // namespace blorvy::bump
