/*
 * Registers each race scene under its name, with a function that builds camera and game when
 * called.
 */
#include "games/race/scenes.h"

#include "games/race/classic/dog_run.h"
#include "games/race/four_square.h"
#include "games/race/race_game.h"

namespace blorvy {

void addRaceScenes() {
    const std::pair<const char*, const RaceRules*> races[] = {
        {"dogrun", &kDogRun}, {"Snowboard", &kSnowboard}, {"gokart_02", &kGoKart}, {"bicyclegame", &kBicycle}};
    // Captures the pointer by value: the array is gone once this function returns, while the rules
    // it points to remain.
    for (const auto& race : races)
        scene::add(race.first, [rules = race.second] { RoundGame::createCamera().add<RaceGame>(*rules); });
    scene::add("dogrun_classic", [] { RoundGame::createCamera().add<dogrun>(); });
    scene::add("foursquare", [] { RoundGame::createCamera().add<foursquare>(); });
}

} // namespace blorvy
