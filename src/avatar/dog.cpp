/*
 * Creates the learner's dog when there is none, places it, and paints its coat by swapping the
 * textures of head and body. `Refresh` repaints through `updateDogColor` for each dog outfit it
 * puts on, so that method is built to be repeated: a marker component keeps the tap handler from
 * being added twice, and an existing label is reused.
 */
#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "avatar/pux_name.h"
#include "engine/animation.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/triggers.h"
#include "profile/player_data.h"
#include "profile/prefs.h"

namespace blorvy {
namespace {

constexpr int kBarkFrame = 6;

/// Marks a dog that has been offered its tap handler.
class Tappable final : public Component {};

// Any number other than 1, 2 or 3 gives brown, 0 included.
std::string coatName(int colour) {
    return colour == 1 ? "white" : colour == 2 ? "pink" : colour == 3 ? "black" : "brown";
}

/// `part` is "dog_head" or "dog_body": the end of the picture's name, and the name of the material that the ears, the
/// legs and the tail share with their part.
Node* paintCoat(Node* dog, const std::string& nodeName, const std::string& coat, const std::string& part) {
    Node* node = dog ? dog->find(nodeName) : nullptr;
    if (!node) node = scene::find(nodeName);
    if (!node) {
        Common::LogError(nodeName + " NOT FOUND!");
        return nullptr;
    }
    const TexturePtr picture = AB::Load<Texture>("dog/" + coat + "_" + part);
    if (!picture) {
        Common::LogError(part == "dog_body" ? "Dog body texture not found!" : "Dog head texture not found!");
        // The node is returned even without a picture, because `updateDogColor` may need the head
        // to stand for the dog.
        return node;
    }
    // The node's first material is painted whatever its name; the others are picked by the name in
    // `part`.
    if (!node->materials.empty()) node->materials.front().texture = picture;
    node->forEachMaterial([&](Material& material) { material.texture = picture; }, part);
    return node;
}

} // namespace

Node* Avatar::EnableDog(const std::string& aPositionGO, const std::string& name) {
    if (!mDog) {
        if (!AB::Load<Model>("dog/dog")) return nullptr;
        mDog = Figure::spawn(Cast::Dog).node();
        if (!name.empty()) mDog->name = name;
        updateDogColor(mDog.get());
        Common::soundEffectTrigger(*mDog, kBarkFrame, "sfx/movies/Dog_Bark_04", {.clip = "smallbark"});
    }
    SetDogPosition(aPositionGO);
    Refresh("dog");
    // Must stay last: `updateDogColor`, which `Refresh` can also reach, writes the saved name back
    // on the label.
    if (auto* label = mDog->get<PuxName>(); label && !name.empty()) label->SetName("");
    return mDog.get();
}

void Avatar::SetDogPosition(const std::string& aPositionGO) {
    Node* place = scene::find(aPositionGO);
    if (!place || !mDog) return Common::Log("SetDogPosition : dog's position not found : " + aPositionGO);
    mDog->setParent(place, Node::Keep::LocalPose);
    mDog->localPosition = Vec3(0);
    mDog->localRotation = kNoRotation;
}

void Avatar::updateDogColor(Node* baseobj, const std::string& headobjname, const std::string& bodyobjname,
                            int dogcolor) {
    const std::string coat = coatName(dogcolor == -1 ? Prefs::GetInt("dogColor") : dogcolor);
    paintCoat(baseobj, bodyobjname, coat, "dog_body");
    Node* head = paintCoat(baseobj, headobjname, coat, "dog_head");
    // Without a base object the head node takes the dog's place, and gets the label and the tap
    // handler.
    Node* dog = baseobj ? baseobj : head;
    if (!dog) return;

    if (!dog->get<Tappable>()) {
        // Marked before the hook runs, so that a repaint from within the hook would not run it
        // again.
        dog->add<Tappable>();
        addDogClick(*dog);
    }
    PuxName* label = dog->get<PuxName>();
    if (!label) label = &dog->add<PuxName>();
    label->owner = PuxName::Owner::Dog;
    label->SetName(PlayerData::dogName);
}

} // namespace blorvy
