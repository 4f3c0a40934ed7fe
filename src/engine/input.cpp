/*
 * Turns queued window events into the state of one step. The feed functions append to
 * `gInput.waiting`; `inner::readInput` takes events from its front through `apply` until one ends
 * the step, then works out the touch's movement and the tilt. The query functions read what that
 * left in `gInput`, so their answers hold until the next `readInput` or `resetInput`. Text fields
 * register themselves in `gFields`, and `takeTyping` edits the newest from the keys and text of
 * the step, so it belongs after `readInput`.
 */
#include "engine/input.h"

#include "engine/clock.h"
#include "engine/inner/world.h"
#include "engine/text.h"

#include <bitset>
#include <deque>

namespace blorvy {
namespace {

struct Event {
    enum class Kind { Move, Press, Release, KeyDown, KeyUp, Text } kind;
    Vec2 position{0};
    Key key = Key::Back;
    std::string text;
};

struct State {
    std::deque<Event> waiting;
    std::optional<Touch> touch;
    Vec2 position{0};
    bool beganInThisScene = false;
    std::bitset<8> held, pressed;
    std::string typed;
    float tilt = 0;
} gInput;

std::vector<TextField*> gFields;

/// Applies the event, and tells whether the step can take more.
bool apply(const Event& event) {
    auto& touch = gInput.touch;
    const auto key = static_cast<size_t>(event.key);
    switch (event.kind) {
    case Event::Kind::Move: gInput.position = event.position; return true;
    case Event::Kind::Press:
        gInput.position = event.position;
        if (!touch) touch = Touch{Touch::Phase::Began, event.position, Vec2(0), event.position};
        gInput.beganInThisScene = true;
        return false;
    case Event::Kind::Release:
        gInput.position = event.position;
        if (touch) touch->phase = Touch::Phase::Ended;
        return false;
    // Ending the step here keeps a quick tap visible: with KeyDown and KeyUp both waiting, this
    // step sees the key pressed and held, and the next one sees it let go.
    case Event::Kind::KeyDown: gInput.held[key] = gInput.pressed[key] = true; return false;
    case Event::Kind::KeyUp: gInput.held[key] = false; return true;
    case Event::Kind::Text: gInput.typed += event.text; return true;
    }
    return true;
}

} // namespace

void inner::readInput() {
    auto& touch = gInput.touch;
    // An Ended touch lasts one step. This has to look at the old phase before the next line
    // overwrites it.
    if (input::released()) touch.reset();
    if (touch) touch->phase = Touch::Phase::Stationary;
    gInput.pressed.reset();
    gInput.typed.clear();
    for (bool more = true; more && !gInput.waiting.empty(); gInput.waiting.pop_front())
        more = apply(gInput.waiting.front());

    if (touch) {
        touch->delta = gInput.position - touch->position;
        touch->position = gInput.position;
        // Began and Ended outrank movement, so a release that also moved shows up in `delta` but
        // not as Moved.
        if (touch->phase == Touch::Phase::Stationary && touch->delta != Vec2(0)) touch->phase = Touch::Phase::Moved;
    }
    constexpr float kFullTilt = 0.7f, kTiltPerSecond = 5;
    const float wanted = kFullTilt * (input::keyHeld(Key::Right) - input::keyHeld(Key::Left));
    gInput.tilt = moveTowards(gInput.tilt, wanted, kTiltPerSecond * Time::kStep);
}

void inner::forgetTouchStart() {
    gInput.beganInThisScene = false;
}

bool inner::touchBeganInThisScene() {
    return gInput.beganInThisScene;
}

void inner::resetInput() {
    gInput = {};
}

namespace input {

const std::optional<Touch>& touch() {
    return gInput.touch;
}

Vec2 position() {
    return gInput.position;
}

bool pressed() {
    return touch() && touch()->phase == Touch::Phase::Began;
}

bool held() {
    return touch() && !released();
}

bool released() {
    return touch() && touch()->phase == Touch::Phase::Ended;
}

bool keyPressed(Key key) {
    return gInput.pressed[static_cast<size_t>(key)];
}

bool keyHeld(Key key) {
    return gInput.held[static_cast<size_t>(key)];
}

const std::string& typed() {
    return gInput.typed;
}

bool anyActivity() {
    return touch() || gInput.held.any() || gInput.pressed.any() || !typed().empty();
}

Vec3 acceleration() {
    // Completes a vector of length 1: a tilt of 0.7 gives y = -0.714. The tilt stays within 0.7
    // either way, so the root is of a positive number.
    return {gInput.tilt, -std::sqrt(1 - gInput.tilt * gInput.tilt), 0};
}

void feedMove(Vec2 position) {
    gInput.waiting.push_back({Event::Kind::Move, position});
}

void feedPress(Vec2 position) {
    gInput.waiting.push_back({Event::Kind::Press, position});
}

void feedRelease(Vec2 position) {
    gInput.waiting.push_back({Event::Kind::Release, position});
}

void feedKey(Key key, bool down) {
    gInput.waiting.push_back({.kind = down ? Event::Kind::KeyDown : Event::Kind::KeyUp, .key = key});
}

void feedText(std::string text) {
    gInput.waiting.push_back({.kind = Event::Kind::Text, .text = std::move(text)});
}

} // namespace input

TextField::TextField(std::string initialText, size_t maxCharacters)
    : text(std::move(initialText)), mMaxCharacters(maxCharacters) {
    gFields.push_back(this);
}

TextField::~TextField() {
    std::erase(gFields, this);
}

bool TextField::anyOpen() {
    // Just the newest field counts: once it is done, an older one gets typing again when the
    // newest is destroyed.
    return !gFields.empty() && !gFields.back()->done;
}

void TextField::takeTyping() {
    if (!anyOpen()) return;
    TextField& field = *gFields.back();
    const bool erases = input::keyPressed(Key::Backspace);
    if (erases || !input::typed().empty()) {
        // Decoded first, so that Backspace and the limit count code points, not bytes. Typing is
        // added before the erasing, so Backspace takes the last character of this step's text if
        // there is any.
        std::u32string characters = text::decodeUtf8(field.text + input::typed());
        if (erases && !characters.empty()) characters.pop_back();
        field.text = text::encodeUtf8(characters.substr(0, field.mMaxCharacters));
    }
    field.done = input::keyPressed(Key::Enter) || input::keyPressed(Key::Tab);
}

} // namespace blorvy
