/*
 * Reads the learner's sex, worn list and inventory from the preferences into shared static state,
 * then turns a new or an adopted node into the learner's pux. Both ways end in the same dressing
 * steps, which rely on that state having been read first. The searches by name at the end visit
 * descendants depth first; the dressing code uses them to find outfit parts and mount points.
 */
#include "avatar/avatar.h"

#include "avatar/figure.h"
#include "avatar/pux_name.h"
#include "engine/animation.h"
#include "engine/scene.h"
#include "foundation/basics.h"
#include "foundation/texture_change.h"
#include "profile/prefs.h"

namespace blorvy {
namespace {

void readLearner(int defaultSex) {
    Avatar::mSex = Prefs::GetInt("PuxSex", defaultSex);
    Avatar::mClothesOnPux = Prefs::GetIntList("PuxClothes");
    Avatar::mPuxClothes = Prefs::GetIntList("Inventory");
    // Only a negative value falls through to the placeholder: -1, the default when a figure is
    // adopted, ends as 1.
    if (Avatar::mSex >= 0) return;
    Common::Log("PuxMain : there is no saved pux -> using placeholder boy pux");
    Avatar::mSex = 1;
}

// The order matters: the mouth and the dressing work on `mPux`, and `Refresh` looks worn ids up in
// the list that `InitClothes` builds.
Node& becomeAvatar(Node& pux) {
    Avatar::mPux = pux;
    Avatar::AddSpeakingMouth();
    pux.tag = "player";
    Avatar::AddDefaultSet();
    Avatar::InitClothes();
    Avatar::Refresh("pux");
    Avatar::RefreshCoin();
    Avatar::mPuxName = Avatar::GetPuxName();
    if (!pux.get<PuxName>()) pux.add<PuxName>();
    Figure::of(pux);
    return pux;
}

// `top` itself is never tested. The first child whose search succeeds ends the walk, so sibling
// order decides between equal names.
template <class Search>
Node* searchBelow(const Node& top, Search search) {
    for (Node* child : top.children())
        if (Node* found = search(*child)) return found;
    return nullptr;
}

} // namespace

Node& Avatar::GetPux(const std::string& aPositionGO) {
    readLearner(2);
    mPuxPositionGO = scene::find(aPositionGO);
    if (!mPuxPositionGO) Common::Log("GetPux : pux's position not found");
    Node& pux = becomeAvatar(scene::instantiate(mSex == 1 ? "puxboy/puxboy" : "puxgirl/puxgirl", mPuxPositionGO.get()));
    pux.animation().play("idle");
    return pux;
}

Node& Avatar::GetPux(Node& aPuxGO) {
    readLearner(-1);
    mPuxPositionGO = nullptr;
    return becomeAvatar(aPuxGO);
}

Node* Avatar::Find(const std::string& aName, const Node& aObject) {
    return searchBelow(aObject, [&](Node& child) { return child.name == aName ? &child : Find(aName, child); });
}

Node* Avatar::FindLike(const std::string& aName, const Node& aObject) {
    return searchBelow(aObject, [&](Node& child) { return child.findContaining(aName); });
}

// The order of the names outranks the order of the tree: a later name is tried only when the
// earlier ones are nowhere below `aObject`.
Node* Avatar::findFirst(std::initializer_list<std::string> names, const Node& aObject) {
    for (const std::string& name : names)
        if (Node* found = Find(name, aObject)) return found;
    return nullptr;
}

void Avatar::AddSpeakingMouth(Node& pux, int sex) {
    if (pux.get<TextureChange>()) return;
    auto& talker = pux.add<TextureChange>();
    const bool boy = sex == 1;
    Node* mouth = findFirst({"speakingmouth", boy ? "speakingmouthboy" : "speakingmouthgirl", "speakingmouth3"}, pux);
    if (!mouth) return;
    talker.SetGameObject(mouth, boy ? 1 : 0);
    const std::string pictures = boy ? "puxboy/boy_mouth_speak_v" : "puxgirl/girl_speaking_mouth_v";
    for (char number : {'1', '2', '3'}) talker.AddTexture(pictures + number);
    talker.StopTalking();
}

void Avatar::AddSpeakingMouth() {
    if (mPux) AddSpeakingMouth(*mPux, mSex);
}

} // namespace blorvy
