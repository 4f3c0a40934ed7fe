#pragma once

#include "flow/hook.h"

namespace blorvy {

struct NWord;

/// What the page viewer and the flying words ask of the reward book, `RRBook`.
struct RewardBookHooks {
    static inline Hook<int()> GetMode;
    static inline Hook<void(const NWord&)> AddParticles;
    static inline Hook<void(int wordIndex)> WordHasArrived;
};

} // namespace blorvy
