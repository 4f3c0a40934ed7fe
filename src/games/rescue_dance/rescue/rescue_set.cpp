// What the rescue puts into its scene: the stage with its figures, and the star tunnel of the photo.
#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "curriculum/curriculum.h"
#include "curriculum/dataset.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "games/rescue_dance/rescue/animal_rescue.h"
#include "games/rescue_dance/rescue/hero.h"

namespace blorvy {
namespace {

// How the camera sees one stage. The colours are written as 0xRRGGBB, and horizon also colours the
// haze, so that distant things fade into the background.
struct StageView {
    float fieldOfView;
    std::uint32_t top, horizon;
    float hazeStart, hazeEnd;
};

// Indexed by mVisitStage. A new stage needs its own row: one left out would still compile, but
// with a field of view of 0.
constexpr StageView kViews[RescueProgress::kStageCount] = {{70, 0x6CC8FF, 0xE6F7FF, 25, 120},
                                                           {40, 0x4FB4F8, 0xE6F7FF, 40, 160},
                                                           {40, 0x8FD8FF, 0xE6F7FF, 30, 110},
                                                           {40, 0x8FD8FF, 0xD5EEFF, 30, 110},
                                                           {40, 0x6FE0F0, 0x1C86CC, 19, 52}};
constexpr int kOceanStage = 4, kStarCount = 15;
constexpr float kNearestStar = 10, kStarHeight = 1.3f;

// Handed to chooseAnimals as a function. It looks up the lesson's data set, so the data sets must
// have been added before it runs.
std::vector<std::string> levelNames() {
    const int level = DataSet::ofLesson(PuxMain::GetLesson()).CurriculumLevel;
    return RescueProgress::namesFor(level, Curriculum::GetSublesson(), Random::range(1, 3));
}

Color starColor(int index) {
    constexpr float kGreens[] = {90, 156, 126};
    return {0, kGreens[index % 3] / 255, 1, 1};
}

// Size follows depth: 0.01 at depth 10, 40 at depth 14. A star that wraps back to the near end
// therefore starts tiny and grows as it recedes.
void placeStar(Node& star, float depth) {
    star.localPosition = {0, kStarHeight, depth};
    star.localScale = Vec3(std::max((depth - kNearestStar) * 10, 0.01f));
}

} // namespace

// The data sets are filled before levelNames can be called, and rescuedAnimals is assigned before
// it is dereferenced for the choice.
void AnimalRescue::InitGame() {
    if (DataSet::DataSets.empty()) Curriculum::AddDataSets();
    PuxMain::EntersModule("animalrescue");
    rescuedAnimals = storedAnimals();
    mChoice = rescue::chooseAnimals(mStage, *rescuedAnimals, levelNames);
}

// The set has to exist first, because the hero, the animals and the bee are hung on mounts looked
// up in it. The view is taken by mVisitStage, which stays the same when the stage number moves on.
void AnimalRescue::InitScene() {
    mSet = scene::instantiate("rescue/stage_" + mStage.stageType);
    const StageView& view = kViews[mVisitStage];
    Camera& camera = *Camera::main();
    camera.fieldOfView = view.fieldOfView;
    camera.backgroundTop = Color::hex(view.top);
    camera.backgroundBottom = scene::environment().haze = Color::hex(view.horizon);
    scene::environment().hazeStart = view.hazeStart;
    scene::environment().hazeEnd = view.hazeEnd;

    addHero();
    for (int i = 0; i < std::ssize(animals); ++i) addAnimal(i);
    addCameraBee();
    mScript.load(mStage.stageType);
}

void AnimalRescue::addHero() {
    pux = Figure::spawn(rescue::isBoy() ? Cast::Boy : Cast::Girl, &mSet->require("mount_Pux"), false).node();
    pux->animation().addClipsOf(rescue::kHeroClips);
    // The pieces of this stage go straight onto the figure, without the detour through
    // rescue::putOn.
    for (const int id : costumesOf(mVisitStage)) Avatar::wear(*pux, Catalog::GetModelName(id));

    // A child of the pux, so it moves along with it. It stays hidden until it is switched on.
    chargingEffect = scene::instantiate("charging" + std::to_string(mVisitStage), pux.get());
    chargingEffect->animation().play("idle");
    chargingEffect->setActive(false);
}

// An animal without a name or a model is skipped together with its sign, and its handle in animals
// stays empty, so users of that array must test it. Index 0 goes to mount_animal1 and mount_sign1.
void AnimalRescue::addAnimal(int index) {
    const rescue::AnimalData& data = mChoice.fullAnimals[index];
    const std::string model = data.animalType + "_prefab", number = std::to_string(index + 1);
    if (data.animalName.empty() || !AB::Load<Model>(model)) return;

    Node& animal = scene::instantiate(model, &mSet->require("mount_animal" + number));
    animal.name = data.animalName;
    animal.collider = Collider::box({0, 0.6f, 0}, {1.3f, 1.6f, 1});
    // Slightly different speeds, and another clip for the middle animal, keep the three from
    // moving in step.
    for (const char* clip : {"idle_1", "idle_2"}) animal.animation()[clip].speed = Random::range(0.9f, 1.1f);
    animal.animation().play(index == 1 ? "idle_2" : "idle_1");
    Figure::of(animal);
    animals[index] = animal;

    Node& sign = scene::instantiate("rescue/sign", &mSet->require("mount_sign" + number));
    sign.name = "PickMeSign";
    sign.animation().play("idle");
}

// The bee waits hidden with its light at zero until showPhotoSet activates it; fadeFlash then sets
// the light's intensity from flashLight.
void AnimalRescue::addCameraBee() {
    mountBee1 = mSet->require("mount_bee1");
    mountBee2 = mSet->require("mount_bee2");
    cameraBee = scene::instantiate("camera_bee_prefab", mountBee1.get());
    cameraBee->localScale = Vec3(0.5f);
    cameraBee->setActive(false);
    beeMover = cameraBee->add<MoveCharacter>();
    cameraFlash = cameraBee->require("cameraLight").add<Light>();
    cameraFlash->kind = Light::Kind::Point;
    cameraFlash->intensity = 0;
}

// Mode 0 is camPos1, and every other value is camPos2.
void AnimalRescue::SetCamera(int aMode, float aTime) {
    VIruCamera::setMainTarget(VIruCamTrg::at(mSet->require(aMode == 0 ? "camPos1" : "camPos2"), aTime));
}

// The signs share one name, so each pass hides the one that is found. The loop ends because find
// passes over inactive nodes.
void AnimalRescue::HideAnimalSigns() {
    while (Node* sign = scene::find("PickMeSign")) sign->setActive(false);
}

// What belongs in the picture must leave the set before the set is switched off, or it would
// vanish too. On the ocean stage the mount is moved with the pux on it, and mountBee1 takes the
// bee along.
void AnimalRescue::showPhotoSet() {
    (mVisitStage == kOceanStage ? pux->parent() : pux.get())->setParent(nullptr);
    // Without a selection the first animal stands in, and an empty handle is passed over.
    if (const auto& animal = animals.at(selectedAnimal.value_or(0))) animal->setParent(nullptr);
    mountBee1->setParent(nullptr);
    mSet->setActive(false);

    // The set is inactive but not destroyed, as camPosPhoto and mountBee2 are still taken from it.
    VIruCamera::setMainTarget(VIruCamTrg::at(mSet->require("camPosPhoto"), 0));
    Camera::main()->backgroundTop = Camera::main()->backgroundBottom = starColor(2);
    AddStars();
    cameraBee->setActive(true);
    beeMover->MovePux(*mountBee1, *mountBee2, 0.5f, "idle");
}

// The stars start one unit apart, at depths 10 to 24, which fills the range of 15 that UpdateStars
// wraps around.
void AnimalRescue::AddStars() {
    for (int k = 0; k < kStarCount; ++k) {
        Node& star = scene::instantiate("rounded_star");
        star.forEachMaterial([k](Material& material) { material.color = starColor(k); });
        placeStar(star, kNearestStar + k);
        stars.emplace_back(star);
    }
}

// Stars recede by 3 units a second and re-enter at the near end. With a step of 0.06, a star at
// 24.98 would reach 25.04 and is put at 10.04 instead, with scale 0.4.
void AnimalRescue::UpdateStars() {
    for (const Handle<Node>& star : stars)
        placeStar(*star, kNearestStar + wrap(star->localPosition.z + 3 * Time::delta() - kNearestStar, kStarCount));
}

// A full flash of 1 dies away in about 0.83 seconds whatever the frame rate. The light is tested
// because it is absent until the set has been built.
void AnimalRescue::fadeFlash() {
    flashLight = moveTowards(flashLight, 0, 1.2f * Time::delta());
    if (cameraFlash) cameraFlash->intensity = 5 * flashLight;
}

} // namespace blorvy
