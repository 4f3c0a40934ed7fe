/*
 * Gives the simulated child its senses and hands. Lookups search the frame and the quads recorded
 * for it, and `Match` picks the winner by name. Gestures become a queue with one entry for each
 * step, which `move` feeds to the input one at a time, so whatever is queued happens later than
 * the call. Sounds are kept in two lists: clips by path for `lastHeard`, and the end of spoken
 * words by source for `silence`. `leaveScene` resets both lists and the queue, and lets go of what
 * is still held.
 */
#include "autoplay/frame/child.h"

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/draw.h"
#include "engine/text.h"

#include <algorithm>
#include <utility>

namespace blorvy::autoplay {
namespace {

/// Keeps the last of the best matches that it is shown.
class Match {
public:
    explicit Match(std::string_view wanted) : mWanted(text::lower(wanted)) {}

    // `place` is a callable, so the rectangle is worked out just for a candidate that is taken.
    template <class Place>
    void consider(std::string_view name, Place place) {
        const std::string lower = text::lower(name);
        // A full name or whole last steps of a path score 2, a mere part 1. For "hand",
        // "dance/hand" scores 2 and "dance/handle" 1.
        const int quality = lower == mWanted || lower.ends_with("/" + mWanted) ? 2 : text::contains(lower, mWanted);
        // An equal score replaces the earlier match, so the order in which a caller shows its
        // candidates settles ties.
        if (quality == 0 || quality < mQuality) return;
        mQuality = quality;
        rect = place();
    }

