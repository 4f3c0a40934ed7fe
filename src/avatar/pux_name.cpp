/*
 * Draws a name over a head in each GUI pass. start settles the text and the height once, and looks
 * for the head node unless one is set; onGui then projects that node to the screen. No label
 * appears while a switch is off, or while the camera or an active head is missing.
 */
#include "avatar/pux_name.h"

#include "avatar/avatar.h"
#include "engine/camera.h"
#include "engine/gui.h"

namespace blorvy {
namespace {

constexpr int kDepth = 20;
constexpr float kAboveDog = 1.1f;
constexpr TextStyle kStyle{.size = 26,
                           .color = kWhite,
                           .anchor = Anchor::LowerCenter,
                           .bold = true,
                           .fit = true,
                           .outline = 3,
                           .outlineColor = Color::hex(0x2B2650)};

} // namespace

void PuxName::start() {
    if (ownerName.empty() && owner == Owner::Pux) ownerName = Avatar::mPuxName;
    if (ownerName.empty()) visible = false;
    if (owner == Owner::Dog) offsetY = kAboveDog;
    if (mPuxHead) return;
    mPuxHead = owner == Owner::Dog ? Avatar::findFirst({"dog_head", "dog1head", "dog_mount0", "dog1mount0"}, node())
                                   : Avatar::findFirst({"boy1fej_2", "girl1fej_2", "fej_2"}, node());
}

void PuxName::onGui() {
    gui::setDepth(kDepth);
    const Camera* camera = Camera::main();
    if (!Avatar::mShowPuxName || !visible || !camera || !mPuxHead || !mPuxHead->isActive()) return;
    // The head's pose is found once: each ask checks every node above it.
    const Vec3 position = mPuxHead->position();
    const Vec3 head = camera->worldToScreen(position);
    if (head.z <= 0 || !kScreen.contains(head) || (mPuxHead->mesh && !mPuxHead->visible)) return;

    // Column 1 of the matrix is the head's up axis and its length the head's scale: at a scale of
    // 0.5 an offset of 1.2 lifts the name by 0.6 along the world's up.
    const Vec3 spot = camera->worldToScreen(position + kUp * offsetY * glm::length(mPuxHead->matrix()[1]));
    gui::label({spot.x - 110, spot.y - 40, 220, 40}, ownerName, kStyle);
}

} // namespace blorvy
