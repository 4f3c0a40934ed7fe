#include "autoplay/frame/player.h"
#include "engine/scene.h"
#include "profile/player_data.h"
#include "profile/rescue_progress.h"

namespace blorvy::autoplay {
namespace {

/// There is no wrong answer here: a less accurate child more often says no.
bool answerQuestion(Child& child) {
    if (!child.button("yes")) return false;
    if (child.silence() < 0.5f) return true;
    child.snapshot("question");
    child.tapButton(child.answersRight() ? "yes" : "no");
    return true;
}

class CostumePlayer final : public Player {
public:
    void play(Child& child) override {
        child.wait(0.5f);
        if (answerQuestion(child) || child.silence() < 3) return;
        if (child.button("ok")) {
            child.snapshot("chosen");
            child.tapButton("ok");
        } else if (const auto pieces = child.buttons("costume"); !pieces.empty()) {
            child.tap(pieces[child.pick(pieces.size())].rect.center());
        }
    }
};

/// Listens to the name of one animal, and then looks for it on the buttons.
class RescuePlayer final : public Player {
public:
    void play(Child& child) override {
        child.wait(0.5f);
        if (child.lastHeard("ar_tada")) child.snapshot("saved");
        if (child.lastHeard("ar_happy")) child.snapshot("photo");
        if (answerQuestion(child) || child.silence() < 0.5f || mHasChosen) return;
        if (child.button("help")) {
            child.snapshot("alarm");
            child.tapButton("help");
            child.wait(1);
        } else if (const Heard* name = child.lastHeard("ar_names_")) {
            child.snapshot("stage");
            mHasChosen = child.tapButton(name->name().substr(std::string("ar_names_").size()));
        } else if (const Node* mount = scene::find("mount_animal" + std::to_string(child.pick(3) + 1))) {
            child.tap(child.placeOf(*mount));
        }
    }

private:
    bool mHasChosen = false;
};

void ownCostume() {
    for (const int id : RescueProgress::GetCostumesInStage()) PlayerData::AddItem(id);
}

const Plays kCostume{{.scenes = {"SelectCostume"}, .player = make<CostumePlayer>}};
const Plays kRescue{{.scenes = {"AnimalRescue"}, .player = make<RescuePlayer>, .prepare = ownCostume}};

} // namespace
} // namespace blorvy::autoplay
