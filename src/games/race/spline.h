#pragma once

#include "games/race/travel_path.h"

namespace blorvy {

/// The curve of a `TravelPath` as a part of a scene, in steps of its own. It keeps track of what travels on it, but
/// moves nothing itself.
class Spline final : public Component {
public:
    enum class TravelState { Travelling, Paused };
    struct Settings {
        int mResolution = 10; ///< steps for each control point
        bool mContinous = false, mPreCalculate = false;
    };

    /// Without control points it takes its node's children.
    explicit Spline(Settings settings, std::vector<Handle<Node>> ctrlPoints = {});

    Handle<Node> mTravelObject;
    TravelState mTravelState = TravelState::Travelling;
    float mTime = 0;

    Vec3 CalcPoint(int segment, int step) const;
    /// Samples every step once. From then on the curve no longer follows control points that move.
    void PreCalc();

    void Travel(Node* object);
    void ContinueTravel(Node* object) { Travel(object); }
    void PauseTravel() { mTravelState = TravelState::Paused; }
    void RestartTravel() { mTime = 0; }
    void StopTravel();

    void onCreate() override;

private:
    Vec3 pointOnCurve(int segment, int step) const;

    Settings mSettings;
    TravelPath mCurve;
    std::vector<Vec3> mPoints;
};

} // namespace blorvy
