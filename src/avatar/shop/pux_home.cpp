// The pux's home, where coins buy outfits.
#include "avatar/shop/dog_click.h"
#include "avatar/shop/home_input.h"
#include "avatar/shop/purchase.h"
#include "avatar/shop/rescue_pictures.h"
#include "avatar/shop/scenes.h"
#include "coach/coin_counter.h"
#include "coach/hud.h"
#include "coach/reward_clock.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum_holder.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "server/content_loader.h"

namespace blorvy::shop {
namespace {

constexpr float kHintEvery = 30;
constexpr int kBehindPauseMenu = 2;
/// The pux is never left without these.
constexpr std::uint32_t kTopOrBottom = 1u << Catalog::AREA_TOP | 1u << Catalog::AREA_BOTTOM;

// Runs the home: update sees to hints, drags and leaving, while onGui draws the shop or, as long
// as there is no pux, the choice between girl and boy. mPurchase holds the purchase under way.
// While it is set, the shelf, the hints, the drags and the wall's frame are held back, and onGui
// steps it until it is done.
class PuxHomeMain final : public Component {
public:
    void start() override {
        guiDepth = kBehindPauseMenu;
        Subtitle::clearance = 145; // above the shelf
        Common::showFadeScreen = false;
        ActivityBoardFlags::mIsSayRewardTimeUp = true;
        PuxMain::EntersModule("shop");
        Time::setScale(1);
        mHintHelper = Random::range(0, 2);
        mWall = node().add<RescuePictures>();
        showWalls();
        // A stored -1 means that nothing is chosen yet: no pux is made here, and chooseSex does it
        // later. A missing value counts as 1.
        if (Prefs::GetInt("PuxSex", 1) != -1) InitWithPux();
    }

    void update() override {
        if (ActivityBoardFlags::rewardTimeElapsed) QuitButtonPushed();
        mWall->enabled = Avatar::mPux && !mPurchase;
        if (Avatar::mPux && !Common::IsPaused() && !mPurchase && !RescuePictures::showFrame) {
            sayHints();
            mInput.update(mStrip);
        }
        // The exit waits for this point in update, whether the clock or a message asked for it.
        // None is final, so further requests do not ask for the exit again.
        if (state == State::Quitting) {
            state = State::None;
            Common::QuitButtonExit(true);
        }
    }

    void onGui() override {
        // The shelf and the filters stay in view during a purchase but take no presses. The GUI is
        // enabled again before the purchase is stepped, or its question could not be answered.
        gui::setEnabled(!Common::IsPaused() && !mPurchase);
        if (!Avatar::mPux) {
            SexSelectGUI();
        } else if (!RescuePictures::showFrame) {
            DrawCoinDisplay(PuxMain::mCoinNum, {12, 8, 90, 100});
            if (const Cloth* pressed = mStrip.ClothesSelectGUI()) choose(*pressed);
        }
        gui::setEnabled(true);
        // An item chosen just above takes its first step in this same pass.
        if (mPurchase && !Common::IsPaused()) mPurchase->UpdateItemPurchase();
        // Cleared out here and not by the purchase itself, which would otherwise be destroyed
        // inside its own method.
        if (mPurchase && mPurchase->isDone()) mPurchase.reset();
        drawRewardTime();
    }

    void onMessage(const Message& message) override {
        if (message.name == "QuitButtonPushed") QuitButtonPushed();
    }

    // Stores what is worn and what is owned as the home closes, and gives back the fade screen
    // that start switched off.
    void onDestroy() override {
        Prefs::SetIntArray("PuxClothes", Avatar::mClothesOnPux);
        Prefs::SetIntArray("Inventory", Avatar::mPuxClothes);
        Common::showFadeScreen = true;
    }

private:
    enum class State { Shopping, Quitting, None };

    void QuitButtonPushed() {
        if (state == State::Shopping) state = State::Quitting;
    }

    // Goes by the stored sex, so chooseSex has to store the new one before it calls this.
    void showWalls() {
        const bool isGirl = Prefs::GetInt("PuxSex", 1) == Catalog::SEX_GIRL;
        for (Node* root : scene::roots())
            for (const bool girls : {false, true})
                if (Node* wall = root->find(girls ? "wall_girl" : "wall_boy")) wall->setActive(girls == isGirl);
    }

