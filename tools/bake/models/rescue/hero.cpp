// The hero's clips, and what surrounds it: its podium, its charge, the photographer and the stars.
#include "bake/models/cast/face.h"
#include "bake/models/cast/pux.h"

namespace blorvy::models::rescue {
namespace {

using namespace pux;

/// Swings between two poses for as long as it plays.
void swing(Model& m, const std::string& name, float period, const Pose& from, const Pose& to) {
    // The last key repeats the first, so the loop closes whatever the two poses are.
    m.loop(name, period).keys({{0, from}, {period / 2, to}, {period, from}});
}

void addShowingOff(Model& m) {
    // The guard, the raised hand and the chop follow one another as keys. The chop pose is keyed
    // at 0.8 and again at 1.25, which holds it before the return to rest.
    const Pose guard = crouch(28) + arms(10, 40, 80),
               raised = lean(-8, 25) + arm(Right, 70, 70, 40) + arm(Left, 10, 30, 80);
    const Pose chop = crouch(40) + lean(14, -25) + arm(Right, 0, 65) + arm(Left, 20, -35, 60);
    m.clip("karate_chop", 1.6f)
        .keys({{0, {}}, {0.3, guard}, {0.65, raised}, {0.8, chop, Ease::Back}, {1.25, chop}, {1.6, {}}});
    const Pose flex = arms(62, 0, 0, 85) + crouch(18) + look(-8);
    m.clip("flex_muscle", 1.8f)
        .keys({{0, {}},
               {0.35, flex, Ease::Back},
               {0.8, flex + lean(0, 25, 8)},
               {1.3, flex + lean(0, -25, -8)},
               {1.8, {}}});
    // The keys shape the body and the motion lifts it. The hop from 0.25 to 0.9 fits between the
    // two crouches at 0.2 and 0.95, so the knees are bent at take-off and landing.
    m.clip("jump_for_joy", 1.3f)
        .keys({{0, {}},
               {0.2, crouch(48)},
               {0.5, arms(100) + legs(0, 30, 25)},
               {0.95, crouch(40) + arms(40)},
               {1.3, {}, Ease::Back}})
        .motion([](float t) { return lift(0.6f * hop(t, 0.25f, 0.9f)); });
    const Pose turned = tumble(0, 155) + look(0, -50) + arms(35, -15);
    m.clip("show_off_backpack", 2).keys({{0, {}}, {0.5, turned, Ease::Back}, {1.5, turned + lean(0, 0, 8)}, {2, {}}});
}

void addRescuing(Model& m) {
    // These poses are shared so that clips can follow each other: a clip that leads into a loop
    // ends in the pose the loop starts from. A change to one of them moves both sides of such a
    // join.
    const Pose charged = crouch(30) + arms(22, -15, 85) + feelers(-12, 20), reach = arms(0, 80, 15);
    const Pose hauling = lean(-18) + crouch(25) + arms(5, 30, 75), proud = arm(Left, 100) + arm(Right, 20, -10, 60);
    const Pose flying = arm(Right, 100, 20) + arm(Left, 15, -20) + leg(Left, 35, 70) + feelers(-20);
    // It ends in the charged pose, where charge_idle begins.
    m.clip("turn_to_charge", 0.7f).keys({{0, {}}, {0.3, arms(90) + lift(0.15f)}, {0.7, charged, Ease::Back}});
    swing(m, "charge_idle", 0.7f, charged, charged + crouch(12) + squash(0.03f));
    swing(m, "fly_idle", 0.8f, flying, flying + legs(-12) + feelers(-12));
    swing(m, "start_swimming", 1.4f, arms(70, 20) + leg(Left, 25, 30) + lift(0.15f),
          arms(15, 30) + leg(Right, 25, 30) + lift(0.3f));
    swing(m, "skate", 0.7f, lean(16, 12) + leg(Left, -35, 20) + arms(45),
          lean(16, -12) + leg(Right, -35, 20) + arms(45));
    swing(m, "saved_idle", 1, proud + look(0, 0, 5), proud + arm(Left, -18) + crouch(16) + look(0, 0, -5));
    swing(m, "hold_animal_idle", 1.6f, arm(Left, 55, 20) + arm(Right, 90),
          arm(Left, 55, 20) + arm(Right, 70) + look(0, 0, 8));
    // It begins in the flying pose, the first one of fly_idle.
    m.clip("turn_to_catch_animal", 0.4f).keys({{0, flying}, {0.4, arms(40, 60), Ease::Back}});
    swing(m, "lasso_throw", 0.45f, arm(Right, 105, 25) + lean(0, 10), arm(Right, 85, -25) + lean(0, -10));
    swing(m, "pull", 0.6f, reach + lean(8), hauling);
    // The f makes this a float division. As integers 31 / 30 would give 1, and the 26 / 30 of the
    // hammer would give a period of 0.
    swing(m, "shot", 31 / 30.f, reach + look(-18), arm(Left, 0, 95) + arm(Right, 30, 10, 100) + look(-18) + lean(-10));
    swing(m, "twist_reel", 0.35f, arm(Left, 0, 60, 30) + arm(Right, 0, 85, 10),
          arm(Left, 0, 60, 30) + arm(Right, 0, 35, 70));
    swing(m, "hammer", 26 / 30.f, arms(0, 55) + lean(20) + crouch(25), arms(15, 115, 30) + lean(-14));
    swing(m, "pump_cycle", 0.6f, reach + lean(-12) + squash(-0.06f), reach + lean(18) + squash(0.06f) + eyesShut());
    // The last key is the first pose of pump_cycle, so the pumping can start from here without a
    // jump.
    m.clip("pump_prepare", 0.3f).keys({{0, reach}, {0.3, reach + lean(-12) + squash(-0.06f)}});
    m.clip("pump_ending", 0.3f).keys({{0, reach + lean(18)}, {0.3, {}}});
    // Each of these turns ends in reach, the pose from which pump_prepare and the tool loops below
    // start.
    for (const char* name : {"log_turn", "lifesaver_turn", "pump_turn"})
        m.clip(name, 0.9f)
            .keys({{0, {}}, {0.35, hauling + lean(0, 35)}, {0.6, reach + lean(14, -20), Ease::Back}, {0.9, reach}});
    for (const char* name : {"tool_idle", "fan", "hairdryer", "use_magnet"})
        swing(m, name, 1.2f, reach, reach + lean(5, 6));
    for (const char* name : {"scissors_idle", "use_knife"}) swing(m, name, 0.45f, reach, arms(20, 60, 45));
    swing(m, "use_crowbar", 0.8f, reach + lean(-6), arms(0, 45) + lean(20) + crouch(35));
}

/// The rig, of which the game takes only the clips.
void heroClips(Model& m) {
    m = build(kBoy);
    // The rig comes with the clips of its own build, so they are cleared before the hero's are
    // added. Clearing later would remove these too.
    m.clips.clear();
    addShowingOff(m);
    addRescuing(m);
}

void charging(Model& m, Color color) {
    Clip& clip = m.loop("idle", 0.9f);
    for (int i = 0; i < 3; ++i) {
        const std::string name = "halo" + std::to_string(i);
        m.child(name) +=
            (torus(0.85f, 0.03f, color, 20, 4) + extrude(star(0.15f), 0.04f, kWhite).at(0, 0, 0.85f).ring(5)).unlit();
        clip.motion([name, i](float t) {
            // The three halos are a third of a cycle apart and each wraps from 1 back to 0. At t =
            // 0.3 the second has a rise of 0.67 and is about 1.53 high. The scale is smallest at
            // both ends of the rise, which hides the drop back to the ground. The turn of 144
            // degrees is two steps of the five-star ring, so the stars also line up again.
            const float rise = std::fmod(t / 0.9f + i / 3.f, 1.f);
            return shift(name, {0, 2.3f * rise, 0}) + turn(name, {0, 144 * rise, 0}) +
                   scale(name, 0.01f + 1.15f * hop(rise, 0, 1));
        });
    }
}

void cameraBee(Model& m) {
    const Vec3 skull{0.55f, 0.5f, 0.5f};
    Node& bee = m.child("bee");
    bee +=
        uplit(ellipsoid(skull, kSun, 14)) + ellipsoid({0.48f, 0.48f, 0.7f}, kSun).at(0, -0.25f, -0.8f) +
        torus(0.42f, 0.09f, kInk, 14).turn(90, 0, 0).at(0, -0.25f, -1).row(2, {0, 0, 0.35f}) +
        (capsule({0.15f, 0.4f, 0}, {0.3f, 0.8f, 0.1f}, 0.03f, kInk, 5) + sphere(0.09f, kInk, 6).at(0.3f, 0.8f, 0.1f) +
         capsule({0.35f, -0.45f, -0.2f}, {0.42f, -0.6f, 0.45f}, 0.05f, kInk, 5))
            .pair();
    addEyes(bee, Vec3(0), skull, {{0.21f, 0.08f}, 0.14f, kInk});
    // The lens is turned to point along +z, the way the bee faces, and the camera is a child of
    // the bee, so it follows the hover and the backward tilt of idle0.
    bee.child("camera", {0, -0.58f, 0.55f}) +=
        box({0.85f, 0.55f, 0.3f}, kCoral, 0.08f) + cylinder(0.21f, 0.32f, kInk).turn(90, 0, 0) +
        sphere(0.15f, kSky, 8).at(0, 0, 0.27f) + box({0.24f, 0.16f, 0.2f}, kWhite).at(0.24f, 0.34f, 0);
    bee.child("cameraLight", {0, 0, 1});
    bee.child("wings", {0, 0.2f, -0.7f}) +=
        ellipsoid({0.22f, 0.5f, 0.3f}, kHorizon, 8).at(0, 0.45f, 0).turn(0, 0, -35).pair();
    const auto hover = [](float t) {
        // In 1.2 seconds the body bobs once and the wings beat eight times, so the idle loop
        // closes. The wing node lies at the root of the wings, which makes the scaling in y look
        // like a beat.
        return shift("bee", {0, 0.12f * wave(t, 1.2f), 0}) + scale("wings", {1, 1 + 0.25f * wave(t, 0.15f), 1});
    };
    m.loop("idle", 1.2f).motion(hover);
    m.clip("idle0", 1.2f).motion(hover).motion([](float t) { return turn("bee", {-25 * hop(t, 0, 0.5f), 0, 0}); });
}

void helpSign(Model& m) {
    // The bubble is only 0.05 deep on each side of its middle, so the mark at z = -0.06 stands out
    // of its -z face and is meant to be seen from there.
    m.child("bubble") += (ellipsoid({0.42f, 0.42f, 0.05f}, kWhite, 16) +
                          cone(0.16f, 0.35f, kWhite, 4).size(1, 1, 0.2f).turn(0, 0, 140).at(-0.2f, -0.24f, 0) +
                          capsule({0, 0.2f, -0.06f}, {0, -0.04f, -0.06f}, 0.075f, kRed, 8, 0.045f) +
                          sphere(0.06f, kRed, 8).at(0, -0.22f, -0.06f))
                             .unlit();
    m.loop("idle", 1.2f).motion([](float t) { return scale("bubble", 1 + 0.08f * wave(t, 1.2f)); });
}

/// White, for the game to tint. It grows to 150 times this size.
void roundedStar(Model& m) {
    Outline outline;
    // Steps of 6 degrees give 60 points. The radius is 0.143 at the five tips and 0.087 between
    // them, and both angles, multiples of 72 and the 36 degrees between, fall exactly on a point.
    // The minus on the sine makes the outline run counterclockwise.
    for (int degrees = 0; degrees < 360; degrees += 6)
        outline.push_back(Vec2(-sinDeg(degrees), cosDeg(degrees)) * (0.115f + 0.028f * cosDeg(5.f * degrees)));
    m += flat(outline, kWhite).unlit();
}

/// One ring of the tunnel behind the podium.
void driftingStar(Model& m) {
    Path rim;
    for (const Vec2 corner : star(34, 5, 0.62f)) rim.push_back({corner, 0});
    // Repeating the first corner closes the rim, so the loop below, which joins each point to the
    // one before it, also draws the last side.
    rim.push_back(rim.front());
    for (size_t i = 1; i < rim.size(); ++i)
        m += (capsule(rim[i - 1], rim[i], 0.5f, 0xA88CF7, 4) + flat(star(1.6f), i % 2 ? kSun : kPink).at(rim[i] * 1.3f))
                 .unlit();
}

void podium(Model& m) {
    // The top step ends at y = 0, so a figure at the origin stands on it. Each lower part begins
    // where the one above ends, at -0.3 and -0.65. The floor is painted before it is moved, so it
    // darkens from its own centre, by up to 0.4 at the rim of radius 5.
    m += cylinder(1.15f, 0.3f, kSun, 28, 0.08f).at(0, -0.3f, 0) +
         cylinder(1.6f, 0.35f, kPink, 28, 0.1f).at(0, -0.65f, 0) +
         extrude(star(0.13f), 0.05f, kPaper).at(0, -0.48f, -1.6f).ring(14) +
         disc(5, kViolet, 32).paint([](Vec3 p) { return kViolet.darker(0.08f * glm::length(p)); }).at(0, -0.65f, -1.5f);
    m.child("puxPos", {0, 0, 0}, {0, 180, 0});
}

} // namespace

// The number of stages has to match the list of charge colours. Each lambda keeps its own copy of
// the colour, as the list is local to this block.
BLORVY_MODELS {
    define("rescue/hero_clips", heroClips);
    define("rescue/podium", podium);
    define("rescue/sign", helpSign);
    define("camera_bee_prefab", cameraBee);
    define("rounded_star", roundedStar);
    define("star", driftingStar);
    const Color charges[] = {kSun, kPink, kCoral, kViolet, kSun};
    for (int stage = 0; stage < 5; ++stage)
        define("charging" + std::to_string(stage), [color = charges[stage]](Model& m) { charging(m, color); });
}

} // namespace blorvy::models::rescue
