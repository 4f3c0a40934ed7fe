/*
 * Builds the pool's scene and runs what moves in it: the gliding camera, the drifting water, the
 * one-shot effects and the floating boards. build() instantiates the set, and onCreate() fills the
 * handles that the other methods dereference. Each update() eases the camera towards the current
 * view, shifts the water and drops the handles of boards that are gone. floatBoards() turns faces
 * into boards that can be tapped, and the calls that sink, hide, show or remove them go over the
 * list that FloatingLetters() copies out.
 */
#include "games/pool/pool_set.h"

#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "curriculum/dataset.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/geometry.h"
#include "foundation/palette.h"
#include "foundation/timers.h"

#include <fmt/format.h>

namespace blorvy {
namespace {

// Limits the rim colours as well as the boards. A fifth board would need another colour and the
// landmarks PoolPositions5_0 to PoolPositions5_4.
constexpr size_t kMostBoards = 4;
constexpr Color kRims[kMostBoards] = {ui::kAgain, ui::kPurple, ui::kSun, ui::kPink};
/// For each view. The choices are in the second only, so the camera hurries there.
constexpr float kCameraEase[] = {0.05f, 0.13f};

/// The order of what is drawn see-through, from the water up.
enum Layer { kGlints = -3, kFoam = -2, kRings = -1, kPrint = 1 };

/// Plays its model's clip once, fading towards the end, and removes it.
class Effect final : public Component {
public:
    void onCreate() override { node().animation().play("play"); }

