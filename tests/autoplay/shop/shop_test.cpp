/*
 * Plays through the clothes shop as a boy with a given number of coins and checks the coins, the
 * owned and worn clothes and the spending events. boyWith prepares the profile, enter opens the
 * shop, and the taps then go by button key or by the name of a scene node. Owned clothes, worn
 * clothes and coins are kept apart, so most purchases are checked against more than one of them.
 * Other tests go through the whole catalog, dress the dog and page through the picture wall.
 */
#include "autoplay/hub/hub_scenario.h"
#include "avatar/avatar.h"
#include "avatar/shop/dog_click.h"
#include "avatar/shop/rescue_pictures.h"
#include "engine/animation.h"
#include "engine/gui.h"
#include "foundation/assets.h"
#include "profile/player_data.h"
#include "support/log_capture.h"

namespace blorvy::autoplay {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::UnorderedElementsAre;

constexpr int kShirt = 100, kShorts = 101, kCap = 143, kChickenSet = 3004;

Options boyWith(
    int coins, std::function<void()> more = [] {}) {
    // more runs last, so a test can add to the profile prepared here. Everything is captured by
    // value because the function runs after boyWith has returned.
    return {.scene = "PuxHome", .gender = "M", .prepare = [=] {
                withoutHero();
                PuxMain::SetCoin(coins);
                more();
            }};
}

void enter(Run& run) {
    ASSERT_TRUE(run.enterScene());
    run.watch(0.5f);
}

// For things in the scene that are not buttons; the place is worked out anew for each tap.
void tapNode(Run& run, std::string_view name) {
    ASSERT_TRUE(scene::find(name)) << name;
    run.child().tap(run.child().placeOf(*scene::find(name)));
    run.watch(0.4f);
}

std::vector<std::string> saidByCoach(Run& run) {
    // Waits until the coach has been quiet for a second, so that the list isn't read in the middle
    // of a sentence. Clips without words are left out.
    run.watchUntil([&] { return run.child().silence() > 1; });
    std::vector<std::string> names;
    for (const Heard& clip : run.child().heard())
        if (!clip.words.empty()) names.push_back(clip.name());
    return names;
}

std::vector<std::string> spendings(Run& run) {
    std::vector<std::string> details;
    for (const accounts::Event& event : run.events())
        if (event.type == "PUX_SPENT_COINS") details.push_back(event.details);
    return details;
}

TEST(Shop, ABoughtHatIsWornWithTheDefaultOutfitAlsoAfterSigningInAgain) {
    autoplay::Run run(boyWith(12));
    enter(run);
    tap(run, "filter:hat");
    tap(run, "item:143");
    EXPECT_THAT(saidByCoach(run), ElementsAre("shopping_q_1", "cnumbers_5", "shopping_q_2_b"));
    // The question stands below the pux's face, and the card above shows what is offered.
    const Node* face = Avatar::findFirst({"boy1fej_2", "girl1fej_2", "fej_2"}, *Avatar::mPux);
    const auto yes = run.child().button("yes");
    ASSERT_TRUE(face && yes);
    std::optional<Rect> panel;
    for (const gui::Item& item : gui::recordedFrame().items) {
        const Rect shown = item.screenRect();
        // Of everything drawn around the "yes" button, the tallest item that is lower than the
        // screen is taken as the panel; the limit keeps full-screen layers out.
        if (shown.contains(yes->center()) && shown.height < kScreenHeight && (!panel || shown.height > panel->height))
            panel = shown;
    }
    ASSERT_TRUE(panel);
    // The panel must begin more than 40 below the middle of the face.
    EXPECT_GT(panel->y, run.child().placeOf(*face).y + 40);
    tap(run, "no");
    EXPECT_EQ(PuxMain::mCoinNum, 12);
    EXPECT_FALSE(PlayerData::HasItem(kCap));

    // Opened just for this purchase and closed by reset, so the messages of the declined one don't
    // count.
    std::optional<test::LogCapture> logged(std::in_place);
    tap(run, "item:143");
    tap(run, "yes");
    EXPECT_THAT(logged->infos, IsSupersetOf({"**** Purchase state: sayprice", "**** Purchase state: areyousure",
                                             "**** Purchase state: load", "**** Purchase state: buy"}));
    logged.reset();
    // The cap costs 5: 12 - 5 = 7, and the event must name the same sum.
    EXPECT_EQ(PuxMain::mCoinNum, 7);
    EXPECT_TRUE(Avatar::mPux->find("hat01_fej"));
    EXPECT_THAT(spendings(run), ElementsAre(AllOf(HasSubstr("\"ITEM_143\""), HasSubstr("\"coins\":5"))));

    run.restartGame();
    ASSERT_TRUE(run.playUntilScene("ActivityBoard"));
    ASSERT_TRUE(open(run, "PuxHome"));
    EXPECT_EQ(PuxMain::mCoinNum, 7);
    EXPECT_THAT(PuxMain::mClothesOnPux, UnorderedElementsAre(kShirt, kShorts, kCap));

    // A hat comes off; a shirt does not.
    tap(run, "filter:hat");
    tap(run, "item:143");
    tap(run, "filter:shirt");
    tap(run, "item:100");
    // Both were tapped while worn: the cap has gone from the stored list, but the shirt is still
    // in it.
    EXPECT_THAT(Prefs::GetIntList("PuxClothes"), UnorderedElementsAre(kShirt, kShorts));
    EXPECT_FALSE(Avatar::mPux->find("hat01_fej"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Shop, WhatCostsTooMuchIsRedAndOnlyAsksForMoreCoins) {
    autoplay::Run run(boyWith(12));
    enter(run);
    tap(run, "filter:backpack");
    EXPECT_TRUE(run.child().picture("dressframe_red"));
    EXPECT_FALSE(run.child().picture("dressframe_yellow"));
    tap(run, "item:172");
    // The coach asks for more coins in place of the price, and the question doesn't come up.
    EXPECT_THAT(saidByCoach(run), ElementsAre("shop_morecoins"));
    EXPECT_FALSE(run.child().button("yes"));
    EXPECT_EQ(PuxMain::mCoinNum, 12);
}

TEST(Shop, ASetIsPaidOnceAndItsPiecesAreOwned) {
    autoplay::Run run(boyWith(40));
    enter(run);
    // A move of 4 to the left, made in 0.05 s, must still count as a drag and not as a tap on the
    // item.
    run.child().drag({{70, 900}, {66, 900}}, 0.05f);
    run.watch(0.2f);
    EXPECT_FALSE(run.child().button("yes")) << "a drag selects nothing";

    tap(run, "filter:outfit");
    tap(run, "item:3004");
    tap(run, "yes");
    EXPECT_EQ(PuxMain::mCoinNum, 0);
    EXPECT_THAT(Prefs::GetIntList("PuxClothes"), UnorderedElementsAre(178, 472, 473, 474));
    // The set itself is recorded as owned next to its four pieces, while the list of worn clothes
    // holds the pieces alone.
    EXPECT_THAT(PuxMain::mPuxClothes, UnorderedElementsAre(kShirt, kShorts, 178, 472, 473, 474, kChickenSet));
    EXPECT_THAT(spendings(run), ElementsAre(AllOf(HasSubstr("\"ITEM_0\""), HasSubstr("\"coins\":40"))));

    // What is owned is put on without a question, no half is left bare, and no piece is worn twice.
    tap(run, "filter:shirt");
    tap(run, "item:100");
    // The shirt takes the place of 473, and the default shorts come along so that the lower half
    // isn't bare. The other three pieces of the set stay on.
    EXPECT_THAT(PuxMain::mClothesOnPux, UnorderedElementsAre(178, 472, 474, kShirt, kShorts));
    tap(run, "filter:outfit");
    tap(run, "item:3004");
    // Putting the set on again brings 473 back and takes off both default pieces.
    EXPECT_THAT(PuxMain::mClothesOnPux, UnorderedElementsAre(178, 472, 473, 474));

    run.child().drag({{100, 900}, {160, 900}}, 1);
    run.watch();
    EXPECT_TRUE(run.child().button("item:3042")) << "the last set comes round before the first";
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Shop, ASetOfUnknownPiecesCostsNothing) {
    autoplay::Run run(boyWith(40));
    enter(run);
    // Gives the set two pieces that the catalog doesn't know, so the purchase has to fail after
    // "yes" without taking a coin.
    for (CatalogItem& item : Catalog::CATALOG)
        if (item.catid == kChickenSet) item.model = "900_901";
    tap(run, "item:3004");
    tap(run, "yes");
    EXPECT_TRUE(run.child().text("Item bundle is missing!"));
    tap(run, "ok");
    EXPECT_EQ(PuxMain::mCoinNum, 40);
    EXPECT_THAT(PuxMain::mPuxClothes, UnorderedElementsAre(kShirt, kShorts));
}

TEST(Shop, EveryItemHasItsIconAndFitsItsWearer) {
    autoplay::Run run(boyWith(0));
    enter(run);
    // Guards the loop, which would pass without a check if the catalog were empty.
    ASSERT_GT(Catalog::CATALOG.size(), 390u);
    for (const CatalogItem& item : Catalog::CATALOG) {
        EXPECT_TRUE(AB::Find<Texture>("icons/" + item.model + "/" + item.icon)) << item.catid;
        // For a set the icon is all that is checked, as its pieces have entries of their own.
        if (item.type == CatalogItem::TYPE_SET) continue;
        Node& outfit = scene::instantiate(item.model + "/" + item.model);
        if (item.sex == Catalog::SEX_DOG) {
            EXPECT_TRUE(outfit.findContaining(item.model + "_mount")) << item.model;
            continue;
        }
        EXPECT_THAT(outfit.children(), testing::Not(IsEmpty())) << item.model;
        // Fits the outfit's parts to the pux; a part still found in the outfit afterwards had no
        // mount to go to.
        Avatar::UpdatePux(item.model, outfit, *Avatar::mPux, true);
        EXPECT_FALSE(outfit.findContaining(item.model + "_")) << item.model << " has a part without a mount";
    }
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Shop, TheDogWearsWhatIsBoughtForItAndFlipsOnASwipe) {
    autoplay::Run run(boyWith(5));
    enter(run);
    tap(run, "filter:dog");
    tap(run, "item:620");
    tap(run, "yes");
    EXPECT_TRUE(PlayerData::IsActive(620, 1));
    EXPECT_TRUE(Avatar::mDog->find("collar_1_mount2"));

    const Vec2 dog = run.child().placeOf(*Avatar::mDog);
    // A quick swipe of 200 upwards, starting on the dog.
    run.child().drag({dog, dog - Vec2(0, 200)}, 0.2f);
    run.watch(0.1f);
    // The clips must follow in this order, each within 5 s of the one before.
    for (const char* clip : {"backflip", "sitdown", "idle"})
        EXPECT_TRUE(run.watchUntil([&] { return Avatar::mDog->animation().current() == clip; }, 5)) << clip;
}

TEST(Shop, ThePictureWallPagesThroughTheRescuedAndGivesTheDogBackWhenTimeIsUp) {
    // Three rescues are stored, so the wall has the pictures 0 to 2.
    autoplay::Run run(boyWith(0, [] { Prefs::SetString("qzrescuedanimals", "game_0%0_0_0_6%0_1_1_10%0_2_2_8"); }));
    enter(run);
    EXPECT_TRUE(scene::find("deer1_prefab"));
    tapNode(run, "bg");
    EXPECT_FALSE(run.child().button("item:"));
    EXPECT_FALSE(DogClick::clickAllowed);
    // The second tap at either end must change nothing: right stays at 2, left stays at 0.
    const std::pair<const char*, int> taps[] = {
        {"button_right", 2}, {"button_right", 2}, {"button_left", 1}, {"button_left", 0}, {"button_left", 0}};
    for (const auto& [button, shown] : taps) {
        tapNode(run, button);
        EXPECT_EQ(RescuePictures::curFrame, shown);
    }
    EXPECT_TRUE(scene::find("cat1_prefab"));

    // The time runs out while the wall is still open, so leaving the shop has to allow clicks on
    // the dog again.
    ActivityBoardFlags::rewardTimeElapsed = true;
    EXPECT_EQ(nextScene(run, 1), "ActivityBoard");
    EXPECT_TRUE(DogClick::clickAllowed);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
