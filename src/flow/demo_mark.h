#pragma once

#include "engine/preferences.h"

#include <string_view>

namespace blorvy {

/// What ends an e-mail or a pux's name to bring up the tester's controls: the preference "demoMark". "" turns them off.
inline std::string demoMark() {
    return DevicePrefs::getString("demoMark", "*");
}

inline bool hasDemoMark(std::string_view text) {
    const std::string mark = demoMark();
    return !mark.empty() && text.ends_with(mark);
}

} // namespace blorvy