    void update() override {
        Animation& animation = node().animation();
        if (!animation.isPlaying()) return node().destroy();
        // Full strength until 60% of the clip, then down to nothing: at 0.6 this gives 2.5 * 0.4 =
        // 1, at 0.8 it gives 0.5.
        const float alpha = std::min(2.5f * (1 - animation["play"].normalizedTime()), 1.f);
        node().forEachMaterial([alpha](Material& material) { material.color.a = alpha; });
    }
};

void setLayer(Node& node, Layer layer) {
    node.forEachMaterial([layer](Material& material) { material.sortOrder = layer; });
}

// A picture of 256 by 128 gets "pool/board". A square or tall one, or none at all, gets
// "pool/ring".
Node& makeFloat(const BoardFace& face) {
    const bool isWide = face.picture && face.picture->width() > face.picture->height();
    Node& board = scene::instantiate(isWide ? "pool/board" : "pool/ring");
    setLayer(board.require("foam"), kFoam);
    Node& print = board.require("print");
    setLayer(print, kPrint);
    // Without a picture only the mesh goes. The print node itself stays, as the parent of the
    // raised letter below.
    if (face.picture)
        print.materials.front().texture = face.picture;
    else
        print.mesh = nullptr;
    if (face.letterModel.empty()) return board;

    // "uppercaseletters/A" gives "uppercaseletters/", so a vowel there is painted with
    // "uppercaseletters/red.lettercolor".
    const std::string folder = face.letterModel.substr(0, face.letterModel.find('/') + 1);
    const TexturePtr paint = AB::Load<Texture>(folder + (U::IsVowel(face.text) ? "red" : "blue") + ".lettercolor");
    scene::instantiate(face.letterModel, &print).forEachMaterial([&](Material& material) { material.texture = paint; });
    return board;
}

} // namespace

BoardFace BoardFace::ofSound(const std::string& name, bool capital) {
    const auto known = DataSet::Phonemes.find(name);
    std::string picture = known == DataSet::Phonemes.end() ? name : known->second.PostFixGfx;
    // A name that is itself a capital asks for the big picture without the flag: "A" with the
    // picture "a" becomes "a_big". Only the picture's name changes, so the board still stands for
    // "A".
    const bool startsName = name.size() == 1 && name != text::lower(name) && text::upper(picture) == name;
    if (capital || startsName) picture += "_big";
    return {name, Common::GetPhonemeTexture(picture)};
}

// A missing picture is logged and the face is still returned, so the board floats as a ring with
// nothing printed on it.
BoardFace BoardFace::ofWord(const std::string& word) {
    TexturePtr picture = AB::Load<Texture>("gfx/words/word_" + word + ".picture");
    if (!picture) Common::LogError("No texture: word_" + word + ".picture");
    return {word, std::move(picture)};
}

BoardFace BoardFace::ofLetterShape(const std::string& letter, bool capital) {
    return {letter, nullptr, (capital ? "uppercaseletters/" : "lowercaseletters/") + letter};
}

PoolSet& PoolSet::build() {
    return scene::instantiate("pool/set").add<PoolSet>();
}

void PoolSet::onCreate() {
    Environment& air = scene::environment();
    air.hazeStart = 22;
    air.hazeEnd = 85;
    air.skyLight = {0.76f, 0.77f, 0.82f};
    air.groundLight = {0.62f, 0.66f, 0.7f};

    Camera& camera = Camera::createMain(Vec3(0), kForward);
    camera.fieldOfView = 44;
    camera.nearClip = 1;
    camera.backgroundTop = Color::hex(0x62C4FF);
    camera.backgroundBottom = kWhite;
    mCamera = camera.node();
    mCamera->name = "Camera";
    CameraNodes[0] = landmark("camera0");
    CameraNodes[1] = landmark("camera1");
    // With a fraction of 1 both the aim and the camera land on view 0 at once, so the game does
    // not open with a glide from the origin.
    moveCamera(1);

    mWater = landmark("water");
    mGlints = landmark("glints");
    setLayer(*mGlints, kGlints);
    landmark("JumpingBoard").tag = "divingboard";
    node().animation()["breeze"].layer = 1;
    node().animation().play("breeze");

    mCoach = Figure::spawn(Cast::Coach, &landmark("CoachBase")).node();
    mCoach->name = "coach";
    Avatar::EnableDog("DogBase");
    Messaging::AddListener(*this);
}

// A pause also delays the clearing of dead handles, which is one reason why FloatingLetters()
// tests each handle itself.
void PoolSet::update() {
    if (Common::IsPaused()) return;
    moveCamera(kCameraEase[mView]);
    moveWater();
    std::erase_if(mBoards, [](const auto& board) { return !board; });
}

void PoolSet::moveCamera(float fraction) {
    // The camera follows an aim that follows the view, so that it both starts and stops softly.
    mAimPosition = lerp(mAimPosition, CameraNodes[mView]->position(), fraction);
    mAimRotation = slerp(mAimRotation, CameraNodes[mView]->rotation(), fraction);
    // Uses the aim that has just moved. From rest at 0.13, the first step takes the aim 13% of the
    // way but the camera only 0.13 * 0.13, about 1.7%. The fraction counts per update, not per
    // second.
    mCamera->localPosition = lerp(mCamera->localPosition, mAimPosition, fraction);
    mCamera->localRotation = slerp(mCamera->localRotation, mAimRotation, fraction);
}

void PoolSet::moveWater() {
    const float t = Time::sinceSceneStart();
    // A steady drift plus a sway, computed from the scene's time and not summed up step by step.
    // The glints drift the other way in the first coordinate, so the two layers slide over each
    // other.
    mWater->materials.front().textureOffset = {0.012f * t + 0.02f * std::sin(0.9f * t), 0.025f * std::cos(0.7f * t)};
    mGlints->materials.front().textureOffset = {0.02f * std::cos(0.8f * t) - 0.01f * t, -0.016f * t};
}

void PoolSet::bounceDivingBoard() {
    AnimationState& bounce = node().animation()["bounce"];
    // Rewinding makes a bounce that comes during the last one start over. The speed is read here,
    // so a change to divingBoardSpeed counts from the next bounce.
    bounce.time = 0;
    bounce.speed = divingBoardSpeed;
    node().animation().play("bounce");
}

// Only x and z are taken from the position; the height is the water's.
void PoolSet::splashAt(Vec3 position) {
    Node& splash = scene::instantiate("particles/Splash");
    splash.localPosition = {position.x, mWater->position().y, position.z};
    splash.add<Effect>();
    ringsAt(position);
}

void PoolSet::ringsAt(Vec3 position) {
    Node& rings = scene::instantiate("particles/Rings");
    rings.localPosition = {position.x, mWater->position().y, position.z};
    setLayer(rings, kRings);
    rings.add<Effect>();
}

void PoolSet::cheer() {
    if (Avatar::mDog) Figure::of(*Avatar::mDog).act("wave");
}

void PoolSet::floatBoards(const std::vector<BoardFace>& faces) {
    sinkBoards();
    // The count also picks the layout: three faces use PoolPositions3_0 to PoolPositions3_2. Faces
    // past the fourth are dropped, and an empty list only sinks the old boards.
    const size_t count = std::min(faces.size(), kMostBoards);
    for (size_t i = 0; i < count; ++i) {
        const Node& place = landmark(fmt::format("PoolPositions{}_{}", count, i));
        Node& board = makeFloat(faces[i]);
        board.localPosition = place.position();
        board.localScale = place.localScale;
        board.forEachMaterial([i](Material& material) { material.color = kRims[i]; }, "rim");
        // The FloatingLetter is added to the board's root, so the card's collider moves up there,
        // and its center is shifted to stay over the card.
        Node& card = board.require("card");
        board.collider = card.collider;
        card.collider.reset();
        board.collider->center = card.localPosition;
        mBoards.push_back(board.add<FloatingLetter>(faces[i].text, static_cast<int>(i)));
    }
}

// The list is a copy, so a caller may destroy boards while looping over it. Its pointers are not
// tracked: fetch them anew rather than keep them.
std::vector<FloatingLetter*> PoolSet::FloatingLetters() const {
    std::vector<FloatingLetter*> boards;
    for (const auto& board : mBoards)
        if (board) boards.push_back(board.get());
    return boards;
}

// The match is exact, capitals included, and callers must expect null.
FloatingLetter* PoolSet::boardOf(const std::string& text) const {
    for (FloatingLetter* board : FloatingLetters())
        if (board->isAfloat() && board->LetterSet == text) return board;
    return nullptr;
}

// A null `except` spares nothing, so the result of boardOf() can be passed straight in.
void PoolSet::sinkBoards(const FloatingLetter* except) {
    for (FloatingLetter* board : FloatingLetters())
        if (board != except) board->sink();
}

void PoolSet::untagBoards() {
    for (FloatingLetter* board : FloatingLetters()) board->untag();
}

void PoolSet::removeBoards() {
    for (FloatingLetter* board : FloatingLetters()) board->node().destroyNow();
}

void PoolSet::HideLetters() {
    for (FloatingLetter* board : FloatingLetters()) board->Hide();
}

void PoolSet::ShowLetters() {
    for (FloatingLetter* board : FloatingLetters()) board->Show();
}

void PoolSet::onMessage(const Message& message) {
    if (message.name == "OnWeldingStart") HideLetters();
    if (message.name == "OnWeldingEnd") ShowLetters();
}

} // namespace blorvy
