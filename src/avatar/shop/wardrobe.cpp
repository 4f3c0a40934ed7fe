/*
 * Tells from Avatar's lists and coins whether an item is owned, worn or within reach, and carries
 * out buying and dressing. Buy takes the coins, records the pieces and ends in ChangeClothesTo,
 * which clears what is in the way, puts the pieces on and refreshes the wearer. isOwned and isWorn
 * put the same question to two different lists.
 */
#include "avatar/shop/wardrobe.h"

#include "avatar/figure.h"
#include "engine/random.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "profile/player_data.h"
#include "profile/qz_event.h"
#include "server/session.h"

#include <algorithm>

namespace blorvy::shop {
namespace {

bool holds(const std::vector<int>& list, int id) {
    return std::ranges::find(list, id) != list.end();
}

// A set is held by its own id or through its pieces: with 11 and 12 in the list, a set of just
// these two counts as held even if it was never bought as a set.
bool holdsAllOf(const std::vector<int>& list, const CatalogItem& item) {
    return holds(list, item.catid) ||
           (item.type == CatalogItem::TYPE_SET &&
            std::ranges::all_of(Catalog::GetItemSetArray(item.catid), [&](int piece) { return holds(list, piece); }));
}

/// A top or a bottom that replaces a whole suit leaves the other half bare; the default outfit covers it.
void coverWhatIsBare() {
    // Gathers the conflict bits of all that is worn; a default piece goes on only if it is owned
    // and shares none of them. After a new shirt, the default top is passed over and the default
    // bottom put on.
    std::uint32_t covered = 0;
    for (const int worn : Avatar::mClothesOnPux) covered |= Catalog::GetConflicts(worn);
    for (const int id : Avatar::defaultOutfit(Avatar::mSex))
        if (holds(Avatar::mPuxClothes, id) && !(Catalog::GetConflicts(id) & covered)) Avatar::TakeClothesOn(id);
}

} // namespace

bool isOwned(const Cloth& cloth) {
    return holdsAllOf(Avatar::mPuxClothes, cloth.item);
}

bool isWorn(const Cloth& cloth) {
    return holdsAllOf(Avatar::mClothesOnPux, cloth.item);
}

bool isEnoughMoney(const Cloth& cloth) {
    return Avatar::mCoinNum >= cloth.item.price;
}

TexturePtr iconOf(const Cloth& cloth) {
    const std::string path = "icons/" + cloth.item.model + "/" + cloth.item.icon;
    TexturePtr icon = AB::Find<Texture>(path);
    if (!icon) icon = AB::Find<Texture>("gfx/" + cloth.item.icon);
    // The report names the item's own path, though "gfx/" was tried as well, and the caller gets a
    // null picture.
    if (!icon) assets::reportMissing(path);
    return icon;
}

void Buy(const Cloth& cloth) {
    const CatalogItem& item = cloth.item;
    const bool isSet = item.type == CatalogItem::TYPE_SET;
    const int owner = cloth.wearer == Cloth::Wearer::Dog ? 1 : 0;
    // Does not ask whether the coins suffice; the caller has to check isEnoughMoney first, as
    // Purchase::buy does.
    Avatar::SetCoin(Avatar::mCoinNum - item.price);
    for (const int piece : Catalog::GetItemSetArray(item.catid)) {
        // A piece of a set that the child already owns is worn again with the rest of the set.
        if (!PlayerData::HasItem(piece))
            PlayerData::AddItem(piece, owner);
        else if (isSet)
            PlayerData::SetActive(piece, 1);
        if (!holds(Avatar::mPuxClothes, piece)) Avatar::mPuxClothes.push_back(piece);
    }
    // The set's own id joins those of its pieces, so that it is found directly from now on.
    if (isSet) Avatar::mPuxClothes.push_back(item.catid);
    // An item that costs nothing sends no report, and a set is reported as 0 in place of its id.
    if (item.price > 0)
        Duvazuz::SendReport(QZevent::EVENT_SPENTCOINS, std::to_string(item.price),
                            std::to_string(isSet ? 0 : item.catid), "");
    ChangeClothesTo(cloth);
}

void ChangeClothesTo(const Cloth& cloth) {
    for (const int piece : Catalog::GetItemSetArray(cloth.item.catid)) {
        // What conflicts has to go before the piece goes on.
        Avatar::TakeConflictingClothesOff(piece);
        // Listed twice, it would take two taps to get off.
        if (!holds(Avatar::mClothesOnPux, piece)) Avatar::TakeClothesOn(piece);
    }
    // The default outfit is the pux's, so a change on the dog leaves it alone.
    if (cloth.wearer == Cloth::Wearer::Pux) coverWhatIsBare();
    redressWearerOf(cloth);
}

void redressWearerOf(const Cloth& cloth) {
    Avatar::Refresh(cloth.wearer == Cloth::Wearer::Dog ? "dog" : "pux");
}

void pauseFigures(bool paused) {
    Common::PauseAnim(paused, Avatar::mPux.get());
    Common::PauseAnim(paused, Avatar::mDog.get());
}

void wave() {
    if (Avatar::mPux) Figure::of(*Avatar::mPux).act("wave");
}

void perhapsWave() {
    if (Random::value() > 0.5f) wave();
}

} // namespace blorvy::shop
