/*
 * Checks how the child's figure and the dog are dressed, sold to, named and animated, against
 * small models and pictures written to a temporary folder. The fixture fills the catalog and
 * resets the profile before each test, since both are shared state, and takes the engine down
 * afterwards. Tests put items into the profile, ask Avatar for a figure and then look at the
 * children of its mounts; changes of clothes show only after Refresh.
 */
#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "avatar/pux_name.h"
#include "avatar/shop/wardrobe.h"
#include "bake/models/builder/model.h"
#include "engine/animation.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/gui.h"
#include "engine/scene.h"
#include "flow/lifetime.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "server/content_loader.h"
#include "support/folders.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>

#include <set>

namespace blorvy {
namespace {

using testing::ElementsAre;

// The values matter: sets name their pieces by them, "3_6_4" being RedHat, Skirt and BlueHat, and
// puxWearing takes everything from Crown on for the dog's.
enum Id { Shirt = 1, Pants, RedHat, BlueHat, LostHat, Skirt, Crown, Bow };

class AvatarTest : public testing::Test {
protected:
    // The content folder comes first, because everything saved here is to be found through it.
    // "losthat" and "skirt" stand in the catalog but get no model, and only the pink coat gets
    // pictures.
    void SetUp() override {
        files::setContentFolder(mFolder.path());
        for (const char* path : {"puxboy/puxboy", "dog/dog", "tshirt01/tshirt01", "pants01/pants01"})
            save(path, models::build(path));
        saveOutfit("redhat", "redhat_fej");
        saveOutfit("bluehat", "tophat_2");
        saveOutfit("crown", "crown_mount0");
        saveOutfit("bow", "bow_mount0");
        for (const std::string name : {"dog/pink_dog_head", "dog/pink_dog_body", "puxboy/boy_mouth_speak_v1",
                                       "puxboy/boy_mouth_speak_v2", "puxboy/boy_mouth_speak_v3"})
            Image(2, 2).savePng(mFolder.path() / (name + ".png"));

        Catalog::clear();
        addItem(Shirt, "tshirt01", Catalog::AREA_TOP, 1, 0);
        addItem(Pants, "pants01", Catalog::AREA_BOTTOM, 1, -1);
        addItem(RedHat, "redhat", Catalog::AREA_HEAD, 1);
        addItem(BlueHat, "bluehat", Catalog::AREA_HEAD, 1);
        addItem(LostHat, "losthat", Catalog::AREA_HEAD, 1);
        addItem(Skirt, "skirt", Catalog::AREA_BOTTOM, 2);
        addItem(Crown, "crown", Catalog::AREA_DOGHEAD, 4);
        addItem(Bow, "bow", Catalog::AREA_DOGEAR, 4);

        endLifetime(Lifetime::Learner);
        PlayerData::ClearAll();
        Prefs::SetInt("PuxSex", 1);
        Prefs::SetInt("dogColor", 2);
        scene::create("spot").localPosition = {1, 0, 0};
    }

    void TearDown() override {
        // The signal outlives the test, while a connected handler may refer to the test's local
        // variables.
        Avatar::addDogClick.disconnect();
        engine::shutDown();
        assets::clear();
    }

    void save(const std::string& path, const models::Model& model) {
        files::write(mFolder.path() / (path + ".glb"), models::toGlb(model));
    }

    void saveOutfit(const std::string& name, const std::string& part) {
        models::Model model;
        // The offset and the size make visible what mounting does: redhat_fej ends at position 0
        // with scale 1, tophat_2 with scale 2.
        model.child(part, {5, 5, 5}).size(2) += models::sphere(1, models::kRed);
        save(name + "/" + name, model);
    }

    static void addItem(int id, const std::string& model, int area, int sex, int price = 5) {
        Catalog::newPuxAccessory(id, model, "icon", "", "", price, area, sex, 0, {area});
        Catalog::catalogIds[model] = id;
    }

    static Node& puxWearing(const std::vector<int>& ids) {
        // The last argument is the wearer, 0 for the child and 1 for the dog. Items are added in
        // the order given, and some tests depend on which was worn first.
        for (int id : ids) PlayerData::AddItem(id, 1, 1, id >= Crown ? 1 : 0);
        return Avatar::GetPux("spot");
    }

    static std::vector<std::string> on(Node& figure, const char* mount) {
        std::vector<std::string> names;
        for (Node* part : figure.require(mount).children()) names.push_back(part->name);
        return names;
    }

