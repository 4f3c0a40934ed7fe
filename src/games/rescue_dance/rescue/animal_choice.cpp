/*
 * Picks three animals by striking the rescued names and kinds off the stage's lists, then filling
 * up what is short.
 */
#include "games/rescue_dance/rescue/animal_choice.h"

#include "engine/random.h"

#include <algorithm>

namespace blorvy::rescue {
namespace {

using List = std::vector<std::string>;

std::string drawAnotherKind(const List& all, const List& taken) {
    constexpr int kRedraws = 10;
    std::string kind = Random::pick(all);
    // Gives up after ten redraws and accepts a repeat, so a stage with fewer than three kinds
    // cannot hang the loop.
    for (int i = 0; i < kRedraws && std::ranges::count(taken, kind) > 0; ++i) kind = Random::pick(all);
    return kind;
}

} // namespace

AnimalChoice chooseAnimals(const RescueData& stage, const std::vector<RescueData>& rescued,
                           const std::function<List()>& levelNames) {
    List names = levelNames(), types = stage.animalTypes;
    size_t rescuedHere = 0;
    for (const RescueData& animal : rescued) {
        // Rescues in other stages count neither for names nor for kinds.
        if (animal.stageType != stage.stageType) continue;
        ++rescuedHere;
        std::erase(names, animal.animalName);
        std::erase(types, animal.animalType);
    }

    AnimalChoice choice;
    // The 1 is the rescue about to happen: with 6 kinds and 5 rescued, this one is the last.
    choice.lastAnimal = rescuedHere + 1 >= stage.animalTypes.size();
    const size_t wanted = choice.fullAnimals.size();
    while (types.size() < wanted) types.push_back(drawAnotherKind(stage.animalTypes, types));
    if (names.size() < wanted) names = levelNames();

    // Names alone are shuffled; the kinds keep the stage's order.
    Random::shuffle(names);
    for (size_t i = 0; i < wanted; ++i)
        choice.fullAnimals[i] = i < names.size() ? AnimalData{names[i], types[i]} : AnimalData{"", "placeholder"};
    return choice;
}

} // namespace blorvy::rescue
