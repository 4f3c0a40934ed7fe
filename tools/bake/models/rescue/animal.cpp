/*
 * Builds a jointed animal from round shapes and gives it its clips. The constructor fills in head,
 * body, arm and leg, which a species can change or add to before assemble hangs them on nodes.
 * Everything hangs from the trunk, so a clip that moves it carries the whole animal. The clips
 * find joints by name, so the names in assemble and in the poses must agree.
 */
#include "bake/models/rescue/animal.h"

#include "bake/models/cast/face.h"

namespace blorvy::models::rescue {
namespace {

Pose paws(float right, float left) {
    // The left angle is negated, so equal arguments move the two paws as mirror images.
    return turn("paw_r", {0, 0, right}) + turn("paw_l", {0, 0, -left});
}

Pose fidgeting(float t) {
    // Breath and tail take 1.2 and 0.8 seconds, which both fit a whole number of times into 2.4. A
    // loop that uses this motion needs a multiple of 2.4 as its length.
    const float breath = 0.025f * wave(t, 1.2f);
    return scale("trunk", {1 - breath, 1 + breath, 1}) + turn("tail", {0, 16 * wave(t, 0.8f), 0});
}

void addClips(Model& m) {
    m.loop("idle", 2.4f).motion(fidgeting);
    m.loop("idle_1", 2.4f).motion(fidgeting).motion([](float t) {
        return turn("skull", {0, 10 * wave(t, 2.4f), 6 * wave(t, 2.4f, 0.2f)}) + paws(8, 8) * wave(t, 1.2f);
    });
    m.loop("idle_2", 4.8f).motion(fidgeting).motion([](float t) {
        return turn("skull", {8, 28, 0}) * during(t, 0.5f, 1.9f) + turn("skull", {8, -28, 0}) * during(t, 2.6f, 4);
    });
    m.loop("hanging", 2.4f).motion(fidgeting).hold(paws(85, 85)).motion([](float t) {
        return turn("trunk", {0, 0, 5 * wave(t, 2.4f)}) + turn("hip_r", {35 * wave(t, 0.6f), 0, 0}) +
               turn("hip_l", {-35 * wave(t, 0.6f), 0, 0});
    });
    m.clip("wave_1", 1.6f).motion([](float t) {
        return (paws(80 + 22 * wave(t, 0.4f), 0) + turn("skull", {0, 0, 12})) * during(t, 0, 1.6f);
    });
    m.clip("wave_2", 1.6f).motion([](float t) {
        return paws(1, 1) * (75 + 22 * wave(t, 0.4f)) * during(t, 0, 1.6f) +
               shift("trunk", {0, 0.16f * (hop(t, 0.2f, 0.6f) + hop(t, 0.7f, 1.1f)), 0});
    });
}

} // namespace

Animal::Animal(const Coat& coat, Vec3 headRadii) : skull(headRadii) {
    const Vec3 trunk{0.32f, 0.34f, 0.28f};
    head = uplit(ellipsoid(skull, coat.fur, 18));
    // The belly is laid on while the trunk is still centred on the origin, and only then is the
    // body raised.
    body = (ellipsoid(trunk, coat.fur, 14) + bump(0.19f, 0.22f, 0.025f, coat.belly).onto(trunk)).at(0, 0.39f, 0);
    arm = capsule({0, 0, 0}, {0, -0.24f, 0.04f}, 0.08f, coat.fur);
    // With the hip at 0.19, the foot's lowest point comes to 0.19 - 0.12 - 0.07 = 0, the ground.
    leg = capsule({0, 0, 0}, {0, -0.08f, 0}, 0.1f, coat.fur) +
          ellipsoid({0.115f, 0.07f, 0.16f}, coat.fur, 8).at(0.01f, -0.12f, 0.07f);
}

void assemble(Model& m, const Animal& animal) {
    Node& trunk = m.child("trunk").add(animal.body);
    Node& head = trunk.child("skull", {0, animal.headHeight, 0.02f}).add(animal.head);
    addEyes(head, Vec3(0), animal.skull, {animal.eyeCentre, 0.098f, 0x5A3B2E});
    trunk.child("tail", {0, 0.24f, -0.22f}) += animal.tail;
    for (Side side : {Left, Right}) {
        // Side serves as a sign here, so the limbs drawn for +x are flipped for the other side.
        const Vec3 mirror(side, 1, 1);
        trunk.child(side == Left ? "paw_l" : "paw_r", animal.shoulder * mirror, {0, 0, side * 35.f}) +=
            animal.arm.size(mirror);
        trunk.child(side == Left ? "hip_l" : "hip_r", {side * 0.16f, 0.19f, 0.02f}) += animal.leg.size(mirror);
    }
    addClips(m);
}

} // namespace blorvy::models::rescue
