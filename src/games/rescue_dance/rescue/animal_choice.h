#pragma once

#include "profile/rescue_data.h"

#include <array>
#include <functional>

namespace blorvy::rescue {

struct AnimalData {
    std::string animalName; ///< "" when the names ran out
    std::string animalType; ///< such as "cat1"; "placeholder" without a name
};

struct AnimalChoice {
    std::array<AnimalData, 3> fullAnimals; ///< in the order of the buttons
    bool lastAnimal = false;               ///< this rescue completes the stage
};

/// Three animals for a visit: the stage's next kinds, under names not yet rescued there while enough are left.
/// `levelNames` gives the list of the learner's level, and is asked again when too few of them are new.
AnimalChoice chooseAnimals(const RescueData& stage, const std::vector<RescueData>& rescued,
                           const std::function<std::vector<std::string>()>& levelNames);

} // namespace blorvy::rescue
