#pragma once

#include "foundation/buttons.h"
#include "games/pool/pool.h"

namespace blorvy {

/// A test in the pool: its banner and introduction, and one dive for each question, with no hints and no clock. What is
/// asked, and what follows from the answers, is up to the kind of test.
class TestFlow : public PoolFlow {
public:
    /// Sets the pool's flags from the learner's place in the course, and makes the flow of the test that is due. Null
    /// when this visit is a game.
    static std::unique_ptr<PoolFlow> choose(Pool& pool);
    /// The name of a level index: 3 is "3a".
    static std::string GetLevel(int index);

    ~TestFlow() override;
    void step() override;
    void whilePaused() override { green_button->visible = false; }
    void onGui() override;
    void GreenButtonClicked() override;

protected:
    using Choices = std::vector<std::string>;

    explicit TestFlow(Pool& owner);

    /// The level index, 1 to 13.
    virtual int AssessmentIndex() const = 0;
    virtual std::string askedMode() const = 0;
    /// Sets the counters for the level that starts, which may be one that is resumed.
    virtual void countLevel() = 0;
    virtual bool isFirstPart() const { return true; }
    /// The target first.
    virtual Choices nextQuestion() = 0;
    virtual void ask();
    /// Records the answer and chooses the next state.
    virtual void answered(bool right) = 0;

    /// The pux is up on the diving board and the coach has finished.
    bool isSettled() const;
    /// Leaves as the quit button does.
    void leave();

    int RightAnswers = 0, WrongAnswers = 0, goal = 0;

private:
    void init();
    void showBanner();
    void lowerBanner();
    void raiseBanner();
    void introduce();
    void startLevel();
    void announceLevel();
    void generate();
    void answer(bool right);

    Handle<GreenButton> green_button;
    bool sayLevelCheckIntro = Pool::IsLevelCheck;
    TexturePtr testBee; ///< the banner, while it shows
    Rect beePos;
    float beeWait = 0;
};

} // namespace blorvy
