/*
 * Runs a load as a chain of steps: a StartLoading call sets the first step, and each Refresh
 * carries out one and moves to the next. The lesson, quiz and icon chains all join at the item
 * list, then gather the garments and take them one by one until the step is None. The held
 * variables record which bundles count as loaded, and the Unload functions clear them. A lesson
 * must be selected with SetAssetBundle before its load starts, and the caller repeats Refresh
 * until the load has finished or failed.
 */
#include "server/content_loader.h"

#include "engine/assets.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "profile/catalog.h"
#include "profile/prefs.h"
#include "server/endpoints.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace blorvy::AB {
namespace {

enum class Step { None, Lesson, QuizStory, ClothesIcons, ItemList, CollectClothes, Clothes, Error };

// The quiz number only marks a load as pending, so that IsLessonToLoad answers true; the quiz step
// does not copy it into heldLesson.
constexpr int kNoLesson = -1, kQuizInPlaceOfLesson = 100;
constexpr int kDefaultItems[] = {314, 143, 107, 359, 301, 296, 349, 171, 130, 187, 330, 353, 351, 356};

Step step = Step::None;

/// Moves the loader to its next step; each change shows in the log.
void go(Step next) {
    // Indexed by the value of Step, so the names must keep the order of the enumerators.
    static constexpr const char* kNames[] = {"none",      "lesson",          "quiz story", "clothes icons",
                                             "item list", "collect clothes", "clothes",    "error"};
    // Only a change is logged, so Clothes following Clothes, once for each garment, stays silent.
    if (std::exchange(step, next) != next) log::info("Loading state = {}", kNames[static_cast<int>(next)]);
}
int pendingLesson = kNoLesson;
bool loadFriendClothes = false;
std::vector<std::string> clothesToLoad;

std::optional<int> heldLesson, heldStory;
bool holdsIcons = false;
std::vector<std::string> heldClothes;

Step loadLesson() {
    // With no lesson selected, the lesson already held stays held.
    if (pendingLesson != kNoLesson) heldLesson = pendingLesson;
    return Step::ClothesIcons;
}

Step loadQuizStory() {
    heldStory = GameShowFlags::selectedStory;
    loadFriendClothes = true;
    return Step::ItemList;
}

Step loadIcons() {
    // This can only add the icons; a false needClothesIcons does not drop icons that are already
    // held.
    holdsIcons = holdsIcons || needClothesIcons;
    return Step::ItemList;
}

Step loadItemList() {
    // A filled list is kept, so the text is not read again on later loads.
    if (!itemIDList.empty()) return Step::CollectClothes;
    for (const std::string& piece : text::words(text::trim(assets::findText("itemlist").value_or("")), ',')) {
        if (const auto id = text::toInt(piece))
            itemIDList.push_back(*id);
        else
            log::warning("The item list holds \"{}\", which is no id.", piece);
    }
    // A missing resource and one without a single usable id both end here, so the list is never
    // empty after this step.
    if (itemIDList.empty()) {
        log::info("itemIDList is empty, filling default set");
        itemIDList.assign(std::begin(kDefaultItems), std::end(kDefaultItems));
    }
    return Step::CollectClothes;
}

Step collectClothes() {
    std::vector<int> wanted = Prefs::GetIntList("PuxClothes");
    if (loadFriendClothes)
        for (const int id : Prefs::GetIntList("FriendClothes")) wanted.push_back(id);
    // A chain that was cut short may have left garments in the queue.
    clothesToLoad.clear();
    for (const int id : wanted)
        if (const std::string model = Catalog::GetModelName(id); !TheseClothesAreDownloaded(model))
            clothesToLoad.push_back(model);
    return Step::Clothes;
}

// Takes one garment for each Refresh, from the back of the queue. Two garments need three calls:
// two that load and one that finds the queue empty, clears the pending lesson and ends the chain.
Step loadNextGarment() {
    if (clothesToLoad.empty()) {
        pendingLesson = kNoLesson;
        return Step::None;
    }
    LoadClothes(clothesToLoad.back());
    // The entry is removed even when LoadClothes refuses it, so the queue always runs out.
    clothesToLoad.pop_back();
    return Step::Clothes;
}

} // namespace

// A finished load resets pendingLesson, so selecting the same lesson again afterwards also drops
// the held one, and the next load takes it anew.
void SetAssetBundle(int lesson) {
    if (lesson != pendingLesson) Unload();
    pendingLesson = lesson;
}

