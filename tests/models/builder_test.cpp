/*
 * Builds shapes and models in code and checks the geometry and what the engine makes of it. Shapes
 * are judged by their signed volume, while models are written with toGlb to a temporary content
 * folder and read back through the engine, which tests writer and loader together. Scene and
 * assets are global, so the loading tests set the content folder first and clear both at the end.
 */
#include "bake/models/builder/model.h"
#include "engine/animation.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/inner/model.h"
#include "engine/scene.h"
#include "support/folders.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace blorvy::models {
namespace {

/// Positive only when the triangles face outward.
float volumeOf(const Shape& shape) {
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin. On a
    // closed mesh the parts outside the shape cancel out, and triangles wound inward make the sum
    // negative.
    float volume = 0;
    for (const Mesh& mesh : shape.meshes)
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const auto corner = [&](size_t k) { return mesh.vertices[mesh.indices[i + k]].position; };
            volume += glm::dot(corner(0), glm::cross(corner(1), corner(2))) / 6;
        }
    return volume;
}

TEST(Shapes, AreClosedAndFaceOutward) {
    // The notch leaves 4 - 1 = 3 of the 2 by 2 square, so an extrusion of depth 2 has volume 6.
    const Outline clockwiseL{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    const std::tuple<const char*, Shape, float> cases[] = {
        {"sphere", sphere(1, kRed, 48), 4.19f},
        {"box", box({1, 2, 3}, kRed), 6},
        {"rounded box", box({2, 2, 2}, kRed, 1, 8), 4.19f},
        {"capsule", capsule({0, 0, 0}, {0, -2, 0}, 1, kRed, 48), 10.47f},
        {"cone", cone(1, 3, kRed, 48), 3.14f},
        {"torus", torus(2, 0.5f, kRed, 48, 48), 9.87f},
        {"lathe", lathe({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kRed, 48), 3.14f},
        {"concave extrusion", extrude(clockwiseL, 2, kRed), 6},
        {"tube", tube({{0, 0, 0}, {0, 0, 50}}, 0.5f, kRed, 48), 39.7f},
        {"mirrored pair", box({1, 1, 1}, kRed).at(2, 0, 0).pair(), 2},
    };
    // A face whose plane passes through the origin adds nothing to the sum, so its absence would
    // go unnoticed; moving the shape away exposes it. The 2 percent leave room for flat facets on
    // curved shapes.
    for (const auto& [name, shape, volume] : cases)
        EXPECT_NEAR(volumeOf(shape.at(1, 2, 3)), volume, volume * 0.02f) << name;
}

TEST(Models, ReachTheEngineAsAuthored) {
    Model model;
    Node& arm = model.child("arm", {1, 2, 3}, {0, 90, 0}).collider({1, 2, 3}, {4, 0, 0});
    arm += quad(2, 2, kRed).at(5, 0, 0) + quad(1, 1, kBlue) + quad(1, 1).slot("screen");
    arm.child("tip", {0, 0, 1}).hidden();
    model.loop("swing", 1).keys({{0, {}}, {1, turn("arm", {0, 180, 0}), Ease::Linear}});

    const test::TemporaryFolder folder;
    files::setContentFolder(folder.path());
    ASSERT_TRUE(files::write(folder.path() / "thing.glb", toGlb(model)));
    blorvy::Node& thing = scene::instantiate("thing");

    const blorvy::Node& loaded = thing.require("arm");
    // The red and the blue quad share one primitive and the quad with a slot gets its own, so
    // three quads give two materials.
    ASSERT_EQ(loaded.materials.size(), 2u) << "colours share a primitive";
    EXPECT_EQ(loaded.materials[1].name, "screen");
    EXPECT_FLOAT_EQ(loaded.mesh->bounds().max.x, 6);
    EXPECT_EQ(loaded.collider->center, Vec3(4, 0, 0));
    EXPECT_FALSE(thing.require("tip").isActiveSelf());
    // The arm's 90 degrees about y carry the tip's offset from z to x: (1, 2, 3) + (1, 0, 0).
    EXPECT_LT(glm::distance(thing.require("tip").position(), {2, 2, 3}), 1e-4f);
    thing.animation().sample("swing", 0.5f);
    // Half of the 180 degree key comes on top of the arm's authored 90, so the offset now points
    // along negative z: (1, 2, 3) - (0, 0, 1).
    EXPECT_LT(glm::distance(thing.require("tip").position(), {1, 2, 2}), 1e-4f);
    EXPECT_EQ(thing.animation()["swing"].wrap, blorvy::Wrap::Loop);
    engine::shutDown();
    assets::clear();
}

TEST(Models, FiguresThatNameOneFileForTheirClipsMoveByTheSameClipsReadOnce) {
    Model clips;
    clips.child("arm");
    clips.loop("swing", 1).keys({{0, {}}, {1, turn("arm", {0, 180, 0}), Ease::Linear}});
    Model figure;
    figure.child("arm", {1, 0, 0}).child("tip", {0, 0, 1}) += quad(1, 1, kRed);
    // The capitals differ from the file name written below, so the reference has to be found
    // without regard to case.
    figure.clipsIn = "Shared/Clips";

    const test::TemporaryFolder folder;
    files::setContentFolder(folder.path());
    ASSERT_TRUE(files::write(folder.path() / "shared/clips.glb", toGlb(clips)));
    ASSERT_TRUE(files::write(folder.path() / "boy.glb", toGlb(figure)));
    ASSERT_TRUE(files::write(folder.path() / "girl.glb", toGlb(figure)));
    figure.clipsIn = "loop";
    ASSERT_TRUE(files::write(folder.path() / "loop.glb", toGlb(figure)));
    figure.clipsIn = "nowhere";
    ASSERT_TRUE(files::write(folder.path() / "lost.glb", toGlb(figure)));

    const ModelPtr boy = assets::model("boy"), girl = assets::model("girl");
    ASSERT_TRUE(boy && girl);
    ASSERT_EQ(boy->clips.size(), 1u);
    EXPECT_EQ(boy->clips, girl->clips);
    EXPECT_EQ(boy->clips, assets::model("shared/clips")->clips);
    blorvy::Node& thing = scene::instantiate("boy");
    thing.animation().sample("swing", 0.5f);
    EXPECT_LT(glm::distance(thing.require("tip").position(), {2, 0, 0}), 1e-4f);

    // A file that names itself, or a file that is not there, leaves the figure unreadable, and says why.
    const test::LogCapture logged;
    EXPECT_FALSE(assets::findModel("loop"));
    EXPECT_FALSE(assets::findModel("lost"));
    const auto said = [&](const char* words) {
        return std::ranges::any_of(logged.errors,
                                   [&](const std::string& line) { return line.find(words) != std::string::npos; });
    };
    EXPECT_TRUE(said("its clips are in files that name each other"));
    EXPECT_TRUE(said("the file of its clips, \"nowhere\", cannot be read"));
    engine::shutDown();
    assets::clear();
}

TEST(Models, RefuseClipsThatCouldNotPlay) {
    Model model;
    model.child("twin");
    model.child("twin");
    // One name fits two nodes and the other none. Both are refused when the model is written, not
    // when the clip is added.
    for (const char* node : {"twin", "nobody"}) {
        Model copy = model;
        copy.clip("go", 1).hold(shift(node, {1, 0, 0}));
        EXPECT_THROW(toGlb(copy), std::runtime_error) << node;
    }
    // A repeated clip name, in contrast, is refused at once.
    model.clip("go", 1);
    EXPECT_THROW(model.clip("go", 2), std::runtime_error);
}

} // namespace
} // namespace blorvy::models
