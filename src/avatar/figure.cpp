/*
 * Spawns the characters and keeps their faces alive. `onCreate` looks up whichever eyes and mouth
 * the model has, and the absent ones are skipped from then on. Each `update` first asks the speech
 * callback whether the figure is talking, then moves the eyelids and the mouth, so the mouth
 * follows the answer of the same frame. Pux and coach speak by changing textures; a jaw or a
 * screen mouth is moved directly.
 */
#include "avatar/figure.h"

#include "avatar/avatar.h"
#include "engine/animation.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/scene.h"
#include "foundation/texture_change.h"

namespace blorvy {
namespace {

// Indexed by the value of `Cast`, so the order here must match that enum.
constexpr const char* kModels[] = {"puxboy/puxboy", "puxgirl/puxgirl", "dog/dog", "coach/coach", "storybot/storybot"};
/// Uneven, so that blinking looks unplanned without drawing on the game's random numbers.
constexpr float kBlinkPauses[] = {2.6f, 3.9f, 0.4f, 4.4f, 3.1f, 2.2f, 4.9f};
constexpr float kBlinkSeconds = 0.16f, kSyllableSeconds = 0.26f;

void addCoachMouth(Node& coach) {
    auto& mouth = coach.add<TextureChange>();
    mouth.SetGameObject(coach.find("szajanim2"), 0);
    for (char number : {'1', '2', '3'}) mouth.AddTexture(std::string("coach_mouth_state_") + number);
    mouth.StopTalking();
}

} // namespace

Figure& Figure::spawn(Cast who, Node* parent, bool dressed) {
    Node& node = scene::instantiate(kModels[static_cast<int>(who)], parent);
    if (who == Cast::Coach) addCoachMouth(node);
    if (const bool boy = who == Cast::Boy; boy || who == Cast::Girl) {
        Avatar::AddSpeakingMouth(node, boy ? 1 : 2);
        if (dressed) {
            // Worn without `ownPux`, so a `Refresh` of the learner's pux leaves these clothes
            // alone.
            Avatar::wear(node, boy ? "tshirt01" : "TrikoBall");
            Avatar::wear(node, boy ? "pants01" : "SkirtWhite");
        }
    }
    node.animation().play("idle");
    return of(node);
}

void Figure::prepare(Cast who) {
    assets::prepareModel(kModels[static_cast<int>(who)]);
}

Figure& Figure::of(Node& node) {
    Figure* figure = node.get<Figure>();
    return figure ? *figure : node.add<Figure>();
}

void Figure::onCreate() {
    mEyes = Avatar::findFirst({"eyes", "dog_eyes", "bot_eyes"}, node());
    mJaw = node().find("dog_mouth");
    mScreenMouth = node().find("bot_mouth");
    // Figures of one scene start at different places in the round.
    mBlinks = static_cast<unsigned>(scene::components().size());
    mUntilBlink = kBlinkPauses[mBlinks % std::size(kBlinkPauses)];
}

void Figure::act(std::string_view clip) {
    node().animation().crossFade(clip, 0.15f);
    node().animation().crossFadeQueued("idle");
}

void Figure::setTalking(bool talking) {
    // `update` calls this each frame while a callback is set; only a change may go further, or the
    // mouth and the clip would restart every time.
    if (talking == mTalking) return;
    mTalking = talking;
    if (auto* mouth = node().get<TextureChange>()) talking ? mouth->StartTalking() : mouth->StopTalking();
    Animation& animation = node().animation();
    // Switches only between idle and the talk clip, so a clip started by `act` is not cut short by
    // speech.
    if (!mTalkClip.empty() && animation.current() == (talking ? "idle" : mTalkClip))
        animation.crossFade(talking ? mTalkClip : "idle");
}

void Figure::speaksWhile(std::function<bool()> isSpeaking, Component& owner, std::string clip) {
    mIsSpeaking = std::move(isSpeaking);
    mSpeechOwner = owner;
    mTalkClip = std::move(clip);
}

void Figure::update() {
    if (mIsSpeaking) {
        // The callback may use its owner, so it is dropped uncalled once the owner is gone. The
        // next line then closes the mouth.
        if (!mSpeechOwner) mIsSpeaking = nullptr;
        setTalking(mIsSpeaking && mIsSpeaking());
    }
    blink();
    moveMouth();
}

void Figure::blink() {
    mUntilBlink -= Time::delta();
    if (mUntilBlink < -kBlinkSeconds) mUntilBlink = kBlinkPauses[++mBlinks % std::size(kBlinkPauses)];
    // The timer runs on below zero for the length of the blink. At -0.08, halfway, the sine is 1
    // and the eyes shrink to 0.07 of their height; above zero the clamp keeps them at 1.
    if (mEyes) mEyes->localScale.y = 1 - 0.93f * std::sin(kPi * clamp01(-mUntilBlink / kBlinkSeconds));
}

void Figure::moveMouth() {
    mTalkTime = mTalking ? mTalkTime + Time::delta() : 0;
    // The absolute value gives one opening for each 0.26 seconds. Halfway, at 0.13, `open` is 1:
    // the jaw turns 20 degrees, and a screen mouth is 0.7 wide and 1.8 high.
    const float open = std::abs(std::sin(kPi * mTalkTime / kSyllableSeconds));
    if (mJaw) mJaw->localRotation = euler(20 * open, 0, 0);
    if (mScreenMouth) mScreenMouth->localScale = {1 - 0.3f * open, 1 + 0.8f * open, 1};
}

} // namespace blorvy
