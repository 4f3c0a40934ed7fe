// The stage of the two award films, and what is handed out on it.

#include "bake/models/kit/kit.h"
#include "bake/models/rewards/prizes.h"

namespace blorvy::models {

Shape rewards::cup() {
    // Pairs of radius and height, from the top of the plinth at 0.22 up to the rim at 1.3. The
    // last two points go back inwards and down to 1.1, which gives the cup its hollow.
    const Outline bowl = {{0.26f, 0.22f}, {0.2f, 0.28f},  {0.08f, 0.36f}, {0.08f, 0.52f}, {0.26f, 0.64f},
                          {0.39f, 0.86f}, {0.42f, 1.22f}, {0.47f, 1.3f},  {0.38f, 1.3f},  {0, 1.1f}};
    const Path handle = curve({{0.4f, 1.15f, 0}, {0.66f, 1.14f, 0}, {0.62f, 0.86f, 0}, {0.3f, 0.7f, 0}}, 3);
    return box({0.7f, 0.22f, 0.7f}, kViolet, 0.05f).at(0, 0.11f, 0) +
           lathe(bowl, kSun, 16).gradient(0xF5A623, 0xFFDD66) + tube(handle, 0.05f, kSun).pair() +
           extrude(star(0.17f), 0.05f, kWhite).at(0, 0.98f, -0.41f);
}

namespace {

constexpr float kPodiumHeight = 0.7f;

void medal(Model& m) {
    Node& face = m.child("medal");
    face += picture("reward_word_medal_gold", 1, 1);
    // Set 0.01 in front of the medal, on the side facing the viewer, so that the two flat pictures
    // do not fight for the same depth.
    face.child("word", {0, 0, -0.01f}) += rewards::blank("word", 1, 1).blended();
}

Shape podium(float radius, float height, Color color) {
    // The paper disc floats 0.004 above the cylinder for the same reason, and the star grows with
    // the height so that it fits a low step as well.
    return cylinder(radius, height, color, 20, 0.06f) + disc(radius - 0.1f, kPaper, 20).at(0, height + 0.004f, 0) +
           extrude(star(0.33f * height), 0.06f, kWhite).at(0, height / 2, -radius) + shadow(radius * 1.35f);
}

Shape curtain(float left, float right, float z, Color color) {
    // A whole number of folds makes the wave end as it began: a width of 16 gives 20. The curtain
    // must be at least 0.8 wide, since zero folds would be divided by below.
    const int folds = int((right - left) / 0.8f);
    const auto fold = [=](float u) { return wave(u, 1.f / float(folds)); };
    const auto point = [=](float u, float v) {
        return Vec3(left + (right - left) * u, 10 - 10.2f * v, z + 0.13f * fold(u));
    };
    // Four steps for each fold and one from top to bottom, because the cloth bends only sideways.
    return surface(folds * 4, 1, point, color).gradient(color.lighter(0.2f), color.darker(0.15f));
}

void stage(Model& m, Color drapes) {
    m += ground(20, 14, 0x4A3F8F).at(0, -0.7f, -5) + curtain(-8, 8, 3.2f, drapes);
    // The floor is lowered by slightly more than its height, to y -0.002, so that shadows and
    // podiums resting at y 0 lie just above it.
    m += (cylinder(5.2f, 0.7f, kWood.darker(0.1f), 32, 0.08f) + disc(5.05f, kWood.lighter(0.25f), 32).at(0, 0.703f, 0))
             .size(1.5f, 1, 0.8f)
             .at(0, -0.705f, 2);
    // Thirteen stars at steps of 15 degrees form a half circle of radius 2.9, from x -2.9 over the
    // top at y 6.2 to x 2.9. Each is turned by its own angle to point outwards.
    for (int i = -6; i <= 6; ++i) {
        const float angle = 15.f * float(i);
        m += extrude(star(0.27f), 0.08f, i % 2 ? kWhite : kSun)
                 .turn(0, 0, -angle)
                 .at(2.9f * sinDeg(angle), 3.3f + 2.9f * cosDeg(angle), 2.8f);
    }
    m += kit::bunting({-5, 7.6f, 2.4f}, {5, 7.6f, 2.4f}, 0.7f);
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 ? 1 : -1;
        // The whole-number division i / 2 gives both sides the same three tilts, -14, 0 and 14
        // degrees.
        m += kit::balloon(festive(i))
                 .size(1.15f)
                 .turn(0, 0, 14 * float(i / 2 - 1))
                 .at(side * 3.1f, 0, 2.2f - 0.15f * float(i));
    }
    m += podium(0.95f, kPodiumHeight, kWater) + podium(0.7f, 0.4f, kPink).at(1.7f, 0, -0.2f);
    // Empty nodes that mark where the characters stand. The heights of the first two must agree
    // with the podiums above.
    m.child("pux_pos", {0, kPodiumHeight, 0}, {0, 180, 0});
    m.child("dog_pos", {1.7f, 0.4f, -0.2f}, {0, 188, 0});
    m.child("coach_pos", {-1.8f, 0, 0.2f}, {0, 158, 0});
    m.child("flea_pos", {-0.85f, 0, -1.3f}, {0, 175, 0}).size(0.75f);
    m.child("cam_wide", {0, 3.2f, -10.2f}).lookAt({0, 2.1f, 0});

