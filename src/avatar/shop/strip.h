#pragma once

#include "avatar/shop/wardrobe.h"

namespace blorvy::shop {

/// The endless row of items along the bottom of the shop, and the buttons that choose what it holds. A filter's button
/// is named "filter:" and its picture, a slot's "item:" and the catalog id.
class Strip {
public:
    /// Draws it, and gives the item whose slot was pressed.
    const Cloth* ClothesSelectGUI();

    void scroll(float pixels);
    /// A finger has gone down.
    void grab() { mScrolledSinceGrab = 0; }
    /// The press was the end of a drag, and chooses nothing.
    bool wasDragged() const { return std::abs(mScrolledSinceGrab) >= 3; }

private:
    void drawFilters();
    void applyFilter(int button);

    int FilterNum = 0;
    /// Rows of the shop list.
    std::vector<int> filteredIndexe;
    int mOnScreenIndexStart = 0;
    float mX = 0, mScrolledSinceGrab = 0;
};

} // namespace blorvy::shop
