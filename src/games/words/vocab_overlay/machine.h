#pragma once

#include "engine/math.h"

#include <array>

namespace blorvy::vocab {

/// The scenery of the overlay: the sky, the balloon machine with its two gates, and the flea who minds it.
class Machine {
public:
    /// The display in the machine's base.
    static constexpr Rect kDisplay{159, 712, 274, 205};

    Machine();

    /// Each gate closes again after that many seconds.
    void OpenUpperArms(float seconds) { mUpper.openFor = seconds; }
    void OpenLowerArms(float seconds) { mLower.openFor = seconds; }

    void update();
    void drawSky() const;
    /// What stands in front of the balloons.
    void draw();

private:
    struct Gate {
        float openAngle, angle = 0, openFor = 0;
    };
    void drawFlea();

    Gate mUpper{-100}, mLower{100};
    std::array<float, 3> mCloudX;
    float mFleaLooksFor = 0;
};

} // namespace blorvy::vocab
