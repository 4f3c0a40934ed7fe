#pragma once

#include "engine/texture.h"

#include <array>

namespace blorvy {

/// The tester's bucket panel on the activity board. It is laid out but shows nothing: while it is open, the board
/// merely hides its buttons.
struct DebugWindowBucket {
    bool isVisible = false;
    int tabNum = 0;
    Rect bgRect, tab1Rec, tab2Rec, tab3Rec, okRec, noRec;
    TexturePtr bgTexture, checkBoxTex, checkBoxTex_ticked;
    std::array<bool, 26> isChecked{}, level1{}, level2{}, level3{};

    void setUp();
    void draw() const {}
};

} // namespace blorvy
