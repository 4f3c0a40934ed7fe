// The pux's home: a dressing room with a stage to turn on, and the frame with the rescued animals.
#include "bake/models/kit/kit.h"

namespace blorvy::models {
namespace {

constexpr float kWallZ = 3.5f, kStageHeight = 0.16f;
// kOnWall is shared by the frame itself and by framePos1, so the two stay in one spot.
const Vec3 kStage{0.22f, 0, 0}, kOnWall{-0.95f, 3.62f, kWallZ - 0.2f};
const Vec2 kPicture{1.5f, 1.4f};

// The origin is the top of the hook, so a shirt placed at the height of a rail hangs from it.
Shape hangingShirt(Color color) {
    const Outline shirt{{-0.2f, -0.72f}, {0.2f, -0.72f},   {0.2f, -0.38f},  {0.3f, -0.44f},  {0.38f, -0.3f},
                        {0.15f, -0.14f}, {-0.15f, -0.14f}, {-0.38f, -0.3f}, {-0.3f, -0.44f}, {-0.2f, -0.38f}};
    // The star is 0.02 thicker than the shirt and so shows on both faces.
    return extrude(shirt, 0.08f, color, 0.02f) + rod({0, 0, 0}, {0, -0.16f, 0}, 0.018f, kStone) +
           extrude(star(0.1f), 0.1f, kPaper).at(0, -0.42f, 0);
}

Shape clothesRack() {
    // The post, its ball and its foot are mirrored to the other side; the rail already spans both
    // posts and stays outside the pair.
    Shape rack = (rod({0.85f, 0, 0}, {0.85f, 1.9f, 0}, 0.05f, kPaper) + sphere(0.09f, kSun, 8).at(0.85f, 1.95f, 0) +
                  cylinder(0.22f, 0.07f, kSun).at(0.85f, 0, 0))
                     .pair() +
                 rod({-0.85f, 1.82f, 0}, {0.85f, 1.82f, 0}, 0.035f, kPaper) + shadow(0.8f).size(1.4f, 1, 0.5f);
    // Turned about its own hook before it is moved, so the hooks stay in line at steps of 0.37.
    for (int i = 0; i < 4; ++i) rack += hangingShirt(festive(i)).turn(0, -32, 0).at(-0.56f + 0.37f * i, 1.82f, 0);
    return rack;
}

Shape mirror() {
    // A torus lies flat and has to be stood up before the stretch in y makes it an oval.
    const Shape oval =
        torus(0.55f, 0.07f, kSun, 20).turn(90, 0, 0) + flat(circle(0.55f, 20), kWhite).gradient(kSky, kHorizon).unlit();
    return oval.size(1, 1.65f, 1).at(0, 1.3f, 0) + rod({0, 0, 0}, {0, 0.4f, 0}, 0.06f, kSun) +
           cylinder(0.35f, 0.08f, kSun) + shadow(0.55f);
}

Shape hatBoxes() {
    return cylinder(0.36f, 0.34f, kPink) + cylinder(0.39f, 0.09f, kPaper).at(0, 0.3f, 0) +
           (cylinder(0.26f, 0.26f, kWater) + cylinder(0.29f, 0.08f, kSun).at(0, 0.22f, 0)).at(0.03f, 0.39f, 0) +
           shadow(0.5f);
}

// Called for two nodes, each with a whole shell in the same space, differing in paint, curtains
// and stickers. Shown together they would lie in each other.
void addWall(Node& wall, Color paint, Color curtains, const Outline& sticker) {
    // The room is 2 * 3.5 + 5 = 12 deep and moved by -2.5, so it runs from z = -8.5 to 3.5 and its
    // back wall lands on kWallZ.
    wall += kit::room({9, 7.5f, 2 * kWallZ + 5}, paint).at(0, 0, -2.5f) +
            kit::window(1.15f, 1.4f, curtains).at(1.15f, 3.7f, kWallZ) + kit::rug(1.75f, curtains).at(-0.1f, 0, -0.1f);
    for (int i = 0; i < 7; ++i)
        wall += flat(sticker, i % 2 ? kSun : kPaper)
                    .turn(0, 0, scatter(i, -25, 25))
                    .at(-2.6f + 0.85f * i, 2.2f + 0.14f * (i % 2), kWallZ - 0.02f);
}

Shape backdrop(Color low, Color high, Color floor) {
    // The floor strip is 0.3 high and rests on the lower edge of the picture: from -0.7 to -0.4, a
    // hundredth in front of the sky.
    return quad(kPicture.x, kPicture.y).gradient(low, high).unlit() +
           quad(kPicture.x, 0.3f, floor).at(0, 0.15f - kPicture.y / 2, -0.01f).unlit();
}

/// Scenery pressed flat onto a backdrop.
Shape painted(const Shape& shape, float size, float x, float y) {
    // Depth shrinks to a twentieth of the other sizes, so solid scenery lies almost flat; -0.02
    // puts it in front of the floor strip.
    return shape.size(size, size, size * 0.05f).at(x, y, -0.02f);
}

// Each place is a child of its own at the same spot, so that one can be shown while the others are
// hidden.
void addBackdrops(Node& backdrops) {
    const Shape clouds = painted(kit::cloud(0), 0.1f, -0.4f, 0.5f) + painted(kit::cloud(1), 0.08f, 0.42f, 0.42f);
    const Shape pad = ellipsoid({0.2f, 0.16f, 0.02f}, kViolet.lighter(0.45f)).at(0, -0.12f, 0);
    const Shape toes = (ellipsoid({0.075f, 0.1f, 0.02f}, kViolet.lighter(0.45f)).at(0.1f, 0.2f, 0) +
                        ellipsoid({0.07f, 0.09f, 0.02f}, kViolet.lighter(0.45f)).at(0.27f, 0.07f, 0))
                           .pair();
    backdrops.child("start") += backdrop(kHorizon, kSky, kGrass) + clouds + (pad + toes).size(1.2f).at(0, 0, -0.03f);
    backdrops.child("tree") += backdrop(kHorizon, kSky, kGrass) + painted(kit::tree(1), 0.2f, 0.32f, -0.42f);
    backdrops.child("sky") +=
        backdrop(kSky, kBlue.lighter(0.2f), kWhite) + clouds + painted(kit::balloon(kCoral), 0.2f, 0.05f, 0.2f);
    // The water reaches from -0.4 to 0 and so begins where the sand strip ends.
    backdrops.child("river") +=
        backdrop(kHorizon, kSky, kSand) + clouds + quad(kPicture.x, 0.4f, kWater).at(0, -0.2f, -0.01f).unlit();
    backdrops.child("ice") +=
        backdrop(kHorizon, kViolet.lighter(0.6f), kWhite) + painted(kit::pine(true), 0.19f, 0.4f, -0.42f);
    // += hands back the node, so the bubbles below join the same child.
    Node& ocean = backdrops.child("ocean") += backdrop(kBlue, kWater.lighter(0.4f), kSand);
    for (int i = 0; i < 9; ++i)
        ocean += painted(sphere(1, kHorizon, 8), scatter(i, 0.025f, 0.05f), -0.62f + 0.155f * i,
                         scatter(i + 20, 0.1f, 0.6f));
}

void addFrame(Node& frame) {
    // The name plate's height, -1, which the plate, the animal's name and both arrows share.
    const float plateY = -kPicture.y / 2 - 0.3f;
    // The collider covers y from -1.3 to 0.9 and so takes in the name plate too. The frame gets an
    // empty path because the backdrops supply the picture.
    frame.child("bg").collider({1.85f, 2.2f, 0.1f}, {0, -0.2f, 0}) +=
        box({1.78f, 2.1f, 0.1f}, kWood, 0.05f).at(0, -0.2f, 0.07f) + kit::frame(kPicture.x, kPicture.y, "", kSun) +
        extrude(roundedRect(0.92f, 0.34f, 0.1f), 0.04f, kPaper).at(0, plateY, 0).unlit();
    frame.child("animalName", {0, plateY, -0.04f});
    Node& arrows = frame.child("arrows").hidden();
    // The side serves as a number as well: it places the button and, as the x scale, mirrors the
    // one arrow shape. The arrow's collider reaches nearer to the viewer than that of the
    // background.
    for (const Side side : {Left, Right})
        arrows.child(side == Left ? "button_left" : "button_right", {side * 0.67f, plateY, -0.06f})
            .collider({0.44f, 0.5f, 0.2f}) +=
            (extrude(circle(0.18f, 20), 0.06f, kGo, 0.015f) +
             extrude({{-0.06f, -0.1f}, {0.11f, 0}, {-0.06f, 0.1f}}, 0.1f, kWhite).unlit())
                .size(side, 1, 1);

    Node& picture = frame.child("rescueframe_all", {0, 0, -0.03f});
    addBackdrops(picture.child("backdrops"));
    Node& figures = picture.child("figures", {0, -0.62f, -0.12f});
    // Whatever is put under the two places is squeezed in depth to 0.12, about a quarter of its
    // other scale, so that it hardly stands out of the frame. The places shrink too: x = -0.6
    // becomes -0.28.
    figures.scale = {0.47f, 0.47f, 0.12f};
    figures.child("hero_pos", {-0.6f, 0, 0}, {0, 165, 0});
    figures.child("animal_pos", {0.72f, 0, 0}, {0, 205, 0});
}

void room(Model& m) {
    addWall(m.child("wall_boy"), 0xA8E0F5, kGo, star(0.15f));
    addWall(m.child("wall_girl"), 0xFFD0E2, kViolet, heart(0.13f));
    m += clothesRack().at(-1.65f, 0, 2.7f) + mirror().turn(0, 20, 0).at(1.55f, 0, 2.5f) + hatBoxes().at(1.4f, 0, 0.6f) +
         kit::bunting({-3, 5.15f, kWallZ - 0.1f}, {3, 5.15f, kWallZ - 0.1f}, 0.3f) +
         (cylinder(0.72f, kStageHeight, kPaper, 24, 0.04f) + torus(0.72f, 0.05f, kSun, 24).at(0, 0.07f, 0)).at(kStage);
    // Raised by the height of the stage, so that the feet are on its top.
    m.child("main_pux", kStage + Vec3(0, kStageHeight, 0), {0, 188, 0});
    m.child("main_dog", {-0.98f, 0.02f, -0.05f}, {0, 152, 0}).size(0.8f);
    // framePos2 is a child of the camera, so it keeps its place 3.75 ahead of it even when the
    // camera moves or turns.
    m.child("camera", {0, 2.2f, -6}).lookAt({0, 1.62f, 0}).child("framePos2", {0, 0.42f, 3.75f});
    m.child("framePos1", kOnWall);
    addFrame(m.child("RescuePictures", kOnWall));
}

} // namespace

BLORVY_MODELS {
    define("home/room", room);
}

} // namespace blorvy::models
