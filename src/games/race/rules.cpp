/*
 * Holds the settings of the four races as constant tables that the shared race code reads, so that
 * a race differs by data and not by a class of its own. A field left out keeps its default from
 * RaceRules, and the fields must stand in the order of their declaration there. The tables last as
 * long as the program, which matters because Track keeps a reference to its theme.
 */
#include "games/race/rules.h"

#include "curriculum/qz_consts.h"

namespace blorvy {

// The module is its own, but the coach's wording is that of the snowboard race. A contest needs
// `stumble`, since the rivals play it at obstacles and at ramps in a wrong lane.
const RaceRules kDogRun{
    .module = QZ_Consts::DOGRUN,
    .gameType = QZ_Consts::SNOWBOARD,
    .track = {.name = "park",
              .stages = {"dogrun_stage_v1", "dogrun_stage_v2", "dogrun_stage_v3", "dogrun_stage_v4"},
              .haze = Color::hex(0xCDF0D8),
              .dust = Color::hex(0xF7E3B8)},
    .obstacles = {.lettersOnRamps = true, .powerUps = true},
    .camera = {.normal = {0, 6.5f, -12}, .speedUp = {0, 6.5f, -12}, .stepBack = {0, 4, -10}, .turns = true},
    .vehicle = Vehicle::Dog,
    .isContest = true,
    .obstaclesTrip = true,
    .happyDelay = 8,
    .happyWaitsForCoach = true,
    .run = "run",
    .wait = "stand",
    .jump = "staticjump",
    .stumble = "sudden_stop_turn",
    .boost = "staticjump_twist",
    .wrong = {"staticjump", "sudden_stop_turn", "run"},
    .finish = {"standhappyb", "standhappya", "standhappyb", "standhappya"},
};

// Lanes are 3 wide instead of 5, and the lane is judged 5 before the ramps instead of 10, which
// leaves the child longer to choose. It is no contest, so `stumble` stays empty.
const RaceRules kSnowboard{
    .module = QZ_Consts::SNOWBOARD,
    .gameType = QZ_Consts::SNOWBOARD,
    .track = {.name = "snow",
              .stages = {"snowboard_stage_v1", "snowboard_stage_v2", "snowboard_stage_v1",
                         "snowboard_stage_v3_S-kanyar"},
              .laneWidth = 3,
              .haze = Color::hex(0xE6F3FF),
              .dust = kWhite},
    .obstacles = {},
    .camera = {.normal = {0, 1.8f, -3.6f}, .speedUp = {0, 1.8f, -3.6f}, .stepBack = {0, 4, -10}, .turns = true},
    .vehicle = Vehicle::Snowboard,
    .gateDistance = 5,
    .roundEndDelay = 2,
    .finishSound = "sfx/slide_gravel_01",
    .run = "boardleft",
    .wait = "idle",
    .jump = "boardjump",
    .wrong = {"boardjumpfall", "snowoff", "boardleft"},
    .finish = {"happy", "happy"},
};

// The one race here whose camera changes for a speed-up: it drops from 0.8 to 0.2 and falls back
// from 1.6 to 3.
const RaceRules kGoKart{
    .module = QZ_Consts::RACECARS,
    .gameType = QZ_Consts::RACECARS,
    .track = {.name = "circuit",
              .stages = {"gokart_stage_v1_pref", "gokart_stage_v2_pref", "gokart_stage_v3_pref",
                         "gokart_stage_v6_S_kanyar_pref"},
              .haze = Color::hex(0xD5F0EA),
              .dust = Color::hex(0xE4E6F5)},
    .obstacles = {.lettersOnRamps = true, .powerUps = true},
    .camera = {.normal = {0, 0.8f, -1.6f}, .speedUp = {0, 0.2f, -3}, .stepBack = {0, 8, -21}},
    .vehicle = Vehicle::Kart,
    .hasEngine = true,
    .isContest = true,
    .obstaclesTrip = true,
    .happyDelay = 8,
    .finishSound = "sfx/slide_gravel_01",
    .run = "run",
    .wait = "idle",
    .jump = "jump",
    .stumble = "spin",
    .boost = "wheely",
    .wrong = {"jump_fail", "spin", "run"},
    .finish = {"happy", "happy_loop"},
};

// Without `jump`, doesStunts() is true and the jumps come from Stunts. `stunts` is left at its
// default, whose empty clip lists let the current clip play on. Giving this race a `jump` clip
// would turn the stunts off.
const RaceRules kBicycle{
    .module = QZ_Consts::BIKING,
    .gameType = QZ_Consts::BIKING,
    .track = {.name = "country",
              .stages = {"bicyclegame_stage_v1", "bicyclegame_stage_v2", "bicyclegame_stage_v3",
                         "bicyclegame_stage_v4_S-kanyar"},
              .haze = Color::hex(0xEAF3C8),
              .dust = Color::hex(0xF5E6D0)},
    .obstacles = {.obstaclePoint = 8},
    .camera = {.normal = {0, 0.8f, -1.2f}, .speedUp = {0, 0.8f, -1.2f}, .stepBack = {0, 8, -21}},
    .vehicle = Vehicle::Bicycle,
    .mRunSpeed = 0.3f,
    .choosingSpeedsUp = false,
    .hasLaneZones = true,
    .gateDistance = 8,
    .retryDelay = 0,
    .finishSound = "sfx/slide_dirt_01",
    .run = "teker",
    .wait = "idle",
    .finish = {"victory"},
};

} // namespace blorvy