    std::optional<Rect> rect;

private:
    std::string mWanted;
    int mQuality = 0;
};

// Corners 0 and 2 are opposite; the absolute difference keeps the size positive whichever way the
// quad faces on the screen.
Rect screenRectOf(const Child& child, const draw::Quad& quad) {
    const Vec2 a = child.placeOf(quad.corners[0]), b = child.placeOf(quad.corners[2]);
    return Rect::around((a + b) / 2.f, glm::abs(a - b));
}

// At least one step, so that even a gesture of zero seconds is fed. With 60 steps to the second,
// 0.07 gives 4.
int stepsIn(float seconds) {
    return std::max(1, roundToInt(seconds / Time::kStep));
}

} // namespace

std::vector<gui::ButtonItem> Child::buttons(std::string_view name) const {
    std::vector<gui::ButtonItem> found;
    for (const auto& item : screen().buttons)
        if (item.enabled && !item.covered && text::contains(text::lower(item.name), text::lower(name)))
            found.push_back(item);
    return found;
}

std::optional<Rect> Child::button(std::string_view name) const {
    Match match(name);
    // Goes backwards, so that among equally good matches the button recorded first wins.
    for (auto item = screen().buttons.rbegin(); item != screen().buttons.rend(); ++item)
        if (item->enabled && !item->covered) match.consider(item->name, [&] { return item->rect; });
    return match.rect;
}

std::optional<Rect> Child::picture(std::string_view name) const {
    Match match(name);
    for (const auto& quad : draw::recordedQuads())
        match.consider(quad.texture->name(), [&] { return screenRectOf(*this, quad); });
    // GUI items come after the quads of the world and so win ties, though a partial match here
    // does not displace an exact one there.
    for (const auto& item : screen().items)
        if (item.texture && item.color.a > 0) match.consider(item.texture->name(), [&] { return item.screenRect(); });
    return match.rect;
}

std::optional<Rect> Child::text(std::string_view words) const {
    constexpr std::string_view kPrinted = "text:";
    Match match(words);
    for (const auto& quad : draw::recordedQuads())
        if (quad.texture->name().starts_with(kPrinted))
            match.consider(quad.texture->name().substr(kPrinted.size()), [&] { return screenRectOf(*this, quad); });
    for (const auto& item : screen().items) {
        // Items with a texture count just when it is printed text; those without one are matched
        // by their own text.
        if (item.color.a <= 0 || (item.texture && !item.texture->name().starts_with(kPrinted))) continue;
        match.consider(item.texture ? item.texture->name().substr(kPrinted.size()) : item.text,
                       [&] { return item.screenRect(); });
    }
    return match.rect;
}

Vec2 Child::placeOf(const Node& node) const {
    if (node.collider) return placeOf(node.toWorld(node.collider->center));
    const Bounds bounds = node.bounds();
    return placeOf(bounds.empty() ? node.position() : bounds.center());
}

Vec2 Child::placeOf(Vec3 point) const {
    const Camera* camera = Camera::main();
    // Without a main camera the place is (-1, -1).
    return camera ? Vec2(camera->worldToScreen(point)) : Vec2(-1);
}

const Heard* Child::lastHeard(std::string_view partOfPath) const {
    const std::string wanted = text::lower(partOfPath);
    // The pointer leads into `mHeard`, so it holds only until another clip is heard or the scene
    // is left.
    for (auto clip = mHeard.rbegin(); clip != mHeard.rend(); ++clip)
        if (text::contains(clip->path, wanted)) return &*clip;
    return nullptr;
}

float Child::silence() const {
    double end = 0;
    for (const auto& voice : mVoices) end = std::max(end, voice.second);
    return static_cast<float>(std::max(0.0, Time::real() - end));
}

void Child::hear(Heard clip, const void* source) {
    // A source says one thing at a time: a new clip ends the words of its last one.
    stopHearing(source);
    // Music and effects have no words, so they are remembered as heard but do not interrupt the
    // silence.
    if (!clip.words.empty()) {
        std::erase_if(mVoices, [](const auto& voice) { return voice.second <= Time::real(); });
        mVoices.emplace_back(source, clip.end);
    }
    mHeard.push_back(std::move(clip));
}

void Child::stopHearing(const void* source) {
    // The entry stays with its end moved up to now, so that silence is counted from the cut and
    // not from the planned end.
    for (auto& [speaker, end] : mVoices)
        if (speaker == source) end = std::min(end, Time::real());
}

void Child::press(Vec2 position) {
    // The hand moves when the gesture is queued, so a later moveTo starts where this press will
    // be. The touch itself is recorded when the step is fed.
    mHand = position;
    mGestures.push_back([=, this] {
        mPressing = true;
        mLastTouch = Time::real();
        input::feedPress(position);
    });
}

void Child::moveTo(Vec2 position, float seconds) {
    const Vec2 from = std::exchange(mHand, position);
    for (int step = 1, steps = stepsIn(seconds); step <= steps; ++step)
        mGestures.push_back([at = lerp(from, position, float(step) / steps)] { input::feedMove(at); });
}

void Child::release() {
    mGestures.push_back([at = mHand, this] {
        mPressing = false;
        input::feedRelease(at);
    });
}

void Child::tap(Vec2 position) {
    press(position);
    wait(0.07f);
    release();
    wait(0.15f);
}

bool Child::tapButton(std::string_view name) {
    const auto rect = button(name);
    if (rect) tap(rect->center());
    return rect.has_value();
}

void Child::drag(const std::vector<Vec2>& path, float seconds) {
    if (path.empty()) return;
    // The tiny start avoids a division by zero when the points coincide. Time is shared by length:
    // stretches of 30 and 10 over 2 seconds take 1.5 and 0.5.
    float length = 1e-6f;
    for (size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
    press(path.front());
    wait(0.04f);
    for (size_t i = 1; i < path.size(); ++i) moveTo(path[i], seconds * glm::distance(path[i - 1], path[i]) / length);
    wait(0.04f);
    release();
    wait(0.1f);
}

void Child::pressKey(Key key, float seconds) {
    mGestures.push_back([=, this] {
        mLastTouch = Time::real();
        input::feedKey(key, true);
    });
    wait(seconds);
    mGestures.push_back([=] { input::feedKey(key, false); });
}

void Child::type(const std::string& typed) {
    mGestures.push_back([=] { input::feedText(typed); });
    wait(0.05f);
}

void Child::speak(float seconds) {
    mSpeakingUntil = Time::real() + seconds;
}

bool Child::isSpeaking() const {
    return Time::real() < mSpeakingUntil;
}

void Child::wait(float seconds) {
    // Adds empty functions, which `move` takes off without calling; each still uses up a step.
    mGestures.resize(mGestures.size() + stepsIn(seconds));
}

void Child::move() {
    if (mGestures.empty()) return;
    if (mGestures.front()) mGestures.front()();
    mGestures.pop_front();
}

void Child::leaveScene() {
    mGestures.clear();
    // Clearing the queue may have dropped the release of a press already fed, so it is made up for
    // here, as it is for held keys.
    if (std::exchange(mPressing, false)) input::feedRelease(input::position());
    for (const Key key : {Key::Back, Key::Left, Key::Right, Key::Enter, Key::Tab, Key::Backspace})
        if (input::keyHeld(key)) input::feedKey(key, false);
    mHeard.clear();
    // An entry without a source makes silence count from the start of the new scene.
    mVoices.assign(1, {nullptr, Time::real()});
}

std::vector<std::string> Child::takeSnapshots() {
    return std::exchange(mSnapshots, {});
}

} // namespace blorvy::autoplay
