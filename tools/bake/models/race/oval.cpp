// The closed track of the classic dog run, its signs, and the free-standing bubble.
#include "bake/models/race/track.h"

namespace blorvy::models::race {
namespace {

// Each half of the lap is a straight and a right-hand curve.
constexpr int kStraightPoints = 13, kCurvePoints = 7, kHalfPoints = kStraightPoints + kCurvePoints;
/// The control point at which the first straight begins, counted from 0.
constexpr int kFirstStraightPoint = 36;
// A half lap is 117 + 84.8 = 201.8 long, and a whole lap about 403.6.
constexpr float kStraight = 117, kRadius = 27, kCurve = kPi * kRadius, kHalfLap = kStraight + kCurve;
constexpr int kStations = 8, kRoadPieces = 96, kStretches = 26;
constexpr float kFirstStation = 8, kHurdleBefore = 22, kSkyline = 230;

// The heading is in degrees about the y axis: 0 runs along +z and 90 along +x. It is not wrapped
// at 360.
struct Place {
    Vec3 position;
    float heading;

    Vec3 right() const { return {cosDeg(heading), 0, -sinDeg(heading)}; }
};

/// On the centre line, that far from the start of the first straight.
Place placeAt(float distance) {
    // Rounding down makes distances before the start work too: -14 gives halves = -1 and along =
    // 187.8, which is on the curve that leads into the first straight.
    const float halves = std::floor(distance / kHalfLap), along = distance - halves * kHalfLap;
    const float angle = 180 * std::max(along - kStraight, 0.f) / kCurve;
    // Covers the first half only: up the straight at x -27, then round the point (0, 0, 58.5) to x
    // 27. The second half is the same one turned by 180 degrees.
    const Vec3 position{-kRadius * cosDeg(angle), 0,
                        std::min(along, kStraight) - kStraight / 2 + kRadius * sinDeg(angle)};
    return {turned(position, {0, 180 * halves, 0}), angle + 180 * halves};
}

void addPath(Model& m) {
    // The spline cuts its corners by this much.
    constexpr float kCut = 0.9f;
    Node& path = m.child("path");
    for (int point = 0; point < 2 * kHalfPoints; ++point) {
        // Adding a full round of 40 keeps the number positive before the division. Point 0 becomes
        // 4, which is 36 along the first straight; point 36 becomes 40, the start of a new lap.
        const int counted = point - kFirstStraightPoint + 2 * kHalfPoints, inHalf = counted % kHalfPoints;
        const int inCurve = std::max(inHalf - kStraightPoints, 0);
        // At inHalf 13 the straight is used up and the curve's share is still 0, so the point
        // where they meet comes once. The spacing is 9 on the straight and about 12.1 on the
        // curve.
        const Place place =
            placeAt(kHalfLap * float(counted / kHalfPoints) + kStraight * float(inHalf - inCurve) / kStraightPoints +
                    kCurve * float(inCurve) / kCurvePoints);
        // Right is towards the middle of the curve, so subtracting it moves the point outwards and
        // makes up for the cut. Names count from 1, so the first straight begins at p37.
        path.child("p" + std::to_string(point + 1), place.position - place.right() * (inCurve > 0 ? kCut : 0));
    }
}

void addStations(Model& m) {
    Node& stations = m.child("stations");
    for (int i = 0; i < kStations; ++i) {
        const float distance = kFirstStation + 2 * kHalfLap * float(i) / kStations;
        // The hurdle is measured back along the track, not straight behind the ramps. For station
        // 0 that is distance -14, on the bend, with a heading of about -30.
        const Place ramps = placeAt(distance), hurdle = placeAt(distance - kHurdleBefore);
        // The hurdle is a child of the turned station, so its offset and heading are first turned
        // back by the station's heading. Otherwise that turn would count twice.
        stations.child("station" + std::to_string(i), ramps.position, {0, ramps.heading, 0})
            .child("hurdle", turned(hurdle.position - ramps.position, {0, -ramps.heading, 0}),
                   {0, hurdle.heading - ramps.heading, 0});
    }
}

/// The infield has nothing tall, because the camera looks across it at the next station.
void addRoadside(Model& m, const Theme& theme) {
    constexpr int kSeeds[] = {5, 7, 13, 9, 15, 17, 11, 19};
    constexpr float kSpan = 2 * kHalfLap / kStretches;
    Node& roadside = m.child("roadside");
    for (int i = 0; i < kStretches; ++i) {
        const float middle = kSpan * float(i);
        const Vec3 origin = placeAt(middle).position;
        // Bends a straight stretch, 16 long in z, around the track. Scaling z to kSpan, about
        // 15.5, makes the ends of neighbours meet. The origin is taken off because the node
        // already stands there.
        const auto follow = [&](Vec3 p) {
            const Place place = placeAt(middle + p.z * kSpan / 16);
            return place.position + place.right() * p.x + Vec3(0, p.y, 0) - origin;
        };
        // Cuts away the infield side beyond 11. This must come before the bending, while x still
        // means the distance from the centre line.
        const Shape scenery = theme.scenery(kSeeds[i % std::size(kSeeds)]).keep([](Vec3 p) { return p.x < 11; });
        roadside.child("stretch" + std::to_string(i), origin) += scenery.deform(follow);
    }
}

Shape infield() {
    const Shape pond = (disc(10, kSand, 20) + disc(9, kWater, 20).at(0, 0.05f, 0)).size(1, 1, 1.9f);
    Shape all = pond.at(0, 0.02f, 46) + pond.at(0, 0.02f, -46);
    for (int i = 0; i < 3; ++i) all += kit::bush(i).size(2.6f).at(scatter(i, -9, 9), 0, 18 * float(i - 1));
    return all;
}

void oval(Model& m) {
    const Theme theme = park();
    for (int i = 0; i < kRoadPieces; ++i) {
        // Each piece ends where the next begins, by the same formula, so the edges meet. The last
        // one ends a full lap on, which comes round to the start.
        const Place from = placeAt(2 * kHalfLap * float(i) / kRoadPieces),
                    to = placeAt(2 * kHalfLap * float(i + 1) / kRoadPieces);
        m += roadPiece(theme, from.position, from.right(), to.position, to.right(), i);
    }
    m += disc(kSkyline + 60, theme.ground[0], 16).at(0, -0.08f, 0) + infield();
    // The skyline is scaled before it is moved out, so its distance stays 230. The ground disc
    // reaches 60 further.
    m += theme.skyline.size(0.8f).at(0, 0, kSkyline).ring(5) + sky().at(0, 0, kSkyline - 10).ring(2);
    addPath(m);
    addStations(m);
    addRoadside(m, theme);
}

/// A card in its ramp's colour, which points down at it.
void sign(Model& m, int lane) {
    // The pointer's base at -1.9 lies inside the card, whose lower edge is at -2.1, so no gap
    // shows between them.
    const Outline pointer{{-0.7f, -1.9f}, {0, -2.9f}, {0.7f, -1.9f}};
    m += (flat(roundedRect(4.7f, 4.2f, 1), laneColor(lane)) + flat(pointer, laneColor(lane)) +
          flat(roundedRect(4.2f, 3.7f, 0.78f), kPaper).at(0, 0, -0.03f))
             .unlit();
    m.child("letter", {0, 0, -0.06f}) += quad(4, 4);
    // Carries only the collider, which is a little larger than the card but leaves out the tip of
    // the pointer.
    m.child("card").collider({4.9f, 4.6f, 0.2f});
}

} // namespace

BLORVY_MODELS {
    define("race/oval", oval);
    for (int lane = 0; lane < 3; ++lane)
        define("race/oval_sign" + std::to_string(lane), [lane](Model& m) { sign(m, lane); });
    define("bubble/print", [](Model& m) { m.child("letter", {0, 0, -0.3f}) += quad(5, 5); });
    define("bubble/2d_buborek", [](Model& m) { m += picture("race/bubble1", 6, 6).at(0, 0.8f, 0); });
}

} // namespace blorvy::models::race
