// The names and the order of the leaves are those of the profiles that servers already hold.

#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "profile/escaping.h"
#include "profile/player_data.h"
#include "profile/prefs.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

// The value is encoded because the reader takes just the word after the name and would lose
// everything behind a further blank.
std::string leaf(std::string_view name, const ProfileValue& value) {
    return fmt::format("[{} {}]", name, escaping::encodeWord(value.toText()));
}

// The reader gives an empty text for a missing leaf, so leaving out an empty value loses nothing.
std::string addMyField(std::string_view name, const ProfileValue& value) {
    return value.toText().empty() ? "" : leaf(name, value);
}

ProfileValue state(std::string_view key, ProfileValue fallback = {}) {
    return valueOr(PlayerData::tfData, key, std::move(fallback));
}

std::string bucketLeaves() {
    std::string leaves = leaf("blevel", state("bucketLevel", -1)) + leaf("bgame", state("bucketGame", 0)) +
                         leaf("bdataset", state("bucketDataset", 0)) +
                         leaf("btranslesson", state("bucketTransitionLesson", 0)) +
                         addMyField("btriggerer", state("btriggerer"));
    // Progress and hits are written only along with a list, since they describe its buckets.
    // Without one the reader sets the level to -1 itself.
    if (const std::string list = state("bucketList").toText(); !list.empty()) {
        // The reader turns each "^" back into "|", so "3|5" is stored as "3^5".
        leaves += leaf("blist", text::replace(list, "|", "^"));
        leaves += addMyField("bprogress", BucketData::getProgress());
        leaves += addMyField("bhits", BucketData::getHits());
    }
    return leaves;
}

// Starts with the blank that separates it from what comes before. Quotes inside the phrase are
// removed because readItem splits at them.
std::string quoted(const std::string& phrase) {
    return " \"" + escaping::encodePhrase(text::replace(phrase, "\"", "")) + "\"";
}

} // namespace

std::string Item::DumpBraced() const {
    // Either both texts or neither: one alone could be the title or the data.
    const std::string texts = title.empty() && data.empty() ? "" : quoted(title) + quoted(data);
    // Only the low byte of count and owner is kept, so a count of 300 is stored as 300 - 256 = 44.
    // The order must match the positions that readItem uses.
    return fmt::format("[{} {} {} {}{}]", catId, active, count & 0xFF, owner & 0xFF, texts);
}

// Each section except the curriculum brings its own outer brackets, or nothing for an avatar
// without an id. The version goes first because ParseGlobalData looks for it in the first item
// only.
std::string PlayerData::DumpBraced() {
    return fmt::format("[[version {}][escdata{}][tfdata{}][props{}][inventory{}][curriculum{}]]",
                       QZ_PLAYER_ASSET_VERSION, DumpEscDataBraced(), DumpTfdataBraced(), DumpPropsBraced(),
                       DumpInventoryBraced(), DumpCurriculumBraced());
}

// The avatar's id decides whether the section is written; the other fields have defaults.
std::string PlayerData::DumpEscDataBraced() {
    if (!avatarData.contains("avatarId")) return "";
    return "[" + leaf("puxId", avatarData["avatarId"]) + leaf("puxName", GetPuxName()) +
           leaf("puxGender", valueOr(avatarData, "puxGender", "M")) +
           leaf("readingSA", valueOr(avatarData, "readingSelfAssessment", 1)) +
           leaf("dogName", valueOr(avatarData, "dogName", dogName)) +
           leaf("dogType", valueOr(avatarData, "dogType", 0)) + "]";
}

std::string PlayerData::DumpTfdataBraced() {
    // Refreshed before the leaves are built, because the "lettermode" leaf takes its value from
    // this member.
    letterMode = Curriculum::GetLetterMode();
    const std::string creator =
        text::replace(text::replace(LocaleSettings::CLIENT_VERSION, "VUdOR", "I"), "VEZividav", "A");

    // These leaves are written even when their value is empty. The mode goes out as "level", and
    // coins are multiplied by 100, which ParseTFData divides out again: 12 is stored as 1200.
    const std::pair<const char*, ProfileValue> always[] = {
        {"sex", state("sex", Prefs::GetInt("PuxSex"))},
        {"name", state("name", GetPuxName())},
        {"level", state("mode", 0)},
        {"lettermode", letterMode},
        {"coin", std::to_string(state("coin").toInt() * std::int64_t{100})},
        {"lessonLevel", state("lessonLevel", 1)},
        {"targetPage", state("targetPage", 4)},
        {"targetPageNum", state("targetPageNum", 8)},
        {"spokenName", state("spokenName")},
        {"dogName", state("dogName", dogName)},
        {"dogType", state("dogType", 0)},
        {"dogColor", state("dogColor", 0)},
        {"creator", creator},
        {"rewardTime", state("rewardTime", 0)}};

    std::string leaves;
    for (const auto& [name, value] : always) leaves += leaf(name, value);
    // These are written only when they hold something, unlike the leaves above.
    for (const char* name :
         {"home", "quest_id", "quest_from", "quest_data", "quest_data2", "quest_state", "quest_done"})
        leaves += addMyField(name, state(name));
    leaves += bucketLeaves();
    leaves += addMyField("answers", state("answers")) + addMyField("rescuedAnimals", state("rescue"));
    return "[" + leaves + "]";
}

// The outer quotes are added after encoding, and the reader removes them after decoding. Quotes
// inside a value therefore survive only for the keys that unquoted lists. An empty value is left
// out, and since ParseProps does not clear, reading the text keeps whatever was under that key.
std::string PlayerData::DumpPropsBraced() {
    std::string leaves;
    for (const auto& [key, value] : props)
        if (const std::string stored = value.toText(); !stored.empty())
            leaves += fmt::format("[{} \"{}\"]", escaping::encodeURI(key), escaping::encodeURI(stored));
    return "[" + leaves + "]";
}

// Items are written in the order of the inventory, and ParseInventory adds them back in the same
// order.
std::string PlayerData::DumpInventoryBraced() {
    std::string leaves;
    for (const Item& item : inventory) leaves += item.DumpBraced();
    return "[" + leaves + "]";
}

} // namespace blorvy
