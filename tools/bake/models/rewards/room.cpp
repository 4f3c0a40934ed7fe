/*
 * Builds a book whose cover and leaf can move, the room where it is read, and a picture screen,
 * and registers each under its own path. The book is a tree of nodes that its clips address by
 * name, so node names and clips must change together. The room puts its fixed shapes straight into
 * the root and adds named nodes that mark places and directions.
 */
#include "bake/models/kit/kit.h"
#include "bake/models/rewards/prizes.h"

namespace blorvy::models {
namespace {

using rewards::blank;

/// The page shows 0.52 by 0.62 of the viewer's text space, whose origin is 0.01 below its middle.
constexpr float kPerTextUnit = 5, kPageWidth = 0.52f * kPerTextUnit, kPageHeight = 0.62f * kPerTextUnit;
constexpr float kBoardWidth = kPageWidth + 0.12f, kBoardHeight = kPageHeight + 0.2f;
constexpr int kLeafStrips = 4;

std::string strip(int index) {
    return index == 0 ? "leaf" : "leaf" + std::to_string(index);
}

/// The open right-hand page is centred on the origin and faces -z.
void readingBook(Model& m) {
    const float spine = -kPageWidth / 2;
    const Shape board = box({kBoardWidth, kBoardHeight, 0.06f}, kViolet, 0.028f);
    const Shape cover = blank("cover", kPageWidth - 0.08f, kPageHeight + 0.04f);
    m.child("konyv_back", {0.04f, 0, 0.2f}) += cover.turn(0, 180, 0).at(0, 0, 0.035f) + board;
    // The spine shows the left 4% of the picture in the slot that both covers use, so one picture
    // dresses the whole binding.
    m.child("konyv_gerinc", {spine - 0.03f, 0, 0.09f}) +=
        blank("cover", 0.16f, kPageHeight).uv(0, 0, 0.04f, 1).turn(0, 90, 0).at(-0.035f, 0, 0) +
        box({0.06f, kBoardHeight, 0.2f}, kViolet);
    m += box({kPageWidth, kPageHeight, 0.16f}, 0xF0E4C8).at(0.012f, -0.012f, 0.09f);
    m.child("page") += blank("page", kPageWidth, kPageHeight);
    m.child("page_plane", {0, -0.01f * kPerTextUnit, 0}, {90, 180, 0}).scale =
        Vec3(0.03f, 0.03f, 0.024f) * kPerTextUnit;

    // Measured from the hinge: -1.3 plus 1.34 puts the closed front board at x = 0.04, right over
    // the back one.
    const Vec3 middle{kPageWidth / 2 + 0.04f, 0, -0.05f};
    m.child("konyv_front", {spine, 0, -0.012f}) +=
        (cover.at(0, 0, -0.035f) + blank("name", 2.2f, 0.5f).blended().at(0, -1.32f, -0.045f) + board).at(middle) +
        quad(kPageWidth, kPageHeight).textured("rewards/endpaper").unlit().turn(0, 180, 0).at(-spine, 0, -0.012f);

    const float width = kPageWidth / kLeafStrips, share = 1.f / kLeafStrips;
    Node* parent = &m.root;
    for (int i = 0; i < kLeafStrips; ++i) {
        // Each strip hangs on the outer edge of the one before, so turning one carries the rest
        // along. The back takes its quarters in reverse order, since it is seen from behind: strip
        // 0 shows 0 to 0.25 in front and 0.75 to 1 behind.
        parent = &parent->child(strip(i), i == 0 ? Vec3(spine, 0, -0.018f) : Vec3(width, 0, 0));
        const Shape back = quad(width, kPageHeight).textured("rewards/endpaper").unlit();
        *parent += (blank("page", width, kPageHeight).uv(share * float(i), 0, share, 1) +
                    back.uv(1 - share * float(i + 1), 0, share, 1).turn(0, 180, 0))
                       .at(width / 2, 0, 0);
    }

    const Pose opened = turn("konyv_front", {0, 180, 0});
    m.clip("open", 3.33f).keys({{0, {}}, {3.33, opened}});
    // The cover is held open here, or it would lie shut over the turning leaf.
    m.clip("pageing", 2).hold(opened).motion([](float t) {
        // The outer edge lifts first and lands last.
        Pose pose = turn("leaf", {0, 180 * ramp(t, 0.15f, 1.85f), 0});
        // Bends add up along the chain: at a wave of 1 the last strip stands 3 x 16 = 48 degrees
        // past the first.
        for (int i = 1; i < kLeafStrips; ++i) pose += turn(strip(i), {0, 16 * wave(t, 2), 0});
        return pose;
    });
}

Shape furniture() {
    const Shape bracket = extrude({{0, 0}, {0.6f, 0}, {0.6f, -0.5f}}, 0.1f, kWood.darker()).turn(0, -90, 0);
    const Shape shelf = box({7.2f, 0.18f, 1}, kWood, 0.07f).at(0, 4.2f, 4) + bracket.at(2.9f, 4.12f, 3.88f).pair();
    // Board and star tilt together, by the same 10 degrees as lean in room().
    const Shape bookRest = (box({2.2f, 1.5f, 0.1f}, kWood.lighter(0.25f), 0.05f).at(0, 0.75f, 0) +
                            extrude(star(0.45f), 0.06f, kSun, 0.02f).at(0, 0.8f, -0.07f))
                               .turn(10, 0, 0)
                               .at(0, 1.5f, 2.45f) +
                           box({2.9f, 0.12f, 0.14f}, kWood.darker(0.1f), 0.04f).at(0, 1.52f, 1.9f);
    return shelf + kit::table({4.2f, 1.5f, 1.7f}, kCoral).at(0, 0, 2.4f) + bookRest +
           shadow(2.2f, 0.2f).size(1, 1, 0.5f).at(0, 0.01f, 2.4f) + kit::bookcase(1.8f, 4, 1).at(-3.2f, 0, 4.1f) +
           kit::lamp().size(1.3f).at(3.1f, 0, 3.5f) + kit::pottedPlant().size(1.2f).at(-2.9f, 0, 2.2f) +
           kit::toyBlock(kGo).turn(0, 25, 0).at(0.25f, 0, 0.9f) +
           kit::toyBlock(kWater).turn(0, -15, 0).at(-0.35f, 0, 1.1f) + kit::toyBlock(kPink).at(-0.05f, 0.5f, 1);
}

void room(Model& m) {
    // 15 deep about z = -3, the room has its back wall at z = 4.5; the shelf, the windows and the
    // stars are placed up against it.
    m += kit::room({12, 11, 15}, 0xFFDDB0).at(0, 0, -3) + kit::rug(2.9f, kWater).at(0, 0, -0.6f) + furniture();
    m += kit::window(1.5f, 1.3f).at(2.4f, 7.3f, 4.45f).pair() +
         kit::bunting({-4.5f, 8.6f, 3.9f}, {4.5f, 8.6f, 3.9f}, 0.6f);
    for (int i = -2; i <= 2; ++i)
        m += extrude(star(0.26f), 0.05f, festive(i))
                 .turn(0, 0, -12.f * float(i))
                 .at(0.62f * float(i), 6.15f - 0.11f * float(i * i), 4.46f);
    m.child("sunlight", {0, 9, -4}, {42, 22, 0});
    m.child("PuxPos", {-1.25f, 0, -0.4f}, {0, 155, 0});
    m.child("dog_dummy", {1.2f, 0, -0.4f}, {0, 205, 0});

    m.child("BookPos", {0, 5.5f, 3.85f}, {6, 0, 0}).size(0.72f).collider(Vec3(3, 3.6f, 0.6f));
    m.child("DVDSensor", {2.1f, 5.08f, 3.9f}, {6, 8, 0}).size(1.5f).collider(Vec3(1.3f, 1.2f, 0.4f));
    // 4.29 is the shelf's top: its middle at 4.2 plus half of its 0.18.
    m.child("trophy", {-2.35f, 4.29f, 3.95f}).size(1.2f) += rewards::cup();

    // The direction the page faces once tilted. Both targets below are measured along it, 5.15 and
    // 6.6 away, and share its lean.
    const Vec3 page{0, 3.17f, 2.3f}, lean{10, 0, 0}, facing = turned({0, 0, -1}, lean);
    m.child("TablePos", page, lean);
    m.child("BaseTarget", {0, 4.2f, -9.6f}).lookAt({0, 3, 2});
    m.child("BookTarget", page + facing * 5.15f, lean);
    m.child("PageingTarget", page + facing * 6.6f + Vec3(-0.35f, 0, 0), lean);
    m.child("SniffTarget", {-0.05f, 3.7f, -7.2f}).lookAt({-0.05f, 2.4f, 2});
}

/// Hangs before the camera, above the heads of the pux and the dog.
void screen(Model& m) {
    // The corners span 1.52 by 1.14, which is 4:3, and leave a rim of 0.045 on the panel behind
    // them.
    const Vec3 middle{0, 0.32f, 3};
    const Vec3 corner{0.76f, -0.57f, 0};
    m.child("canvas", middle) += box({1.61f, 1.23f, 0.02f}, kInk, 0.01f).at(0, 0, 0.015f).unlit() +
                                 capsule({-0.82f, 0.64f, 0}, {0.82f, 0.64f, 0}, 0.035f, kCoral);
    m.child("poolplanelefttop", middle - corner);
    m.child("poolplanerightbottom", middle + corner);
}

} // namespace

BLORVY_MODELS {
    define("rewards/reading_book", readingBook);
    define("rewards/room", room);
    define("rewards/screen", screen);
}

} // namespace blorvy::models
