/*
 * Runs the scene in which a child picks one of four puppies. `start` spawns them and gives the
 * introduction, `update` waits for the coach to fall silent, and from then on a tap that hits a
 * dog leads to `choose`. `mPhase` only moves forward, from SelectWait through Select to Chosen,
 * and decides what a tap does and whether the hand is drawn. A dog's index in `mDogs` is its
 * colour, which is also the number in its node name and the value stored under `dogColor`.
 */
#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "avatar/pux_name.h"
#include "coach/coach.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "hub/films/films.h"
#include "profile/prefs.h"
#include "server/content_loader.h"

#include <algorithm>

namespace blorvy::hub {
namespace {

constexpr int kDogs = 4, kDogLayer = 8;
constexpr float kAnticEvery = 2;
constexpr const char* rndDogAnim[] = {"smallbark", "ear", "sitlook", "powerbark"};

std::string dogName(int colour) {
    return "dog" + std::to_string(colour);
}

/// Four puppies wait, and the first that the child taps after the coach's introduction becomes the learner's.
class intro_select_dog final : public Film {
public:
    using Film::Film;

    void start() override {
        arrow().visible = false;
        for (int colour = 0; colour < kDogs; ++colour) addDog(colour);
        say("coach", "introdogmultiple_1");
        say("pux", "introdogmultiple_2");
        say("coach", "introdogmultiple_3");
        say("coach", "introdogmultiple_3b");
    }

    void update() override {
        if (Common::IsPaused()) return;
        // Keeps the scene open until the coach is done with the lines given in `choose`. Returning
        // here also means that no later tap can choose a second dog.
        if (mPhase == Phase::Chosen) return Coach::isBusy() ? void() : MovieOver();
        if (!Coach::isBusy()) mPhase = Phase::Select;
        UpdateDogs();
        if (input::pressed()) UpdateDogClick();
    }

    /// A hand goes from dog to dog.
    void onGui() override {
        guiDepth = 10;
        if (mPhase != Phase::Select) return;
        const float time = Time::sinceSceneStart();
        // The hand spends 1.5 seconds on each dog: at 4 seconds 4 / 1.5 is cut to 2, the third
        // dog, and at 6.5 seconds 4 % 4 leads back to the first.
        const Vec2 dog = Camera::main()->worldToScreen(mDogs[static_cast<int>(time / 1.5f) % kDogs]->position());
        const Rect hand{dog.x + 14, dog.y - 40 + 8 * std::sin(time * 8), 84, 84};
        // The dark copy is drawn first, so that it lies under the white hand as its shadow.
        ui::icon(hand.moved(3, 4), ui::Icon::Hand, ui::kInk.withAlpha(0.5f));
        ui::icon(hand, ui::Icon::Hand, kWhite);
    }

private:
    enum class Phase { SelectWait, Select, Chosen };

    void addDog(int colour) {
        // Places count from 1 but colours from 0: colour 0 stands at `dog_dummy1` and is named
        // `dog0`.
        Node& dog = Figure::spawn(Cast::Dog, &actor("dog_dummy" + std::to_string(colour + 1))).node();
        dog.name = dogName(colour);
        Avatar::updateDogColor(&dog, "dog_head", "dog_body", colour);
        dog.collider = Collider::box({0, 1, 0}, {1.5f, 2, 1.5f});
        // `UpdateDogClick` casts its ray against this layer alone, so a dog on another layer could
        // not be tapped.
        dog.layer = kDogLayer;
        dog.get<PuxName>()->SetVisible(false);
        // Here a tap means something other than it does at home.
        if (Component* petting = dog.get("DogClick")) petting->enabled = false;
        mDogs.emplace_back(dog);
    }

    void say(const std::string& who, const std::string& line) {
        giveLine(who, line);
        Coach::The->Say(line, kLines);
    }

    void UpdateDogs() {
        // Until more than two seconds have gathered, only the time left is reported: with
        // `animDelay` at 1.5 that is 0.5.
        if ((animDelay += Time::delta()) <= kAnticEvery) return Time::dueIn(kAnticEvery - animDelay);
        animDelay = 0;
        Node& dog = *Random::pick(mDogs);
        const std::string_view antic = Random::pick(rndDogAnim);
        Figure::of(dog).act(antic);
        if (antic.ends_with("bark")) Common::PlaySFX("movies/Dog_Bark_04", Coach::isBusy() ? 0.4f : 1);
    }

    void UpdateDogClick() {
        const auto hit = scene::raycast(Camera::main()->screenRay(input::position()), 1000, 1u << kDogLayer);
        if (!hit) return;
        const auto touched = std::ranges::find(mDogs, Handle(hit->node));
        if (mPhase == Phase::Select) return choose(static_cast<int>(touched - mDogs.begin()));
        // While the introduction still runs, a tap only makes the dog perform, and only from these
        // two clips, so that another antic is not cut short.
        if (const std::string clip = hit->node->animation().current(); clip == "idle" || clip == "sitlook")
            Figure::of(*hit->node).act(rndDogAnim[Random::range(0, 3)]);
    }

    void choose(int colour) {
        mPhase = Phase::Chosen;
        log::info("Selected dog: {}", colour);
        Prefs::SetInt("dogColor", colour);
        say("", "Bug1633_DogBark_01");
        say("pux", "Bug1633_Pux_01");
        say("coach", "introdogmultiple_12");
        perform({.who = dogName(colour), .act = "run", .to = "dogPosTo", .seconds = 0.9f});
        perform({.who = "pux", .act = "happyjumpA"});
        perform({.who = "camera", .to = "cam_chosen", .seconds = 1.5f});
        // The run takes 0.9 seconds, so the backflip at 1.2 starts after the dog has arrived, and
        // the dance follows at 1.2 + 1.3 = 2.5 seconds.
        after(1.2f, [this, colour] {
            perform({.who = dogName(colour), .act = "backflip", .call = starsAt("dogPosTo")});
            after(1.3f, [this, colour] { perform({.who = dogName(colour), .act = "dance_wild2"}); });
        });
    }

    Phase mPhase = Phase::SelectWait;
    std::vector<Handle<Node>> mDogs;
    float animDelay = 0;
};

} // namespace

void playDogChoice() {
    scene::spawn<intro_select_dog>(
        FilmScript{.set = "films/yard",
                   .cast = {{"camera", "cam_wide"}, {"coach", "coach_back"}, {"pux", "pux_back"}},
                   .seconds = 1,
                   .cues = {{.who = "camera", .to = "cam_dogs", .seconds = 2},
                            {.who = "cushions", .visible = true},
                            {.who = "flowers", .visible = false}},
                   .next = "assessment",
                   .atEnd =
                       [] {
                           // `introstate` goes from the 10 that `playGameIntro` stores to 20 here,
                           // which marks the dog as chosen.
                           PoolFlags::IsAssessment = true;
                           AB::SetAssetBundle(0);
                           Prefs::SetInt("introstate", 20);
                       },
                   .hasPauseButton = true});
}

} // namespace blorvy::hub