    test::TemporaryFolder mFolder;
    test::LogCapture mLog;
};

TEST_F(AvatarTest, NewLearnerStandsOnTheSpotInTheDefaultOutfit) {
    Node& pux = puxWearing({});
    EXPECT_EQ(pux.position(), Vec3(1, 0, 0));
    // Nothing was added to the profile, so the shirt and the trousers come from the defaults.
    EXPECT_THAT(on(pux, "mount1"), ElementsAre("tshirt01_test"));
    EXPECT_THAT(on(pux, "mount5"), ElementsAre("pants01_bal_comb"));
    EXPECT_TRUE(pux.animation().isPlaying("idle"));
    EXPECT_EQ(scene::find("tshirt01"), nullptr) << "the emptied instance is gone";
    EXPECT_THAT(mLog.errors, ElementsAre());
}

TEST_F(AvatarTest, TheItemWornFirstKeepsItsAreaEvenWithoutAModel) {
    Node& pux = puxWearing({LostHat, RedHat, BlueHat});
    // The lost hat still holds the head: neither of the other hats steps in, and the only error is
    // about the missing model.
    EXPECT_THAT(on(pux, "mount0"), ElementsAre());
    EXPECT_THAT(mLog.errors, ElementsAre(testing::HasSubstr("cloth NOT loaded: losthat")));

    Avatar::TakeClothesOff(LostHat);
    Avatar::Refresh("pux");
    // With the first hat gone the next in order takes the place, so it is the red one and not the
    // blue.
    ASSERT_THAT(on(pux, "mount0"), ElementsAre("redhat_fej"));
    EXPECT_EQ(pux.require("redhat_fej").localPosition, Vec3(0));
    EXPECT_EQ(pux.require("redhat_fej").localScale, Vec3(1));
}

TEST_F(AvatarTest, AGarmentPartWithNothingToDrawIsMountedAndLogged) {
    // Replaces the fixture's model with a part that has no shape. It has to be saved before the
    // figure is dressed, as the model is read then.
    models::Model model;
    model.child("redhat_fej", {5, 5, 5});
    save("redhat/redhat", model);
    Node& pux = puxWearing({RedHat});
    EXPECT_THAT(on(pux, "mount0"), ElementsAre("redhat_fej"));
    EXPECT_THAT(mLog.infos, testing::Contains(testing::HasSubstr("*** renderer not found! redhat_fej")));
}

TEST_F(AvatarTest, ChangingHatsTakesOnlyTheOldHatOffAndIsRemembered) {
    PlayerData::AddItem(BlueHat);
    Node& pux = puxWearing({Shirt, RedHat});
    // Nothing worn shares the skirt's area, so this call must leave shirt and hat alone; only the
    // next one may take the red hat off.
    Avatar::TakeConflictingClothesOff(Skirt);
    Avatar::TakeConflictingClothesOff(BlueHat);
    Avatar::TakeClothesOn(BlueHat);
    Avatar::Refresh("pux");
    ASSERT_THAT(on(pux, "mount0"), ElementsAre("tophat_2"));
    EXPECT_EQ(pux.require("tophat_2").localScale, Vec3(2));
    EXPECT_THAT(Prefs::GetIntList("PuxClothes"), testing::UnorderedElementsAre(Shirt, BlueHat));
}

TEST_F(AvatarTest, ShopListFollowsTheSexAndASetPutsOnItsPieces) {
    Catalog::newPuxAccessory(3004, "3_6_4", "icon", "", "", 5, Catalog::AREA_BODY, 1, 0, {}).type =
        CatalogItem::TYPE_SET;
    // Shirt is listed but has price 0 and is not offered, while Pants with price -1 and the set
    // are offered without being listed. The other hats and the crown are left out because they are
    // missing here.
    AB::itemIDList = {Shirt, RedHat, Skirt, Bow};
    const auto forSale = [] {
        Avatar::InitClothes();
        std::vector<int> ids;
        for (int row : Avatar::shopItemIndexes) ids.push_back(Avatar::mClothes[row].item.catid);
        return ids;
    };
    EXPECT_THAT(forSale(), ElementsAre(Pants, RedHat, Bow, 3004));

    Avatar::mClothesOnPux.clear();
    Avatar::TakeClothesOn(3004);
    // The set names the skirt as well, but that is not in a boy's list and is passed over. Both
    // hats go on, although they share an area.
    EXPECT_THAT(Avatar::mClothesOnPux, ElementsAre(RedHat, BlueHat));

    Prefs::SetInt("PuxSex", 2);
    // Bow is an item for the dog and is offered whatever the child's sex.
    EXPECT_THAT(forSale(), ElementsAre(Skirt, Bow));
}

TEST_F(AvatarTest, BuyingASetWearsAgainThePiecesThatTheChildAlreadyOwned) {
    // The skirt is not in a boy's shop list, so putting the set on cannot mark it worn: only the purchase does.
    CatalogItem& set = Catalog::newPuxAccessory(3004, "3_6", "icon", "", "", 5, Catalog::AREA_BODY, 1, 0, {});
    set.type = CatalogItem::TYPE_SET;
    PlayerData::AddItem(Skirt);
    Avatar::GetPux("spot");
    Avatar::InitClothes();
    Avatar::SetCoin(100);

    shop::Buy({Avatar::Cloth::Wearer::Pux, set});

    EXPECT_TRUE(PlayerData::IsActive(Skirt, 0));
    EXPECT_TRUE(PlayerData::HasItem(RedHat));
}

TEST_F(AvatarTest, BothOfTwoDogItemsOnOneMountComeOff) {
    // The two have different areas, head and ear, and so can be worn together although their parts
    // hang on the same mount.
    puxWearing({Crown, Bow});
    Node& dog = *Avatar::EnableDog("spot");
    EXPECT_THAT(on(dog, "dog_mount0"), ElementsAre("crown_mount0", "bow_mount0"));
    Avatar::TakeClothesOff(Crown);
    Avatar::TakeClothesOff(Bow);
    Avatar::Refresh("dog");
    EXPECT_THAT(on(dog, "dog_mount0"), ElementsAre());
}

TEST_F(AvatarTest, ADogCoatWithoutItsPicturesIsSaidInTheGamesOwnWords) {
    // Pictures exist only for colour 2. The dog must still appear, with an error for each missing
    // picture.
    Prefs::SetInt("dogColor", 3);
    ASSERT_TRUE(Avatar::EnableDog("spot"));
    EXPECT_THAT(mLog.errors, testing::IsSupersetOf({testing::EndsWith("Dog body texture not found!"),
                                                    testing::EndsWith("Dog head texture not found!")}));
}

TEST_F(AvatarTest, DogIsColouredAllOverAndSetUpOnce) {
    // Counts the messages that the bark animation sends to the dog's node.
    struct Ear final : Component {
        int barks = 0;
        void onMessage(const Message& message) override { barks += message.name == "playEffect"; }
    };
    int tapHandlers = 0;
    Avatar::addDogClick.connect([&](Node&) { ++tapHandlers; });
    puxWearing({Crown});
    Node& dog = *Avatar::EnableDog("spot");
    // The second call must give back the same dog and not set it up again; otherwise the bark or
    // the tap handler would count 2 below.
    ASSERT_EQ(Avatar::EnableDog("spot"), &dog);
    EXPECT_EQ(dog.require("dog_ear_l").materials[0].texture->name(), "dog/pink_dog_head");
    EXPECT_EQ(dog.require("dog_tail").materials[0].texture->name(), "dog/pink_dog_body");

    const Ear& ear = dog.add<Ear>();
    dog.animation().play("smallbark");
    engine::stepFor(1);
    EXPECT_EQ(ear.barks, 1);
    EXPECT_EQ(tapHandlers, 1);
}

TEST_F(AvatarTest, ChildAndDogOfOneNameEachKeepTheirLabel) {
    Avatar::SetPuxName("Pip");
    PlayerData::dogName = "Pip";
    // The camera looks at x = 0, which is drawn at 320. The dog at -2 therefore has its label on
    // the left and the child at 1 on the right.
    Camera::createMain({0, 1, -8}, {0, 1, 0});
    scene::create("kennel").localPosition = {-2, 0, 0};
    Node& pux = puxWearing({});
    Avatar::EnableDog("kennel");
    const auto labelsRightOfCentre = [] {
        engine::step();
        std::multiset<bool> sides;
        for (const gui::Item& item : gui::recordedFrame().items)
            if (item.text == "Pip") sides.insert(item.screenRect().center().x > 320);
        return sides;
    };
    // A multiset sorts false before true, so this means one label on each side, whatever order
    // they are drawn in.
    EXPECT_THAT(labelsRightOfCentre(), ElementsAre(false, true));
    pux.get<PuxName>()->SetVisible(false);
    EXPECT_THAT(labelsRightOfCentre(), ElementsAre(false));
}

TEST_F(AvatarTest, ADogWithoutANameDoesNotWearTheChilds) {
    Avatar::SetPuxName("Pip");
    puxWearing({});
    scene::create("kennel");
    Node* dog = Avatar::EnableDog("kennel", "racer");
    engine::step();
    EXPECT_EQ(dog->get<PuxName>()->ownerName, "");
}

TEST_F(AvatarTest, FigureBlinksAndMovesItsMouthOnlyWhileItSpeaks) {
    Figure& boy = Figure::spawn(Cast::Boy);
    bool speaking = false;
    boy.speaksWhile([&] { return speaking; }, boy, "talk");
    // Shared by all three phases, so a single blink in 360 steps is enough for the check at the
    // end.
    float narrowestEyes = 1;
    const auto mouthsIn = [&](int steps) {
        std::set<std::string> mouths;
        for (int i = 0; i < steps; ++i) {
            engine::step();
            // The first two steps are left out, because the mouth may still show the picture from
            // before the change.
            if (i > 1) mouths.insert(boy.node().require("speakingmouth").materials[0].texture->name());
            narrowestEyes = std::min(narrowestEyes, boy.node().require("eyes").localScale.y);
        }
        return mouths;
    };
    EXPECT_THAT(mouthsIn(120), ElementsAre("puxboy/boy_mouth_speak_v2"));
    speaking = true;
    // All three pictures must turn up while speaking; at rest only the second may show.
    EXPECT_EQ(mouthsIn(120).size(), 3u);
    EXPECT_EQ(boy.node().animation().current(), "talk");
    speaking = false;
    EXPECT_THAT(mouthsIn(120), ElementsAre("puxboy/boy_mouth_speak_v2"));
    EXPECT_LT(narrowestEyes, 0.2f);
}

} // namespace
} // namespace blorvy
