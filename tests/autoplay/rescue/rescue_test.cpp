/*
 * Plays the costume choice and the animal rescue through a simulated child, then compares the
 * scene, the clips heard, the owned costumes and the progress text kept in Prefs with what the
 * child did. Helpers wait for a button, tap it and change scenes, so a test reads as a row of
 * decisions. Owned items and progress outlive a scene change, so the later steps of a test build
 * on the earlier ones and can't be reordered. The last two tests also call the stage script and
 * the animal choice directly.
 */
#include "autoplay/frame/run.h"
#include "engine/animation.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "games/rescue_dance/rescue/animal_choice.h"
#include "games/rescue_dance/rescue/stage_script.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/rescue_progress.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {
namespace {

using namespace testing;
using Progress = RescueProgress;

// Read afresh on each call, so a copy taken before a restart can be held against the value after
// it.
std::string progress() {
    return Prefs::GetString("qzrescuedanimals");
}

void ownAllCostumes() {
    for (const int id : Progress::GetAllCostumes())
        if (!PlayerData::HasItem(id)) PlayerData::AddItem(id);
}

// Returns false when the button hasn't appeared within the 60 second limit. True says that it
// appeared and was tapped at; the 0.2 s afterwards let the tap take effect before the caller
// looks.
bool tapWhenShown(autoplay::Run& run, const std::string& button) {
    if (!run.watchUntil([&] { return run.child().button(button).has_value(); }, 60)) return false;
    run.watch(1);
    run.child().tapButton(button);
    run.watch(0.2f);
    return true;
}

bool reopen(autoplay::Run& run, const std::string& name) {
    // The count must be read before the change. Reopening the scene that is already open would
    // match by name at once; the higher visit number proves that it was really entered again.
    const int visit = scene::visit();
    Common::ChangeScene(name);
    return run.watchUntil([&] { return scene::visit() > visit && scene::name() == name; });
}

bool awaitBoard(autoplay::Run& run) {
    return run.watchUntil([] { return scene::name() == "ActivityBoard"; });
}

/// Answers the alarm and taps the name on one of the three buttons.
void chooseTool(autoplay::Run& run, int tool) {
    ASSERT_TRUE(tapWhenShown(run, "help"));
    run.watch(5);
    // The tools 0, 1 and 2 are tapped at x = 112, 320 and 528, all at the same height.
    run.child().tap({112 + 208 * tool, 820});
    run.watch(0.2f);
}

TEST(Costume, GivesTheChosenPieceAndOneMoreForQuitting) {
    // Two pieces are owned at the start, so the counts below run 2, 3 after the choice and 4 after
    // quitting. The third visit then adds the fifth.
    autoplay::Run run({.scene = "SelectCostume", .gender = "M", .prepare = [] {
                           for (const int id : {678, 679}) PlayerData::AddItem(id);
                       }});
    ASSERT_TRUE(run.enterScene());
    ASSERT_TRUE(run.watchUntil([&] { return run.child().button("costume2").has_value(); }));
    run.watch(2);
    run.child().tap({320, 235});
    run.watch(0.2f);
    // The tap above hits no piece, so there must be nothing to confirm yet.
    EXPECT_FALSE(run.child().button("ok"));
    for (const char* button : {"costume2", "ok", "yes"}) ASSERT_TRUE(tapWhenShown(run, button)) << button;
    ASSERT_TRUE(awaitBoard(run));
    EXPECT_TRUE(PlayerData::IsActive(680));
    EXPECT_EQ(Progress::GetOwnedCostumeCount(), 3);

    ASSERT_TRUE(reopen(run, "SelectCostume"));
    for (const char* button : {"pause", "quit"}) ASSERT_TRUE(tapWhenShown(run, button)) << button;
    ASSERT_TRUE(awaitBoard(run));
    EXPECT_EQ(Progress::GetOwnedCostumeCount(), 4);

    // Left alone, the clock picks the one piece that is missing.
    ASSERT_TRUE(reopen(run, "SelectCostume"));
    run.watch(90);
    ASSERT_TRUE(tapWhenShown(run, "no"));
    ASSERT_TRUE(awaitBoard(run));
    EXPECT_EQ(Progress::getStatus(), "rescue");
    EXPECT_THAT(run.clips(), Contains("sfx/ar_costume_6"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Rescue, RecordsNothingWithoutATapAndKeepsARescueOverSignIn) {
    autoplay::Run run({.scene = "AnimalRescue"});
    ASSERT_TRUE(run.enterScene());
    // The scene must still be open after 88 seconds without a tap, and then leave for the board by
    // itself.
    run.watch(88);
    EXPECT_EQ(scene::name(), "AnimalRescue");
    ASSERT_TRUE(awaitBoard(run));
    EXPECT_EQ(progress(), "");

    ASSERT_TRUE(reopen(run, "AnimalRescue"));
    chooseTool(run, 0);
    ASSERT_TRUE(tapWhenShown(run, "no"));
    ASSERT_TRUE(awaitBoard(run));
    const std::string stored = progress();
    // The pattern leaves one number open, so the restart is checked against the exact text kept in
    // stored.
    EXPECT_THAT(stored, MatchesRegex("game_0%0_0_[0-9]+_6"));
    run.restartGame();
    ASSERT_TRUE(run.playUntilScene("ActivityBoard"));
    EXPECT_EQ(progress(), stored);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Rescue, FortyRescuesLeadThroughEveryStageToFreePlay) {
    autoplay::Run run({.scene = "AnimalRescue", .gender = "M", .prepare = ownAllCostumes});
    ASSERT_TRUE(run.enterScene());
    for (int rescued = 1; rescued <= 40; ++rescued) {
        // Remainders 1, 2 and 3 give the tools 1, 2 and 0, and the others give 0. Each round of
        // eight thus uses all three buttons.
        chooseTool(run, rescued % 8 < 4 ? rescued % 8 % 3 : 0);
        // Only the stage's last question is answered with yes, when the progress has already moved on.
        ASSERT_TRUE(tapWhenShown(run, rescued % 8 == 0 ? "yes" : "no")) << rescued;
        // Eight rescues complete a stage: the number is 0 up to the seventh rescue, 1 from the
        // eighth and 5 after the fortieth.
        ASSERT_THAT(progress(), StartsWith("game_" + std::to_string(rescued / 8) + "%"));
        if (rescued == 8) {
            EXPECT_TRUE(PlayerData::IsActive(678) && !PlayerData::IsActive(698));
        }
        // The progress is already stored here, so the scene is left without waiting for its end.
        ASSERT_TRUE(reopen(run, rescued < 40 ? "AnimalRescue" : "ActivityBoard"));
    }
    Progress::freePlay = true;
    ASSERT_TRUE(reopen(run, "SelectCostume"));
    for (const char* button : {"costume3", "ok"}) ASSERT_TRUE(tapWhenShown(run, button)) << button;
    chooseTool(run, 2);
    ASSERT_TRUE(awaitBoard(run));
    EXPECT_TRUE(PlayerData::IsActive(708));
    // [^%]* can't run past another %, so the fixed part has to match the last entry; .* takes in
    // the forty before it.
    EXPECT_THAT(progress(), MatchesRegex("game_5%.*%3_hammer_[^%]*"));

    // A sibling who finds the flag still set gets an ordinary award.
    Prefs::SetString("qzrescuedanimals", "");
    ASSERT_TRUE(reopen(run, "SelectCostume"));
    run.watch(12);
    EXPECT_TRUE(run.child().lastHeard("ar_costume_1"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Rescue, EveryNameIsVoicedAndALateScriptStillTriumphs) {
    autoplay::Run run({.scene = "AnimalRescue"});
    ASSERT_TRUE(run.enterScene());
    // Has to come before the loop: with empty lists the loop would pass without looking at a name.
    Progress::InitRescueData();
    for (const auto& [list, names] : Progress::levelObjects)
        for (const std::string& name : names)
            EXPECT_TRUE(name.size() == 1 || AB::Find<AudioClip>("sfx/ar_names_" + text::lower(name))) << name;

    Animation& stage = scene::instantiate("rescue/stage_ice").animation();
    rescue::StageScript script;
    script.load("ice");
    stage.play("rescue2");
    // The clip is moved by hand to its third second, where one event is due. After the stop the
    // script hands out the five that are left, all in one call, and the call after that gives
    // nothing, so no event comes twice.
    stage["rescue2"].time = 3;
    EXPECT_THAT(script.CheckAnimEvents(stage, 0.05f), ElementsAre("pux anim skate"));
    stage.stop();
    EXPECT_THAT(script.CheckAnimEvents(stage, 0.05f), AllOf(SizeIs(5), Contains("goto triumph")));
    EXPECT_THAT(script.CheckAnimEvents(stage, 0.05f), IsEmpty());
}

TEST(Rescue, OffersWhatIsLeftOfTheStage) {
    const RescueData stage{.stageType = "tree", .animalTypes = {"cat1", "deer1", "cow1", "frog1"}};
    // Only a rescue on the same stage counts. Pat and cat1 were rescued on "tree" and drop out;
    // Sam and deer1 were rescued on "sky" and stay on offer.
    const std::vector<RescueData> rescued{{.stageType = "tree", .animalName = "Pat", .animalType = "cat1"},
                                          {.stageType = "sky", .animalName = "Sam", .animalType = "deer1"}};
    const auto choice = rescue::chooseAnimals(stage, rescued, [] {
        return std::vector<std::string>{"Pat", "Sam", "Nan", "Tim"};
    });
    std::vector<std::string> names, kinds;
    for (const rescue::AnimalData& animal : choice.fullAnimals) {
        names.push_back(animal.animalName);
        kinds.push_back(animal.animalType);
    }
    EXPECT_THAT(names, UnorderedElementsAre("Sam", "Nan", "Tim"));
    // The kinds keep the stage's order, while the names may come in any order.
    EXPECT_THAT(kinds, ElementsAre("deer1", "cow1", "frog1"));
    EXPECT_FALSE(choice.lastAnimal);
}

} // namespace
} // namespace blorvy::autoplay
