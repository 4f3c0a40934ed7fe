#include "learner_fixture.h"
#include "profile/catalog.h"
#include "profile/rescue_progress.h"

namespace blorvy::test {
namespace {

class Outfits : public NewLearner {
protected:
    void SetUp() override {
        NewLearner::SetUp();
        ASSERT_TRUE(Catalog::read(assets::text("catalog")));
    }
};

TEST_F(Outfits, EverySetCanBeWornWhole) {
    ASSERT_EQ(Catalog::FeaturedOutfitList().size(), 78u);
    for (int set = 3004; set <= 3081; ++set) {
        std::uint32_t covered = 0;
        for (const int piece : Catalog::GetItemSetArray(set)) {
            ASSERT_TRUE(Catalog::ItemExistsInCatalog(piece)) << piece;
            EXPECT_EQ(Catalog::GetItem(piece)->sex, Catalog::GetItem(set)->sex) << piece;
            EXPECT_EQ(Catalog::GetConflicts(piece) & covered, 0u) << piece;
            covered |= Catalog::GetConflicts(piece);
        }
        EXPECT_EQ(Catalog::GetConflicts(set), covered);
    }
    EXPECT_EQ(Catalog::GetItemSetArray(3004), (Ids{178, 472, 473, 474}));
    EXPECT_EQ(Catalog::GetPrice(3004), 40);
    EXPECT_EQ(Catalog::GetPrice(3081), 25);
}

TEST_F(Outfits, EveryItemHasAModelAWearerAndAPlaceInTheItemList) {
    const List listed = text::split(text::trim(assets::text("itemlist")), ',');
    EXPECT_EQ(listed.size(), Catalog::catalogIds.size());
    for (const auto& [key, id] : Catalog::catalogIds) {
        EXPECT_NE(Catalog::GetModelName(id), "") << key;
        EXPECT_NE(Catalog::GetItem(id)->sex, Catalog::SEX_UNISEX) << key;
        EXPECT_THAT(listed, testing::Contains(std::to_string(id)));
    }
    for (const char* key : {"tshirt01", "pants01", "trikoball", "skirtwhite", "tshirt02", "skirtorange", "trikoheart"})
        EXPECT_TRUE(Catalog::catalogIds.contains(key)) << key;
    EXPECT_EQ(Catalog::GetModelName(Catalog::catalogIds.at("boy_snorkel")), "boy_snorkel");
    EXPECT_EQ(Catalog::GetModelName(Catalog::catalogIds.at("postahat")), "Postahat");
}

TEST_F(Outfits, TheAreaSetsThePriceAndAReplacedItemKeepsItsPlace) {
    const int first = Catalog::CATALOG.front().catid;
    for (const auto& [area, listed, price] :
         {std::tuple{12, 7, 10}, {12, 0, 0}, {12, -1, -1}, {19, 7, 7}, {11, 1, 15}}) {
        Catalog::newPuxAccessory(first, "", "cap_icon", "", "", listed, area, 1, 0, {12, 13});
        EXPECT_EQ(Catalog::CATALOG.front().price, price);
    }
    EXPECT_EQ(Catalog::GetConflicts(first), 12288u);
}

TEST_F(Outfits, ADamagedDocumentIsRefusedAtItsFault) {
    const std::string good =
        R"({"catid":"hat01","name":"Cap","conflicts":"0","price":1,"category":0,"sex":1,"priority":0})";
    for (const auto& bad : {text::replace(good, "hat01", "unknown"), text::replace(good, "\"0\"", "\"x\""),
                            text::replace(good, ":1,", ":1.5,"), std::string("7")}) {
        EXPECT_FALSE(Catalog::read(R"({"catID":["hat01$3"],"catalog":[)" + good + "," + bad + "]}")) << bad;
        EXPECT_EQ(Catalog::CATALOG.size(), 1u);
    }
    EXPECT_FALSE(Catalog::read("{"));
    EXPECT_EQ(std::exchange(log.errors, {}).size(), 5u);
}

TEST_F(Outfits, EachRescueStageAwardsItsOwnCostume) {
    for (const auto& [sex, wearer] : {std::pair{1, "boy"}, {2, "girl"}}) {
        Prefs::SetInt("PuxSex", sex);
        const Ids costumes = RescueProgress::GetAllCostumes();
        ASSERT_EQ(costumes.size(), 25u);
        for (int i = 0; i < 25; ++i) {
            EXPECT_THAT(Catalog::GetModelName(costumes[i]),
                        testing::StartsWith(fmt::format("hero{}_{}_", wearer, RescueProgress::getStageTypes()[i / 5])));
            EXPECT_EQ(Catalog::GetPrice(costumes[i]), -1);
            EXPECT_EQ(Catalog::GetArea(costumes[i]) == Catalog::AREA_BACKPACK, i % 5 == 4);
        }
    }
}

} // namespace
} // namespace blorvy::test
