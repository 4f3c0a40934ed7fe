// The five places where animals get into trouble, each with its three rescues.
#include "bake/models/kit/kit.h"
#include "bake/models/rescue/stage.h"

namespace blorvy::models::rescue {
namespace {

constexpr Color kBark = 0xA96B3A, kSnow = 0xF7FBFF, kIce = 0xA8E4FF;
/// From the hero's feet to its hands, and from an animal's to its waist.
const Vec3 kHands{0, 1, -0.5f}, kWaist{0, 0.6f, 0};

// Nodes and props are tied together by these names, so the prefix and number must match wherever a
// thing is made, moved or made to vanish: "vine" and 0 give the "vine0" that the third tree rescue
// removes.
std::string numbered(const char* name, int number) {
    return name + std::to_string(number);
}

// Works on its own copy, so the caller can go on using the unshifted track. Frames, turns, sizes
// and easing stay as they are, which keeps a thing that follows the shifted track in step with the
// one that follows the original.
Track shifted(Track track, Vec3 by) {
    for (Stop& stop : track) stop.at += by;
    return track;
}

/// Adds springy jumps that end at each of the places.
void addHops(Track& track, float framesEach, const std::vector<Vec3>& places) {
    // The track must already hold a stop, since the first hop starts from its back. Each place
    // adds a peak stop and a landing stop: a track that ends at frame 30, given four hops of 12
    // frames, lands at 42, 54, 66 and 78.
    for (const Vec3& place : places) {
        // A copy rather than a reference, because the first push_back may move the stops in memory
        // and the landing frame still has to be worked out from this one.
        const Stop last = track.back();
        // The peak lies halfway between the two places, 0.7 above their mean height: a hop from y
        // 5.1 to y 4 peaks at 5.25. Turn goes back to zero and size to 1, so a pose held before
        // the hops is not carried through them.
        track.push_back({last.frame + framesEach / 2, (last.at + place) / 2.f + Vec3(0, 0.7f, 0), {}, 1, Ease::Out});
        track.push_back({last.frame + framesEach, place, {}, 1, Ease::In});
    }
}

/// A stream of puffs from one point to another.
void blow(Rescue& rescue, const char* name, Color color, Vec3 from, Vec3 to, float first, float last) {
    // Eight puffs of 12 frames each, with starts spread so that the first leaves at first and the
    // last arrives exactly at last. For 32 to 92 the starts run from 32 to 80, about 6.9 frames
    // apart. The span must be longer than 12 frames, or the puffs would start together or in
    // reverse order.
    for (int i = 0; i < 8; ++i) {
        const float start = first + (last - first - 12) * i / 7;
        // The extra -1 in z tips the ring towards the camera's side, so that a puff flying
        // sideways is not seen edge on.
        rescue.prop(numbered(name, i), torus(0.3f, 0.05f, color, 12, 4).aim(to - from + Vec3(0, 0, -1)).unlit(),
                    {{start, from, {}, 0.6f}, {start + 12, to, {}, 2, Ease::Linear}});
    }
}

void tree(Model& m) {
    // The feet of the three animals. Branches, vines and rescue tracks are all worked out from
    // these points, so moving one carries most of its scenery along, but the hook, ladder and hop
    // positions below are plain numbers and have to be adjusted by hand.
    const Vec3 left{-2.9f, 3.7f, 0}, top{0, 5.1f, 0}, right{2.9f, 3.4f, 0};
    layOut(m, {{left, top, right}, 1.5f, {0, 4.2f, -9.6f}, {0, 2.3f, 0}, 70});
    m += kit::landscape(70, 4) + kit::meadow(5, 8, 22, 2).at(5.2f, 0, -1).pair() + shadow(3).at(0, 0, 2.5f);
    m += ellipsoid({2.7f, 0.03f, 2.3f}, kSand, 24).at(0, -0.02f, -1.6f) +
         ribbon(curve({{0, 0.005f, -3}, {0.5f, 0.005f, -5}, {-0.3f, 0.005f, -8}}), 1.8f, kSand);
    m += kit::bush(1).at(-4.2f, 0, 1) + kit::bush(2).at(4.4f, 0, 2) + kit::fence({-12, 0, 8}, {12, 0, 8});
    m += lathe({{1.5f, 0}, {1, 0.6f}, {0.8f, 2.5f}, {0.95f, 5}, {0.6f, 8}}, kBark).at(0, 0, 1.7f) +
         sphere(1.7f, kLeaf).gradient(kLeaf, kGrass).at(0, 8.4f, 1.2f);
    // The branch passes 0.2 below the perch, so that its thickness comes up to the animal's feet.
    // The sign of beyond says which way it grows: with -1.1 for the left perch the curve comes in
    // from x -1.8, passes under the animal and ends at x -4.
    const auto branch = [](Vec3 from, Vec3 perch, float beyond) {
        const Vec3 under = perch - Vec3(0, 0.2f, 0);
        return tube(curve({from, under - Vec3(beyond, 0.05f, -0.2f), under + Vec3(beyond, 0.05f, 0)}), 0.4f, kBark, 8,
                    0.16f);
    };
    m += branch({0, 2.4f, 1.7f}, left, -1.1f) + branch({0, 2.2f, 1.7f}, right, 1.1f) +
         branch({-0.3f, 4, 1.5f}, top, 0.7f);
    // The crown is a row of 13 balls along a parabola, highest at i = 6 and 2.7 lower at both
    // ends. Odd balls are lifted by 0.7 and even ones dropped by 0.7, which breaks up the outline,
    // and the three depths keep neighbours from lying in one plane.
    for (int i = 0; i < 13; ++i) {
        const Vec3 at{-5.1f + 0.85f * i, 8.9f - 0.075f * (i - 6) * (i - 6) + (i % 2 ? 0.7f : -0.7f),
                      2.6f + i % 3 * 0.5f};
        m += sphere(1.8f, kLeaf).gradient(kLeaf, kGrass.lighter(0.15f)).at(at) +
             sphere(0.2f, kRed, 8).at(at + Vec3(scatter(i, -0.6f, 0.6f), -0.7f, -1.6f));
    }
    // Each vine is a node of its own, not part of the static tree, because the third rescue
    // removes them one after another.
    for (int i = 0; i < 3; ++i)
        m.child(numbered("vine", i), right + Vec3(0, 0.25f + 0.25f * i, 0)) +=
            torus(0.56f, 0.055f, kLeaf.darker(), 12, 5).turn(0, 0, 14 - 14.f * i) +
            tube(curve({{0.55f, 0, 0}, {0.9f - 0.3f * i, 1.5f, 0.7f}, {0.8f - 0.5f * i, 4, 1.4f}}), 0.055f,
                 kLeaf.darker()) +
            ellipsoid({0.2f, 0.1f, 0.04f}, kGo, 6).at(0.4f - 0.4f * i, 0.05f, -0.55f);

    // The hook reaches the animal at frame 28. From there both tracks have stops at 28, 44 and 65,
    // so the two travel together; retiming one means retiming the other.
    const Vec3 below{-1.4f, 1.9f, -1.2f}, lifted = left + Vec3(0.3f, 0.6f, -1.2f), lowered{0.3f, 2, -2.4f};
    Rescue(m, 1, 76)
        .hero({{12, below, kFacingLeft}, {44, below, kFacingLeft}, {65, {-1.2f, 0.8f, -1.8f}}})
        .animal({{28, left}, {44, lifted}, {65, lowered}})
        .prop("hook", tool::hook(),
              {{12, below + kHands, {0, 0, 10}},
               {28, {-1.8f, 3, -0.7f}, {0, 0, 38}},
               {44, {-1.8f, 3.3f, -1.7f}, {0, 0, 25}},
               {65, {-1, 1.8f, -2.8f}, {0, 0, -55}}});

    const Vec3 foot{0.2f, 0, -1.6f}, beside{-1.3f, 0.5f, -1.8f};
    // The animal waits until frame 30, six frames after the ladder has swung into place. Four hops
    // of 12 frames then bring it down by frame 78, just inside the 80 of this rescue.
    Track climb{{30, top}};
    addHops(climb, 12, {{0.2f, 4, -0.9f}, {0.2f, 2.7f, -1.3f}, {0.2f, 1.4f, -1.7f}, {0.5f, 0.3f, -2}});
    Rescue(m, 2, 80)
        .hero({{7, beside, kFacingRight}, {66, beside, kFacingRight}})
        .animal(climb)
        .prop("ladder", tool::ladder(5.2f),
              {{7, foot, {-10, 0, 0}, 0.3f}, {24, foot, {14, 0, 0}, 1, Ease::Back}, {80, foot, {14, 0, 0}}});

    const Vec3 near{1, 2.9f, -1}, pivot = right + Vec3(-1.15f, 0.5f, -0.9f);
    Rescue cutting(m, 3, 78);
    cutting.hero({{6, near, kFacingRight}, {55, near, kFacingRight}})
        .animal({{55, right}, {63, right + Vec3(-0.5f, 0.3f, -1.2f)}});
    // The resting tilt and the swing scale with side in opposite directions, 18 against -16, so
    // the rocking brings the blades towards the common line at -90 degrees and nearly shuts them.
    for (Side side : {Left, Right}) {
        const std::string blade = numbered("blade", side + 1);
        const Vec3 open{0, 0, -90.f + side * 18};
        cutting.prop(blade, tool::scissorBlade(), {{6, pivot, open}, {46, pivot, open}})
            .rock(blade, {0, 0, side * -16.f}, 14.5f, 4, 46);
    }
    // The cuts at 9, 23 and 38 are 14.5 frames apart on average, the same figure that is given to
    // rock above. Change the rhythm of the blades and these frames together, or vines will fall
    // while the scissors are open.
    cutting.vanish("vine0", 9).vanish("vine1", 23).vanish("vine2", 38);
}

void sky(Model& m) {
    const Vec3 left{-2.8f, 3.3f, 0}, top{0, 4.2f, 0}, right{2.8f, 3.5f, 0};
    const auto puff = [](int seed, float size, Vec3 at) { return kit::cloud(seed).size(size).at(at); };
    m += kit::sun().size(2).at(9, 6.5f, 30) + puff(1, 1.1f, {-1.6f, -1.5f, -0.8f}) + puff(2, 1.1f, {2, -1.7f, -0.6f}) +
         ellipsoid({2.4f, 0.5f, 1.5f}, kWhite, 16).gradient(kHorizon, kWhite).unlit().at(0, -0.5f, -2);
    // The clouds alternate between right and left and step down and forward, from y 2 at z 24 to y
    // -15.1 at z 13.2, which gives the drop below the animals its depth.
    for (int i = 0; i < 10; ++i)
        m += puff(i, 1.2f, {scatter(i, 5, 11) * (i % 2 ? 1 : -1), 2 - 1.9f * i, 24 - 1.2f * i});
    for (int i = 0; i < 5; ++i)
        m += tube(arc(11 - 0.55f * i, 0, 180, 24), 0.3f, festive(i).lighter(0.45f), 4).unlit().at(0, -12, 28);
    m += kit::landscape(60, 2).size(0.6f).at(0, -24, 14);

    const Shape belt = torus(0.48f, 0.035f, kPaper, 12, 4);
    // The node's origin is the animal's waist, so the kite, its line and the belt are placed
    // relative to that. Tracks that move it must therefore be shifted by kWaist, as the first
    // rescue does.
    m.child("kite", left + kWaist) +=
        belt + rod({-0.3f, 0, 0.4f}, {-0.2f, 2.4f, 0.5f}, 0.02f, kPaper) +
        (flat({{0, -1}, {0.7f, 0.2f}, {0, 0.2f}}, kPink) + flat({{0, -1}, {0, 0.2f}, {-0.7f, 0.2f}}, kSun) +
         flat({{0, 0.2f}, {0.7f, 0.2f}, {0, 0.75f}}, kSun) + flat({{0, 0.2f}, {0, 0.75f}, {-0.7f, 0.2f}}, kPink))
            .unlit()
            .turn(0, 0, 14)
            .at(-0.4f, 3.1f, 0.5f);
    Node& bunch = m.child("bunch", top + kWaist);
    // Used both to place the balloons and to aim the pellets in the second rescue, so a shot still
    // meets its balloon when the bunch is rearranged. The positions are relative to the bunch:
    // balloon 2 is highest at y 3.1, balloons 0 and 4 are at 2.42.
    const auto balloonAt = [](int i) {
        return Vec3(-1.3f + 0.65f * i, 3.1f - 0.17f * (i - 2) * (i - 2), 0.7f - i % 2 * 0.4f);
    };
    // Subtracting the balloon's own position makes every string end at the same point of the
    // bunch, 0.4 behind the animal's waist.
    for (int i = 0; i < 5; ++i)
        bunch.child(numbered("balloon", i), balloonAt(i)) +=
            ellipsoid({0.42f, 0.52f, 0.42f}, festive(i == 3 ? 5 : i)) +
            rod({0, 0, 0}, Vec3(0, 0, 0.4f) - balloonAt(i), 0.015f, kPaper, 4);
    m.child("stray_cloud", right) += puff(4, 0.45f, {0, -0.3f, 0.2f});
    // Comes after the kite, the bunch and the stray cloud have been added, since it refers to them
    // by name.
    layOut(m, {{left, top, right}, 1.4f, {0, 6, -17.5f}, {0, 2.4f, 0}},
           {"kite", "bunch", "stray_cloud", "mount_animal1", "mount_animal2", "mount_animal3"});

    const Vec3 stand{0.6f, 0, -2}, reel = stand + Vec3(-0.7f, 1, -0.5f);
    // The kite shares the first two stops and is wound in with the animal until frame 99. There
    // they part: the animal goes on to its stop at 110, while the kite flies off up and to the
    // left.
    const Track wound{{46, left}, {99, {-1.4f, 1.4f, -1}}, {110, {0.2f, 1.6f, -3}}};
    Rescue(m, 1, 120)
        .hero({{14, stand, kFacingLeft}, {99, stand, kFacingLeft}})
        .animal(wound)
        .move("kite", shifted({wound[0], wound[1], {125, {-7, 9, 0}}}, kWaist))
        .prop("reel", tool::reel(), {{12, reel}, {40, reel}, {99, reel, {0, 0, 1800}, 1, Ease::Linear}})
        .rope("kite_line", {{0, reel}}, shifted({{18, reel}, {34, left}, wound[0], wound[1]}, kWaist));

    const Vec3 aim{-2, 0, -2}, sling = aim + Vec3(0.9f, 1, -0.4f);
    Rescue shooting(m, 2, 203);
    // Built up in the loop and used twice: first for the bunch, shifted to the waist, then, with
    // the final fall added, for the animal.
    Track sinking;
    for (int i = 0; i < 5; ++i) {
        // The five shots leave at 22, 53.25, 84.5, 115.75 and 147. Each pellet flies for 6 frames,
        // its balloon vanishes on arrival, and one frame later the bunch reaches the height that
        // the pellet was aimed at.
        const float shot = 22 + 31.25f * i;
        // Each lost balloon costs 0.55 of height, so the animal sinks from y 4.2 to y 2 before the
        // last one is gone.
        const Vec3 height = top + Vec3(0.1f, -0.55f, -0.2f) * float(i);
        sinking.push_back({shot + 7, height});
        shooting
            .prop(numbered("pellet", i), sphere(0.13f, kViolet, 8),
                  {{shot, sling + Vec3(0, 0.7f, 0)}, {shot + 6, height + kWaist + balloonAt(i), {}, 1, Ease::Linear}})
            .vanish(numbered("balloon", i), shot + 6, 2);
    }
    shooting.move("bunch", shifted(sinking, kWaist))
        .prop("slingshot", tool::slingshot(), {{8, sling, {0, 0, -15}}, {165, sling, {0, 0, -15}}});
    // Must stay below the move of the bunch. Added earlier, this stop would drag the bunch down to
    // the ground along with the animal.
    sinking.push_back({175, kAnimalEnd, {}, 1, Ease::Bounce});
    shooting.hero({{10, aim, kFacingRight}, {165, aim, kFacingRight}, {190, kHeroEnd}}).animal(sinking);

    const Vec3 overhead = kHeroEnd + Vec3(0.4f, 3, 0), near{1.6f, 1.2f, -1.4f};
    // The noose closes at frame 26 and rests until 30. Then noose, animal and cloud are pulled in
    // over the same frames, 30 to 66, and the animal steps off while the cloud waits until 76
    // before it drifts away.
    const Track thrown{{4, overhead},
                       {14, overhead + Vec3(-0.7f, 0, 0)},
                       {26, right + kWaist},
                       {30, right + kWaist},
                       {66, near + kWaist}};
    Rescue(m, 3, 86)
        .hero({{6, kHeroEnd, kFacingRight}, {76, kHeroEnd, kFacingRight}})
        .animal({{30, right}, {66, near}, {76, near + Vec3(-0.3f, 0.5f, -0.5f)}})
        .move("stray_cloud", {{30, right}, {66, near}, {76, near}, {105, {7, 3, 1}}})
        .prop("lasso", tool::noose(), thrown)
        .rope("lasso_line", {{0, kHeroEnd + Vec3(0.5f, 1.1f, -0.3f)}}, shifted(thrown, {-0.55f, 0, 0}));
}

/// The places and the raised camera of the two stages that lie flat.
const StageLayout kFlatLayout{
    {Vec3(-3.1f, 0.3f, 4), Vec3(0, 0.5f, 7.5f), Vec3(3.1f, 0.3f, 4)}, 1.85f, {0, 9, -16}, {0, 1.3f, 2.5f}};

void river(Model& m) {
    // The order of the places in the layout matters: the second is the one furthest from the
    // camera.
    const auto [left, far, right] = kFlatLayout.animals;
    // The sand is 0.9 deeper than the grass and its top lies 0.16 lower, so a beach 0.45 wide
    // shows along each edge. With the two calls below, the grass ends at z -0.4 and starts again
    // at 12.5, leaving the river in between.
    const auto bank = [](float depth) {
        return (box({60, 1, depth}, kGrass, 0.4f).at(0, -0.5f, 0) +
                box({60, 1, depth + 0.9f}, kSand, 0.4f).at(0, -0.66f, 0));
    };
    // The paint is applied before the ground is moved, so p.z is measured from the middle of the
    // river: darkest there and lighter towards both banks.
    m +=
        ground(60, 14, kWater, 6).paint([](Vec3 p) { return kWater.lighter(std::abs(p.z) * 0.04f); }).at(0, -0.25f, 6) +
        bank(12).at(0, 0, -6.4f) + bank(60).at(0, 0, 42.5f) + kit::meadow(10, 5, 26, 3).at(0, 0, -4) +
        kit::meadow(20, 5, 24, 5).at(0, 0, 16);
    for (int i = 0; i < 7; ++i)
        m += kit::tree(i).at(-9 + 3.f * i, 0, 19 + i % 2 * 4.f) +
             kit::hill(9, 5.f + i % 3, kLeaf).at(-24 + 8.f * i, 0, 42) +
             capsule({0, -0.2f, 0}, {0, 1, 0}, 0.04f, kLeaf, 4).at(3.2f + 0.2f * i, 0, -0.3f + i % 2 * 0.4f).pair() +
             capsule({0, 1, 0}, {0, 1.3f, 0}, 0.09f, kBark, 6).at(3.2f + 0.2f * i, 0, -0.3f + i % 2 * 0.4f).pair();
    // Each mound's centre is lowered by its own upper radius, so its top is exactly at the
    // animal's feet. Change the radius and the offset together.
    m += kit::bush(1).at(-5, 0, 14) + kit::bush(3).at(4.5f, 0, 14.5f) +
         ellipsoid({1.2f, 0.8f, 1}, kStone).at(far - Vec3(0, 0.8f, 0)) +
         ellipsoid({1.4f, 0.6f, 1.2f}, kSand).at(right - Vec3(0, 0.6f, 0));
    Node& ripples = m.child("ripples");
    for (int i = 0; i < 26; ++i)
        ripples += capsule({0, 0, 0}, {scatter(i + 70, 0.5f, 1.3f), 0, 0}, 0.05f, kHorizon, 4)
                       .unlit()
                       .at(scatter(i, -8, 8), -0.2f, scatter(i + 30, 0.6f, 11.5f));
    // The boat's origin is 0.3 below the animal's feet, the same distance as keel in the first
    // rescue. If the two differ, the boat jumps when its track takes over.
    m.child("boat", left - Vec3(0, 0.3f, 0)) +=
        torus(1.05f, 0.2f, kSun) + cylinder(1.05f, 0.3f, kCoral).at(0, -0.1f, 0);
    layOut(m, kFlatLayout, {"boat", "mount_animal1", "ripples"});

    const Vec3 shore{-0.9f, 0, -0.9f}, mouth = shore + Vec3(-0.55f, 1.3f, 0.1f), afloat = left + Vec3(0, 0.3f, 0),
                                       landed{-2.4f, 0.6f, 0.9f};
    // While the straw blows, from 58 to 128, the boat swells to 1.3 and the animal rises by 0.3 to
    // stay on top of it. Both land at 158; then the animal alone hops off, landing at 171 and 184,
    // the end of the rescue.
    Track sailing{{58, left}, {128, afloat}, {158, landed}};
    addHops(sailing, 13, {{-0.4f, 0.6f, -0.4f}, kAnimalEnd});
    const Vec3 keel{0, -0.3f, 0};
    Rescue(m, 1, 184)
        .hero({{28, shore, kFacingLeft}, {135, shore, kFacingLeft}, {160, kHeroEnd}})
        .animal(sailing)
        .move("boat", shifted({{58, left}, {128, afloat, {}, 1.3f}, {158, landed, {}, 1.3f}}, keel))
        .rock("boat", {0, 0, 5}, 18, 58, 128)
        .prop("straw", tool::straw(left + Vec3(0.6f, 0, -0.9f) - mouth),
              {{36, mouth, {}, 0.2f}, {51, mouth}, {128, mouth}});

    const Vec3 thrower{-1.5f, 0, -1}, hands = thrower + Vec3(0.6f, 1, 0), towed{0.6f, -0.2f, 0.9f};
    // The ring turns half a circle on the way up and half on the way down. The later stops repeat
    // 360 because a turn left at zero would spin it back while it is being pulled in.
    const Track ring{{20, hands},
                     {42, {-0.5f, 5, 4}, {0, 180, 0}, 1, Ease::Out},
                     {60, far + kWaist, {0, 360, 0}, 1, Ease::In},
                     {70, far + kWaist, {0, 360, 0}},
                     {98, towed + kWaist, {0, 360, 0}}};
    Rescue(m, 2, 104)
        .hero({{20, thrower, kFacingRight}, {98, thrower, kFacingRight}})
        .animal({{70, far}, {98, towed}, {104, {0.8f, 1, -0.8f}}})
        .prop("ring", tool::lifeRing(), ring)
        .rope("ring_line", {{0, hands}}, shifted(ring, {0, 0, -0.8f}));

    const Vec3 butt{2, 0, -0.8f}, pusher{0.7f, 0, -1.1f}, across{90, 14, 0};
    // The log has fallen by frame 62, before the animal sets out at 70. The four places on it
    // follow its 14 degree slant away from the butt: at z 2.6, 3.4 from the butt, the log has
    // moved about 0.85 to the side, to x 2.85. Five hops of 20 frames end at 170.
    Track crossing{{70, right}};
    addHops(crossing, 20, {{2.8f, 0.4f, 2.6f}, {2.5f, 0.4f, 1.4f}, {2.25f, 0.4f, 0.3f}, {2, 0.4f, -0.7f}, kAnimalEnd});
    Rescue(m, 3, 176)
        .hero({{19, pusher, kFacingRight}, {70, pusher, kFacingRight}, {110, kHeroEnd}})
        .animal(crossing)
        .prop(
            "log", tool::log(4.2f),
            {{19, butt, {0, 14, 0}}, {32, butt, {0, 14, 0}}, {62, butt, across, 1, Ease::Bounce}, {200, butt, across}});
}

void ice(Model& m) {
    const auto [left, far, right] = kFlatLayout.animals;
    layOut(m, kFlatLayout);
    m += kit::lawn(70, kSnow) + disc(1, kIce, 28).size(6.5f, 1, 8).at(0, 0.03f, 3.5f);
    // The snow mounds sit every 40 degrees on an ellipse slightly larger than the ice and so hide
    // its rim. The other things in the loop merely share its count.
    for (int i = 0; i < 9; ++i) {
        m +=
            kit::pine(true).size(scatter(i, 0.7f, 1.1f)).at(-11 + 2.75f * i, 0, 19 + i % 3 * 2.f) +
            cone(7, scatter(i + 9, 6, 9), kStone, 7).gradient(0x9DB8E8, kWhite).at(-24 + 6.f * i, 0, 40 + i % 2 * 6.f) +
            ellipsoid({1.2f, 0.45f, 0.9f}, kSnow, 10)
                .at(7 * cosDeg(40.f * i + 10), 0, 3.3f + 8.6f * sinDeg(40.f * i + 10)) +
            capsule({0, 0, 0}, {0.9f, 0, 0.5f}, 0.03f, kWhite, 4).at(scatter(i, -4, 3), 0.04f, scatter(i + 20, -3, 3));
    }
    m += (dome({2, 2, 2}, kSnow, 14) + dome({0.9f, 1.2f, 1.2f}, kHorizon).at(0, 0, -1.5f) +
          dome({0.55f, 0.8f, 0.4f}, 0x4A5FA8).at(0, 0, -2.4f))
             .at(-4.6f, 0, 14);
    m += (sphere(0.8f, kSnow).at(0, 0.7f, 0) + sphere(0.55f, kSnow).at(0, 1.8f, 0) +
          torus(0.45f, 0.12f, kRed).at(0, 1.42f, 0) + cone(0.1f, 0.5f, kCoral, 6).turn(-90, 0, 0).at(0, 1.8f, -0.5f) +
          sphere(0.07f, kInk, 6).at(0.2f, 2, -0.47f).pair() + cone(0.4f, 0.7f, kViolet).at(0, 2.2f, 0))
             .at(4.6f, 0, 13);
    // Each plinth is as tall as its place is high, so the animals stand on the snow rather than in
    // it.
    for (const Vec3& place : kFlatLayout.animals)
        m += cylinder(1.25f, place.y, kSnow, 12, 0.1f).at(place.x, 0, place.z);
    m.child("drift", left) += dome({1.2f, 1.05f, 1.1f}, kSnow) + sphere(0.45f, kWhite, 8).at(0, 0.15f, 1).ring(7);
    m.child("block", far) += box({2.1f, 2.9f, 1.9f}, Color(0x7FD4FF).alpha(0.38f), 0.2f).at(0, 1.4f, 0) +
                             capsule({-0.8f, 2, -0.97f}, {-0.5f, 2.5f, -0.97f}, 0.05f, kWhite, 4).unlit();
    // Each node holds four icicles a quarter turn apart, and the nodes are turned by -30, 0 and 30
    // degrees. Together they make an even cage of twelve, and each hammer blow thins it out all
    // the way round.
    for (int i = 0; i < 3; ++i)
        m.child(numbered("icicles", i), right) += cone(0.3f, 1.15f + 0.25f * (i % 2), 0x6CC4F5, 5)
                                                      .gradient(0x5AB4F0, kWhite)
                                                      .at(0, 0, -1.05f)
                                                      .ring(4)
                                                      .turn(0, 30.f * (i - 1), 0);

    // One hop of 12 frames, 2.5 nearer to the camera and halfway to the middle, then 0.6 to the
    // right: from x -3.1 the animal lands at x -0.95, from x 3.1 at 2.15. The frame must be later
    // than the removal of whatever holds the animal.
    const auto slideHome = [](Vec3 from, float frame) {
        Track track{{frame, from}};
        addHops(track, 12, {{from.x * 0.5f + 0.6f, 0, from.z - 2.5f}});
        return track;
    };
    const Vec3 byDrift{0.4f, 0, 2}, fan{-0.8f, 0, 2.2f}, hub = fan + Vec3(0, 1.3f, -0.15f);
    Rescue fanning(m, 1, 150);
    // The gusts blow from 32 to 92 and the drift has shrunk to nothing at 92, so the animal is
    // free well before it hops at 105. The blades are a separate prop so that they can spin while
    // the stand keeps still.
    fanning.hero({{26, byDrift, kFacingLeft}, {95, byDrift, kFacingLeft}, {125, kHeroEnd}})
        .animal(slideHome(left, 105))
        .move("drift", {{36, left}, {92, left + Vec3(-1, 0, 0.5f), {}, 0}})
        .prop("fan", tool::fanStand(), {{26, fan}, {95, fan}})
        .prop("fan_blades", tool::fanBlades(), {{26, hub}, {95, hub, {0, 0, 2800}, 1, Ease::Linear}});
    blow(fanning, "gust", kWater, hub, left + kWaist, 32, 92);

    const Vec3 byBlock{-1.4f, 0, 3}, dryer = byBlock + Vec3(0.7f, 1, -0.5f);
    Rescue melting(m, 2, 107);
    // The block starts to melt at 28 and takes 34 frames, so it is gone at 62, shortly after the
    // dryer stops and before the animal hops at 70.
    melting.hero({{23, byBlock, kFacingRight}, {66, byBlock, kFacingRight}, {85, {-0.9f, 0, 0.5f}}})
        .animal(slideHome(far, 70))
        .vanish("block", 28, 34)
        .prop("hairdryer", tool::hairdryer(), {{23, dryer}, {60, dryer}})
        .rock("hairdryer", {0, 0, 14}, 16, 23, 60);
    blow(melting, "warmth", kCoral, dryer + Vec3(0.7f, 0.55f, 0), far + Vec3(0, 1.2f, -1), 26, 60);

    const Vec3 byIcicles{0.3f, 0, 2.6f}, grip = byIcicles + Vec3(0.7f, 1, -0.2f);
    Track blows{{24, grip}};
    Rescue smashing(m, 3, 110);
    for (int i = 0; i < 3; ++i) {
        // Hits fall at 35, 61 and 87. The hammer is drawn back 5 frames before each one and speeds
        // up into it, and a third of the icicles goes at the hit. The last third is gone at 90,
        // the frame at which the animal leaves.
        const float hit = 35 + 26.f * i;
        blows.insert(blows.end(), {{hit - 5, grip, {0, 0, 25}}, {hit, grip, {0, 0, -85}, 1, Ease::In}});
        smashing.vanish(numbered("icicles", i), hit, 3);
    }
    smashing.hero({{26, byIcicles, kFacingRight}, {90, byIcicles, kFacingRight}})
        .animal(slideHome(right, 90))
        .prop("hammer", tool::hammer(), blows);
}

// The stalk zigzags 0.22 to either side through six points, and the seed only picks the colour, by
// being odd or even.
Shape seaweed(int seed, float height) {
    Path stalk;
    for (int i = 0; i <= 5; ++i) stalk.push_back({0.22f * (i % 2 ? 1 : -1), height * i / 5, 0});
    return tube(curve(stalk, 2), 0.17f, seed % 2 ? kGo : kLeaf, 5, 0.06f);
}

Shape coral(Color color) {
    return capsule({0, 0, 0}, {0, 1.2f, 0}, 0.15f, color, 6) +
           tube(curve({{0, 0.2f, 0}, {0.42f, 0.45f, 0}, {0.5f, 0.95f, 0}}, 2), 0.12f, color).pair();
}

/// A dome of bars, 1.05 in radius and 2.4 tall.
Shape cage(int bars, int hoops, float thickness, Color color) {
    Shape all = tube(curve({{1.05f, 0, 0}, {1.05f, 1.4f, 0}, {0.7f, 2.15f, 0}, {0, 2.4f, 0}}, 2), thickness, color, 4)
                    .ring(bars);
    // Hoops start at the bottom and are 0.4 apart. Four of them reach y 1.2; a fifth, at 1.6,
    // would stand out from the bars, which lean inwards above 1.4 while the hoops keep their full
    // radius.
    return all + torus(1.05f, thickness, color, 14, 4).row(hoops, {0, 0.4f, 0});
}

void ocean(Model& m) {
    const Vec3 left{-2.8f, 2.9f, 1}, top{0, 5, 2}, right{2.8f, 2.7f, 1};
    m += kit::lawn(50, kSand.mix(kWater, 0.25f));
    for (int i = 0; i < 7; ++i)
        m += (i % 2 ? extrude(star(0.3f), 0.1f, festive(i)).turn(80, 0, 0) : ellipsoid({0.3f, 0.15f, 0.24f}, kStone, 8))
                 .at(-2.4f + 0.8f * i, 0.05f, scatter(i + 3, -6.5f, -4));
    // The heights in the outline are taken from the place, so each pillar ends in a flat top
    // exactly under the animal. The final point on the axis closes that top.
    for (const Vec3& place : {left, top, right})
        m += lathe({{1.5f, 0},
                    {0.9f, place.y * 0.3f},
                    {0.7f, place.y * 0.7f},
                    {1.3f, place.y - 0.25f},
                    {1.25f, place.y},
                    {0, place.y}},
                   kViolet)
                 .gradient(0x6A5FC0, 0xC79BE8)
                 .at(place.x, 0, place.z) +
             extrude(star(0.3f), 0.1f, kSun).at(place.x + 0.2f, place.y * 0.6f, place.z - 0.8f);
    Node& bubbles = m.child("bubbles");
    for (int i = 0; i < 14; ++i) {
        m += seaweed(i, scatter(i, 3, 7)).at(-9 + 1.4f * i, 0, scatter(i + 5, 6, 14));
        // Odd corals take colour 5 and even ones alternate between 0 and 1. The squash comes after
        // the placing, which is harmless at y 0 but would also lower a coral that was raised off
        // the floor.
        m += coral(festive(i % 2 ? 5 : i % 4 / 2))
                 .at((i % 2 ? 1 : -1) * scatter(i + 40, 2.6f, 4.6f), 0, -5 + 0.45f * i)
                 .size(1, 0.8f, 1);
        bubbles += torus(scatter(i, 0.08f, 0.2f), 0.022f, kHorizon, 10, 4)
                       .turn(90, 0, 0)
                       .unlit()
                       .at(scatter(i + 9, -4.5f, 4.5f), scatter(i + 60, 4, 9), 4);
    }
    m.child("cage", left) += cage(6, 1, 0.06f, 0x59607E) + torus(0.2f, 0.06f, 0x59607E).turn(90, 0, 0).at(0, 2.55f, 0);
    m.child("net", top) += cage(10, 4, 0.022f, kPaper);
    // Adding 2 keeps the value positive across the whole shell. Without it, truncation towards
    // zero would make one stripe of double width in the middle.
    const Shape shell = dome({1.15f, 0.45f, 1}, kPink, 14)
                            .patches([](Vec3 p) { return int((p.x + 2) * 3.5f) % 2 ? kPink : kPink.lighter(0.4f); })
                            .twoSided();
    m += shell.size(1, -1, 1).at(right + Vec3(0, 0.45f, 0));
    // The shell is moved forward before it is turned, so it swings about the node's origin at the
    // back of the clam. The third rescue opens the lid simply by turning this node.
    m.child("clam_lid", right + Vec3(0, 0.5f, 1)) += shell.size(1.1f, 1.4f, 1.25f).at(0, 0, -1.2f).turn(62, 0, 0);
    m.child("clam_weed", right) += torus(0.62f, 0.08f, kGo, 12, 5).turn(0, 0, 10).at(0, 0.65f, 0);
    layOut(m, {{left, top, right}, 1.45f, {0, 5, -17}, {0, 2.3f, 0}}, {"bubbles"});

    const Vec3 aboveCage{-1, 4.9f, -0.2f}, magnet = left + Vec3(0.3f, 4, 0), up{0, 1.6f, 0}, down{0, 0, 170};
    // Once the magnet has hold, it and the cage both rise by 1.6 from frame 80 to 115, though the
    // cage's stops are written as 0.3 and 1.3 of up. The animal leaves at 118 and the cage comes
    // down only after 135.
    Rescue(m, 1, 169)
        .hero({{44, aboveCage, kFacingLeft},
               {80, aboveCage, kFacingLeft},
               {115, aboveCage + up * 0.5f, kFacingLeft},
               {135, aboveCage + up * 0.5f}})
        .animal({{118, left}, {142, left + Vec3(1, -0.3f, -2.5f)}})
        .move("cage", {{66, left},
                       {76, left + up * 0.3f, {}, 1, Ease::In},
                       {80, left + up * 0.3f},
                       {115, left + up * 1.3f},
                       {135, left + up * 1.3f},
                       {160, left}})
        .prop("magnet", tool::magnet(),
              {{44, magnet, down}, {80, magnet, down}, {115, magnet + up, down}, {135, magnet + up, down}})
        .rock("magnet", {0, 0, 8}, 6, 50, 76);

    const Vec3 byNet = top + Vec3(-2, -0.2f, -1.4f), blade = byNet + Vec3(0.7f, 1, -0.3f);
    // The net starts to go at 72 and takes 16 frames, so nothing covers the animal when it leaves
    // at 90.
    Rescue(m, 2, 119)
        .hero({{25, byNet, kFacingRight}, {92, byNet, kFacingRight}})
        .animal({{90, top}, {104, top + Vec3(0.6f, -1, -2.8f)}})
        .vanish("net", 72, 16)
        .prop("knife", tool::knife(), {{25, blade, {0, 0, -60}}, {86, blade, {0, 0, -80}}})
        .rock("knife", {0, 0, 22}, 13, 28, 84);

    // The hinge is read back from the node, which must therefore already exist, so that the lid's
    // track turns it without shifting it.
    const Vec3 byClam = right + Vec3(-2.2f, -0.2f, -1.2f), lever = byClam + Vec3(0.6f, 1, -0.2f),
               hinge = m["clam_lid"].position;
    Rescue(m, 3, 142)
        .hero({{25, byClam, kFacingRight}, {96, byClam, kFacingRight}})
        .animal({{94, right}, {112, right + Vec3(-0.3f, 1, -2)}})
        .move("clam_lid", {{30, hinge}, {76, hinge, {12, 0, 0}}, {90, hinge, {55, 0, 0}, 1, Ease::Back}})
        .vanish("clam_weed", 80)
        .prop("crowbar", tool::crowbar(), {{25, lever, {0, 0, -70}}, {92, lever, {0, 0, -40}}})
        .rock("crowbar", {0, 0, 16}, 24, 28, 90);
}

} // namespace

BLORVY_MODELS {
    define("rescue/stage_tree", tree);
    define("rescue/stage_sky", sky);
    define("rescue/stage_river", river);
    define("rescue/stage_ice", ice);
    define("rescue/stage_ocean", ocean);
}

} // namespace blorvy::models::rescue