// This is the one start that clears the friend's clothes; once a quiz load has set the flag, it
// lasts through the other starts.
void StartLoading() {
    loadFriendClothes = false;
    go(Step::Lesson);
}

void StartLoadingBundle() {
    go(Step::Lesson);
}

void StartLoadingSGSBundle() {
    if (heldStory != GameShowFlags::selectedStory) UnloadSGSBundle();
    pendingLesson = kQuizInPlaceOfLesson;
    go(Step::QuizStory);
}

void StartLoadingClothesIcons() {
    go(Step::ClothesIcons);
}

void Refresh() {
    // None and Error do nothing, so a failed load stays failed until a start function or Start
    // changes the step.
    switch (step) {
    case Step::Lesson: go(loadLesson()); break;
    case Step::QuizStory: go(loadQuizStory()); break;
    case Step::ClothesIcons: go(loadIcons()); break;
    case Step::ItemList: go(loadItemList()); break;
    case Step::CollectClothes: go(collectClothes()); break;
    case Step::Clothes: go(loadNextGarment()); break;
    case Step::None:
    case Step::Error: break;
    }
}

bool IsLoadingFinished() {
    // True before any load has begun as well, and false after a failure, which has to be asked for
    // separately.
    return step == Step::None;
}

bool IsLoadingFailed() {
    return step == Step::Error;
}

bool IsLessonToLoad() {
    return pendingLesson != kNoLesson;
}

bool IsAssetBundleReady() {
    return heldLesson.has_value();
}

std::string GetBundleName(int lesson) {
    return fmt::format("lesson{}bundle", lesson);
}

std::vector<std::string> heldBundles() {
    std::vector<std::string> names;
    if (heldLesson) names.push_back(GetBundleName(*heldLesson));
    if (heldStory) names.push_back(fmt::format("SGS_{:02}", *heldStory));
    if (holdsIcons) names.push_back("clothesicons");
    names.insert(names.end(), heldClothes.begin(), heldClothes.end());
    return names;
}

int GetLoadedBundleCount() {
    // A filled item list counts as one bundle: a lesson, the icons and two garments with the list
    // make 5.
    return static_cast<int>(heldBundles().size()) + (itemIDList.empty() ? 0 : 1);
}

void LoadClothes(const std::string& model) {
    // An empty name, one that files::isConfined refuses and one already held are passed over
    // silently, so each model is held at most once.
    if (!model.empty() && files::isConfined(model) && !TheseClothesAreDownloaded(model)) heldClothes.push_back(model);
}

void StartLoadingClothes() {
    for (const int id : Prefs::GetIntList("PuxClothes")) LoadClothes(Catalog::GetModelName(id));
}

bool TheseClothesAreDownloaded(const std::string& model) {
    return std::find(heldClothes.begin(), heldClothes.end(), model) != heldClothes.end();
}

void Unload() {
    // The test is whether a lesson was held, not its number, so lesson 0 is dropped like any
    // other. Unused assets are freed only when something was let go.
    if (std::exchange(heldLesson, std::nullopt)) assets::dropUnused();
}

void UnloadSGSBundle() {
    heldStory.reset();
}

void UnloadClothesIcons() {
    holdsIcons = false;
}

void UnloadClothes(const std::string& model) {
    if (std::erase(heldClothes, model) > 0) assets::dropUnused();
}

void UnloadAllClothes() {
    if (!std::exchange(heldClothes, {}).empty()) assets::dropUnused();
}

// Garments, icons and the quiz story stay held; UnloadAll drops those too.
void Start() {
    go(Step::None);
    pendingLesson = kNoLesson;
    Unload();
}

void UnloadAll() {
    Start();
    UnloadAllClothes();
    UnloadClothesIcons();
    UnloadSGSBundle();
}

// What is held stays held; only the pending lesson and the step change.
void OfflineExit() {
    pendingLesson = kNoLesson;
    go(Step::Error);
}

void LoadBootFile() {
    // Without the document the settings stay as they are, and Endpoints::NeedBootFile keeps its
    // answer.
    if (const auto boot = assets::findText("boot")) Endpoints::SetData(*boot);
}

void LoadCatalogFile() {
    if (const auto catalog = assets::findText("catalog")) Catalog::read(*catalog);
}

} // namespace blorvy::AB
