/*
 * Fills the player's data from the sections of a parsed profile. Named leaves are looked up
 * through a small helper that logs a damaged number and uses a default, so one bad field does not
 * stop the rest. The main section also clears the bucket state and builds it again from its own
 * leaves. The inventory is replaced as a whole, while properties are laid over those already
 * present.
 */
#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/escaping.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

#include <limits>

namespace blorvy {
namespace {

/// The leaves of one section, by name.
struct Fields {
    // Only a reference, so a Fields object must not outlive the list it reads.
    const IOList& content;

    // A leaf is a name, a blank and a value. Anything after a second blank is dropped, so values
    // have to be stored as one encoded word.
    std::string word(std::string_view name) const {
        const auto parts = text::split(content.leaf(name), ' ');
        return parts.size() < 2 ? "" : escaping::decodeWord(parts[1]);
    }

    // A missing or empty field takes the fallback silently; one that is no number or is out of
    // range is logged first. With a range of -1 to 1000 and fallback -1, "5000" gives -1.
    int number(std::string_view name, int fallback = 0, int min = std::numeric_limits<int>::min(),
               int max = std::numeric_limits<int>::max()) const {
        const std::string digits = word(name);
        if (digits.empty()) return fallback;
        if (const auto value = text::toInt(digits); value && *value >= min && *value <= max) return *value;
        Common::LogError(fmt::format("The profile's field \"{}\" is damaged; it is set to {}", name, fallback));
        return fallback;
    }
};

/// Far above any real lesson, mode or page, and far from overflow.
constexpr int kSmallNumber = 1000;

// Accepts a letter as well as a number; a missing field gives 0.
int readSex(const Fields& fields) {
    const std::string sex = fields.word("sex");
    if (sex == "F") return 2;
    return sex == "M" ? 1 : fields.number("sex");
}

/// The sight-word bucket cannot be played without its words.
void dropSightWordBucket() {
    const std::vector<int> stored = PuxMain::GetBucketList();
    std::vector<int> kept;
    int level = PuxMain::GetBucketLevel();
    // The size of kept is the place the current bucket would take in the new list, and level is
    // already corrected for earlier removals, so the two can be compared. With the sight words
    // first of three and level 2, the level becomes 1 and still points to the same bucket.
    for (const int id : stored) {
        if (id != BucketData::SB_SIGHTWORDS)
            kept.push_back(id);
        else if (std::ssize(kept) < level)
            --level;
        else if (std::ssize(kept) == level)
            BucketData::setGame(0); // the next bucket moves into its place
    }
    // Nothing was dropped, so list and level stay untouched.
    if (kept.size() == stored.size()) return;
    PuxMain::SetBucketList(kept);
    PuxMain::SetBucketLevel(kept.empty() ? -1 : level);
}

void readBuckets(const Fields& fields) {
    auto& tfData = PlayerData::tfData;
    // The stored list has "^" where the game uses "|".
    const std::string list = text::replace(fields.word("blist"), "^", "|");
    tfData["bucketList"] = list;
    // Without a list the level is -1, whatever the profile says.
    tfData["bucketLevel"] = list.empty() ? -1 : fields.number("blevel", -1, -1, kSmallNumber);
    tfData["bucketGame"] = fields.number("bgame", 0, 0, kSmallNumber);
    tfData["bucketDataset"] = fields.number("bdataset", 0, 0, kSmallNumber);
    tfData["bucketTransitionLesson"] = fields.number("btranslesson");
    tfData["btriggerer"] = fields.word("btriggerer");
    tfData["bucketWords"] = fields.word("bwords");
    BucketData::setProgress(fields.word("bprogress"));
    BucketData::setHits(fields.word("bhits"));
    if (PuxMain::GetBucketWords().empty()) dropSightWordBucket();

    BucketData::init();
    Curriculum::AddDataSets();
    BucketData::checkBucketMode();
}

// Splitting at the quotes puts the numbers in part 0, the title in 1, the gap between the texts in
// 2 and the data in 3. So 7 1 2 0 "Hat" "red" gives id 7, "Hat" and "red". Without an id the item
// is dropped.
std::optional<Item> readItem(std::string_view leaf) {
    const auto byQuote = text::split(leaf, '"');
    const auto numbers = text::words(byQuote.front());
    const auto id = numbers.empty() ? std::nullopt : text::toInt(numbers.front());
    if (!id) {
        Common::LogError("An item of the profile's inventory has no id and is skipped");
        return std::nullopt;
    }
    // Missing and damaged fields are both logged and take the fallback, so an item with only an id
    // is kept, inactive and with a count of 1.
    const auto number = [&](std::size_t index, int fallback) {
        if (const auto value = index < numbers.size() ? text::toInt(numbers[index]) : std::nullopt) return *value;
        Common::LogError(fmt::format("Item {} of the profile's inventory has a damaged field", *id));
        return fallback;
    };
    const auto phrase = [&](std::size_t index) {
        return index < byQuote.size() ? escaping::decodeWord(byQuote[index]) : "";
    };
    return Item{*id, number(1, 0), number(2, 1), number(3, Item::OWNER_pux), phrase(1), phrase(3)};
}

/// The records of the tests may hold quotes of their own; no other property does.
std::string unquoted(const std::string& key, const std::string& value) {
    const bool keepsQuotes =
        key == "assessall" || key == "assessallsave" || key == "assessallbts" || key == "assessalleoy";
    if (!keepsQuotes) return text::replace(value, "\"", "");
    // The length test keeps a lone quote from being taken for both the opening and the closing
    // one.
    const bool isEnclosed = value.size() >= 2 && value.starts_with('"') && value.ends_with('"');
    return isEnclosed ? value.substr(1, value.size() - 2) : value;
}

} // namespace

void PlayerData::ParseGlobalData(const IOList& parsed) {
    loadedAssetVersion = parsed.items.empty() ? 0 : Fields{parsed.items.front()}.number("version");
}

void PlayerData::ParseEscData(const IOList& content) {
    // An empty section leaves the avatar data alone and does not set "gotsex".
    if (content.items.empty()) return;
    const Fields fields{content};
    avatarData["avatarId"] = fields.number("puxId");
    for (const char* name : {"puxName", "puxGender", "dogName"}) avatarData[name] = fields.word(name);
    avatarData["readingSelfAssessment"] = fields.word("readingSA");
    avatarData["dogType"] = fields.number("dogType");
    Set("gotsex", 1);
}

void PlayerData::ParseTFData(const IOList& content) {
    // Must come first: readBuckets sets progress and hits again at the end, and clearing later
    // would lose them.
    BucketData::forgetLearner();
    PuxMain::Module.clear();

    const Fields fields{content};
    tfData["sex"] = readSex(fields);
    // The leaf named "level" holds the mode; the lesson is in "lessonLevel".
    tfData["mode"] = fields.number("level", 0, 0, kSmallNumber);
    // Unlike the other fields, a missing letter mode keeps the present value instead of becoming
    // 0.
    if (!fields.word("lettermode").empty()) tfData["lettermode"] = fields.number("lettermode");
    // Stored in hundredths: 1200 gives 12, and any remainder is cut off.
    tfData["coin"] = fields.number("coin") / 100;
    for (const char* name : {"lessonLevel", "targetPage", "targetPageNum"})
        tfData[name] = fields.number(name, 0, 0, kSmallNumber);
    for (const char* name : {"dogType", "dogColor", "rewardTime"}) tfData[name] = fields.number(name);
    for (const char* name : {"name", "spokenName", "dogName", "creator", "home", "quest_id", "quest_from", "quest_data",
                             "quest_data2", "quest_state", "quest_done", "answers"})
        tfData[name] = fields.word(name);
    tfData["rescue"] = fields.word("rescuedAnimals");
    dogName = fields.word("dogName");
    readBuckets(fields);
}

void PlayerData::ParseInventory(const IOList& content) {
    inventory.clear();
    for (const IOList& leaf : content.items)
        if (!leaf.head().empty())
            if (auto item = readItem(leaf.head())) inventory.push_back(std::move(*item));
}

void PlayerData::ParseProps(const IOList& content) {
    for (const IOList& leaf : content.items) {
        const std::string_view whole = leaf.head();
        if (whole.empty()) continue;
        // Only the first blank separates, so the value may hold more of them. Decoding waits until
        // after the split, or an encoded blank in the key would move it.
        const std::size_t blank = whole.find(' ');
        if (blank == std::string_view::npos) {
            Common::LogError("A property of the profile has no value and is skipped");
            continue;
        }
        // Case and underscores do not count in a key: "Quest_Log" and "questlog" are one property,
        // and the later one wins.
        const std::string key = text::replace(text::lower(escaping::decodeURI(whole.substr(0, blank))), "_", "");
        props[key] = unquoted(key, escaping::decodeURI(whole.substr(blank + 1)));
    }
}

} // namespace blorvy
