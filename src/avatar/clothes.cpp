/*
 * Turns the catalogue into the learner's shop list, and the worn list into models mounted on the
 * pux or the dog. Ids are resolved through the shop list, so `InitClothes` has to run before
 * clothes are changed or drawn. `Refresh` destroys the parts it mounted last time, then loads an
 * outfit for each worn item, moves its parts onto the figure and destroys what is left of the
 * outfit. The remembered parts are forgotten at the end of the scene, the shop list at the end of
 * the learner.
 */
#include "avatar/avatar.h"
#include "avatar/body_parts.h"
#include "engine/scene.h"
#include "flow/lifetime.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "server/content_loader.h"

#include <fmt/format.h>

#include <algorithm>

namespace blorvy {
namespace {

using Wearer = Avatar::Cloth::Wearer;

constexpr int kDogMounts = 3;

/// What the last dressing mounted, for the next to remove.
std::vector<Handle<Node>> gPuxParts, gDogParts;
// The sex that the shop list was built for; -1 makes the next `InitClothes` build it.
int gShopListSex = -1;

const ResetAtEndOf kSceneReset{Lifetime::Scene, [] {
                                   gPuxParts.clear();
                                   gDogParts.clear();
                               }};
const ResetAtEndOf kLearnerReset{Lifetime::Learner, [] {
                                     gShopListSex = -1;
                                     Avatar::mClothes.clear();
                                     Avatar::shopItemIndexes.clear();
                                 }};

template <class List>
bool holds(const List& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

const Avatar::Cloth* rowOf(int id) {
    const int index = Avatar::GetClothesIndexFromID(id);
    return index < 0 ? nullptr : &Avatar::mClothes[index];
}

// Below 1, only a price of exactly -1 is for sale, so 0 is not. From 1 up, the id must be in
// `AB::itemIDList` unless the item is a set.
bool isForSale(const CatalogItem& item) {
    if (item.price < 1) return item.price == -1;
    return holds(AB::itemIDList, item.catid) || item.type == CatalogItem::TYPE_SET;
}

// An id with no row in the shop list is ignored, because the row tells whether the flag is for the
// dog (1) or the pux (0).
void markWorn(int id, bool worn) {
    if (const auto* row = rowOf(id)) PlayerData::SetActive(id, worn, row->wearer == Wearer::Dog ? 1 : 0);
}

void removeAll(std::vector<Handle<Node>>& parts) {
    for (const Handle<Node>& part : parts)
        if (part) part->destroyNow();
    parts.clear();
}

// The part takes the pose of its mount point exactly. Without a point it stays under its outfit,
// and goes when the caller destroys that.
void mount(Node& part, Node* point, bool keepScale = false) {
    if (point) part.setParent(point, Node::Keep::LocalPose);
    part.localPosition = Vec3(0);
    part.localRotation = kNoRotation;
    if (!keepScale) part.localScale = Vec3(1);
    // A figure that only one camera sees keeps its clothes to that camera.
    if (point) part.setLayerRecursively(point->layer);
}

Node* instantiateOutfit(const std::string& model) {
    const std::string path = model + "/" + model;
    if (AB::Find<Model>(path)) return &scene::instantiate(path);
    Common::LogError("  cloth NOT loaded: " + model);
    return nullptr;
}

void dressDog(Node& dog, const std::string& model) {
    Node* outfit = instantiateOutfit(model);
    if (!outfit) return;
    Avatar::updateDogColor(&dog);
    for (int k = 0; k < kDogMounts; ++k) {
        const std::string number = std::to_string(k);
        // For a model "cap" and k = 1 this looks for "cap_mount1", which goes on "dog_mount1" or,
        // failing that, "dog1mount1".
        Node* part = Avatar::Find(model + "_mount" + number, *outfit);
        if (!part) continue;
        gDogParts.emplace_back(part);
        mount(*part, Avatar::findFirst({"dog_mount" + number, "dog1mount" + number}, dog));
    }
    // Has to come after the loop: by now the mounted parts hang on the dog and no longer belong to
    // the outfit.
    outfit->destroyNow();
}

} // namespace

void Avatar::InitClothes() {
    mSex = Prefs::GetInt("PuxSex", 1);
    if (mSex == gShopListSex) return;
    gShopListSex = mSex;
    mClothes.clear();
    shopItemIndexes.clear();
    if (Catalog::CATALOG.empty()) Catalog::AddCatalogItems();
    for (const CatalogItem& item : Catalog::CATALOG) {
        const bool forDog = item.sex == Catalog::SEX_DOG;
        // With a sex that is neither boy nor girl, the list holds the dog's items only.
        const bool forPux = item.sex == mSex && (mSex == Catalog::SEX_BOY || mSex == Catalog::SEX_GIRL);
        if (item.model.empty() || item.icon.empty() || !(forDog || forPux)) continue;
        // The size before the push is the index the row is about to get: with two rows kept so
        // far, this one is 2.
        if (isForSale(item)) shopItemIndexes.push_back(static_cast<int>(mClothes.size()));
        mClothes.push_back({forDog ? Wearer::Dog : Wearer::Pux, item});
    }
}

int Avatar::GetClothesIndexFromID(int id) {
    const auto row = std::find_if(mClothes.begin(), mClothes.end(), [&](const Cloth& c) { return c.item.catid == id; });
    return row == mClothes.end() ? -1 : static_cast<int>(row - mClothes.begin());
}

void Avatar::TakeClothesOn(int id) {
    Common::Log(fmt::format("Taking on cloth: {}", id));
    const bool isSet = Catalog::GetType(id) == CatalogItem::TYPE_SET;
    for (int piece : isSet ? Catalog::GetItemSetArray(id) : std::vector{id}) {
        // Pieces of a set that the shop list lacks are left out, such as those for the other sex.
        // A single item is put on the worn list even without a row.
        if (isSet && !rowOf(piece)) continue;
        mClothesOnPux.push_back(piece);
        markWorn(piece, true);
    }
}

void Avatar::TakeClothesOff(int id) {
    Common::Log(fmt::format("Taking off cloth: {}", id));
    if (const auto worn = std::find(mClothesOnPux.begin(), mClothesOnPux.end(), id); worn != mClothesOnPux.end())
        mClothesOnPux.erase(worn);
    markWorn(id, false);
}

void Avatar::TakeConflictingClothesOff(int id) {
    Common::Log(fmt::format("TakeConflictingClothesOff({})", id));
    const Cloth* wanted = rowOf(id);
    if (!wanted) return;
    // Loops over a copy, since `TakeClothesOff` erases from the worn list. Items conflict when
    // their masks share a bit: 6 and 4 do, 6 and 1 do not.
    for (int worn : std::vector(mClothesOnPux))
        if (const Cloth* row = rowOf(worn); row && worn != id && (row->item.conflicts & wanted->item.conflicts))
            TakeClothesOff(worn);
}

void Avatar::Refresh(const std::string& aSubject, Node* pObj) {
    if (aSubject != "pux" && aSubject != "dog") return;
    const Wearer wearer = aSubject == "pux" ? Wearer::Pux : Wearer::Dog;
    // Comes before the figure is looked up, so the old parts go even when there is no figure to
    // dress.
    removeAll(wearer == Wearer::Pux ? gPuxParts : gDogParts);
    Node* figure = wearer == Wearer::Pux ? mPux.get() : pObj ? pObj : mDog.get();
    if (!figure) return;

    // The conflict bits of what the pux has on so far; the earlier item on the list wins. After an
    // item with mask 3, one with mask 2 is not drawn but one with mask 4 is. The worn list itself
    // stays as it is.
    std::uint32_t covered = 0;
    for (size_t i = 0; i < mClothesOnPux.size(); ++i) {
        const int id = mClothesOnPux[i];
        // An item missing from the inventory is logged but still drawn.
        if (!holds(mPuxClothes, id))
            Common::Log(fmt::format("Refresh : Nincs ilyen ruha az inventory-ban! index : {} id: {}", i, id));
        const Cloth* row = rowOf(id);
        if (!row) Common::Log(fmt::format("invalid cloth index !! mSex = {} clothIndex = -1 id = {}", mSex, id));
        // The pux and the dog share one worn list, so rows of the other wearer are passed over
        // here.
        if (!row || row->wearer != wearer) continue;
        if (wearer == Wearer::Dog) {
            dressDog(*figure, row->item.model);
        } else if (!(row->item.conflicts & covered)) {
            covered |= row->item.conflicts;
            wear(*figure, row->item.model, true);
        }
    }
}

bool Avatar::wear(Node& pux, const std::string& clothName, bool ownPux) {
    Node* outfit = instantiateOutfit(clothName);
    if (!outfit) return false;
    UpdatePux(clothName, *outfit, pux, ownPux);
    outfit->destroyNow();
    return true;
}

void Avatar::UpdatePux(const std::string& clothName, Node& cloth, Node& targetPux, bool ownPux) {
    Common::Log("UpdatePux(" + clothName + ")");
    for (size_t k = 0; k < kBodyPartNames.size(); ++k) {
        // For "tshirt01" and k = 4 the part is "tshirt01_potroh", or the same with "_2", and the
        // point is "mount4", "boy1mount4" or "girl1mount4".
        const std::string name = fmt::format("{}_{}", clothName, kBodyPartNames[k]), point = fmt::format("mount{}", k);
        Node* part = findFirst({name, name + "_2"}, cloth);
        // A hat may come as "tophat_2" in place of a head part. It goes on mount 0 too, but keeps
        // its model's own scale.
        const bool isTopHat = !part && k == 0;
        if (isTopHat) part = Find("tophat_2", cloth);
        if (!part) continue;
        if (ownPux) gPuxParts.emplace_back(part);
        if (!part->mesh) Common::Log("*** renderer not found! " + part->name);
        Node* mountPoint = findFirst({point, "boy1" + point, "girl1" + point}, targetPux);
        if (!mountPoint) Common::Log(fmt::format("mount point not found! : {}", k));
        mount(*part, mountPoint, isTopHat);
    }
}

} // namespace blorvy
