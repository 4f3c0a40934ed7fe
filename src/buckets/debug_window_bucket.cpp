/*
 * Prepares the tester's bucket panel for display: one call loads its textures, places its
 * rectangles and makes it visible.
 */
#include "buckets/debug_window_bucket.h"

#include "engine/assets.h"

namespace blorvy {

void DebugWindowBucket::setUp() {
    constexpr float left = 140, top = 40, width = 360, height = 720;
    bgTexture = assets::findTexture("frame_1");
    checkBoxTex = assets::findTexture("checkbox");
    checkBoxTex_ticked = assets::findTexture("checkbox_pipa");
    bgRect = {left, top, width, height};
    tab1Rec = {left, top, 100, 40};
    tab2Rec = {left + 100, top, 100, 40};
    tab3Rec = {left + 200, top, 100, 40};
    okRec = {left + width - 120, top + 300, 100, 40};
    noRec = {left + width - 40, top, 40, 40};
    // Only the level flags are reset; isChecked and tabNum keep their values when setUp runs
    // again.
    level1 = level2 = level3 = {};
    isVisible = true;
}

} // namespace blorvy
