/*
 * Builds a room around a large easel and registers it as a model. Shapes from the kit and a few
 * local helpers make the scenery, and artRoom then adds named nodes without shapes, which mark
 * places in the set. The easel and the nodes for drawing and story are both placed from the same
 * canvas centre, and the story's corners also use the sheet's depth, so the nodes follow the easel
 * if those constants change.
 */
#include "bake/models/kit/kit.h"

namespace blorvy::models {
namespace {

const Vec3 kCanvasCentre{0, 4.15f, 0};
constexpr float kCanvasSide = 4.6f, kSheetDepth = 0.62f;

Shape paintPot(Color paint) {
    return cylinder(0.3f, 0.48f, kPaper, 12, 0.04f) + cylinder(0.31f, 0.22f, paint, 12).at(0, 0.1f, 0) +
           dome({0.27f, 0.08f, 0.27f}, paint).at(0, 0.48f, 0) + shadow(0.45f);
}

Shape easel() {
    const float half = kCanvasSide / 2;
    // The board's front face is at 0.76 - 0.12 = 0.64, so the sheet at 0.62 lies just in front of
    // it, towards the camera. The clips reach forward to 0.5 and so overlap the sheet.
    const Shape sheet = quad(kCanvasSide, kCanvasSide, 0xFFFDF6).unlit().at(0, 0, kSheetDepth);
    const Shape board = box({kCanvasSide + 0.4f, kCanvasSide + 0.4f, 0.24f}, kWood, 0.1f).at(0, 0, 0.76f);
    const Shape clips = box({0.6f, 0.3f, 0.2f}, kCoral, 0.08f).at(1.4f, half + 0.05f, 0.6f).pair();
    const Shape ledge = box({kCanvasSide + 0.7f, 0.2f, 0.7f}, kWood, 0.08f).at(0, -half - 0.25f, 0.55f);
    return (sheet + board + clips + ledge).at(kCanvasCentre) +
           (capsule({1.9f, 0, 0.9f}, {0.5f, 7.2f, 1.1f}, 0.14f, kWood) + shadow(0.5f).at(1.9f, 0, 0.9f)).pair();
}

Shape splashes() {
    const Color colors[] = {kPink, kSun, kWater, kViolet, kGrass, kCoral};
    Shape all;
    // Each disc lies 0.001 higher than the one before, so that overlapping discs never share a
    // plane and flicker.
    for (int i = 0; i < 14; ++i)
        all += disc(scatter(i, 0.14f, 0.36f), colors[i % 6], 12)
                   .at(scatter(i + 30, -3, 3), 0.02f + i * 0.001f, scatter(i + 60, -2.5f, 3));
    return all;
}

void artRoom(Model& m) {
    m += kit::room({13, 12, 11}, 0xCFEFE0).at(0, 0, -1) + easel() + splashes();
    m += kit::bunting({-4.4f, 9.2f, 4}, {4.4f, 9.2f, 4}, 0.7f) + kit::bookcase(2, 2, 3).at(-2.6f, 0, 3.9f) +
         kit::pottedPlant().at(3, 0, 3.6f) + kit::toyBlock(kViolet).turn(0, 20, 0).at(0.2f, 0, 2.6f);
    m += paintPot(kCoral).at(1.8f, 0, -1.1f) + paintPot(kSun).at(1.1f, 0, -0.6f) + paintPot(kWater).at(0.5f, 0, -1.1f);
    m.child("PuxPos", {-0.95f, 0, -1.1f}, {0, 168, 0}).size(0.82f);
    // The drawing's own origin lies a little off the middle of its canvas.
    m.child("drawLetterRoot", kCanvasCentre + Vec3(0.15f, 0.2f, 0));
    // A story is shown on the easel's sheet, 4:3 and a little inside its edges.
    constexpr float kStoryWidth = kCanvasSide - 0.2f, kStoryHeight = kStoryWidth * 3 / 4;
    // The corners are relative to the canvas centre: with a width of 4.4 and a height of 3.3 they
    // lie at 2.2 and 1.65 to either side of it.
    Node& canvas = m.child("DrawingPlane", kCanvasCentre);
    canvas.child("poolplanelefttop", {-kStoryWidth / 2, kStoryHeight / 2, kSheetDepth});
    canvas.child("poolplanerightbottom", {kStoryWidth / 2, -kStoryHeight / 2, kSheetDepth});
    m.child("NearTarget", {0, 3.55f, -9.9f});
    m.child("FarTarget", {0, 3.9f, -12});
}

} // namespace

BLORVY_MODELS {
    define("letters/art_room", artRoom);
}

} // namespace blorvy::models
