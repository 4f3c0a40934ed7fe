/*
 * Reads and writes the learner's progress through the animal rescue and derives from it the stage,
 * the activity due, the costumes and the wall pictures. Progress is one preference text: a header
 * with the stage number, then the codes of the rescued animals. Stage and name tables are loaded
 * once, on first need, and outlive the learner, while the fields about the current game are reset
 * with the learner. Costumes and pictures also depend on the stored sex.
 */
#include "profile/rescue_progress.h"

#include "curriculum/tables.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "profile/player_data.h"
#include "profile/prefs.h"

namespace blorvy {
namespace {

using List = std::vector<std::string>;

/// "game_<stage>", then "%" and the code of each animal.
constexpr const char* kProgressKey = "qzrescuedanimals";
constexpr int kCostumesPerStage = 5;

// The loaded tables are left out because they do not depend on the learner. The animal list
// becomes absent rather than empty, which keeps SetStatus from writing until it is loaded again.
const ResetAtEndOf kReset{Lifetime::Learner, [] {
                              RescueProgress::stageNum = RescueProgress::freePlayStage = 0;
                              RescueProgress::freePlay = false;
                              RescueProgress::rescuedAnimals.reset();
                              RescueProgress::rescData = {};
                          }};

std::string stageKey(int stage) {
    return "game_" + std::to_string(stage);
}

// The columns are type, tools, kinds, places, help clips, first costume id and wall order. A
// missing or unreadable number becomes 0.
RescueData stageFrom(const TableRow& row) {
    RescueData stage;
    stage.stageType = row[0];
    stage.toolNames = text::words(fieldOf(row, 1));
    stage.animalTypes = text::words(fieldOf(row, 2));
    for (const auto& place : text::words(fieldOf(row, 3))) stage.animalPos.push_back(text::toInt(place).value_or(0));
    for (const auto& clip : text::words(fieldOf(row, 4))) stage.helpSfxNames.push_back(clip == "-" ? "" : clip);
    stage.toolSaveAnimals = {0, 1, 2};
    const int firstCostume = text::toInt(fieldOf(row, 5)).value_or(0);
    // Costume ids are consecutive: a first id of 100 gives 100 to 104 for a boy and 105 to 109 for
    // a girl.
    for (int i = 0; i < 2 * kCostumesPerStage; ++i) stage.costumeIDs.push_back(firstCostume + i);
    stage.wallOrder = text::words(fieldOf(row, 6));
    return stage;
}

// Levels 1 and 2 start out with the single letters, capital and small, as their names; a "level"
// row for the same number replaces them. A "group_0_2" row is stored under both levels, as
// "namesLevel1_0_2" and "namesLevel2_0_2".
void readNames() {
    auto& lists = RescueProgress::levelObjects;
    for (char letter = 0; letter < 26; ++letter) {
        lists["namesLevel1"].emplace_back(1, 'A' + letter);
        lists["namesLevel2"].emplace_back(1, 'a' + letter);
    }
    constexpr std::string_view kGroup = "group", kLevel = "level";
    for (const auto& row : readTable("rescue_names")) {
        const List names = text::words(fieldOf(row, 1));
        if (row[0].starts_with(kLevel)) lists["namesLevel" + row[0].substr(kLevel.size())] = names;
        if (row[0].starts_with(kGroup))
            for (const char* level : {"namesLevel1", "namesLevel2"})
                lists[level + row[0].substr(kGroup.size())] = names;
    }
}

const std::map<std::string, RescueData>& stages() {
    RescueProgress::InitRescueData();
    return RescueProgress::dataObjects;
}

// Takes the number from the header before the first "%": "game_3%1_0_5_6" gives 3. An empty or
// foreign text gives -1, which stands for a new player.
int storedStage() {
    const TableRow header = text::split(text::split(Prefs::GetString(kProgressKey), '%')[0], '_');
    return header[0] == "game" ? text::toInt(fieldOf(header, 1)).value_or(-1) : -1;
}

int dueStage() {
    const int stage = RescueProgress::getStageNum();
    return stage == -1 ? 0 : stage;
}

// Without a stored sex the learner counts as a boy; a stored value other than 1 selects the girl's
// costumes and pictures.
bool isBoy() {
    return Prefs::GetInt("PuxSex", 1) == 1;
}

// A kind that is not on the stage's wall gets the "start" picture. The listed single kinds lose
// their digit, so "zebra1" becomes "sky_boy_zebra", while "bird1" keeps it.
std::string frameName(const RescueData& stage, std::string kind) {
    constexpr std::string_view kSingleKinds[] = {"zebra1", "parrot1", "toucan1", "turtle1"};
    if (!listHolds(stage.wallOrder, kind)) return "start";
    if (listHolds(kSingleKinds, kind)) kind.pop_back();
    return stage.stageType + (isBoy() ? "_boy_" : "_girl_") + kind;
}

} // namespace

void RescueProgress::InitRescueData() {
    // readNames puts in the letters even when the table has no rows, so a filled levelObjects
    // reliably marks the loading as done. Stages are numbered by their row order.
    if (!levelObjects.empty()) return;
    readNames();
    int stage = 0;
    for (const auto& row : readTable("rescue_stages")) dataObjects[stageKey(stage++)] = stageFrom(row);
}

// Tries the letter group first, then the plain level, then level 1. Levels are held between 1 and
// 11, so 12 uses the names of 11. The result refers into the shared map.
const List& RescueProgress::namesFor(int level, int letterGroup, int variant) {
    InitRescueData();
    const std::string key = "namesLevel" + std::to_string(std::clamp(level, 1, 11));
    for (const auto& candidate : {key + "_" + std::to_string(letterGroup) + "_" + std::to_string(variant), key})
        if (const auto found = levelObjects.find(candidate); found != levelObjects.end()) return found->second;
    return levelObjects["namesLevel1"];
}

bool RescueProgress::isFreePlay() {
    return freePlay && storedStage() == kStageCount;
}

std::vector<int> RescueProgress::costumesOf(int stage) {
    const auto found = stages().find(stageKey(stage));
    if (found == stages().end()) return {};
    // stageFrom stores ten ids for a stage, which is what makes the step of five for a girl valid.
    const auto first = found->second.costumeIDs.begin() + (isBoy() ? 0 : kCostumesPerStage);
    return {first, first + kCostumesPerStage};
}

int RescueProgress::getStageNum() {
    // The chosen stage counts only inside the rescue scene; elsewhere free play still reports the
    // stored stage, 5.
    return isFreePlay() && scene::name() == "AnimalRescue" ? freePlayStage : storedStage();
}

// Works from the stored stage, so the stage chosen in free play has no influence. The rescue
// starts only with all five costumes owned; four still give "selectCostume". For a new player this
// also sets stageNum to 0.
std::string RescueProgress::getStatus() {
    int stage = storedStage();
    if (stage == -1) stage = stageNum = 0;
    if (stage == kStageCount) return MODE_FREEPLAY;
    if (!stages().contains(stageKey(stage))) return "";
    return GetOwnedCostumeCount(stage) < kCostumesPerStage ? MODE_COSTUME : MODE_RESCUE;
}

std::vector<RescueData> RescueProgress::storedAnimals() {
    const List codes = text::split(Prefs::GetString(kProgressKey), '%');
    // The first piece is the header, not an animal, so a text without "%" gives an empty list.
    std::vector<RescueData> animals(codes.size() - 1);
    for (std::size_t i = 0; i < animals.size(); ++i) {
        animals[i].encoded = codes[i + 1];
        animals[i].decode();
    }
    return animals;
}

// Does nothing before the animals are loaded, since writing then would replace the stored ones
// with a single entry. The codes are written as they stand, so rescData must be encoded
// beforehand, and stageNum must already hold the stage to store.
void RescueProgress::SetStatus() {
    if (!rescuedAnimals) return;
    rescuedAnimals->push_back(rescData);
    std::string progress = stageKey(isFreePlay() ? kStageCount : stageNum);
    for (const auto& animal : *rescuedAnimals) progress += "%" + animal.encoded;
    Prefs::SetString(kProgressKey, progress);
}

// A stage without an entry owns nothing and gives 0, as stage 5 does.
int RescueProgress::GetOwnedCostumeCount(int stage) {
    const auto costumes = costumesOf(stage == -1 ? dueStage() : stage);
    return static_cast<int>(std::count_if(costumes.begin(), costumes.end(), PlayerData::HasItem));
}

std::vector<int> RescueProgress::GetCostumesInStage() {
    const int stage = dueStage();
    return stage >= kStageCount ? GetAllCostumes() : costumesOf(stage);
}

std::vector<int> RescueProgress::GetAllCostumes() {
    std::vector<int> all;
    for (int stage = 0; stage < kStageCount; ++stage)
        for (const int id : costumesOf(stage)) all.push_back(id);
    return all;
}

List RescueProgress::getStageTypes() {
    List types;
    // The map goes by key text, which for "game_0" to "game_4" is also the order of the stages.
    for (const auto& [key, stage] : stages()) types.push_back(stage.stageType);
    return types;
}

// The full wall runs stage by stage in wall order; the learner's own runs in the order of rescue.
List RescueProgress::GetPictureFrames(bool forceAll) {
    List frames;
    if (forceAll) {
        for (const auto& [key, stage] : stages())
            for (const auto& kind : stage.wallOrder) frames.push_back(frameName(stage, kind));
        return frames;
    }
    for (const auto& animal : storedAnimals())
        for (const auto& [key, stage] : stages())
            if (stage.stageType == animal.stageType) frames.push_back(frameName(stage, animal.animalType));
    return frames;
}

std::string RescueProgress::GetWaitingFrame() {
    const auto first = stages().find(stageKey(0));
    return first == stages().end() ? "start" : first->second.stageType + (isBoy() ? "_boy" : "_girl");
}

// storedAnimals does not pass on whether a code could be read, so each is decoded once more to
// find out.
List RescueProgress::GetAnimalNames() {
    List names;
    // An unreadable code has no frame either, so leaving it out keeps the later names under their own pictures.
    for (auto& animal : storedAnimals())
        if (animal.decode()) names.push_back(animal.animalName);
    return names;
}

} // namespace blorvy
