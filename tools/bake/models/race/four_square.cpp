// The school yard of four square: the pux's court in front, and the dog's smaller one behind it.
#include "bake/models/kit/kit.h"

namespace blorvy::models::race {
namespace {

// The side of one square. Centres lie half of it, 1.65, from the middle of the court, so the
// colliders of neighbours meet without a gap.
constexpr float kSquare = 3.3f;

// Both courts get the same child names, so a square is told apart by its parent node, FS_mat_1 or
// FS_mat_2.
void addCourt(Node& court) {
    struct Square {
        const char* name;
        float x, z;
        Color color;
    };
    // The x and z are signs, not distances. A z of -1 is the front row, because the camera stands
    // at z -12.4.
    const Square squares[] = {{"4sqare_ja", 1, -1, kWater},
                              {"4sqare_ba", -1, -1, kCoral},
                              {"4sqare_jf", 1, 1, kViolet},
                              {"4sqare_bf", -1, 1, kGo}};
    court += box({2 * kSquare + 0.4f, 0.16f, 2 * kSquare + 0.4f}, kWhite, 0.08f).at(0, 0.02f, 0);
    for (const Square& s : squares) {
        const Vec3 centre = Vec3(s.x, 0, s.z) * (kSquare / 2);
        Node& square = court.child(s.name, centre).collider({kSquare, 0.6f, kSquare}, {0, 0.3f, 0});
        square += extrude(roundedRect(kSquare - 0.16f, kSquare - 0.16f, 0.3f), 0.16f, s.color, 0.05f)
                      .turn(90, 0, 0)
                      .at(0, 0.12f, 0);
        square += flat(star(0.8f), s.color.lighter(0.25f)).turn(90, 0, 0).at(0, 0.205f, 0);
        // The card is wider than the star and lies just above it, so it covers the star while
        // shown. The heights 0.205, 0.22 and 0.24 keep the layers from flickering through each
        // other.
        square.child("card") += flat(roundedRect(2.75f, 2.75f, 0.4f), kPaper).unlit().turn(90, 0, 0).at(0, 0.22f, 0);
        // Drawn long, since the ground is seen at a slant.
        square.child("holder", {0, 0.24f, 0.15f}, {90, 0, 0}).child("letter") += quad(2.6f, 2.9f);
        // On the near edge, where a figure hides nothing of the square behind, and at its outer corner, where it
        // leaves the word on the square in view; on a front square not so far out that the picture's edge cuts it.
        const float outward = s.z < 0 ? 1.45f : 1.6f;
        // Hangs on the court, not on the square, so the centre is added again. The front right
        // square gives x 1.65 + 1.45 = 3.1 and z -1.65 - 1.5 = -3.15, just inside its near edge.
        court.child(std::string("jumppos_") + s.name, centre + Vec3(s.x * outward, 0.24f, -1.5f), {0, 180, 0});
    }
}

Shape school() {
    const Shape pane = kit::window(1.3f, 1.4f, kWhite.alpha(0));
    return box({13, 4.6f, 4}, 0xFFD9A0).at(0, 2.3f, 0) + box({13.8f, 0.5f, 4.8f}, kCoral, 0.2f).at(0, 4.7f, 0) +
           box({13.1f, 0.7f, 4.1f}, 0xE8A867).at(0, 0.35f, 0) + kit::door(kWater).at(0, 0, -2.06f) +
           pane.at(2.3f, 2.2f, -2.02f).row(2, {2.3f, 0, 0}).pair();
}

Shape hopscotch() {
    Shape all;
    for (int i = 0; i < 9; ++i)
        all += flat(i % 2 ? star(0.3f) : heart(0.26f), festive(i).lighter(0.35f))
                   .turn(90, scatter(i, -40, 40), 0)
                   .at(float(i - 4) * 0.85f, 0.03f, -5 - 0.35f * float(i % 2));
    return all;
}

// Both nodes share place and turn, but the size goes to the named one alone.
void addFigurePlaces(Model& m, const std::string& name, const std::string& start, Vec3 at, float size) {
    m.child(start, at, {0, 180, 0});
    m.child(name, at, {0, 180, 0}).size(size);
}

void yard(Model& m) {
    m += ground(60, 50, kGrass, 4).at(0, -0.05f, 12);
    // The sand reaches from z -8 to 12. The path below continues from 12 to 17, where the school's
    // front wall stands.
    m += flat(roundedRect(13, 20, 3), 0xF2D9B0).turn(90, 0, 0).at(0, 0, 2) + hopscotch();
    m += school().at(0, 0, 19) + kit::fence({-12, 0, 14}, {-2, 0, 14}).pair() +
         ground(2.4f, 5, 0xF2D9B0).at(0, 0, 14.5f);
    m += kit::tree(2).size(1.15f).at(-8, 0, 12.5f) + kit::tree(5, 0xFFA9CB).size(1.15f).at(8.2f, 0, 12.8f) +
         kit::farTree(1).size(1.5f).at(10.5f, 0, 18).pair() + kit::bush(1).at(3.6f, 0, 15.6f).pair() +
         kit::bush(3).at(7.2f, 0, 7).pair() + kit::meadow(9, 1.2f, 12, 2).size(1.4f).at(0, 0, 13) +
         kit::bench().turn(0, -12, 0).at(-3.4f, 0, 11.4f);
    // The band is painted before the turn, so it tilts with the ball. Radius and height are both
    // 0.42, which rests the ball on the ground.
    m += sphere(0.42f, kRed, 12)
             .patches([](Vec3 p) { return std::abs(p.x) < 0.12f ? kWhite : kRed; })
             .turn(0, 20, 30)
             .at(4.5f, 0.42f, 2.2f) +
         shadow(0.5f).at(4.5f, 0.02f, 2.2f);
    m.child("fans", {-3.4f, 0.3f, 11.3f}, {0, -12, 0}) += kit::crowd(2, 4).size(0.95f);
    m.child("balloons", {5.8f, 0, 10.6f}) +=
        kit::balloon(kPink).size(1.3f).turn(0, 0, 12) + kit::balloon(kSun).size(1.45f).turn(0, 0, -10);
    // The nodes are found by name, so these strings must match the children above. The periods 4
    // and 1 both divide the loop's 4 seconds, so it closes without a jump.
    m.loop("breeze", 4).motion([](float t) {
        return turn("balloons", {0, 0, 5 * wave(t, 4)}) + shift("fans", {0, 0.04f * wave(t, 1), 0});
    });

    // This court ends at z 2.6 and the small one begins near 5.4. The pux and the dog stand in the
    // strip between.
    addCourt(m.child("FS_mat_1", {0, 0, -0.9f}));
    addCourt(m.child("FS_mat_2", {3.7f, 0, 7.6f}).size(0.62f));
    addFigurePlaces(m, "Puxpos", "PuxposBegin", {-1.5f, 0, 3.4f}, 1.1f);
    addFigurePlaces(m, "DogPos", "DogPosBegin", {0.5f, 0, 3.3f}, 1.1f);
    m.child("coach", {-3.9f, 0, 5.6f}, {0, 160, 0}).size(1.25f);
    m.child("camera", {0, 9.8f, -12.4f}).lookAt({0, 0.6f, 3.4f});
}

} // namespace

BLORVY_MODELS {
    define("race/foursquare", yard);
}

} // namespace blorvy::models::race
