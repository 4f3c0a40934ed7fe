#pragma once

#include "avatar/shop/strip.h"

namespace blorvy::shop {

/// Drags in the shop: along the bottom they scroll the strip, elsewhere they turn the pux, and both glide on after the
/// finger has let go. A tap on the pux makes it wave.
class PuxHomeInput {
public:
    static constexpr int kPuxLayer = 9;

    void update(Strip& strip);

private:
    enum class Target { None, Pux, Strip };

    void turnPux();

    Target clickedOn = Target::None;
    /// Both for one step.
    float touchDeltaPosition = 0, mRot = 0;
};

} // namespace blorvy::shop