    void InitWithPux() {
        Node& pux = Avatar::GetPux("main_pux");
        // The box and the layer are what PuxHomeInput casts its ray against when a tap should make
        // the pux wave.
        pux.collider = Collider::box({0, 1, 0}, {1.1f, 2, 1});
        pux.layer = PuxHomeInput::kPuxLayer;
        wave();
        Avatar::EnableDog("main_dog");
    }

    void SexSelectGUI() {
        ui::veil();
        if (ui::pictureButton({220, 220, 200, 220}, AB::Load<Texture>("gfx/full_girl_1"), {}, {.name = "girl"}))
            chooseSex(Catalog::SEX_GIRL);
        if (ui::pictureButton({220, 490, 200, 220}, AB::Load<Texture>("gfx/full_boy_1"), {}, {.name = "boy"}))
            chooseSex(Catalog::SEX_BOY);
    }

    void chooseSex(int sex) {
        // The old clothes are switched off first: a piece that is also in the default outfit is
        // switched on again below, while the reverse order would leave it off.
        for (const int worn : Prefs::GetIntList("PuxClothes")) PlayerData::SetActive(worn, 0);
        for (const int id : PuxMain::defaultOutfit(sex)) {
            if (!PlayerData::HasItem(id)) PlayerData::AddItem(id);
            PlayerData::SetActive(id, 1);
        }
        Common::PlaySFX(sex == Catalog::SEX_GIRL ? "coach/coachwords/Cwords_girl" : "coach/coachwords/Cwords_boy");
        Prefs::SetInt("PuxSex", sex);
        showWalls();
        InitWithPux();
    }

    void sayHints() {
        mHintTimer += Time::delta();
        // Passes on the time that is left: after 12 of the 30 seconds, 18.
        if (mHintTimer <= kHintEvery) return Time::dueIn(kHintEvery - mHintTimer);
        Coach::The->Say("customization_changecloth_" + std::to_string(mHintHelper + 1));
        mHintTimer = 0;
        // Alternates between 0 and 1, and so between the clips that end in 1 and 2.
        mHintHelper = 1 - mHintHelper;
    }

    void choose(const Cloth& cloth) {
        // Any press on an item puts the next hint off by the full interval.
        mHintTimer = 0;
        if (!isOwned(cloth) && !isEnoughMoney(cloth)) {
            if (!Coach::isBusy()) Coach::The->Say("shop_morecoins");
            return;
        }
        if (mStrip.wasDragged()) return;
        // Purchase serves both cases: it asks and buys if the item is not owned, and only loads it
        // and puts it on if it is. It keeps a copy of the cloth.
        if (!isOwned(cloth) || !isWorn(cloth)) {
            // Left here are items that are owned and worn. A tap takes such an item off, unless it
            // covers the top or the bottom.
            mPurchase.emplace(cloth);
        } else if (!(cloth.item.conflicts & kTopOrBottom)) {
            Avatar::TakeClothesOff(cloth.item.catid);
            AB::UnloadClothes(cloth.item.model);
            redressWearerOf(cloth);
        }
        perhapsWave();
    }

    State state = State::Shopping;
    Strip mStrip;
    PuxHomeInput mInput;
    std::optional<Purchase> mPurchase;
    Handle<RescuePictures> mWall;
    float mHintTimer = 0;
    int mHintHelper = 0;
};

void buildHome() {
    scene::spawn<CurriculumHolder>();
    // The room's own "camera" node sets the view: the main camera stands there and looks at a
    // point straight ahead of it.
    const Node& view = scene::instantiate("home/room").require("camera");
    Camera& camera = Camera::createMain(view.position(), view.position() + view.forward());
    camera.fieldOfView = 45;
    addGameHud({.scoreBoard = false, .pauseCorner = PauseMenu::kBottomLeftRaised});
    camera.node().add<PuxHomeMain>();
}

} // namespace
} // namespace blorvy::shop

namespace blorvy {

void addShopScenes() {
    scene::add("PuxHome", shop::buildHome);
}

void connectDogClick() {
    // Runs for any dog that the signal announces. DogClick::start then switches itself off on all
    // but the learner's own.
    Avatar::addDogClick.connect([](Node& dog) { dog.add<DogClick>(); });
}

} // namespace blorvy
