#pragma once

#include "engine/math.h"

#include <optional>
#include <string>

namespace blorvy {

enum class Key { Back, Left, Right, Enter, Tab, Backspace };

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    Phase phase;
    Vec2 position; ///< logical, from the top left, y down; see `flipY`
    Vec2 delta;    ///< since the last step
    Vec2 start;    ///< where it began
};

/// The state of this step. The mouse is a touch while its button is down and on the step of its release.
namespace input {

const std::optional<Touch>& touch();
/// Where the touch or the mouse is, or last was.
Vec2 position();
bool pressed();
bool held();
bool released();

bool keyPressed(Key key);
bool keyHeld(Key key);
/// The text typed in this step.
const std::string& typed();
/// A touch, a key or typing.
bool anyActivity();
/// Gravity in the device's axes, in g: (0, -1, 0) upright. The arrow keys tilt it, x towards -1 or 1.
Vec3 acceleration();

// The window feeds these, or a test. A step takes at most one change of each button, so no quick tap is lost.
void feedMove(Vec2 position);
void feedPress(Vec2 position);
void feedRelease(Vec2 position);
void feedKey(Key key, bool down);
void feedText(std::string text);

} // namespace input

/// The keyboard, editing one line. It takes typing from its construction until it is done or destroyed; of several, the
/// newest does.
class TextField {
public:
    explicit TextField(std::string initialText = {}, size_t maxCharacters = 200);
    TextField(const TextField&) = delete;
    ~TextField();

    std::string text;
    /// Enter or Tab was pressed.
    bool done = false;

    static bool anyOpen();

private:
    friend class World;
    static void takeTyping();
    size_t mMaxCharacters;
};

} // namespace blorvy
