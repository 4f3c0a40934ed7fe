#pragma once

#include "engine/node.h"

namespace blorvy {

enum class Cast { Boy, Girl, Dog, Coach, StoryBot };

/// Brings a member of the cast to life: it blinks, and its mouth moves while it speaks. The figures that `Avatar` makes
/// have one too.
///
///     Figure& coach = Figure::spawn(Cast::Coach, set.find("coach_pos"));
///     coach.speaksWhile([this] { return mVoice->isPlaying(); }, *this, "talk");
class Figure final : public Component {
public:
    /// An idling figure on its parent's origin, facing the parent's +z. A boy or a girl is in the default outfit unless
    /// `dressed` is false; the dog is brown until `Avatar::updateDogColor`.
    static Figure& spawn(Cast who, Node* parent = nullptr, bool dressed = true);
    /// Has the figure's model read ahead, for a `spawn` to come later in the scene.
    static void prepare(Cast who);
    /// The node's figure, added if need be.
    static Figure& of(Node& node);

    /// Plays a clip and then goes back to "idle".
    void act(std::string_view clip);

    void setTalking(bool talking);
    bool isTalking() const { return mTalking; }
    /// Talks whenever the test holds, for as long as `owner` lives. An idle figure loops `clip` meanwhile.
    void speaksWhile(std::function<bool()> isSpeaking, Component& owner, std::string clip = "");

    void onCreate() override;
    void update() override;

private:
    void blink();
    void moveMouth();

    Handle<Node> mEyes, mJaw, mScreenMouth;
    std::function<bool()> mIsSpeaking;
    Handle<Component> mSpeechOwner;
    std::string mTalkClip;
    bool mTalking = false;
    float mUntilBlink = 0, mTalkTime = 0;
    unsigned mBlinks = 0;
};

} // namespace blorvy
