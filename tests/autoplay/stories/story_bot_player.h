#pragma once

#include "autoplay/frame/player.h"

namespace blorvy::autoplay {

/// Knows the book by heart, tells the page by its picture, and taps the bubbles in order.
class StoryBotPlayer final : public Player {
public:
    /// For a scenario: so many first choices are wrong, whatever the accuracy.
    static inline int wrongChoices = 0;
    /// The number of the page whose picture is on the screen; 0 for none.
    static int pageShown();

    void play(Child& child) override;

private:
    void learnPage(int page);
    void choose(Child& child);

    int mPage = 0;
    std::vector<std::string> mWords;
    size_t mNext = 0;
    std::optional<bool> mTappedRight; ///< a tap whose click has not been heard yet
    double mTapTime = 0;
    std::optional<bool> mMeansRight; ///< about the next word
    bool mHasErred = false;          ///< on that word
};

} // namespace blorvy::autoplay
