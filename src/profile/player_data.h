#pragma once

#include "flow/flags.h"
#include "profile/braced.h"
#include "profile/item.h"
#include "profile/profile_value.h"
#include "profile/pux_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace blorvy {

struct PuzzleObjectBucket;

/// The counters of one high-frequency target word.
struct HFWProgressData {
    int blimp = 0; ///< catches
    int dance = 0; ///< 1 once its song was danced
    int wrong = 0;
};

/// The profile of the learner who is signed in. Scenes reach its keys through `Prefs`.
class PlayerData {
public:
    using Words = std::vector<std::string>;

    static constexpr int QZ_PLAYER_ASSET_VERSION = 20130416;
    static constexpr int CurriculumVersion = 3;
    static constexpr int HFWMAXTARGETS = 5;
    static constexpr int HFWMAXPROGRESS = 3;
    static constexpr const char* kDefaultDogName = "Noodle";

    // The store (key_routing.cpp, player_data.cpp)

    static inline ProfileDictionary tfData;     ///< game and bucket state: "lessonLevel", "mode", "coin", ...
    static inline ProfileDictionary props;      ///< named properties, saved as text
    static inline ProfileDictionary avatarData; ///< "avatarId", "puxName", "puxGender", "dogName", ...
    static inline ProfileDictionary prefsData;  ///< under the callers' own keys; only item progress is saved from here
    static inline std::vector<Item> inventory;  ///< in order of purchase

    static inline std::string puxName = "Blorvy"; ///< these four are copied from the learner when one is selected
    static inline std::string gender = "M";
    static inline int avatarId = 0;
    static inline int changedLesson = 0;
    static inline std::string dogName = kDefaultDogName;
    static inline int gameCounter = 0;        ///< games entered since sign-in
    static inline int loadedAssetVersion = 0; ///< of the profile as it was read
    static inline int letterMode = 1;         ///< as last written to the profile text
    static inline std::optional<PuxData> selectedPuxData;
    static inline std::vector<BlorvyClass> teacherClasses;

