/*
 * Builds a bubble from two nodes that do not hang together, the print and its shell, so position,
 * visibility and destruction are passed on to the shell by hand.
 */
#include "games/race/free_bubble.h"

#include "engine/scene.h"
#include "games/race/obstacles.h"

namespace blorvy {

bubbleletter& bubbleletter::CreateBubbleLetter(Text word, Text phoneme, Text mode) {
    Node& node = scene::instantiate("bubble/print");
    node.name = "bubble";
    auto& bubble = node.add<bubbleletter>();
    showOnQuad(node.require("letter"), bubble.hold(word, phoneme, mode));

    bubble.mBubble = scene::instantiate("bubble/2d_buborek");
    bubble.mBubble->localScale = Vec3(mBubbleScale);
    bubble.coll = node.createChild("BubbleCollider");
    // A radius of 2.625, a little more than half the print's width; as a child of the print the
    // collider moves with it.
    bubble.coll->collider = Collider::sphere(Vec3(0), 2.5f * mBubbleScale);
    bubble.coll->add<bubbleclick>().str = phoneme;
    return bubble;
}

void bubbleletter::SetPos(Vec3 position) {
    node().localPosition = position;
    // At this scale the shell sits 0.84 lower than the print, and 0.21 less in z.
    mBubble->localPosition = position - Vec3(0, 0.8f, 0.2f) * mBubbleScale;
}

void bubbleletter::SetPos(Vec3 position, int index) {
    SetActive(true);
    mMoveSinAngle.reset();
    SetPos(position);
    mRampIndex = index;
}

void bubbleletter::SetActive(bool active) {
    node().setActive(active);
    mBubble->setActive(active);
}

void bubbleletter::onDestroy() {
    if (mBubble) mBubble->destroy();
}

} // namespace blorvy
