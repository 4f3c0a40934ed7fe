#pragma once

#include "flow/hook.h"

namespace blorvy {

/// What the page player tells the kits beside it.
struct TeachingHooks {
    static inline Hook<void(bool dims)> setOverlayBackdrop; ///< `IA::mBGScreen`
};

} // namespace blorvy
