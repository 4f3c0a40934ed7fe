#pragma once

namespace blorvy {

/// What `Common::QuitButtonExit` does: leaves the scene for the award film when items were earned, for the next lesson
/// or mode when this one is learned, and otherwise for the activity board. With `tellCamera`, the main camera's object
/// first gets the message "QuitButtonPushed".
void leaveGame(bool tellCamera);

} // namespace blorvy