    // Even and odd spectators go into separate nodes so that the loop can bounce them out of step.
    // Its length equals the period of the wave, so it repeats without a jerk.
    for (int half = 0; half < 2; ++half) {
        Node& crowd = m.child("crowd" + std::to_string(half), {0, -0.75f, -3.6f});
        for (int i = half; i < 6; i += 2)
            crowd += kit::crowdPux(i, i % 3 != 1).size(0.72f).turn(0, 180, 0).at(0.82f * (float(i) - 2.5f), 0, 0);
    }
    m.loop("ambient", 1.2f).motion([](float t) {
        return shift("crowd0", {0, 0.09f * std::abs(wave(t, 1.2f)), 0}) +
               shift("crowd1", {0, 0.09f * std::abs(wave(t, 1.2f, 0.25f)), 0});
    });
}

/// Drawn as seen from the front; the film hangs it on the pux's chest.
void addNecklace(Model& m) {
    Node& neck = m.child("necklace", {0, 0.36f, 0.3f}, {0, 180, 0});
    neck += rod({0.19f, 0.03f, 0.08f}, {0, -0.14f, -0.07f}, 0.025f, kRed, 4).pair();
    neck.child("medal_worn", {0, -0.3f, -0.16f}).size(0.56f);
    constexpr int kPlaces[] = {4, 6, 7, 8};
    // Runs on through all the rows: 4, 6, 7 and 8 places take the numbers 2 to 26. Number 1 is the
    // medal that waits in the ceremony.
    int number = 2;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < kPlaces[row]; ++i, ++number) {
            // From the outside in, left and right in turn, so that the newest medal hides as few as can be.
            const float angle = (i % 2 ? 1 : -1) * (58 - (row == 0 ? 26 : 17) * float(i / 2));
            const float reach = 0.42f + 0.13f * float(row);
            // The angles of the first row are -58, 58, -32 and 32 degrees from straight down. Each
            // number also gets its own depth, so overlapping medals never share a plane.
            const Vec3 place{reach * sinDeg(angle), -reach * cosDeg(angle), -0.12f + 0.004f * float(number)};
            const std::string digits = (number < 10 ? "0" : "") + std::to_string(number);
            neck.child("award_dummy" + digits, place).size(0.72f);
            neck.child("ribbon" + digits).hidden() +=
                rod({i % 2 ? 0.15f : -0.15f, 0.02f, 0.05f}, place + Vec3(0, 0.05f, 0.03f), 0.014f, festive(number), 4);
        }
}

void ceremony(Model& m) {
    stage(m, 0x7A5AE8);
    addNecklace(m);
    m.child("cam_pux", {0, 2.9f, -6.6f}).lookAt({0, 2.65f, 0});
    // Close enough that the pux beside the dog stays out of the picture rather than be cut in half at its edge.
    m.child("cam_dog", {1.8f, 2.05f, -4.3f}).lookAt({1.75f, 1.75f, -0.2f});
    // The following nodes are poses for the film to move between, each with its own place, turn
    // and size.
    m.child("medal_waits", {0, 7.5f, -0.9f}, {0, 70, 0});
    m.child("medal_shown", {0, 3.95f, -0.9f}).size(2.3f);
    m.child("bone_waits", {1.6f, 6.5f, -0.9f}, {0, 0, 60});
    m.child("bone_shown", {1.62f, 2.45f, -0.9f}).size(1.f);
    m.child("bone_bitten", {1.62f, 1.3f, -0.95f}, {0, 0, 8}).size(0.62f);
    m.child("bone_half", {1.62f, 1.35f, -0.9f}, {0, 0, -12}).size(0.4f);
    // Tiny rather than zero, since a scale of zero cannot be inverted.
    m.child("bone_gone", {1.64f, 1.4f, -0.6f}).size(0.01f);
    // The awards hang on nodes looked up by name, so those have to be made first.
    m["medal_waits"].child("award_dummy01");
    m["bone_waits"].child("award_bone_dummy");
}

void levelAward(Model& m) {
    stage(m, 0xEE5F78);
    m.child("cam_near", {0, 3.1f, -8.6f}).lookAt({0, 2.6f, 0});
    // Book and dvd each have three poses: above the picture, large in the middle, and smaller and
    // further out to leave room for the cup.
    m.child("book_waits", {-1.6f, 8.5f, 0}, {0, 0, 30});
    m.child("dvd_waits", {1.6f, 8.5f, 0}, {0, 0, -30});
    m.child("book_shown", {-0.95f, 4.3f, -0.3f}, {0, 0, 5}).size(1.9f);
    m.child("dvd_shown", {0.9f, 4.3f, -0.3f}, {0, 0, -5}).size(1.7f);
    m.child("book_aside", {-1.65f, 4.3f, 0.4f}, {0, 0, 8}).size(1.3f);
    m.child("dvd_aside", {1.55f, 4.3f, 0.4f}, {0, 0, -8}).size(1.2f);
    m.child("cup_shown", {0, 3.25f, -0.4f}).size(1.55f);
    Node& cup = m.child("cup_waits", {0, 8, -0.4f}).child("cup_lvl3");
    cup += rewards::cup();
    cup +=
        flat({{0, 0}, {0.2f, 0}, {0.3f, -0.55f}, {0.19f, -0.47f}, {0.11f, -0.58f}}, kRed).at(0, 0.88f, -0.48f).pair();
    cup.child("XXkokarda2", {0, 0.88f, -0.5f}) += picture("cup_kokarda_lvl1", 0.7f, 0.7f);
}

} // namespace

BLORVY_MODELS {
    define("rewards/ceremony", ceremony);
    define("rewards/level_award", levelAward);
    define("reward_word_medal", medal);
}

} // namespace blorvy::models
