/*
 * Keeps the learner's items in one list, where the same catalog id may occur more than once, also
 * for different owners. Adding and removing ask for the profile to be saved, while SetActive
 * changes the list alone.
 */
#include "foundation/basics.h"
#include "profile/learner_hooks.h"
#include "profile/player_data.h"
#include "profile/prefs.h"

#include <fmt/format.h>

#include <algorithm>

namespace blorvy {

bool PlayerData::HasItem(int id) {
    return std::ranges::find(inventory, id, &Item::catId) != inventory.end();
}

void PlayerData::AddItem(int id, int owner) {
    AddItem(id, 0, 1, owner);
}

void PlayerData::AddItem(int id, int active, int count, int owner, const std::string& title, const std::string& data) {
    Common::Log(fmt::format("AddItem({})", id));
    inventory.push_back({id, active, count, owner, title, data});
    LearnerHooks::SaveAsset();
}

void PlayerData::RemoveItem(int id) {
    // Takes out the first entry with this id, whoever its owner is; further entries with the id
    // stay.
    if (const auto item = std::ranges::find(inventory, id, &Item::catId); item != inventory.end())
        inventory.erase(item);
    LearnerHooks::SaveAsset();
}

void PlayerData::SetActive(int id, int active, int owner) {
    const auto item =
        std::ranges::find_if(inventory, [&](const Item& owned) { return owned.catId == id && owned.owner == owner; });
    if (item != inventory.end()) item->active = active;
}

bool PlayerData::IsActive(int id, int owner) {
    return std::ranges::any_of(
        inventory, [&](const Item& item) { return item.catId == id && item.owner == owner && item.active == 1; });
}

std::string PlayerData::GetOutfit() {
    Words parts{std::to_string(Prefs::GetInt("PuxSex"))};
    for (const Item& item : inventory)
        if (item.owner == Item::OWNER_pux && item.active == 1) parts.push_back(std::to_string(item.catId));
    // With sex 2 and worn items 12 and 105 the result is "105_12_2", so the sex need not come
    // first.
    std::ranges::sort(parts); // as texts, which is what the server expects
    return fmt::to_string(fmt::join(parts, "_"));
}

} // namespace blorvy
