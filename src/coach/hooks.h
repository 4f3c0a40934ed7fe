#pragma once

#include "flow/hook.h"

#include <string>

namespace blorvy {

/// What the coach and the score board ask of the kits above them. The owner of each far end connects it in `app`.
struct CoachHooks {
    using Text = const std::string&;

    static inline Hook<void(Text command)> questEvent; ///< `QuestManager::wormEventHandler`
    static inline Hook<void()> coachHelp;              ///< `QuestManager::CoachHelp`
    static inline Hook<void(Text movie)> playMovie;    ///< full screen, not skippable

    static inline Hook<bool(Text mode, Text letter)> canPumpLetter; ///< `IA::CanPumpLetter`
    /// `StartWithLetters` of the scene's `IA`; false when the scene has none.
    static inline Hook<bool(Text letters, Text mode, int paintPumpMode)> startPaintAndPump;
};

} // namespace blorvy
