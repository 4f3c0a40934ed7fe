// The boy, the girl and the coach: one body, three looks.
#include "bake/models/cast/face.h"
#include "bake/models/cast/pux.h"

namespace blorvy::models::pux {
namespace {

// What sets one figure apart from another. The names become nodes of the rig, and later code looks
// the head up by the same name.
struct Look {
    Color skin, bobble, iris;
    std::string headName, mouthName, restingMouth;
    float eyeRadius = 0.145f;
    bool lashes = false;
    float feelerSpread = 0.2f;
};

// Measured from the joint "head" at the neck. What is drawn about the middle of the skull must be
// moved by this before it goes on a node at that joint.
const Vec3 kHeadCentre{0, 0.42f, 0.02f};

// The node is named after the enumerator's number: the head's is "mount0" and the backpack's
// "mount15". Reordering `Part` would rename the mounts.
void addMount(Node& joint, Part part, Vec3 at = Vec3(0)) {
    joint.child("mount" + std::to_string(int(part)), at);
}

// The bare body has no puff, so a garment made from the same `skin` with some puff lies just
// outside it.
Node& addJoint(Node& parent, const std::string& name, Part part, Color color, Vec3 at, Vec3 degrees = Vec3(0)) {
    Node& joint = parent.child(name, at, degrees).add(skin(part, color, 0));
    addMount(joint, part);
    return joint;
}

Shape headShape(const Look& look) {
    const Color muzzle = look.skin.mix(kPaper, 0.5f);
    // The pale muzzle is painted by distance from a point low on the front of the face: full
    // within 0.18, gone beyond 0.56.
    const Shape skull = ellipsoid(kHead, look.skin, 22).paint([&](Vec3 p) {
        return muzzle.mix(look.skin, ramp(glm::distance(p, {0, -0.24f, 0.44f}), 0.18f, 0.56f));
    });
    const Shape cheeks = bump(0.075f, 0.052f, 0.01f, look.skin.mix(0xFF8CA0, 0.85f), 10).at(0.345f, -0.175f, 0).pair();
    const Shape nose = bump(0.048f, 0.034f, 0.04f, look.skin.mix(0xFF6F86, 0.75f), 10).at(0, -0.095f, -0.004f);
    // Only the skull and cheeks get the lifted shading; the nose keeps its own normals and so
    // stands out from them.
    return uplit(skull + cheeks.onto(kHead)) + nose.onto(kHead);
}

void addHead(Node& chest, const Look& look) {
    Node& head = chest.child("head", {0, 0.39f, 0});
    // The shape sits on a child node and not on the joint, so it can be reached by its own name
    // while the joint carries eyes, mouth and feelers.
    head.child(look.headName) += headShape(look).at(kHeadCentre);
    addMount(head, Part::Head, kHeadCentre);
    addEyes(head, kHeadCentre, kHead, {{0.215f, 0.015f}, look.eyeRadius, look.iris, look.lashes});
    head.child(look.mouthName, kHeadCentre) += quad(0.36f, 0.24f, kWhite, 4)
                                                   .turn(0, 180, 0)
                                                   .at(0, -0.25f, 0.012f)
                                                   .onto(kHead)
                                                   .textured(look.restingMouth)
                                                   .blended()
                                                   .unlit();

    for (Side side : {Left, Right}) {
        const Part part = side == Left ? Part::FeelerL : Part::FeelerR;
        // A wider spread also sets the roots lower, to follow the curve of the skull: 0.2 gives a
        // height of 0.41, the coach's 0.34 gives 0.361. Both lie a little inside the skull, so no
        // gap shows.
        const Vec3 root = kHeadCentre + Vec3(side * look.feelerSpread, 0.48f - look.feelerSpread * 0.35f, -0.02f);
        const Shape stalk =
            tube(curve({{0, 0, 0}, {0.03f, 0.16f, 0}, {0.12f, 0.3f, 0.02f}}, 2), 0.036f, look.skin, 5, 0.022f);
        const Shape bobble = sphere(0.098f, look.bobble, 10).gradient(look.bobble, look.bobble.lighter(0.25f));
        Node& feeler = head.child(side == Left ? "feeler_l" : "feeler_r", root);
        feeler += (stalk + bobble.at(0.14f, 0.34f, 0.02f)).size(side, 1, 1);
        addMount(feeler, part);
    }
}

// `parent` is the root for the children and a scaled node for the coach. The joints keep the same
// names and local measures either way, so one set of clips fits all three.
void addBody(Model& m, Node& parent, const Look& look) {
    parent.child("shadow") += shadow(0.62f);
    Node& hips = addJoint(parent, "Bip01", Part::Hips, look.skin, {0, kHipHeight, 0});
    Node& chest = addJoint(hips, "chest", Part::Chest, look.skin, {0, 0.06f, 0});
    addMount(chest.child("pack", {0, 0.17f, -0.24f}), Part::Backpack);
    addHead(chest, look);

    for (Side side : {Left, Right}) {
        const bool left = side == Left;
        const std::string end = left ? "_l" : "_r";
        // Returns a pointer and not a reference, so that `joint` can be moved down the limb as
        // each part is hung on the one before.
        const auto limb = [&](Node& from, const char* name, Part onLeft, Part onRight, Vec3 at, float roll = 0) {
            return &addJoint(from, name + end, left ? onLeft : onRight, look.skin, at, {0, 0, roll});
        };
        // The arms rest 28 degrees away from the body, and the `out` of a pose is added to that.
        Node* joint = limb(chest, "arm", Part::ArmL, Part::ArmR, {side * 0.25f, 0.29f, 0}, side * 28);
        joint = limb(*joint, "forearm", Part::ForearmL, Part::ForearmR, {0, -0.18f, 0});
        limb(*joint, "hand", Part::HandL, Part::HandR, {0, -0.15f, 0});
        joint = limb(hips, "thigh", Part::ThighL, Part::ThighR, {side * 0.145f, -0.06f, 0});
        joint = limb(*joint, "shin", Part::ShinL, Part::ShinR, {0, -0.175f, 0});
        limb(*joint, "foot", Part::FootL, Part::FootR, {0, -0.175f, 0});
    }
    addEverydayClips(m);
}

// `height` is where the top of the arc lies, so its centre goes one radius lower: 0.255 puts it at
// 0.135.
Shape brows(Color color, float thickness, float height) {
    return tube(arc(0.12f, 55, 115, 3), thickness, color, 5).at(0.225f, height - 0.12f, 0).pair().onto(kHead);
}

void boy(Model& m) {
    addBody(m, m.root, {kBoySkin, 0x22B8E0, 0x2C8FD8, "fej_2", "speakingmouth", "puxboy/boy_mouth_speak_v2"});
    m["fej_2"] += brows(0xC9682E, 0.017f, 0.255f).at(kHeadCentre);
}

void girl(Model& m) {
    addBody(m, m.root,
            {kGirlSkin, kPink, 0xA24FD6, "fej_2", "speakingmouth", "puxgirl/girl_speaking_mouth_v2", 0.148f, true});
    m["fej_2"] += brows(0x8A5CD0, 0.012f, 0.26f).at(kHeadCentre);
    // Half a bow, mirrored, with a knot in the middle. It belongs to the feeler and sways with it.
    const Shape bow = extrude({{0, 0}, {0.13f, -0.075f}, {0.155f, 0}, {0.13f, 0.075f}}, 0.07f, kSun, 0.02f).pair() +
                      sphere(0.045f, kSun.darker(0.08f), 6);
    m["feeler_r"] += bow.turn(0, 0, -20).at(0.02f, 0.1f, 0.03f);
}

void addCoachClips(Model& m) {
    const Pose atBoard = tumble(0, -55) + look(-8, -15) + arm(Right, 10, 95, 15);
    // The two waves are a quarter of a cycle apart, so the hand draws circles and not a slanted
    // line.
    m.clip("drawgirl", 3).keys({{0, {}}, {0.5, atBoard, Ease::Back}, {2.5, atBoard}, {3, {}}}).motion([](float t) {
        return arm(Right, 16 * wave(t, 0.7f), 16 * wave(t, 0.7f, 0.25f)) * during(t, 0.5f, 2.5f);
    });
    // The whistle hangs at y = 0.16 on the chest, and the shift lifts it to 0.53. The mouth is at
    // about 0.39 + 0.42 - 0.25 = 0.56 in the same frame. The arm does not carry it, so hand and
    // whistle must be kept in step by eye.
    const Pose blowing = arm(Right, -35, 75, 75) + arm(Left, 25, -15, 60) + lean(-8) + look(-6) + feelers(-20, 25) +
                         shift("whistle", {0, 0.37f, 0.26f});
    m.clip("whistle", 1.6f)
        .keys({{0, {}}, {0.35, blowing, Ease::Back}, {1.2, blowing + squash(-0.05f)}, {1.6, {}}})
        .motion([](float t) { return eyesShut(during(t, 0.35f, 1.25f)); });
}

void coach(Model& m) {
    const Color hair = 0xFFFDF6, jersey = 0xF0504F;
    // Scaling this one node enlarges the whole rig, and with it the shifts in the clips. The
    // collider's centre is at half its height, so it starts at the ground.
    addBody(m, m.child("grown").size(1.28f).collider({1.2f, 2.1f, 1}, {0, 1.05f, 0}),
            {kCoachSkin, kSun, 0x2A8C7E, "coachfej_2", "szajanim2", "coach_mouth_state_2", 0.122f, false, 0.34f});

    Model kit;
    addShirt(kit, "kit", jersey, kPaper);
    addShorts(kit, "kit", 0x3C4A9E, kPaper);
    addShoes(kit, "kit", kPaper, jersey);
    cover(kit, "kit", {Part::ShinL, Part::ShinR}, kPaper, 0.008f);
    dress(m, kit);
    // The kit hides these parts of the body, so their bare shapes are dropped. Arms, hands and
    // thighs keep theirs.
    for (const char* covered : {"Bip01", "chest", "shin_l", "shin_r", "foot_l", "foot_r"}) m[covered].shape = {};

    const Shape moustache = tube(curve({{0.035f, -0.15f, 0.02f}, {0.13f, -0.18f, 0.02f}, {0.23f, -0.15f, 0.02f}}, 2),
                                 0.052f, hair, 6, 0.016f);
    m["coachfej_2"] += (cap(jersey, kSun) + brows(hair, 0.03f, 0.205f) + moustache.pair().onto(kHead)).at(kHeadCentre);
    // The cord goes onto the chest's own shape, so it must come after that shape has been emptied,
    // or it would be lost.
    m["chest"] += tube({{0.17f, 0.37f, 0.15f}, {0.1f, 0.28f, 0.255f}, {0, 0.2f, 0.3f}}, 0.012f, kInk, 4).pair();
    m["chest"].child("whistle", {0, 0.16f, 0.33f}) += cylinder(0.05f, 0.07f, kSun, 8).at(0, -0.035f, 0).turn(90, 0, 0) +
                                                      box({0.11f, 0.04f, 0.06f}, kSun).at(0.055f, 0.03f, 0);
    addCoachClips(m);
}

} // namespace

BLORVY_MODELS {
    define(kBoy, boy);
    define(kGirl, girl);
    define(kCoach, coach);
    // The boy and the girl move alike, by every clip that any game adds to them.
    shareClips({kBoy, kGirl}, kChildClips);
}

} // namespace blorvy::models::pux
