/*
 * Clears the signed-in learner's profile and answers small questions about the avatar, friends and
 * classes. The data is static and shared, so clearing empties the dictionaries in place. Avatar id
 * and name are looked up in `avatarData` at each call with a fallback for an absent key, so after
 * a clear the fallbacks answer again.
 */
#include "profile/player_data.h"

#include "engine/text.h"
#include "flow/lifetime.h"
#include "foundation/basics.h"
#include "profile/learner_hooks.h"

#include <algorithm>

namespace blorvy {
namespace {

// `ClearAll` leaves these four alone, so they are put back here when the learner's lifetime ends.
const ResetAtEndOf kReset{Lifetime::Learner, [] {
                              PlayerData::dogName = PlayerData::kDefaultDogName;
                              PlayerData::loadedAssetVersion = 0;
                              PlayerData::gameTimeBase = PlayerData::localTimeBase = 0;
                          }};

} // namespace

std::vector<std::string> PuxData::friendsFrom(const std::string& names) {
    if (names.empty()) return {"3_Zuri", "0_Milo", "1_Otto"};
    return text::split(names, ' ');
}

void PlayerData::ClearAll() {
    Common::Log("PlayerData.ClearAll()");
    for (ProfileDictionary* dictionary : {&tfData, &props, &avatarData, &prefsData}) dictionary->clear();
    inventory.clear();

    using Board = ActivityBoardFlags;
    Board::rewarded.clear();
    Board::rewardTime = 0;
    Board::boardType = 0;
    Board::rewardTimeHintSaid = Board::shouldAddRewardTime = Board::rewardTimeElapsed = false;
    Board::lettersToPaint.clear();
    Board::countRewardTime = true;
}

void PlayerData::ResetAll() {
    Common::Log("ResetAll()");
    ClearAll();
    LearnerHooks::forgetLogin();
}

int PlayerData::GetPuxID() {
    // An absent id is a null value without a number, so it gives -1 just as unreadable text does.
    return valueOr(avatarData, "avatarId").number().value_or(-1);
}

void PlayerData::SetPuxID(int id) {
    avatarData["avatarId"] = id;
}

std::string PlayerData::GetPuxName() {
    return valueOr(avatarData, "puxName", "Blorvy").toText();
}

PlayerData::Words PlayerData::GetFriendNames() {
    return selectedPuxData ? selectedPuxData->friends : PuxData::friendsFrom("");
}

int PlayerData::CompareIDs(const std::string& one, const std::string& other) {
    return text::upper(one).compare(text::upper(other));
}

int PlayerData::CompareClasses(const BlorvyClass& one, const BlorvyClass& other) {
    return CompareIDs(one.name, other.name);
}

void PlayerData::SortClasses() {
    // The sort is stable, so classes whose names differ only in case, such as "Owls" and "OWLS",
    // compare as 0 and keep their present order.
    std::ranges::stable_sort(teacherClasses, [](auto& one, auto& other) { return CompareClasses(one, other) < 0; });
}

} // namespace blorvy
