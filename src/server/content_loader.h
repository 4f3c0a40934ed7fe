#pragma once

#include <string>
#include <vector>

/// The content loader, which the loader scene runs between two scenes. All content is installed with the game and an
/// asset is found by its path alone, so nothing is ever downloaded: the loader keeps track of which bundles (a lesson,
/// a quiz story, the shop's icons, each garment) are held, frees what they used when they are dropped, and reads the
/// shop's item list. A scene that forgets to select a bundle still finds its assets.
namespace blorvy::AB {

/// The catalog ids that the shop may offer, from the text resource "itemlist". Filled by the first load.
inline std::vector<int> itemIDList;
inline bool needClothesIcons = false;

/// Selects the lesson whose bundle the next load takes.
void SetAssetBundle(int lesson);

// Each starts a chain of steps that ends with the item list and the worn clothes.
void StartLoading();
void StartLoadingBundle();
void StartLoadingSGSBundle();
void StartLoadingClothesIcons();
/// One step.
void Refresh();

bool IsLoadingFinished();
bool IsLoadingFailed();
bool IsLessonToLoad();
bool IsAssetBundleReady();
std::string GetBundleName(int lesson);
/// The names of the bundles that are held, such as "lesson12bundle", "SGS_05" and "clothesicons".
std::vector<std::string> heldBundles();
int GetLoadedBundleCount();

/// Takes a garment's bundle, by its model name, at once.
void LoadClothes(const std::string& model);
/// The same for everything that the learner wears.
void StartLoadingClothes();
bool TheseClothesAreDownloaded(const std::string& model);

void Unload(); ///< the lesson's
void UnloadSGSBundle();
void UnloadClothesIcons();
void UnloadClothes(const std::string& model);
void UnloadAllClothes();
/// Ends any load and drops the lesson's bundle.
void Start();
/// Ends any load and drops every bundle.
void UnloadAll();
/// Makes the load fail, which sends the loader scene back to the start screen.
void OfflineExit();

/// Read the built-in documents "boot" and "catalog" into the settings and the outfit catalog.
void LoadBootFile();
void LoadCatalogFile();

} // namespace blorvy::AB
