#pragma once

#include "engine/component.h"
#include "flow/flags.h"

#include <functional>
#include <memory>

namespace blorvy {

namespace vocab {
class Activity;
}

/// The vocabulary overlay, for learners whose language is not English: pop a word's balloons, put its picture together,
/// hear its page. A host adds one to a scene that has a coach and a score board, starts it, and keeps its own game
/// still and its GUI hidden while `isPlaying`. It covers the whole screen and draws its own coins and pause button.
class VocabMode final : public Component, public VocabModeFlags {
public:
    using Words = std::vector<std::string>;
    static constexpr bool isImplemented = true;
    static constexpr int kGuiDepth = 3;

    static inline Handle<VocabMode> instance;
    /// The word of the balloon tapped last; after a pop, the word of that round.
    static inline std::string lastSelectedWord;
    /// Runs once when the overlay next stops. It is forgotten with the overlay's scene.
    static inline std::function<void()> endFunction;

    // Each start gives false, and leaves `isPlaying` false, when the scene has no overlay or the learner has no use for
    // one: without the vocabulary mode it works only in the scene "remediation".

    /// One round for each of the first three words, with a skip button.
    static bool StartWarmup(const Words& words);
    /// Up to three words at a time, until all are played.
    static bool StartWordPop(const Words& words);
    /// The child chooses between a practice and a game with the words of the lesson's book.
    static bool StartWordPop();
    static bool IsPlaying() { return isPlaying; }
    /// Ends the run at once.
    static void Stop();

    VocabMode();
    ~VocabMode() override;

    void onCreate() override;
    void update() override;
    void onGui() override;
    void onDestroy() override;

private:
    static vocab::Activity* begin();
    void endRun();

    std::unique_ptr<vocab::Activity> mActivity;
};

} // namespace blorvy
