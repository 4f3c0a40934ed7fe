#pragma once

#include "flow/flags.h"
#include "games/pool/pool_flow.h"
#include "games/pool/pool_pux.h"

#include <memory>

namespace blorvy {

/// The controller of the scene "assessment": the set, the pux, the round that is being played, and one of three flows
/// (a lesson's game, a skill bucket's game or a test) that leads through the rounds.
class Pool final : public Component, public PoolFlags {
public:
    /// Decides from the flags and the learner's place whether this visit is a test; null when it is not.
    using TestChooser = std::function<std::unique_ptr<PoolFlow>(Pool&)>;

    /// Builds the whole scene.
    static Pool& build(const TestChooser& chooseTest);
    /// Forgets a vocabulary exam that was left unfinished.
    static void ResetVocabExam();
    /// Whether the coach has a clip below "sfx/coach/" of that name: a misspelt rival has none, and is only printed.
    static bool hasClip(const std::string& name);
    /// The level index that the parent's rating of the child's reading stands for. A test chooses its own start.
    static int getStartAssessmentIndex();

    Handle<PoolSet> set;
    Handle<PoolPux> Pux;
    /// The flow's states. The pux queues some of them.
    StateQueue State{"init"};

    std::string Target;    ///< a letter, a sound's name or a word
    std::string ChosenOne; ///< what the tapped board stands for
    int WordIndex = 0;     ///< word building and rhyme: which sound of the word is asked
    std::vector<std::string> pastTargets;

    PoolFlow& flow() const { return *mFlow; }

    /// The sounds of the target; in rhyme its onset and its ending.
    std::vector<std::string> partsOfTarget() const;
    /// What the right board stands for.
    std::string rightChoice() const;
    bool EvaluateChoice() const { return ChosenOne == rightChoice(); }
    /// The first reaction to a tap: a click, rings, and the name of what was chosen.
    void choose(FloatingLetter& board);
    /// A word that has been begun is finished first.
    bool IsTimeout() const;
    /// The clock has run out on a game that ends with it, as the vocabulary exam does not: no question is asked, nor
    /// asked again.
    bool IsOver() const { return IsTimeout() && !IsVocabExam; }
    /// How often it has been the target in this game.
    int PreviousTarget(const std::string& item) const;
    void ResetTargets() { mFlow->ResetTargets(); }

    void update() override;
    void onGui() override;
    /// "CloudClicked" and "GreenButtonClicked"
    void onMessage(const Message& message) override;
    void onDestroy() override;

private:
    void setUp(const TestChooser& chooseTest);
    void sayChoice() const;
    void repeatAfterInterruption();

    std::unique_ptr<PoolFlow> mFlow;
    Handle<Component> mPauseButton;
    StateQueue::Name lastState;
    bool mWasPaused = false, lastIAIsWorking = false;
};

} // namespace blorvy
