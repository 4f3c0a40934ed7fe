#pragma once

namespace blorvy {

/// Where `MyFont` and `MyIcon` draw: the layer, and the depths added to a page's origin. The page viewer `BookV`
/// derives from it. Every scene starts with these values.
struct BookDrawDepths {
    static inline int mDrawLayer = 0;
    static inline float mDrawOffsetBackground = -0.1f; ///< the sheet and its picture
    static inline float mDrawOffsetBubble = -0.15f;    ///< bars and bubbles
    static inline float mDrawOffsetFont = -0.2f;
};

} // namespace blorvy
