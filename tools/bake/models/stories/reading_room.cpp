/*
 * Builds two scenes in a library, the gauges that fill up, and extra gestures for both pux
 * figures. The scenes share library(), which places its furniture by the back wall, and add named
 * nodes for figures, cameras and pictures. The gauges are models of their own; readingRoom() only
 * gives mounts for them, so their length must agree with the machine's screen.
 */
#include "bake/models/cast/pux.h"
#include "bake/models/kit/kit.h"

/// The story bot's library: once with the bot on the floor, and once with it at the top of its reading machine.
namespace blorvy::models {
namespace {

constexpr float kPageMiddle = 2.7f, kBarHeight = 2.95f, kBarFullAt = 3.3333f;
constexpr Color kCabinet = 0x7A58E0, kScreen = 0x4A3AA0;

// Books are 0.18 thick and the first is centred at 0.09, so the pile stands on y = 0 and three
// books are 0.54 high. The seed picks colours and turns.
Shape bookPile(int count, int seed) {
    Shape pile;
    for (int book = 0; book < count; ++book)
        pile += (box({0.9f, 0.18f, 0.62f}, festive(seed + book * 2 + book / 3)) +
                 box({0.84f, 0.11f, 0.62f}, kPaper).at(0.02f, 0, -0.012f))
                    .turn(0, scatter(seed + book, -22, 22), 0)
                    .at(0, 0.09f + 0.18f * book, 0);
    return pile;
}

Shape library(float backWall) {
    constexpr float kDepth = 16;
    // The room is centred on its origin, so half its depth is taken off to land its back on
    // backWall: 4 - 8 = -4.
    Shape all = kit::room({12, 9, kDepth}, 0xBFE9F5).at(0, 0, backWall - kDepth / 2);
    all += kit::bookcase(2, 5, 1).at(-2.75f, 0, backWall - 0.4f) + kit::bookcase(2, 5, 4).at(2.75f, 0, backWall - 0.4f);
    all += kit::pottedPlant().at(-2.5f, 4.1f, backWall - 0.4f) + bookPile(3, 2).at(2.5f, 4.1f, backWall - 0.4f);
    all += kit::bunting({-4, 6.5f, backWall - 0.2f}, {4, 6.5f, backWall - 0.2f}, 0.6f);
    return all;
}

void pumpRoom(Model& m) {
    m += library(4) + kit::window(2.2f, 2.2f).at(0, 3.7f, 3.95f) + kit::rug(2.3f).at(0, 0, -0.4f);
    m += (bookPile(3, 0).at(-1.9f, 0, -3) + kit::toyBlock(kSun).turn(0, 20, 0).at(-0.9f, 0, -3.3f)).size(0.7f);
    m.child("dummy_forPux", {-1.05f, 0, -0.2f}, {0, 148, 0});
    m.child("bot_pos", {1.05f, 0, 0.7f}, {0, 200, 0}).size(1.15f);
    m.child("dog_dummy", {1.05f, 0, -1.9f}, {0, 228, 0}).size(0.62f);
    m.child("StartPos", {-0.75f, 1, -0.75f});
    m.child("EndPos", {1.05f, 2.85f, 0.7f});
    m.child("camera", {0, 2.9f, -8.8f}).lookAt({0, 2, 0});
}

Shape readingMachine() {
    Shape all = box({3.3f, 3.9f, 1.3f}, kCabinet, 0.22f, 2).at(0, 2.5f, 0.72f) + shadow(2.2f).at(0, 0, 0.7f);
    all += extrude(roundedRect(2.54f, 3.23f, 0.12f), 0.04f, kScreen).at(0, kPageMiddle, 0.05f);
    // Four columns by seven rows: spark 27 gets column 3 and row 6. The offsets 40 and 80 keep the
    // numbers for size, x and y apart.
    for (int spark = 0; spark < 28; ++spark)
        all += flat(star(scatter(spark, 0.04f, 0.08f)), kScreen.lighter(0.25f))
                   .at(-1.05f + 0.7f * (spark % 4) + scatter(spark + 40, -0.12f, 0.12f),
                       1.35f + 0.45f * (spark / 4) + scatter(spark + 80, -0.1f, 0.1f), 0.02f);
    all += box({3.5f, 0.62f, 1.6f}, kCabinet.darker(0.25f), 0.14f).at(0, 0.72f, 0.68f);
    for (int lamp = 0; lamp < 6; ++lamp)
        all += sphere(0.085f, festive(lamp), 10).at(-0.65f + 0.26f * lamp, 0.86f, -0.12f);
    all += cylinder(0.3f, 0.45f, kSun, 12, 0.08f).at(1.2f, 0, 0.5f).pair();
    all += tube(curve({{1.6f, 3.4f, 0.7f}, {2, 3.3f, 0.7f}, {2.05f, 2.4f, 0.7f}, {1.6f, 2.1f, 0.7f}}), 0.11f, kSun, 8)
               .pair();
    all += torus(0.46f, 0.07f, kSun).at(0, 4.43f, 0.6f);
    // The badges under the bars differ in shape as well as colour.
    all += extrude(star(0.105f), 0.04f, kGo.lighter(0.2f)).at(-1.335f, 1.16f, 0).unlit();
    // Paired before it is moved, the slanted bar and its mirror image make a cross; paired
    // afterwards, they would end up on opposite sides.
    all += box({0.17f, 0.045f, 0.04f}, kCoral).turn(0, 0, 45).pair().at(1.335f, 1.16f, 0).unlit();
    return all;
}

void readingRoom(Model& m) {
    m += library(2.2f) + readingMachine() + kit::rug(2.4f, kPink).at(0, 0, -2.9f);
    m += bookPile(2, 3).size(0.8f).at(0.25f, 0, -4.3f);
    m.child("book_anchor", {0, kPageMiddle, 0});
    m.child("poolplanelefttop", {-1.26f, kPageMiddle + 0.945f, 0});
    m.child("poolplanerightbottom", {1.26f, kPageMiddle - 0.945f, 0});
    // A bar of kBarHeight ends at 1.32 + 2.95 = 4.27, just under the screen's top edge at 4.315.
    m.child("mount_green_statusbar", {-1.345f, 1.32f, 0.02f});
    m.child("mount_red_statusbar", {1.345f, 1.32f, 0.02f});
    m.child("endstatus_pos", {0, 1.5f, -0.06f});
    // This is 0.69 below the cabinet's top at 4.45, so the figure's lower part is sunk in the
    // machine, inside the ring.
    m.child("bot_pos", {0, 3.76f, 0.6f}, {0, 180, 0}).size(0.6f);
    m.child("PuxPos", {-1.25f, 0, -3.7f}, {0, 50, 0}).size(0.9f);
    m.child("DogPos", {1.25f, 0, -3.5f}, {0, 215, 0}).size(0.62f);
    m.child("VIruCamTrgIn", {0, kPageMiddle + 0.117f, -6.82f});
    m.child("VIruCamTrgOut", {0, 3, -13}).lookAt({0, 2.2f, 0});
}

/// A groove whose filling grows along y through the clip.
void addGauge(Model& m, float width, float length, Color colour, const std::string& clip, Vec3 at = {},
              Vec3 degrees = {}) {
    Node& groove = m.child("groove", at, degrees);
    groove += flat(roundedRect(width, length + 0.04f, width * 0.4f), kInk).at(0, length / 2, 0).unlit();
    // The quad is moved up by half the length, so scaling y makes it grow from the lower end and
    // not from its middle.
    groove.child("filling", {0, 0, -0.01f}) +=
        quad(width - 0.04f, length - 0.02f).gradient(colour, colour.lighter(0.3f)).at(0, length / 2, 0).unlit();
    // Linear growth makes time a measure of progress: half of kBarFullAt, about 1.667, gives a bar
    // about half full. The empty pose stands for full size, and the start is 0.001 because a scale
    // of 0 cannot be inverted.
    m.clip(clip, kBarFullAt + 0.1f, Wrap::Clamp)
        .keys({{0, scale("filling", {1, 0.001f, 1})}, {kBarFullAt, {}, Ease::Linear}});
}

/// What the pux does while it remarks on a page.
void addRemarks(Model& m) {
    using namespace pux;
    const std::pair<const char*, Pose> poses[] = {
        {"gesture_a", arms(45, 25, 50) + look(-5, 0, 8)},
        {"gesture_b", arm(Left, 75, -20) + look(0, -15) + lean(0, -10)},
        {"gesture_c", arms(90, 10, 0, 20) + feelers(-10, 15) + look(-8)},
        {"gesture_d", arm(Right, 15, 60, 95) + look(4, 8, -10)},
        {"speak_a", arm(Right, 30, 30, 60) + lean(5)},
        {"speak_b", arm(Left, 30, 30, 60) + look(0, 0, 7)},
    };
    // The keyed pose starts and ends at rest, is reached at 0.35 and held until 1.2. The motion
    // adds a small movement of the head on top.
    for (const auto& [name, pose] : poses)
        m.clip(name, 1.6f).keys({{0, {}}, {0.35, pose, Ease::Back}, {1.2, pose}, {1.6, {}}}).motion([](float t) {
            return look(3 * wave(t, 0.4f));
        });
}

} // namespace

BLORVY_MODELS {
    define("stories/pump_room", pumpRoom);
    define("stories/reading_room", readingRoom);
    define("sb_statusbar_green", [](Model& m) { addGauge(m, 0.15f, kBarHeight, 0x2DDB6C, "status"); });
    define("sb_statusbar_red", [](Model& m) { addGauge(m, 0.15f, kBarHeight, kRed, "status"); });
    define("sb_endstatusbar", [](Model& m) {
        // Turned by -90 the bar grows along +x, from -1.05 over 2.1 to 1.05, which centres it on
        // its node.
        addGauge(m, 0.26f, 2.1f, 0x2DDB6C, "Take 001", {-1.05f, 0, 0}, {0, 0, -90});
    });
    extend({pux::kBoy, pux::kGirl}, addRemarks);
}

} // namespace blorvy::models
