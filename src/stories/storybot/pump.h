#pragma once

#include "engine/node.h"
#include "stories/flying_words.h"

namespace blorvy {

/// The lead-in to the story bot: the pux shakes the lesson's words out of its backpack and into the bot's funnel.
class storybot_pump final : public Component {
public:
    void onCreate() override;
    void update() override;
    void onMessage(const Message& message) override;

private:
    enum class Phase { TakingBackpack, Flying, Leaving };

    void launchWords();
    void finishWhenAllArrived();
    void leave();
    void drawCards() const;

    Handle<Node> mPux, dog, VIru;
    Phase mPhase = Phase::TakingBackpack;
    SniffedWordManager mSniffMan;
    float mDelay = 0;
};

} // namespace blorvy
