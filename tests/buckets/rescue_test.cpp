/*
 * Checks how rescued animals and the rescue stage are encoded, stored and read back. The progress
 * string is "game_" with the stage number, followed by animals that '%' separates, each written as
 * stage_tool_name_type. Tests write that string with store() and then ask RescueProgress, whose
 * static fields also carry state from one call to the next until the learner's lifetime ends.
 */
#include "learner_fixture.h"
#include "profile/rescue_progress.h"

namespace blorvy::test {
namespace {

using Rescue = NewLearner;

void store(const std::string& progress) {
    Prefs::SetString("qzrescuedanimals", progress);
}

TEST_F(Rescue, AnAnimalSurvivesItsCodeAndUnusablePartsChangeNothing) {
    RescueData animal;
    animal.stageType = "ice";
    animal.toolName = "hammer";
    animal.animalName = "Nan";
    animal.animalType = "cow1";
    // Ice, Nan and cow1 are written as the numbers 3, 1 and 8, while the tool hammer is written by
    // its name.
    EXPECT_EQ(animal.ToString(), "3_hammer_1_8");

    // A part that is no number, such as Zed, can stand as the name itself, and -1 leaves the tool
    // as it was. With "0_0" or "x_0_0_0" decoding fails as a whole: even the usable parts are not
    // applied.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"0_+3_Zed_29", true, "tree kitereel Zed zebra1"}, {"2_-1_0_7", true, "river hammer Pat cat2"},
        {"7_99_999_99", false, "ice hammer Nan cow1"},     {"0_0", false, "ice hammer Nan cow1"},
        {"x_0_0_0", false, "ice hammer Nan cow1"},         {"", false, "ice hammer Nan cow1"}};
    for (const auto& [code, usable, words] : cases) {
        // A fresh copy for each code, so that words left by an earlier decode cannot pass for this
        // one's.
        RescueData read = animal;
        read.encoded = code;
        EXPECT_EQ(read.decode(), usable) << code;
        EXPECT_EQ(text::join({read.stageType, read.toolName, read.animalName, read.animalType}, " "), words);
    }
}

TEST_F(Rescue, TheCostumeComesBeforeTheRescue) {
    Prefs::SetInt("PuxSex", 1);
    for (int id = 678; id <= 682; ++id) PlayerData::AddItem(id);
    const std::tuple<const char*, int, const char*> cases[] = {{"", -1, "rescue"},
                                                               {"game", -1, "rescue"},
                                                               {"game_x%0_0_0_0", -1, "rescue"},
                                                               {"game_1", 1, "selectCostume"},
                                                               {"game_5", 5, "freeplay"},
                                                               {"game_7", 7, ""}};
    // The stage follows the stored string from row to row, so it is not remembered from the first
    // reading. A missing or unreadable number gives -1.
    for (const auto& [progress, stage, status] : cases) {
        store(progress);
        EXPECT_EQ(RescueProgress::getStageNum(), stage) << progress;
        EXPECT_EQ(RescueProgress::getStatus(), status) << progress;
    }
    store("game_3");
    Prefs::SetInt("PuxSex", 2);
    EXPECT_EQ(RescueProgress::GetCostumesInStage(), (Ids{713, 714, 715, 716, 717}));
}

TEST_F(Rescue, ADamagedAnimalIsKeptAndAStaleFreePlayFlagFinishesNothing) {
    Prefs::SetInt("PuxSex", 1);
    store("game_1%junk%1_3_1_29");
    RescueProgress::freePlay = true;
    RescueProgress::stageNum = 1;
    RescueProgress::rescuedAnimals = RescueProgress::storedAnimals();
    RescueProgress::rescData.encoded = "1_3_0_8";
    // The new animal is appended behind the stored text, and "junk" stays where it was. Although
    // freePlay is set, the stage remains 1. Of the three entries, the two readable ones give
    // names: 1 is Nan, 0 is Pat.
    RescueProgress::SetStatus();
    EXPECT_EQ(Prefs::GetString("qzrescuedanimals"), "game_1%junk%1_3_1_29%1_3_0_8");
    EXPECT_EQ(RescueProgress::GetPictureFrames(), (List{"sky_boy_zebra", "start"}));
    EXPECT_EQ(RescueProgress::GetAnimalNames(), (List{"Nan", "Pat"}));
    EXPECT_EQ(RescueProgress::GetPictureFrames(true).size(), 40u);

    store("game_5");
    RescueProgress::SetStatus();
    EXPECT_EQ(RescueProgress::getStageNum(), 5);
    endLifetime(Lifetime::Learner);
    EXPECT_FALSE(RescueProgress::freePlay);
    EXPECT_FALSE(RescueProgress::rescuedAnimals);
}

TEST_F(Rescue, EveryLevelAndLetterGroupHasNames) {
    // Groups 8 and 9 share the initials YZV, which is why that entry stands twice.
    const List groups = text::words("ABC DEF GHI JKL MNO PQR STU VWX YZV YZV");
    for (int group = 0; group < 10; ++group) {
        for (const int variant : {1, 2}) {
            std::string initials;
            for (const auto& name : RescueProgress::namesFor(2, group, variant)) initials += name[0];
            EXPECT_EQ(initials, groups[group]);
        }
    }
    // Group -1 does not narrow the names to three letters: level 1 gives 26.
    EXPECT_EQ(RescueProgress::namesFor(1, -1, 1).size(), 26u);
    Ids sizes;
    for (int level = 3; level <= 12; ++level) sizes.push_back(std::ssize(RescueProgress::namesFor(level, 0, 1)));
    EXPECT_EQ(sizes, (Ids{40, 18, 9, 18, 8, 12, 24, 8, 6, 6}));
}

} // namespace
} // namespace blorvy::test
