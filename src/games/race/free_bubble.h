#pragma once

#include "games/race/lane_bubble.h"

namespace blorvy {

/// A bubble that stands anywhere in a scene. Its node, "bubble", is the print, 5 across. Its shell is a node of its
/// own at the top of the scene, and goes when the bubble goes.
class bubbleletter final : public Bubble {
public:
    static constexpr float mBubbleScale = 1.05f;

    static bubbleletter& CreateBubbleLetter(Text letter, Text mode) { return CreateBubbleLetter("", letter, mode); }
    static bubbleletter& CreateBubbleLetter(Text word, Text phoneme, Text mode);

    Handle<Node> mBubble, coll;
    int mRampIndex = 0;

    void SetPos(Vec3 position);
    /// Also shows it, and ends a float.
    void SetPos(Vec3 position, int index);
    void SetRotBuble(float x, float y, float z) { mBubble->localRotation = euler(x, y, z); }
    void SetActive(bool active);

    void onDestroy() override;
};

} // namespace blorvy
