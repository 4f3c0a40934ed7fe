/*
 * Builds the two forms of a letter: flat sprites with their strokes, and a balloon mesh blended
 * between a limp and a full shape. `MorphLetter` loads both shapes once, keeps only the limp one's
 * node in the scene, and `Morph` then replaces that node's mesh.
 */
#include "letters/scenes/letter_shapes.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "letters/strokes/letter_info.h"

namespace blorvy {
namespace {

size_t vertexCount(const MeshPtr& mesh) {
    size_t count = 0;
    // A missing mesh counts as 0, so it shows up in the log.
    if (mesh)
        for (const auto& part : mesh->parts()) count += part.vertices.size();
    return count;
}

} // namespace

// The case picks both the folder and the strokes: "a" gives "letters/a" with
// "letters/_centerline_a", or the same names under "uppercase/".
void FullLetter::Create(const std::string& aLetter, bool aLower) {
    const std::string folder = aLower ? "letters/" : "uppercase/";
    mSprite.Init(10, 10, folder + aLetter);
    mCenterLine.Init(10, 10, folder + "_centerline_" + aLetter);
    mLetter.Init(Vec2(0));
    for (const auto& stroke : letterInfo::strokes(aLetter, !aLower)) mLetter.AddLetterPart(Vec2(0), stroke, {1, -1});
    mSfx = "CCH_" + aLetter;
}

MorphLetter::MorphLetter(const std::string& aLetter, Vec3 aPos, bool aCapital, float aScale) {
    const std::string path = (aCapital ? "morphCapital/capital_" : "morph/") + aLetter;
    mLetterBase = scene::instantiate(path + (aCapital ? "_BEGIN" : "_begin"));
    mLetterBase->localPosition = aPos;
    mLetterBase->localScale = Vec3(0.18f * aScale);
    mShape = mLetterBase->find("mesh");
    if (mShape) mBegin = mShape->mesh;

    // Instantiated only to get at its mesh. `mEnd` shares ownership of that, so the node can go at
    // once.
    Node& full = scene::instantiate(path + (aCapital ? "_END" : "_end"));
    if (const Node* shape = full.find("mesh")) mEnd = shape->mesh;
    full.destroyNow();
    // The two shapes must match vertex for vertex; the log shows a pair that does not.
    log::info("ML:{} : {}", vertexCount(mBegin), vertexCount(mEnd));
}

MorphLetter::~MorphLetter() {
    // The handle may be empty if the node is already gone.
    if (Node* base = mLetterBase.get()) base->destroy();
}

void MorphLetter::Morph(float aTime) {
    // `mBegin` is set only when `mShape` was found, so this also covers the use of `mShape` below.
    if (!mBegin || !mEnd) return;
    // Starts from a copy of the limp shape, so calls do not add up: a vertex going from 0 to 2 is
    // at 0.5 for time 0.25, whatever came before.
    auto parts = mBegin->parts();
    for (size_t part = 0; part < std::min(parts.size(), mEnd->parts().size()); ++part) {
        auto& vertices = parts[part].vertices;
        const auto& full = mEnd->parts()[part].vertices;
        for (size_t i = 0; i < std::min(vertices.size(), full.size()); ++i)
            vertices[i].position = lerp(vertices[i].position, full[i].position, aTime);
    }
    mShape->mesh = std::make_shared<Mesh>(std::move(parts));
}

} // namespace blorvy
