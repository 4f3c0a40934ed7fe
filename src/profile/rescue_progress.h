#pragma once

#include "profile/rescue_data.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace blorvy {

/// How far the learner is in the animal rescue, stored as "qzrescuedanimals". The scene `AnimalRescue` derives from
/// this.
struct RescueProgress {
    static constexpr const char* MODE_COSTUME = "selectCostume";
    static constexpr const char* MODE_RESCUE = "rescue";
    static constexpr const char* MODE_FREEPLAY = "freeplay";
    static constexpr int kStageCount = 5;

    // Filled by `InitRescueData`.
    static inline std::map<std::string, RescueData> dataObjects; ///< "game_0" to "game_4".
    static inline std::map<std::string, std::vector<std::string>>
        levelObjects; ///< "namesLevel3", "namesLevel1_0_2" ...

    // These end with the learner.
    static inline int stageNum = 0;                                      ///< Being played; 5 when all are done.
    static inline std::optional<std::vector<RescueData>> rescuedAnimals; ///< Absent until the scene has loaded them.
    static inline RescueData rescData;                                   ///< The animal rescued last.
    static inline bool freePlay = false;                                 ///< Counts only once all stages are done.
    static inline int freePlayStage = 0;

    static void InitRescueData();
    /// The names for a curriculum level; levels 1 and 2 have two variants (1, 2) per letter group. Never empty.
    static const std::vector<std::string>& namesFor(int level, int letterGroup, int variant);

    /// The flag alone is not trusted: a stale one must never mark an unfinished rescue as finished.
    static bool isFreePlay();
    /// The stage that is due, or the chosen one inside free play; -1 for a new player.
    static int getStageNum();
    /// The activity that is due: one of the three modes, or "" for an unknown stage.
    static std::string getStatus();
    /// Every stored animal in the order of rescue. A damaged one has empty words and keeps its code.
    static std::vector<RescueData> storedAnimals();
    /// Appends `rescData` to `rescuedAnimals` and stores them with `stageNum`.
    static void SetStatus();

    /// The learner's five costumes of a stage; none for an unknown one.
    static std::vector<int> costumesOf(int stage);
    /// Of the learner's five costumes of a stage; -1 means the stage that is due.
    static int GetOwnedCostumeCount(int stage = -1);
    /// The learner's five of the stage that is due; all 25 once every stage is done.
    static std::vector<int> GetCostumesInStage();
    static std::vector<int> GetAllCostumes();
    static std::vector<std::string> getStageTypes();
    /// Picture names such as "sky_boy_zebra" of the rescued animals, or of all 40.
    static std::vector<std::string> GetPictureFrames(bool forceAll = false);
    static std::vector<std::string> GetAnimalNames();
    /// The picture of the first stage's hero alone, "<stage>_<boy or girl>", for a wall that has no rescue yet.
    static std::string GetWaitingFrame();
};

} // namespace blorvy
