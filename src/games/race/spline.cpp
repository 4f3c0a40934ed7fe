/*
 * Gives points on a curve in steps of its own size, from stored samples where PreCalc() has made
 * them and otherwise from the control points as they stand.
 */
#include "games/race/spline.h"

#include <algorithm>

namespace blorvy {

Spline::Spline(Settings settings, std::vector<Handle<Node>> ctrlPoints) : mSettings(settings) {
    mCurve.mCtrlPoints = std::move(ctrlPoints);
    mCurve.mContinous = settings.mContinous;
}

void Spline::onCreate() {
    if (mCurve.mCtrlPoints.empty())
        for (Node* child : node().children()) mCurve.mCtrlPoints.emplace_back(child);
    if (mSettings.mPreCalculate) PreCalc();
}

Vec3 Spline::pointOnCurve(int segment, int step) const {
    const float share = static_cast<float>(step) / static_cast<float>(std::max(mSettings.mResolution, 1));
    // Converts to the path's own steps: with a resolution of 10, step 5 is half of gResolution.
    // The lower limit of 1 prevents a division by zero.
    return mCurve.CalcPoint(segment, share * TravelPath::gResolution);
}

Vec3 Spline::CalcPoint(int segment, int step) const {
    // With 10 steps a segment, segment 2 and step 3 are sample 23.
    const int sample = segment * mSettings.mResolution + step;
    return sample >= 0 && sample < std::ssize(mPoints) ? mPoints[sample] : pointOnCurve(segment, step);
}

void Spline::PreCalc() {
    mPoints.clear();
    for (int segment = 0; segment < mCurve.size(); ++segment)
        for (int step = 0; step < mSettings.mResolution; ++step) mPoints.push_back(pointOnCurve(segment, step));
}

void Spline::Travel(Node* object) {
    mTravelObject = object;
    mTravelState = TravelState::Travelling;
}

void Spline::StopTravel() {
    mTravelObject = nullptr;
    mTime = 0;
}

} // namespace blorvy
