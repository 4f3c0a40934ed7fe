/*
 * Turns path time into positions on a spline and moves a node along them. A time splits into a
 * segment, which selects four control points, and a step from 0 up to 10 within it. The curve is
 * then blended from where those points are now, or read from mPoints after PreCalc. The samples
 * count only while their number fits the control points, so points added later bring back the live
 * curve. A Traveler advances its time by its speed, and RePos then wraps the time, places the node
 * and turns it.
 */
#include "games/race/travel_path.h"

#include "engine/clock.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr float kAcceleration = 0.002f / frames::toSeconds(1);

// The remainder of a negative index is negative in C++, hence the second step: wrapped(-1, 5) goes
// from -1 to 4. The count must not be 0.
int wrapped(int index, int count) {
    return (index % count + count) % count;
}

} // namespace

// False where CalcPoint answers without a blend: for no points, past the end of an open path, or
// from complete samples.
bool TravelPath::followsControlPoints(int segment) const {
    return !mCtrlPoints.empty() && (mContinous || segment < size()) && std::ssize(mPoints) != size() * gResolution;
}

void TravelPath::controlPositions(int segment, Vec3 (&positions)[4]) const {
    const Node* points[4];
    for (int k = 0; k < 4; ++k) {
        // With 6 points, segment 4 of a continuous path takes points 4, 5, 0 and 1. Segment 0 of
        // an open path takes 0, 0, 1 and 2, the end being repeated.
        const int index = mContinous ? wrapped(segment + k, size()) : std::clamp(segment + k - 1, 0, size() - 1);
        points[k] = &*mCtrlPoints[index];
    }
    // The points of a segment mostly lie in one group, whose pose is then found once rather than for each point.
    if (const Node* group = points[0]->parent())
        group->positionsOfChildren(points, positions);
    else
        for (int k = 0; k < 4; ++k) positions[k] = points[k]->position();
}

Vec3 TravelPath::blend(const Vec3 (&positions)[4], float step) {
    const float t = step / gResolution, s = 1 - t;
    // The weights add up to 6, hence the division below. At step 0 they are 1, 4, 1 and 0, so the
    // curve passes near the second point but not necessarily through it.
    const float weights[] = {s * s * s, (3 * t - 6) * t * t + 4, (3 * s - 6) * s * s + 4, t * t * t};
    Vec3 sum(0);
    for (int k = 0; k < 4; ++k) sum += positions[k] * weights[k];
    return sum / 6.f;
}

Vec3 TravelPath::CalcPoint(int segment, float step) const {
    if (mCtrlPoints.empty()) return Vec3(0);
    if (!mContinous && segment >= size()) return mCtrlPoints.back()->position();
    if (const int count = size() * gResolution; std::ssize(mPoints) == count) {
        const int sample = segment * gResolution + static_cast<int>(step);
        const auto point = [&](int i) { return mPoints[mContinous ? wrapped(i, count) : std::clamp(i, 0, count - 1)]; };
        // Segment 3 with step 4.5 lies halfway between samples 34 and 35.
        return lerp(point(sample), point(sample + 1), step - std::floor(step));
    }
    Vec3 positions[4];
    controlPositions(segment, positions);
    return blend(positions, step);
}

Vec3 TravelPath::at(float time) const {
    // Rounding down rather than towards 0 keeps the step positive before the start: time -0.05
    // becomes segment -1, step 5.
    const float points = time / kPointTime, segment = std::floor(points);
    return CalcPoint(static_cast<int>(segment), (points - segment) * gResolution);
}

std::array<Vec3, 2> TravelPath::at(float first, float second) const {
    const auto placed = [](float time) {
        const float points = time / kPointTime, segment = std::floor(points);
        return std::pair{static_cast<int>(segment), (points - segment) * gResolution};
    };
    const auto [segment, step] = placed(first);
    const auto [secondSegment, secondStep] = placed(second);
    if (segment != secondSegment || !followsControlPoints(segment))
        return {CalcPoint(segment, step), CalcPoint(secondSegment, secondStep)};
    Vec3 positions[4];
    controlPositions(segment, positions);
    return {blend(positions, step), blend(positions, secondStep)};
}

void TravelPath::addPointsOf(Node& group) {
    for (int number = 1; Node* point = group.find("p" + std::to_string(number)); ++number) mCtrlPoints.push_back(point);
}

void TravelPath::join(const std::vector<TravelPath>& ctrlGroups) {
    mCtrlPoints.clear();
    // Old samples would still be taken for valid if the new points happened to be as many as the
    // old.
    mPoints.clear();
    for (const TravelPath& group : ctrlGroups)
        mCtrlPoints.insert(mCtrlPoints.end(), group.mCtrlPoints.begin(), group.mCtrlPoints.end());
}

void TravelPath::PreCalc() {
    // CalcPoint must find no samples here, or a second call would copy the old ones instead of
    // following the points.
    mPoints.clear();
    std::vector<Vec3> samples;
    for (int i = 0; i < size() * gResolution; ++i)
        samples.push_back(CalcPoint(i / gResolution, static_cast<float>(i % gResolution)));
    mPoints = std::move(samples);
}

int Traveler::getCurrentPoint() const {
    // The small addition keeps a time set to exactly a point from falling to the point before
    // through rounding.
    return static_cast<int>(mTime / TravelPath::kPointTime + 1e-4f);
}

Node& Traveler::getNextPoint(int num) const {
    // The path needs at least two points, since index 0 is raised to 1 and at() throws if there is
    // none.
    return *mPath->mCtrlPoints.at(std::max(1, wrapped(getCurrentPoint() + num, mPath->size())));
}

std::string Traveler::getNextPointParentName(int num) const {
    const Node* group = getNextPoint(num).parent();
    return group ? group->name : "";
}

void Traveler::setToPoint(int num) {
    // On a path of 12 points, -1 becomes point 11 and so time 1.1.
    mTime = TravelPath::kPointTime * static_cast<float>(num < 0 ? num + mPath->size() : num);
    RePos();
}

void Traveler::RePos() {
    const float lap = mPath->GetPathTime();
    if (mPath->mContinous && (mTime < 0 || mTime >= lap)) {
        mRound += mTime < 0 ? -1 : 1;
        mTime = wrap(mTime, lap);
    }
    // Read before the node is moved, because BEFORE takes its heading from the step just made.
    const Vec3 before = node().position();
    Vec3 here, facing;
    if (mLookMode == LookMode::BEFORE) {
        here = mPath->at(mTime) + kUp * mYOffset;
        facing = here - before;
    } else {
        const float glance = mLookMode == LookMode::BWD ? -TravelPath::gSegmentTime : TravelPath::gSegmentTime;
        const auto [point, ahead] = mPath->at(mTime, mTime + glance);
        here = point + kUp * mYOffset;
        facing = ahead - here;
    }
    facing.y = 0;
    node().setPosition(here);
    // A node that has hardly moved keeps its rotation, as so short a vector gives no usable
    // direction.
    if (glm::length(facing) > 1e-3f) node().setRotation(lookRotation(facing));
}

void Traveler::keepAheadOf(const Traveler& other) {
    mSpeed = other.mSpeed;
    mMaxSpeed = other.mMaxSpeed;
    mTime = other.mTime + TravelPath::kPointTime;
}

void Traveler::update() {
    if (!mPath || mPath->size() == 0) return;
    if (mSpeedUp) mSpeed = std::min(mSpeed + kAcceleration * Time::delta(), mMaxSpeed);
    mTime += mSpeed * Time::delta();
    RePos();
}

} // namespace blorvy
