/*
 * Draws the shared arrows and picture buttons in the GUI pass and turns presses into messages,
 * scene changes or a result for the owner. Both arrows and `Button` rely on `ButtonStyle::draw`,
 * which paints and reports the press in one call. Taps in the world go another way: `doInput`
 * casts a ray and sends "Clicked" to the node it hits, and a `doClicked` there forwards it to its
 * target.
 */
#include "foundation/buttons.h"

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "foundation/common.h"

#include <utility>

namespace blorvy {
namespace {

ButtonStyle greenArrow() {
    return {AB::Load<Texture>("next_n"), AB::Load<Texture>("next_h")};
}

} // namespace

void GreenButton::onGui() {
    if (!visible) return;
    gui::setEnabled(!mClicked);
    if (!greenArrow().draw({mPosX, mPosY, 88, 88}, "next")) return;
    Common::PlaySFX("click");
    // Set before the message goes out, so that a receiver can clear it and arm the arrow again.
    mClicked = true;
    if (mSendMessage)
        node().send(std::string(callBackFunction)); // a copy: the receiver may rename it
    else
        Common::ChangeScene("ActivityBoard");
}

void SkipButton::onGui() {
    if (!visible) return;
    const ButtonStyle style = skipTexture ? ButtonStyle{skipTexture, nullptr} : greenArrow();
    if (!style.draw(rect, "skip")) return;
    Common::PlaySFX("click");
    sendToMainCamera("OnSkip");
}

bool ButtonStyle::draw(Rect rect, std::string_view name) const {
    gui::picture(rect, active && gui::isPressed(rect) ? active : normal);
    return gui::button(rect, name.empty() && normal ? std::string_view(normal->name()) : name);
}

bool Button::DrawAndCheck() {
    if (moveIn) slide();
    if (!visible) return false;
    const gui::Scope scope;
    // Combined with the current state, so a button inside a disabled part of the GUI stays
    // disabled.
    gui::setEnabled(gui::isEnabled() && enabled && mouseEnabled);
    return button.draw(rect);
}

void Button::slide() {
    // Covers a share of the remaining way each time: with 100 to go and a step of 0.02 s it moves
    // 14. Such steps only creep towards the target, hence the snap once 3 or less remains.
    rect.y = lerp(rect.y, mTargetY, Time::delta() * 7);
    if (mTargetY - rect.y > 3) return;
    moveIn = false;
    rect.y = mTargetY;
    // Emptied before it runs, so a callback that starts another slide keeps the new callback it
    // sets.
    if (const auto onComplete = std::exchange(mOnComplete, nullptr)) onComplete();
}

void Button::MoveOut(float y) {
    mTargetY = origRect.y;
    rect.y = y;
    moveIn = false;
}

// Heads for whatever target was set last: home after `MoveOut`, or the `y` given to `SlideOut`.
void Button::SlideIn(std::function<void()> onComplete) {
    mOnComplete = std::move(onComplete);
    moveIn = true;
}

void Button::SlideOut(float y, std::function<void()> onComplete) {
    mTargetY = y;
    SlideIn(std::move(onComplete));
}

void doInput::update() {
    const Camera* camera = Camera::main();
    if (!camera || !input::pressed()) return;
    if (const auto hit = scene::raycast(camera->screenRay(input::position()))) hit->node->send("Clicked");
}

void doClicked::onMessage(const Message& message) {
    if (message.name == "Clicked" && mTargetObject) mTargetObject->send("GetClicked", mId);
}

void sendToMainCamera(std::string_view message, Message::Argument argument) {
    if (const Camera* camera = Camera::main()) camera->node().send(message, std::move(argument));
}

} // namespace blorvy
