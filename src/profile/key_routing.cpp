// Which dictionary holds which key. This is part of the saved format: each dictionary is a section of the profile text.

#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/json_record.h"
#include "profile/learner_hooks.h"
#include "profile/player_data.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>

namespace blorvy {
namespace {

using Key = const std::string&;
using Value = const ProfileValue&;

// How one key is written and read. The two sides may use different dictionaries, names or types.
struct Route {
    std::function<void(Key, Value)> set;
    std::function<ProfileValue(Key)> get;
};

/// Under the caller's key, as it comes.
Route kept(ProfileDictionary& dictionary, ProfileValue fallback) {
    // The dictionary is captured by reference and must outlive the route; the fallback is copied
    // into it.
    return {[&dictionary](Key key, Value value) { dictionary[key] = value; },
            [&dictionary, fallback](Key key) { return valueOr(dictionary, key, fallback); }};
}

/// Written like a preference, but answered from elsewhere.
Route computed(std::function<ProfileValue(Key)> get) {
    // A written value lands in prefsData under its own key, whether or not the getter looks there.
    return {kept(PlayerData::prefsData, {}).set, std::move(get)};
}

// Values are stored as text whatever their type, so numberProperty has to parse them again.
void setProperty(Key key, Value value) {
    PlayerData::props[key] = value.toText();
}

ProfileValue textProperty(Key key) {
    return valueOr(PlayerData::props, key).toText();
}

ProfileValue numberProperty(Key key) {
    // Quotes are removed first, so a stored "7" with its quotes still gives 7. A missing or
    // unreadable value gives 0.
    return text::toInt(text::replace(valueOr(PlayerData::props, key).toText(), "\"", "")).value_or(0);
}

ProfileValue listItems(Key key) {
    std::vector<int> ids;
    for (const Item& item : PlayerData::inventory) {
        // Owners above the dog are friends. If Pux and the dog both wear item 12 and Pux also owns
        // 7 unworn, "PuxClothes" gives "12" and "Inventory" gives "12|12|7". "FriendClothes" lists
        // the worn items of friends and may repeat an id.
        const bool isFriends = item.owner > Item::OWNER_dog;
        if (isFriends != (key == "FriendClothes")) continue;
        if (key != "Inventory" && item.active == 0) continue;
        if (key == "PuxClothes" && std::ranges::count(ids, item.catId) > 0) continue;
        ids.push_back(item.catId);
    }
    return fmt::to_string(fmt::join(ids, "|"));
}

void setPlacedLesson(Key, Value lesson) {
    setProperty("assesscomplet", lesson);
    setProperty("moviearrival", "done");
}

ProfileValue shopEnabled(Key) {
    const ProfileValue isFirstBuy = valueOr(PlayerData::props, "isfirstshopbuy");
    // -1 sets a profile without this property apart from the two answers of the comparison below.
    if (isFirstBuy.isNull()) return -1;
    return isFirstBuy == "yes";
}

void setInQzPrefs(Key key, Value value) {
    // The whole record is read and written back, so that its other entries survive. If it was
    // damaged, the new one holds this key alone.
    auto record = json_record::read("qzprefs");
    record[key] = value.toInt();
    json_record::write("qzprefs", record);
}

ProfileValue getFromQzPrefs(Key key) {
    // Indexing adds a null for a missing key to this temporary copy only; toInt turns that into
    // nothing, and the answer is 0.
    return json_record::toInt(json_record::read("qzprefs")[key]).value_or(0);
}

void setName(Key, Value name) {
    // Both dictionaries hold the name, and a change must reach both: "PuxName" is read from
    // avatarData, and so is the qualifier that Set removes.
    PlayerData::avatarData["puxName"] = name;
    PlayerData::tfData["name"] = name;
}

void setSex(Key, Value sex) {
    // Any number but 2 is stored as "M", and the getter answers 1 for everything but "F", even
    // when nothing is stored.
    PlayerData::avatarData["puxGender"] = sex.toInt() == 2 ? "F" : "M";
    PlayerData::tfData["sex"] = sex;
}

int storedLesson() {
    return valueOr(PlayerData::tfData, "lessonLevel", 1).toInt();
}

int storedMode() {
    return valueOr(PlayerData::tfData, "mode", 0).toInt();
}

void changeLesson(Key key, Value value) {
    const auto lesson = value.number();
    if (!lesson) return Common::LogError(key + " takes a number");
    // The old lesson must be read before the new one replaces it. It counts as 1 when none is
    // stored, so a first write of 1 is no change: the values are stored, but the mode, the word
    // targets and the save are left alone.
    const int previous = storedLesson();
    PlayerData::tfData["lessonLevel"] = *lesson;
    PlayerData::tfData["level"] = std::to_string(Curriculum::levelOf(*lesson));
    if (*lesson == previous) return;

    Common::Log(fmt::format("LESSON CHANGE TO:{} level: {}", *lesson, Curriculum::levelOf(*lesson)));
    // A new lesson starts without a mode. This writes the dictionary directly, so changeMode does
    // not run and no report is sent.
    PlayerData::tfData["mode"] = 0;
    // Needs the new lessonLevel in place, since initHFWTargets returns at once without that entry.
    PlayerData::refreshHFWTargets();
    LearnerHooks::SaveAsset();
}

void changeMode(Key key, Value value) {
    const auto mode = value.number();
    if (!mode) return Common::LogError(key + " takes a number");
    const int previous = storedMode();
    // tfData holds a single mode, whatever lesson number the key contains: "lvl_15_mode" and
    // "lvl_16_mode" both land here. prefsData keeps the value under the full key, but storedMode
    // does not read it.
    PlayerData::tfData["mode"] = *mode;
    PlayerData::prefsData[key] = value;
    if (*mode == previous) return;

    Common::Log(fmt::format("new mode = {}", *mode));
    LearnerHooks::SaveAsset();
    LearnerHooks::SendReport(QZevent::EVENT_BEGINSCURRICULUM);
}

std::unordered_map<std::string_view, Route> namedRoutes() {
    // The lambdas below capture these by reference. They name PlayerData's own dictionaries, so
    // they stay valid after this function returns.
    auto& tfData = PlayerData::tfData;
    auto& prefsData = PlayerData::prefsData;
    auto& avatarData = PlayerData::avatarData;

    std::unordered_map<std::string_view, Route> routes;
    const auto add = [&routes](std::initializer_list<std::string_view> keys, const Route& route) {
        for (const auto key : keys) routes[key] = route;
    };
    add({"assessall", "assessallsave", "assessallbts", "assessalleoy", "assesssletterbucket", "assesssettings",
         "assesslevelcheckstate", "drilldown", "midyearassess", "eoystartlevel", "leveltestcount", "initassessed"},
        {setProperty, textProperty});
    add({"qzprefs", "qzanswers", "qzrescuedanimals", "hfwtargets", "feedbacklesson", "sbwrds", "curanimscene",
         "quizsave", "gtheroes", "savedgametime", "ltestl1l2", "workbookdata", "workbooklesson", "wbpartial",
         "vocabexamsave", "lcrec"},
        {setProperty, textProperty});
    add({"assessmentindex", "assesslevel", "assesslevelsave", "sbaktp", "sblast", "sbre", "lstbooknum", "lstbookpage",
         "lstbookc", "lstbookinc", "lstbookcpgn", "introstate", "alldone", "l2seq", "ltremediation"},
        {setProperty, numberProperty});
    add({"asmlesson"}, {setPlacedLesson, [](Key) { return numberProperty("assesscomplet"); }});
    add({"ShopEnabled"}, {[](Key, Value on) { setProperty("isfirstshopbuy", on == 1 ? "no" : "yes"); }, shopEnabled});
    add({"lastlvlcheckbucketlesson"}, {setInQzPrefs, getFromQzPrefs});

    add({"LessonSelectScreen", "LessonSelectYOffset", "RewRoomEnabled", "gotsex"}, kept(prefsData, 0));
    add({"PuxClothes", "FriendClothes", "Inventory"}, computed(listItems));
    add({"assessed"}, computed([&](Key) { return tfData.contains("assesscomplet"); }));
    add({"rememberme"}, computed([&](Key key) { return valueOr(prefsData, key) == "no"; }));

    add({"bucketLevel"}, kept(tfData, -1));
    add({"bucketGame", "bucketDataset", "bucketTransitionLesson", "rewardTime", "targetPage", "targetPageNum",
         "dogColor"},
        kept(tfData, 0));
    add({"bucketWords", "bucketList", "btriggerer"}, kept(tfData, ""));
    add({"Coins"},
        {[&](Key, Value coins) { tfData["coin"] = coins; }, [&](Key) { return valueOr(tfData, "coin", 0); }});
    add({"PuxName"}, {setName, [&](Key) { return valueOr(avatarData, "puxName", ""); }});
    add({"PuxSex"}, {setSex, [&](Key) { return valueOr(avatarData, "puxGender") == "F" ? 2 : 1; }});
    return routes;
}

/// A key belongs to the first family whose name it contains.
std::vector<std::pair<std::string_view, Route>> familyRoutes() {
    auto& prefsData = PlayerData::prefsData;
    // Order matters, as the first match wins: "lvl_actual" must precede "lvl_", and the longer
    // "curriculum." names must precede the bare one. Otherwise an unset workbook flag, for
    // example, would answer with an empty text and not with 0.
    return {{"bookhalf", kept(prefsData, 1)},
            {"lvl_actual", {changeLesson, [](Key) { return storedLesson(); }}},
            {"lvl_", {changeMode, [](Key) { return storedMode(); }}},
            {"curriculum.lessonLearned", kept(prefsData, 0)},
            {"curriculum.lessoncheck", kept(prefsData, 0)},
            {"curriculum.levelcheck", kept(prefsData, 0)},
            {"curriculum.prelevelcheck", kept(prefsData, 0)},
            {"curriculum.storygameshow", kept(prefsData, 0)},
            {"curriculum.workbook", kept(prefsData, 0)},
            {"BookPrinted.", kept(prefsData, -1)},
            {"curriculum.", kept(prefsData, "")},
            {"lessonprogress", kept(prefsData, 0)}};
}

const Route* routeOf(std::string_view key) {
    static const auto named = namedRoutes();
    static const auto families = familyRoutes();
    // An exact name wins over a family. "lvl_15_mode" has no entry of its own and contains "lvl_",
    // so it goes to changeMode.
    if (const auto found = named.find(key); found != named.end()) return &found->second;
    for (const auto& [family, route] : families)
        if (text::contains(key, family)) return &route;
    return nullptr;
}

/// A caller may put "<avatar name>." before a key. A child may also be named like the start of a real key.
std::string withoutQualifier(const std::string& key) {
    for (const char* family : {"curriculum.", "bookhalf.", "lessonprogress.", "BookPrinted."})
        if (key.starts_with(family)) return key;
    const std::string qualifier = valueOr(PlayerData::avatarData, "puxName").toText() + ".";
    // With the avatar name "Mia", "Mia.Coins" becomes "Coins". Without a name the qualifier is
    // just ".", and the key stays whole.
    return qualifier.size() > 1 && key.starts_with(qualifier) ? key.substr(qualifier.size()) : key;
}

} // namespace

void PlayerData::Set(const std::string& qualifiedKey, const ProfileValue& value) {
    const std::string key = withoutQualifier(qualifiedKey);
    if (const Route* route = routeOf(key)) return route->set(key, value);
    // A key without a route updates the entries that exist in these two dictionaries; it never
    // creates one.
    for (ProfileDictionary* dictionary : {&tfData, &props})
        if (const auto found = dictionary->find(key); found != dictionary->end()) found->second = value;
}

ProfileValue PlayerData::Get(const std::string& key) {
    if (const Route* route = routeOf(key)) return route->get(key);
    // tfData takes precedence when both dictionaries hold the key.
    return valueOr(tfData, key, valueOr(props, key));
}

// Erases from the first dictionary that has this literal key and then stops. Routes are not
// consulted, so "Coins", which is stored as "coin", is not found under its public name.
void PlayerData::DeleteKey(const std::string& key) {
    for (ProfileDictionary* dictionary : {&prefsData, &tfData, &props, &avatarData})
        if (dictionary->erase(key) > 0) return;
}

} // namespace blorvy