    /// Stores a value where its key belongs. A key that no rule names and no dictionary holds is dropped.
    static void Set(const std::string& key, const ProfileValue& value);
    /// The value, or the key's own default.
    static ProfileValue Get(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// Empties the profile and the activity board's reward state.
    static void ClearAll();
    /// `ClearAll`, and forgets the login.
    static void ResetAll();

    static int GetPuxID(); ///< -1 without one
    static void SetPuxID(int id);
    static std::string GetPuxName(); ///< "Blorvy" without one
    static void SetSelectedPuxData(const PuxData& learner) { selectedPuxData = learner; }
    static Words GetFriendNames();
    /// Negative, 0 or positive, ignoring letter case.
    static int CompareIDs(const std::string& one, const std::string& other);
    static int CompareClasses(const BlorvyClass& one, const BlorvyClass& other);
    /// Sorts `teacherClasses` by name.
    static void SortClasses();

    // The inventory (inventory.cpp). Items are never merged. Adding and removing ask for a save.

    static bool HasItem(int id);
    static void AddItem(int id, int owner = Item::OWNER_pux); ///< not worn
    static void AddItem(int id, int active, int count, int owner, const std::string& title = "",
                        const std::string& data = "");
    static void RemoveItem(int id);
    static void SetActive(int id, int active, int owner = Item::OWNER_pux);
    static bool IsActive(int id, int owner = Item::OWNER_pux);
    /// The avatar's sex and worn ids as the server keeps them: "1_12_3".
    static std::string GetOutfit();

    // The profile as text (blob_writer.cpp, blob_reader.cpp, blob_curriculum.cpp). Writing cannot fail: what is missing
    // is written as its default. A reader logs a damaged field, defaults it and goes on.

    static std::string DumpBraced();
    static std::string DumpEscDataBraced();
    static std::string DumpTfdataBraced();
    static std::string DumpPropsBraced();
    static std::string DumpInventoryBraced();
    static std::string DumpCurriculumBraced();

    /// Takes all that `Braced::parseTo` made; the others take `parsed.section("tfdata")` and so on, in this order.
    static void ParseGlobalData(const IOList& parsed);
    static void ParseEscData(const IOList& content);
    static void ParseTFData(const IOList& content);
    static void ParseInventory(const IOList& content);
    static void ParseCurriculum(const IOList& content);
    static void ParseProps(const IOList& content);

    // The start of a session (session_start.cpp)

    /// Repairs the bucket position of a profile that was just read.
    static void patchUserData();
    /// The last step of reading a profile: takes up its high-frequency targets and starts its game time.
    static void finishReading();
    /// Derives language, lesson, mode, book half, outfit and sound settings from the profile and `selectedPuxData`.
    static void SetDataOnLogin();
    /// Takes up only the stored book half of the current lesson.
    static void SetDataOnOfflineLogin();
    /// Stores the lesson's first mode, or else the one that follows the current mode.
    static void ValidateLessonMode(bool setFirstMode);
    /// Derives the book half from the target page and moves past modes that are already done.
    static void FixLessonAndMode();
    /// Forgets a back-to-school test; without `force` only while "drilldown" is set.
    static void clearBTSProps(bool force = false);

    // The place in the lesson (lesson_progress.cpp)

    /// By lesson, its modes in order; a mode of the second book half is 100 higher.
    static inline std::vector<std::vector<int>> modes;
    static void FillModesArray();
    /// When every item of the stored mode is done, stores the next mode (or lesson) and gives true.
    static bool UpdateCurriculum();
    /// The word is done in word building.
    static bool IsWBWDone(const std::string& word);
    /// The number that lesson select reads from "lessonprogress." + lesson.
    static int GetLessonProgress(const std::string& mode, int half);
    static void SaveLessonProgress();
    /// Forgets the lesson's item progress and step flags. Without `resetPhonemes` the mastery of its sounds stays.
    static void DebugClearProgress(int lesson, bool resetPhonemes = true);
    static bool isAllDone();
    /// False when the lesson (negative: the current one) has no sounds, or the placement showed them known.
    static bool needLetterSounds(int lesson = -1);

    // High-frequency words, practised from lesson 13 on (high_frequency_words.cpp).
    // A `part` is "blimp", "dance" or "wrong"; anything else means "blimp".

    static inline std::string HFWLesson; ///< lesson, "_" and book half of the targets; "" without targets
    static inline Words HFWTargets;
    static inline std::vector<HFWProgressData> HFWProgress; ///< one for each target
    static inline Words HFWDistractors;                     ///< the blimp's words, targets first
    static inline Words HFWNonMastered;

    /// Chooses the targets of this book half, or takes up the stored ones.
    static void initHFWTargets();
    /// Counts every high-frequency word as not mastered, chooses the targets anew and refreshes the activity board.
    static void loadMasteredWords();
    /// `initHFWTargets` up to lesson 12, `loadMasteredWords` after it.
    static void refreshHFWTargets();
    static void gotMasteredWords(const Words& nonMastered);
    static std::string currentHFWLesson();
    /// Counts one more and gives the new count; 0 for a word that is no target.
    static int addHFWProgress(const std::string& word = "", const std::string& part = "");
    static void setHFWProgress(const std::string& word, int progress, const std::string& part);
    /// From 0 to 1 over all targets; -1 without targets.
    static double getHFWProgress();
    /// One counter; -1 for a word that is no target.
    static double getHFWProgress(const std::string& word, const std::string& part = "");
    /// The practice that comes next, if any is left.
    static std::optional<HFWtaskObject> getHFWtask();

    // Game time and the hero reward (hero_mode.cpp). A `half` is 0 or 1 here.

    static inline std::int64_t gameTimeBase = 0;
    static inline std::int64_t localTimeBase = 0;

    /// Seconds that this learner has been signed in, over all sessions.
    static std::int64_t GetGameTime();
    /// Restarts the counter of that name ("heroes").
    static void GameTimeReset(const std::string& name);
    /// Seconds since its restart. Starts it when it is missing.
    static std::int64_t GameTimeElapsed(const std::string& name);
    /// A hero activity has ended.
    static void rescueFinished();
    /// The reward may interrupt this mode.
    static bool IsHeroMode(int mode);
    /// Predicts where the next costume falls due and publishes it in `ActivityBoardFlags::heromode`.
    static void ABUIRefreshHero();
    /// The last place for the reward within `seconds` of play from the given one.
    static std::optional<HeroModeData> getRescueMode(int lesson, int mode, int half, double seconds);
    /// Position in `getModeList` of the current lesson, or -1. An argument of -1 means the current one.
    static int getModeIdx(int mode, int half);
    /// The lesson's modes as the prediction sees them. Not the same list as `PuxMain::getModeList`.
    static std::vector<int> getModeList(int lesson);
    static int countHeroSuits();

    // Bucket games (defined in buckets/)

    static PuzzleObjectBucket getBucketPuzzle(int targetNum = 3);
    /// The candidates that may stand beside the targets.
    static Words GetValidDistractors(const Words& candidates, const Words& targets, int mode);
};

} // namespace blorvy
