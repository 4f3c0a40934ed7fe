// What a pux does in the pool. Its carrier stays on the start point, so these clips hold the whole way.
#include "bake/models/cast/pux.h"
#include "bake/models/pool/landmarks.h"

namespace blorvy::models::pool {
namespace {

using namespace pux;

constexpr float kBounceSeconds = 0.9f, kBounceHeight = 0.75f;
/// A bounce starts and ends at its lowest; the feet are on the board for this long on either side.
constexpr float kContact = 0.1f;
// Seconds into a dive: the feet leave the board at 0.2, the hips reach the water at 1.1, and the
// rest is spent sinking.
constexpr float kDiveSeconds = 1.3f, kTakeOff = 0.2f, kEntry = 1.1f;
// The height of the feet at the end of a dive. The climb out of the water starts from the same
// height, so the two clips join.
constexpr float kUnderWater = -2.7f;

/// The feet at a point of the set. The carrier is turned half round.
Pose standingAt(Vec3 point) {
    // Because of that half turn, x and z change sign and y does not. The tip of the board is
    // (3.15, 1.1, -3.4) from the start point and becomes a travel of (-3.15, 1.1, 3.4).
    const Vec3 way = point - kStartPoint;
    return travel({-way.x, way.y, -way.z});
}

// The shadow is a part of its own and has to be raised to whatever the pux stands on. Above the
// deck it is also drawn smaller, to fit the treads and the board.
Pose shadowOn(float height) {
    return shift("shadow", {0, height, 0}) + scale("shadow", height > 0 ? 0.75f : 1.f);
}

Pose noShadow() {
    return scale("shadow", 0.01f);
}

Pose landed() {
    return crouch(42) + squash(0.1f) + lean(10) + arms(15, -25, 15) + feelers(22, 30);
}

Pose stretched() {
    return arms(75, 15) + squash(-0.09f) + feelers(-14, 8) + look(-6);
}

Pose tucked() {
    return legs(80, 105) + arms(5, 55, 55) + lean(14) + feelers(-20, 15);
}

// Three hops up the treads, then a short walk to the tip of the board, where pool_wait and the
// bounces take over.
void addClimb(Model& m) {
    struct Hop {
        Vec3 to;
        float end, height;
    };
    // `end` is the time in the clip at which a hop lands, not its length: the second hop runs from
    // 0.24 to 0.46.
    const std::vector<Hop> hops{{kTreads[0], 0.24f, 0.28f}, {kTreads[1], 0.46f, 0.28f}, {kTreads[2], 0.7f, 0.3f}};
    const float top = hops.back().end;
    m.clip("climbup", 1.2f).motion([=](float t) {
        const Pose facing = tumble(0, -80 * during(t, 0, top + 0.12f, 0.14f));
        Vec3 from = kStartPoint;
        float start = 0;
        for (const Hop& next : hops) {
            // The first hop that has not ended is the current one, while `from` and `start` carry
            // the landing before it. At t = 0.3 that is the second hop, 0.06 / 0.22 or about 27%
            // done, so the shadow still lies on the first tread.
            if (t < next.end) {
                const float done = ramp(t, start, next.end, Ease::Linear), air = hop(t, start, next.end);
                return facing + standingAt(glm::mix(from, next.to, done)) + lift(next.height * air) +
                       shadowOn(done < 0.5f ? from.y : next.to.y) + (legs(40, 70) + arms(45, 30) + feelers(-16)) * air +
                       crouch(26) * ((1 - air) * ramp(t, 0, 0.1f));
            }
            from = next.to;
            start = next.end;
        }
        // Here `from` is the last tread. The crouch begins at the full 26 with which the last hop
        // landed and fades within 0.1 seconds, so there is no jerk between hop and walk.
        return facing + standingAt(glm::mix(from, kTip, ramp(t, top, 1.2f))) + shadowOn(kTip.y) +
               striding(0.3f, 1)(t) * during(t, top, 1.2f, 0.1f) + crouch(26) * (1 - ramp(t, top, top + 0.1f));
    });

    // The waves have periods of 1, 2 and 4 seconds, which all divide the loop's 4, so the end
    // meets the beginning.
    m.loop("pool_wait", 4).hold(standingAt(kTip) + shadowOn(kTip.y)).motion(breathing(2)).motion([](float t) {
        return crouch(9 + 7 * wave(t, 1)) + arms(16 + 7 * wave(t, 1, 0.1f)) + look(5, 14 * wave(t, 4), 4 * wave(t, 2));
    });
}

/// All bounces agree while the feet are on the board, so one can take over from another there.
void addBounce(Model& m, const std::string& name, const Pose& inAir, Vec3 turns) {
    // Only the pose at 0.45 and the turning differ between bounces. `turns` counts whole turns
    // about each axis; a fraction would make the loop jump where it starts again.
    constexpr float kLanding = kBounceSeconds - kContact;
    const Pose touching = crouch(14) + arms(35, 5) + feelers(-4, -10);
    m.loop(name, kBounceSeconds)
        .hold(standingAt(kTip) + shadowOn(kTip.y))
        .keys({{0, landed()},
               {0.2, stretched(), Ease::Out},
               {0.45, inAir},
               {kLanding, touching},
               {kBounceSeconds, landed(), Ease::Out}})
        .motion([=](float t) {
            // The dip is deepest exactly where the loop restarts. The first hop supplies its
            // second half, from 0 to 0.1, and the other its first half, from 0.8 to 0.9. The
            // shadow sinks with it, since it lies on the board.
            const float dip = kDip * (hop(t, -kContact, kContact) + hop(t, kLanding, kBounceSeconds + kContact));
            // The turn is finished at 0.76, a little before the feet touch the board at 0.8.
            const Vec3 turned = turns * (360 * ramp(t, 0.14f, kLanding - 0.04f));
            // The flight from 0.1 to 0.8 is highest at 0.45, the time of the inAir key.
            return lift(kBounceHeight * hop(t, kContact, kLanding) - dip) + shift("shadow", {0, -dip, 0}) +
                   tumble(turned.x, turned.y, turned.z);
        });
}

/// From the tip to `entry`, where the hips meet the water, and on down.
Clip::Layer flight(Vec3 entry, float height) {
    return [=](float t) {
        const Vec3 feet = entry - Vec3(0, kHipHeight, 0);
        const Vec3 point = glm::mix(kTip, feet, ramp(t, kTakeOff, kEntry, Ease::Linear));
        // This takes the feet from wherever they are at entry down to exactly kUnderWater,
        // whatever the entry height.
        const float sunk = (feet.y - kUnderWater) * ramp(t, kEntry, kDiveSeconds, Ease::Linear);
        return standingAt(point) + lift(height * hop(t, kTakeOff, kEntry) - kDip * hop(t, 0, kTakeOff) - sunk) +
               noShadow();
    };
}

// Unlike addBounce, this takes the turn in degrees, as a dive need not end upright. `early` is
// held from 0.5 to 0.8 and has become `late` by 1.05, just before the water.
void addDive(Model& m, const std::string& name, const Pose& early, const Pose& late, Vec3 degrees) {
    m.clip(name, kDiveSeconds)
        .keys({{0, crouch(14)},
               {0.1, landed()},
               {0.28, stretched()},
               {0.5, early, Ease::Back},
               {0.8, early},
               {1.05, late}})
        .motion(flight(kJumpReference, 1.9f))
        .motion([=](float t) {
            const Vec3 turned = degrees * ramp(t, 0.3f, kEntry);
            return tumble(turned.x, turned.y, turned.z) + eyesShut(ramp(t, 0.8f, 0.9f));
        });
}

/// A slip and a flapping drop from the end of the board. It is played at double speed.
void addTumble(Model& m) {
    constexpr float kSeconds = 2.6f;
    // The entry is at z = -1, closer to the board than the -2.6 of a proper dive, and the arc is
    // lower.
    const Clip::Layer fall = flight({0, kFloatLevel, kTip.z - 1.3f}, 1.0f);
    m.clip("failjump", kSeconds)
        .keys({{0, crouch(14)}, {0.2, landed()}, {0.6, look(14) + feelers(0, 35)}})
        .motion([=](float t) {
            const float flapping = ramp(t, 0.35f, 0.6f), beat = wave(t, 0.5f);
            // The flight is stretched by 1.8, so it meets the water at 1.98 and is over at 2.34.
            // std::min then holds its last position until the clip ends at 2.6.
            return fall(std::min(t / 1.8f, kDiveSeconds)) +
                   (arms(65 + 35 * beat, 10) + leg(Left, 30 + 40 * beat, 45) + leg(Right, 30 - 40 * beat, 45) +
                    tumble(-28 * ramp(t, 0.8f, 2), 0, 12 * wave(t, 1.1f))) *
                       flapping;
        });
}

void addSwim(Model& m) {
    constexpr float kSeconds = 1.15f, kSurfaced = 0.25f, kAtSide = 0.75f, kOut = 1.07f, kAfloat = -0.85f;
    m.clip("climbfromwater", kSeconds).motion([=](float t) {
        Vec3 point = glm::mix(kJumpReference, kPoolSide, ramp(t, 0.08f, kAtSide));
        // Replaces the height that came from the line between the two points, so only x and z of
        // kPoolSide count. The feet rise from the depth of a finished dive to kAfloat and stay
        // there while swimming.
        point.y = glm::mix(kUnderWater, kAfloat, ramp(t, 0.05f, kSurfaced, Ease::Out));
        // From kOut on this is the start point itself, so the clip leaves the body on its carrier
        // with no travel left over.
        point = glm::mix(point, kStartPoint, ramp(t, kAtSide, kOut, Ease::Linear));
        const float swimming = 1 - ramp(t, kAtSide - 0.08f, kAtSide + 0.08f), air = hop(t, kAtSide, kOut);
        const float stroke = wave(t, 0.36f);
        // It swims away from the camera, and turns back to it as it hops out.
        return standingAt(point) + lift(0.95f * air) + tumble(0, 150 * (1 - ramp(t, kAtSide, kOut))) +
               (lean(28) + look(-22) + arm(Left, 45, 70 + 55 * stroke) + arm(Right, 45, 70 - 55 * stroke) +
                feelers(-25)) *
                   swimming +
               (arms(70, 10) + legs(30, 55)) * air + landed() * (0.6f * hop(t, kOut - 0.04f, kSeconds)) +
               noShadow() * (1 - ramp(t, kOut - 0.12f, kOut));
    });
}

void addDivingClips(Model& m) {
    addClimb(m);
    addBounce(m, "bouncing", arms(82, 10, 0, 18) + legs(8, 26, 16) + feelers(0, 18), Vec3(0));
    addBounce(m, "bouncingflip", tucked(), {-1, 0, 0});
    addBounce(m, "bouncingspin", arms(85) + leg(Left, 25, 65), {0, 1, 0});
    // The mirror image of the spin above: the other leg is bent and the turn has the opposite
    // sign.
    addBounce(m, "bouncingspinccw", arms(85) + leg(Right, 25, 65), {0, -1, 0});

    const Pose arrow = arms(108, 12) + squash(-0.06f) + feelers(0, -10), star = arms(88) + legs(0, 0, 38);
    addDive(m, "jumpintowater", star, tucked(), {-15, 0, 0});
    addDive(m, "jumpkungfu", leg(Right, 88, 0, 20) + leg(Left, -20, 95) + arm(Right, 15, 85) + arm(Left, 60, -30, 80),
            stretched(), {0, 360, 0});
    addDive(m, "jumpswandive", arms(88, -20) + lean(-16) + look(-22) + legs(-14), arrow, {165, 0, 0});
    // 900 degrees is two and a half turns, so the pux enters upside down, with its arms stretched
    // out in `arrow`. The 1080 of the twirls is three full turns about the upright axis.
    addDive(m, "jumptriple", tucked(), arrow, {900, 0, 0});
    addDive(m, "jumptwirls", star, arrow, {0, 1080, 0});
    addTumble(m);
    addSwim(m);
}

} // namespace

BLORVY_MODELS {
    extend({pux::kBoy, pux::kGirl}, addDivingClips);
}

} // namespace blorvy::models::pool
