/*
 * Shows the pictures of the rescued animals and lets the child page through them. start fetches
 * the pictures and names and looks for the nodes of the frame, any of which may be absent. update
 * turns taps into opening, closing and paging, and UpdateFrame builds the picture for curFrame
 * anew. While the frame is close, setFrameShown holds back the dog's tricks and the name labels,
 * and showFrame tells the home to hide its controls.
 */
#include "avatar/shop/rescue_pictures.h"

#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "avatar/pux_name.h"
#include "avatar/shop/dog_click.h"
#include "coach/music_player.h"
#include "engine/animation.h"
#include "engine/draw.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "foundation/common.h"
#include "foundation/movers.h"
#include "profile/pux_main.h"
#include "profile/rescue_progress.h"

#include <fmt/format.h>

namespace blorvy {
namespace {

constexpr float kSlideSeconds = 0.2f;

// curFrame outlives the scene but not the learner. start takes -1 as not yet set and puts 0 in its
// place.
const ResetAtEndOf kReset{Lifetime::Learner, [] { RescuePictures::curFrame = -1; }};

void poseHero(Node& place, const std::string& stage, const std::string& sex) {
    // Spawned undressed, because the four pieces of the hero's suit take the place of the default
    // outfit.
    Node& hero = Figure::spawn(sex == "boy" ? Cast::Boy : Cast::Girl, &place, false).node();
    for (const char* piece : {"helm", "outfit", "shoes", "backpack"})
        Avatar::wear(hero, fmt::format("hero{}_{}_{}", sex, stage, piece));
}

/// A picture is a shallow scene, named "<stage>_<boy or girl>_<animal>": the hero and the animal before the stage's
/// backdrop. "<stage>_<boy or girl>" is the hero alone, waiting for a first rescue.
void showPicture(Node& picture, const std::string& name) {
    // "forest_girl_cat2", for example, gives the backdrop "forest", a girl in the pieces
    // "herogirl_forest_helm" and so on, and the animal "cat2_prefab". With "cat" at the end it
    // would be "cat1_prefab".
    const std::vector<std::string> part = text::split(name, '_');
    for (Node* backdrop : picture.require("backdrops").children()) backdrop->setActive(backdrop->name == part[0]);
    Node &heroPlace = picture.require("hero_pos"), &animalPlace = picture.require("animal_pos");
    // The figures of the last picture go first, or each turn of the page would add a hero and an
    // animal to those already there.
    for (Node* place : {&heroPlace, &animalPlace})
        for (Node* figure : place->children()) figure->destroyNow();
    if (part.size() < 2) return;
    poseHero(heroPlace, part[0], part[1]);
    if (part.size() < 3) return;
    // The name of a kind with one variant has lost its number.
    const std::string kind = std::isdigit(part[2].back()) ? part[2] : part[2] + "1";
    scene::instantiate(kind + "_prefab", &animalPlace).animation().play("idle_1");
}

} // namespace

void RescuePictures::start() {
    frames = RescueProgress::GetPictureFrames();
    animalNames = RescueProgress::GetAnimalNames();
    if (curFrame == -1) curFrame = 0;
    if (Node* frame = scene::find("RescuePictures")) frameMover = frame->add<MoveCharacter>();
    go = scene::find("rescueframe_all");
    if (Node* plate = scene::find("animalName")) {
        animalName = plate->add<TextMesh>();
        animalName->style = {.size = 0.24f, .anchor = Anchor::MiddleCenter, .fit = true};
        animalName->box = {0.86f, 0.36f};
    }
    UpdateFrame(1);
}

// Paging stops at both ends and does not wrap. With no pictures count is 0, so curFrame stays at 0
// and fails the test against count below, which brings up the waiting frame.
void RescuePictures::UpdateFrame(int dir) {
    const int count = static_cast<int>(frames.size());
    if (dir < 0 && curFrame > 0) --curFrame;
    if (dir > 0 && curFrame < count - 1) ++curFrame;
    // Before the first rescue the frame shows the hero who is to go on it, named like the pux.
    if (go) showPicture(*go, curFrame < count ? frames[curFrame] : RescueProgress::GetWaitingFrame());
    if (animalName)
        animalName->text = curFrame < std::ssize(animalNames) ? animalNames[curFrame] : PuxMain::GetPuxName();
}

void RescuePictures::update() {
    if (Common::IsPaused()) return;
    // The result is compared with the names of the frame's parts: "bg" opens and closes it, and
    // the arrows count only while it is close.
    const std::string tappedOn = Common::CheckCollision();
    if (tappedOn == "bg") {
        Common::PlaySFX("sfx_tree_woosh");
        showFrame ? HideFrame() : ShowFrame();
    } else if (showFrame && (tappedOn == "button_left" || tappedOn == "button_right")) {
        Common::PlaySFX("click");
        UpdateFrame(tappedOn == "button_left" ? -1 : 1);
    }
}

void RescuePictures::ShowFrame() {
    setFrameShown(true);
    if (frameMover) frameMover->Move("framePos1", "framePos2", kSlideSeconds, "");
    MusicPlayer::PlayMusicTheme("superhero");
}

void RescuePictures::HideFrame() {
    setFrameShown(false);
    if (frameMover) frameMover->Move("framePos2", "framePos1", kSlideSeconds, "");
    MusicPlayer::PlayMusicTheme("menu2");
}

void RescuePictures::setFrameShown(bool shown) {
    showFrame = shown;
    DogClick::clickAllowed = !shown;
    // Either figure may be missing, and a figure may have no label.
    for (Node* figure : {Avatar::mPux.get(), Avatar::mDog.get()})
        if (PuxName* label = figure ? figure->get<PuxName>() : nullptr) label->SetVisible(!shown);
    // With a single picture there is nothing to page to, so the arrows stay hidden.
    if (Node* arrows = frameMover ? frameMover->node().find("arrows") : nullptr)
        arrows->setActive(shown && frames.size() > 1);
}

void RescuePictures::onDestroy() {
    // Both are static and outlive the component, so they are put back even if the frame is still
    // close when the home goes.
    showFrame = false;
    DogClick::clickAllowed = true;
}

} // namespace blorvy
