#pragma once

#include "engine/assets.h"
#include "engine/camera.h"
#include "stories/viewer/page_word.h"

namespace blorvy {

class BookV;

/// The open page of the reward book. The viewer draws in a text space high above the room; a camera of its own films
/// that onto the page, and taps find their way back through the page's plane.
class PageSurface {
public:
    static constexpr int kLayer = 8; ///< of everything in text space
    /// How many units of the plane make how much of text space. Both axes are mirrored.
    static constexpr float pageHalfX = 8, pageHalfZ = 10, textHalfX = -0.24f, textHalfY = -0.24f;

    static Vec3 Page2TextCoord(Vec3 p) { return {p.x * textHalfX / pageHalfX, p.z * textHalfY / pageHalfZ, 0}; }
    static Vec3 Text2Page(Vec3 t) { return {t.x * pageHalfX / textHalfX, 0, t.y * pageHalfZ / textHalfY}; }
    /// For a point of the plane: the bottom right corner, below the text.
    static bool isCorner(Vec3 p) { return p.z >= 10 && p.z <= 12.5f && p.x <= -3.5f; }

    /// The model has the nodes "page", "page_plane" and "leaf".
    void attach(Node& bookModel);
    /// In each step; the page of a closed book is not filmed.
    void draw(BookV& viewer, bool isOpen);

    /// While it lives, the pictures that the viewer looks up for a page are read ahead for the size that the page's
    /// camera films them at, larger than the window's scale would draw them.
    assets::DrawnInto filmed() const;

    /// The point of the plane under a screen position; none when the ray misses the plane.
    std::optional<Vec3> locate(Vec2 screenPosition) const;
    Vec3 toWorld(Vec2 textPoint) const;
    void sparkle(const NWord& word);

    /// The leaf keeps the old page's last image while the new page appears beneath it.
    void beginTurn();
    /// Once the leaf shows its back.
    void dropOldImage();
    void endTurn();

private:
    void filmInto(const TexturePtr& target);

    TexturePtr mTargetA, mTargetB;
    Handle<Camera> mCamera;
    Handle<Node> mPlain, mPage, mLeaf;
    Handle<Node> mSparkle; ///< the last one, while it lasts
    std::vector<float> mFilmedLook;
};

} // namespace blorvy
