#pragma once

#include "flow/hook.h"

namespace blorvy {

/// The content loader's operations of the same names.
struct GameExitHooks {
    static inline Hook<void()> UnloadSGSBundle;
    static inline Hook<void()> UnloadClothesIcons;
    static inline Hook<void(int lesson)> SetAssetBundle;
};

/// What `Common::QuitButtonExit` does: leaves the scene for the award film when items were earned, for the next lesson
/// or mode when this one is learned, and otherwise for the activity board. With `tellCamera`, the main camera's object
/// first gets the message "QuitButtonPushed".
void leaveGame(bool tellCamera);

} // namespace blorvy
