/*
 * Draws the shelf of items and the column of filters, and reports a pressed item in the same pass.
 * applyFilter turns a filter into filteredIndexe, a list of rows in Avatar::mClothes. Drawing
 * walks that list as a ring, from mOnScreenIndexStart and shifted by mX, and scroll turns whole
 * slots of movement into steps of that start. What a press means is left to the caller, who can
 * ask wasDragged.
 */
#include "avatar/shop/strip.h"

#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/ui.h"

#include <fmt/format.h>

namespace blorvy::shop {
namespace {

// The first two stand in for an area in kFilters, and passes treats them apart. Five slots fill
// the screen's width; the sixth fills the gap that opens on the right when mX is below 0.
constexpr int kSets = -1, kDogItems = 100, kSlots = 6;
constexpr float kSlotSide = kScreenWidth / 5, kTop = kScreenHeight - kSlotSide;

struct Filter {
    std::string_view picture;
    int area;
};

constexpr Filter kFilters[] = {{"outfit", kSets},
                               {"hat", Catalog::AREA_HEAD},
                               {"shirt", Catalog::AREA_TOP},
                               {"short", Catalog::AREA_BOTTOM},
                               {"dress", Catalog::AREA_BODY},
                               {"shoe", Catalog::AREA_SHOES},
                               {"extra", Catalog::AREA_EXTRA},
                               {"backpack", Catalog::AREA_BACKPACK},
                               {"dog", kDogItems}};

bool passes(const CatalogItem& item, int area) {
    if (area == kDogItems) return item.sex == Catalog::SEX_DOG;
    return area == kSets ? item.type == CatalogItem::TYPE_SET : item.category == area;
}

TexturePtr art(std::string_view name) {
    return AB::Load<Texture>(fmt::format("puxhome_gui/{}", name));
}

void drawPrice(Rect slot, int price, bool isShort) {
    // Counts the digits short of three and moves the coin 7 to the right for each, to keep coin
    // and number near the middle: a price of 5 moves it by 14, 45 by 7 and 120 not at all.
    const int shortness = (price < 10) + (price < 100);
    const Rect coin{slot.x + 22 + 7 * shortness, slot.bottom() - 35, 26, 26};
    gui::picture(coin, art("coin_small"));
    gui::label(
        {coin.right() + 4, coin.y - 4, 60, coin.height + 6}, std::to_string(price),
        {.size = 27, .color = isShort ? Color::hex(0xFF8F85) : ui::kSun, .anchor = Anchor::MiddleLeft, .bold = true});
}

bool drawSlot(Rect slot, const Cloth& cloth) {
    const bool owned = isOwned(cloth), isShort = !owned && !isEnoughMoney(cloth);
    gui::picture(slot, art(isShort         ? "dressframe_red"
                           : isWorn(cloth) ? "dressframe_green_d"
                           : owned         ? "dressframe_green"
                                           : "dressframe_yellow"));
    const float side = (owned ? 0.76f : 0.7f) * kSlotSide;
    gui::picture({slot.center().x - side / 2, slot.y + (owned ? 14 : 6), side, side}, iconOf(cloth));
    if (cloth.wearer == Cloth::Wearer::Dog) gui::picture(slot, art("dogitem_icon"));
    if (!owned) drawPrice(slot, cloth.item.price, isShort);
    return gui::button(slot, fmt::format("item:{}", cloth.item.catid));
}

} // namespace

const Cloth* Strip::ClothesSelectGUI() {
    // Fills the list on the first pass. A filter that nothing passes is run again in each pass.
    if (filteredIndexe.empty()) applyFilter(FilterNum);
    // Comes before the list is read: a press on a filter replaces filteredIndexe, and the new row
    // is drawn in this same pass.
    drawFilters();
    gui::picture({0, kTop - 14, kScreenWidth, kSlotSide + 14}, art("shelf"));
    const Cloth* pressed = nullptr;
    const int count = static_cast<int>(filteredIndexe.size());
    // With fewer than six items each is drawn once, and with none the remainder by zero is never
    // reached. With 8 items and a start of 6, the slots show 6, 7, 0, 1, 2 and 3.
    for (int slot = 0; slot < std::min(kSlots, count); ++slot) {
        const Cloth& cloth = Avatar::mClothes.at(filteredIndexe[(mOnScreenIndexStart + slot) % count]);
        if (drawSlot({mX + slot * kSlotSide, kTop, kSlotSide, kSlotSide}, cloth)) pressed = &cloth;
    }
    return pressed;
}

void Strip::drawFilters() {
    for (int i = 0; i < std::ssize(kFilters); ++i) {
        const Rect rect{kScreenWidth - 90, 40 + 75 * i, 70, 70};
        const Rect face = ui::buttonShape(i == FilterNum ? rect.scaled(1.12f) : rect,
                                          i == FilterNum ? ui::Tone::Sun : ui::Tone::Paper, gui::isPressed(rect));
        gui::picture(Rect::around(face.center(), Vec2(50)),
                     AB::Load<Texture>(fmt::format("gfx/{}_n", kFilters[i].picture)));
        // The negative inset lets the button take presses a little beyond its face.
        if (!gui::button(rect.inset(-16, -2), fmt::format("filter:{}", kFilters[i].picture))) continue;
        Common::PlaySFX("click");
        applyFilter(i);
    }
}

void Strip::applyFilter(int button) {
    FilterNum = button;
    mOnScreenIndexStart = 0;
    mX = 0;
    filteredIndexe.clear();
    for (const int row : Avatar::shopItemIndexes) {
        const Cloth& cloth = Avatar::mClothes.at(row);
        // An item with a negative price is not offered for sale, and shows up only if it is
        // already owned.
        if (passes(cloth.item, kFilters[button].area) && (cloth.item.price >= 0 || isOwned(cloth)))
            filteredIndexe.push_back(row);
    }
}

void Strip::scroll(float pixels) {
    // Added up even when the row is too short to move, so a drag across a short row still chooses
    // nothing.
    mScrolledSinceGrab += pixels;
    const int count = static_cast<int>(filteredIndexe.size());
    if (count < kSlots) return;
    mX += pixels;
    // Keeps mX above minus one slot and at most 0. With 10 items and a start of 9, an mX of -1.5
    // slots becomes -0.5 and the start 0.
    for (; mX <= -kSlotSide; mX += kSlotSide) mOnScreenIndexStart = (mOnScreenIndexStart + 1) % count;
    // Adding count first keeps the remainder from going below 0 when the start is 0: with 10 items
    // it becomes 9.
    for (; mX > 0; mX -= kSlotSide) mOnScreenIndexStart = (mOnScreenIndexStart + count - 1) % count;
}

} // namespace blorvy::shop
