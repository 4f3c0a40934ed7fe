/*
 * Animates the ball, its reflections on the wall, the floor tiles and the lamps, both during a
 * song and at rest. The owner calls startShow and stopShow; the methods of update() then read the
 * shared musicIsPlaying, floorLightPattern and stroboscope. The colour of the disco light has one
 * source at a time: the stroboscope if it is on, else the floor if it has a single colour, else
 * ChangeLight. A swipe sets sweepSpeed and inertia, which drive the ball and the wall together, so
 * followSwipe runs first.
 */
#include "games/rescue_dance/dance/disco_lights.h"

#include "engine/clock.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "foundation/assets.h"

namespace blorvy::dance {
namespace {

// MAXPATTERNS is the end of the random range and not part of it: the picks 0 to 4 are the sparkle,
// the single colour and the first three entries of kPatterns.
constexpr int kTiles = 40, MAXPATTERNS = 5, kReflections = 8;
constexpr float ANIM_FREQ = 0.1f;
constexpr Rect kBallArea{0.35f * kScreenWidth, 0.17f * kScreenHeight, 0.3f * kScreenWidth, 0.17f * kScreenHeight};
/// The stroboscope flickers five times a second, so it must stay faint.
constexpr Color kStrobeSun{0.5f, 0.5f, 0.6f}, kStrobeDark{0.75f, 0.75f, 0.85f};

constexpr Color floorColors[] = {Color::hex(0xFFEF00), Color::hex(0xFD0011), Color::hex(0xFFAF00),
                                 Color::hex(0x19FFFF), Color::hex(0x68C204), Color::hex(0x1A55F1),
                                 Color::hex(0x9E00D7), Color::hex(0xFF00F2), Color::hex(0x071942)};

/// Frames of one digit for each tile, row by row, that picks from `floorColors`. A short frame repeats.
using Pattern = std::vector<std::string_view>;
// clang-format off
const Pattern kPatterns[] = {
    {"00000000" "01111110" "01222210" "01233210" "01233210", "33333333" "30000003" "30111103" "30122103" "30122103",
     "22222222" "23333332" "23000032" "23011032" "23011032", "11111111" "12222221" "12333321" "12300321" "12300321"},
    {"77777777" "66666666" "55555555" "44444444" "33333333", "66666666" "55555555" "44444444" "33333333" "77777777",
     "55555555" "44444444" "33333333" "77777777" "66666666", "44444444" "33333333" "77777777" "66666666" "55555555",
     "33333333" "77777777" "66666666" "55555555" "44444444"},
    {"23455432", "52344345", "45233254", "34522543"},
    {"01234568"}, // a rainbow that stands still; it lies beyond `MAXPATTERNS`
};
// clang-format on
constexpr int kSparkle = 0, kOneColour = 1, kFirstOfPatterns = 2;

Node* findEither(std::string_view name, std::string_view other) {
    Node* node = scene::find(name);
    return node ? node : scene::find(other);
}

Light* lightOf(std::string_view name) {
    const Node* node = scene::find(name);
    return node ? node->get<Light>() : nullptr;
}

} // namespace

// Whatever the scene or the assets lack is left out, so the lists may be shorter than these counts
// and the handles empty.
void DiscoLights::onCreate() {
    discoLight = lightOf("light");
    sunLight = lightOf("napfeny");
    discoBall = findEither("disco_gomb", "discogomb");
    wall = findEither("floor_2_dup", "wall");
    for (int i = 0; i < kTiles; ++i)
        if (Node* tile = scene::find("Plane" + std::to_string(i))) tiles.emplace_back(tile);
    for (int i = 0; i < kReflections; ++i)
        if (TexturePtr spots = AB::Load<Texture>("gfx/dance/spots" + std::to_string(i)))
            reflectionTextures.push_back(std::move(spots));
}

void DiscoLights::startShow() {
    musicIsPlaying = true;
    // Until this first change the floor keeps the pattern it has, which after stopShow is the
    // sparkle.
    after(float(Random::range(2, 10)), [this] { ChangeFloorLightPattern(); });
}

void DiscoLights::stopShow() {
    // This also drops the timer that would end the stroboscope, which is why StopStroboscope is
    // called directly below.
    cancelTimers();
    musicIsPlaying = false;
    // Together with the full inertia this lets the ball coast to a halt rather than stop dead.
    sweepSpeed = 40;
    inertia = 1;
    ballTapped = true;
    StopStroboscope();
    floorLightPattern = kSparkle;
}

void DiscoLights::startStroboscope() {
    if (!musicIsPlaying) return;
    // The colour is saved only on the first tap. A second one during the flicker would save
    // kStrobeSun, and the sun would never get its own colour back.
    if (sunLight && !stroboscope) {
        sunLightColor = sunLight->color;
        sunLight->color = kStrobeSun;
    }
    stroboscope = true;
    after(5, [this] { StopStroboscope(); });
}

void DiscoLights::StopStroboscope() {
    if (sunLight && stroboscope) sunLight->color = sunLightColor;
    stroboscope = false;
}

void DiscoLights::update() {
    followSwipe();
    ChangeLight();
    UpdateBall();
    UpdateWall();
    UpdateFloor();
    UpdateStroboscope();
}

void DiscoLights::followSwipe() {
    // The swipe has to begin on the ball but may end anywhere.
    if (input::pressed() && kBallArea.contains(input::position())) mSwipeStart = input::position().x;
    if (input::released() && mSwipeStart) {
        // A swipe over half the screen to the right gives 100 degrees a second, one to the left a
        // negative speed. A tap without movement gives 0 and so halts a coasting ball.
        sweepSpeed = 200 * (input::position().x - *mSwipeStart) / kScreenWidth;
        mSwipeStart.reset();
        if (sweepSpeed != 0) {
            inertia = 1;
            ballTapped = true;
        }
    }
    inertia *= frames::damping(0.97f);
    // Damping alone would only approach 0, and UpdateBall waits for exactly 0 to clear ballTapped.
    if (inertia < 0.001f) inertia = 0;
}

void DiscoLights::setDiscoLight(Color color) {
    if (discoLight) discoLight->color = color;
}

void DiscoLights::ChangeLight() {
    if (stroboscope) return;
    if (!musicIsPlaying) return setDiscoLight(kWhite);
    // The three channels run at different rates, so the mixed colour keeps drifting.
    mPhases += Vec3(1.2f, 1, 1.5f) * Time::delta();
    const auto level = [](float phase) { return 0.5f + 0.5f * std::sin(phase); };
    if (floorLightPattern != kOneColour) setDiscoLight({level(mPhases.x), level(mPhases.y), level(mPhases.z)});
}

void DiscoLights::UpdateBall() {
    if (musicIsPlaying) {
        // One turn takes four seconds, whatever the last swipe was.
        discoBallAngle -= 90 * Time::delta();
    } else if (ballTapped) {
        discoBallAngle -= Time::delta() * inertia * sweepSpeed;
        ballTapped = inertia > 0;
    }
    if (discoBall) discoBall->localRotation = euler(0, discoBallAngle, 0);
}

void DiscoLights::UpdateWall() {
    if (ballTapped || musicIsPlaying) wallTime += Time::delta();
    // The reflections slow down with the ball: the interval is 0.1 seconds at inertia 1, 0.25 at
    // 0.5 and close to 0.5 at the end.
    const float animFreq = ANIM_FREQ * (ballTapped ? std::max(1.f, 5 - 5 * inertia) : 1);
    if (wallTime < animFreq || !wall || reflectionTextures.empty()) return;
    wallTime = 0;
    const int count = static_cast<int>(reflectionTextures.size());
    // Adding count - 1 is one step back without a negative index: with 8 textures, 0 becomes 7.
    wallTextureIndex = (wallTextureIndex + (ballTapped && sweepSpeed <= 0 ? count - 1 : 1)) % count;
    wall->forEachMaterial([&](Material& material) {
        material.color.a = 1;
        material.texture = reflectionTextures[wallTextureIndex];
    });
}

void DiscoLights::paintTile(Node& tile, Color face, Color glow) {
    // The face and the glow are separate materials; a tile that lacks one of them keeps its look.
    if (tile.materials.size() < 2) return;
    tile.materials[0].color = face;
    tile.materials[1].color = glow.withAlpha(musicIsPlaying ? 0.3f : 0.2f);
}

void DiscoLights::UpdateFloor() {
    floorTime += Time::delta();
    if (floorTime <= 0.3f) return;
    floorTime = 0;

    const auto anyColour = [&] { return musicIsPlaying ? Random::pick(floorColors) : kWhite; };
    // Picked once per change, so that all tiles share it and the disco light can match it.
    const Color fcolor = floorLightPattern == kOneColour ? anyColour() : kWhite;
    if (floorLightPattern == kOneColour && !stroboscope) setDiscoLight(fcolor);
    std::string_view frame;
    if (floorLightPattern >= kFirstOfPatterns) {
        const Pattern& pattern = kPatterns[floorLightPattern - kFirstOfPatterns];
        // Counts on without limit and is brought into range here, so patterns may have any number
        // of frames above 0.
        frame = pattern[pattern1Index++ % pattern.size()];
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i]) continue;
        const bool sparkles = floorLightPattern == kSparkle;
        // In the frame "23455432" tile 10 takes place 10 % 8 = 2, the digit 4, and so
        // floorColors[4]. The digits must stay below the number of colours.
        const Color face = sparkles ? anyColour() : frame.empty() ? fcolor : floorColors[frame[i % frame.size()] - '0'];
        paintTile(*tiles[i], face, sparkles ? anyColour() : face);
    }
}

void DiscoLights::ChangeFloorLightPattern() {
    floorLightPattern = Random::range(0, MAXPATTERNS);
    // Each pattern begins with its first frame.
    pattern1Index = 0;
    // The method keeps itself going with a new delay each time, until stopShow cancels the timers.
    after(float(Random::range(3, 6)), [this] { ChangeFloorLightPattern(); });
}

void DiscoLights::UpdateStroboscope() {
    strobeTime += Time::delta();
    if (strobeTime <= 0.1f) return;
    strobeTime = 0;
    if (!stroboscope) return;
    // Switching every tenth of a second makes one full flicker last about 0.2 seconds. Once
    // stroboscope is off, ChangeLight or the floor takes the light over again.
    strobeLight = !strobeLight;
    setDiscoLight(strobeLight ? kWhite : kStrobeDark);
}

} // namespace blorvy::dance
