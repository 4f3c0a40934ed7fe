/*
 * Turns lists of stops, given in frames, into the clips of a rescue stage. layOut comes first: it
 * creates the mounts whose rest positions and scales Rescue reads when a track is added. Rescue's
 * methods add motions to one shared clip and return the object for chaining; most of them pass
 * through move, which samples the track with stopAt and expresses it relative to the node's rest.
 * The shapes in `tool` are plain geometry that can be handed to prop.
 */
#include "bake/models/rescue/stage.h"

#include <algorithm>

namespace blorvy::models::rescue {
namespace {

// The hero and the animal arrive 6 frames after the last cue, so the final 14 of these 20 frames
// hold the pose.
constexpr float kFrameRate = 30, kFramesAfterLastCue = 20, kPopFrames = 4;
/// The rest size of a prop: too small to see, but still something to scale up.
constexpr float kHidden = 0.001f;
constexpr float kHeroSize = 1.15f, kPhotoAnimalSize = 1.3f;

// The track must be sorted by frame and not empty. Before its first stop and after its last it
// holds that stop; in between, the ease of the stop ahead applies. If two stops share a frame, the
// later one wins from that frame on, which allows a jump.
Stop stopAt(const Track& track, float frame) {
    const auto next = std::ranges::find_if(track, [frame](const Stop& stop) { return stop.frame > frame; });
    if (next == track.begin()) return track.front();
    if (next == track.end()) return track.back();
    const Stop& last = *(next - 1);
    const float t = ramp(frame, last.frame, next->frame, next->ease);
    return {frame, glm::mix(last.at, next->at, t), glm::mix(last.turn, next->turn, t),
            glm::mix(last.size, next->size, t)};
}

} // namespace

Rescue::Rescue(Model& model, int number, float lastCue)
    : mModel(model), mClip(model.clip("rescue" + std::to_string(number), (lastCue + kFramesAfterLastCue) / kFrameRate)),
      mNumber(number), mLastCue(lastCue) {}

// The given stops must lie between frame 0 and 6 frames past the last cue, or the track is no
// longer sorted.
Rescue& Rescue::hero(Track track) {
    track.insert(track.begin(), {0, kHome});
    track.push_back({mLastCue + 6, kHeroEnd});
    return move("mount_Pux", track);
}

Rescue& Rescue::animal(Track track) {
    const std::string mount = "mount_animal" + std::to_string(mNumber);
    track.insert(track.begin(), {0, mModel[mount].position});
    // Sizes are factors on the rest scale, so the division makes animals of any stage equally
    // large in the photo: a mount of scale 0.65 gets the factor 2.
    track.push_back({mLastCue + 6, kAnimalEnd, {}, kPhotoAnimalSize / mModel[mount].scale.x});
    return move(mount, track);
}

Rescue& Rescue::move(const std::string& node, const Track& track) {
    // Tracks hold absolute places but a motion adds to the rest, hence the subtraction. The rest
    // is read now, so the node must already be in its final place.
    mClip.motion([node, track, rest = mModel[node].position](float t) {
        const Stop now = stopAt(track, t * kFrameRate);
        return shift(node, now.at - rest) + turn(node, now.turn) + scale(node, std::max(now.size, kHidden));
    });
    return *this;
}

// Before `frame` the first stop holds the node at full size, and after the shrinking the last one
// keeps it hidden.
Rescue& Rescue::vanish(const std::string& node, float frame, float frames) {
    const Vec3 rest = mModel[node].position;
    return move(node, {{frame, rest}, {frame + frames, rest, {}, 0}});
}

Rescue& Rescue::prop(const std::string& name, const Shape& shape, Track track) {
    mModel.child(name).size(kHidden) += shape;
    // Cancels the tiny rest scale: size 1 becomes the factor 1000. This has to precede the two
    // stops added below, whose 1 means the hidden rest size.
    for (Stop& stop : track) stop.size /= kHidden;
    const Stop first = track.front(), last = track.back();
    track.insert(track.begin(), {first.frame - kPopFrames, first.at, first.turn, 1});
    track.push_back({last.frame + kPopFrames, last.at, last.turn, 1});
    return move(name, track);
}

Rescue& Rescue::rock(const std::string& node, Vec3 degrees, float period, float from, float to) {
    mClip.motion([=](float t) {
        const float frame = t * kFrameRate;
        return turn(node, degrees * wave(frame - from, period) * during(frame, from, to, 2));
    });
    return *this;
}

// The cylinder is one unit long and rests at the origin, so it can be stretched and shifted
// directly to the two points.
Rescue& Rescue::rope(const std::string& name, const Track& from, const Track& to) {
    mModel.child(name).size(kHidden) += cylinder(0.04f, 1, kSand.darker(0.15f), 5);
    mClip.motion([=](float t) {
        const float frame = t * kFrameRate;
        const Vec3 start = stopAt(from, frame).at, span = stopAt(to, frame).at - start;
        // The lower limit avoids a division by zero when both ends meet.
        const float length = std::max(glm::length(span), 0.01f);
        // Outside this window the factor 1 leaves the rope at its invisible rest size. Inside, the
        // direction becomes a tilt from upright and then a heading: a span of (0, 0, 2) gives 90
        // and 0 degrees.
        const bool shown = frame >= to.front().frame && frame <= to.back().frame;
        return shift(name, start) +
               turn(name, Vec3(std::acos(span.y / length), std::atan2(span.x, span.z), 0) * (180 / kPi)) +
               scale(name, shown ? Vec3(1, length, 1) / kHidden : Vec3(1));
    });
    return *this;
}

void layOut(Model& m, const StageLayout& layout, const std::vector<std::string>& bobbing) {
    m.child("mount_Pux", kHome, {0, 180, 0}).size(kHeroSize);
    for (size_t i = 0; i < layout.animals.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        m.child("mount_animal" + number, layout.animals[i], {0, 180, 0}).size(layout.animalSize);
        m.child("mount_sign" + number,
                layout.animals[i] + Vec3(i == 2 ? 0.3f : 0.55f, 1.65f, -0.5f) * layout.animalSize)
            .size(layout.animalSize * 0.6f);
    }
    // A quarter farther from the target than camPos2, on the same line of sight.
    m.child("camPos1", layout.camera + (layout.camera - layout.lookAt) * 0.25f).lookAt(layout.lookAt);
    m.child("camPos2", layout.camera).lookAt(layout.lookAt);
    constexpr float kPhotoHalfHeight = 3.3f;
    // Half the height divided by the tangent of half the angle: 40 degrees give about 9.07.
    const float distance = kPhotoHalfHeight * cosDeg(layout.fieldOfView / 2) / sinDeg(layout.fieldOfView / 2);
    m.child("camPosPhoto", kHome + Vec3(0, 1.3f, -distance));
    m.child("mount_bee1", {5, 5, -2}, {0, -90, 0});
    m.child("mount_bee2", {1.25f, 3.2f, -2.6f}, {20, -115, 0});

    m.clip("intro", 2).motion([](float t) {
        const float away = 1 - ramp(t, 0, 1.6f, Ease::Out);
        // The height falls with the square, so the hero glides in on a curve and rests from 1.6
        // seconds on.
        return shift("mount_Pux", {-8 * away, 4 * away * away, 0});
    });
    // The loop holds exactly two waves of 2.4 seconds, so it repeats without a jump. The list is
    // copied because the motion outlives the argument.
    m.loop("idle", 4.8f).motion([bobbing](float t) {
        Pose pose = shift("mount_Pux", Vec3(0));
        for (const std::string& node : bobbing) pose += shift(node, {0, 0.09f * wave(t, 2.4f), 0});
        return pose;
    });
}

namespace tool {
namespace {

constexpr Color kSteel = 0xC5CCE0;

Shape handle(float length, Color color) {
    return capsule({0, -0.15f, 0}, {0, length, 0}, 0.075f, color);
}

} // namespace

Shape hook() {
    return handle(1.2f, kCoral) + tube(arc(0.32f, -90, 170, 8), 0.07f, kSteel).at(0, 1.52f, 0);
}

// The rung count is rounded down: a length of 2 gives four, the highest at 1.9.
Shape ladder(float length) {
    return rod({0.42f, 0, 0}, {0.42f, length, 0}, 0.07f, kCoral).pair() +
           rod({-0.42f, 0.4f, 0}, {0.42f, 0.4f, 0}, 0.06f, kSun).row(int(length / 0.5f), {0, 0.5f, 0});
}

Shape scissorBlade() {
    return extrude({{-0.09f, -0.2f}, {0.09f, -0.2f}, {0.1f, 0.4f}, {0, 0.95f}, {-0.1f, 0.4f}}, 0.05f, kSteel) +
           torus(0.18f, 0.06f, kRed, 12).turn(90, 0, 0).at(0, -0.4f, 0);
}

Shape reel() {
    return (cylinder(0.42f, 0.2f, kCoral, 14, 0.05f) + cylinder(0.28f, 0.23f, kPaper, 12) +
            cylinder(0.08f, 0.45f, kViolet, 6).at(0.3f, 0, 0))
        .turn(-90, 0, 0);
}

Shape slingshot() {
    return handle(0.35f, kWood) +
           tube(curve({{0, 0.35f, 0}, {0.26f, 0.5f, 0}, {0.3f, 0.9f, 0}}, 3), 0.065f, kWood).pair() +
           rod({0.3f, 0.85f, 0}, {0, 0.62f, -0.2f}, 0.03f, kRed).pair();
}

Shape noose() {
    return torus(0.6f, 0.05f, kSand.darker(0.15f), 16, 5).turn(-12, 0, 0);
}

Shape straw(Vec3 to) {
    Shape stripes;
    for (int i = 0; i < 10; ++i) stripes += rod(to * (i / 10.f), to * ((i + 1) / 10.f), 0.09f, i % 2 ? kRed : kWhite);
    return stripes;
}

Shape lifeRing() {
    return torus(0.75f, 0.24f, kRed, 16).patches([](Vec3 p) { return (p.x > 0) == (p.z > 0) ? kRed : kWhite; });
}

// The pale core sticks out 0.02 at both ends and shows as cut wood.
Shape log(float length) {
    return cylinder(0.4f, length, kWood.darker(0.2f), 10) + cylinder(0.31f, length + 0.04f, kSand, 10).at(0, -0.02f, 0);
}

Shape fanStand() {
    return cylinder(0.4f, 0.12f, kViolet) + handle(1.1f, kViolet) +
           torus(0.66f, 0.05f, kViolet).turn(90, 0, 0).at(0, 1.3f, -0.1f);
}

// Centred on the origin, apart from the stand, so the blades can spin about their hub.
Shape fanBlades() {
    return ellipsoid({0.18f, 0.3f, 0.04f}, kSun, 8).at(0, 0.3f, 0).ring(3, {0, 0, 1}) + sphere(0.12f, kCoral, 8);
}

Shape hairdryer() {
    return handle(0.5f, kViolet) + capsule({-0.1f, 0.55f, 0}, {0.5f, 0.55f, 0}, 0.28f, kPink, 10, 0.17f);
}

Shape hammer() {
    return handle(1.1f, kWood) + box({0.8f, 0.42f, 0.42f}, kRed, 0.1f).at(0, 1.15f, 0);
}

Shape magnet() {
    return tube(arc(0.38f, 180, 360, 8), 0.16f, kRed, 8).at(0, 0.4f, 0) +
           (cylinder(0.16f, 0.3f, kRed, 8) + cylinder(0.165f, 0.25f, kWhite, 8).at(0, 0.3f, 0))
               .at(0.38f, 0.4f, 0)
               .pair();
}

Shape knife() {
    return handle(0.25f, kCoral) +
           extrude({{-0.08f, 0.3f}, {0.18f, 0.3f}, {0.17f, 0.8f}, {-0.08f, 1.15f}}, 0.05f, kSteel);
}

// The arc starts at x 0, right above the handle.
Shape crowbar() {
    return handle(1.2f, kRed) + tube(arc(0.2f, 180, 20, 5), 0.07f, kSteel).at(0.2f, 1.25f, 0);
}

} // namespace tool
} // namespace blorvy::models::rescue
