/*
 * Records what components draw and offer for touch during a GUI pass, as items and buttons to be
 * read once the pass has finished. A pass runs from inner::beginGuiPass through inner::beginGuiOf
 * and a component's drawing calls to inner::endGuiPass, which hands the record over. The drawing
 * calls share gState, whose color, matrix, clip and depth are stamped on each new item. Touches go
 * by order of calls: whatever claims a spot first, in gTaken, keeps later controls from it.
 * Sorting, copying in lent items and testing for covered buttons wait until recordedFrame is
 * called.
 */
#include "engine/gui.h"

#include "engine/inner/printing.h"
#include "engine/inner/world.h"
#include "engine/input.h"

#include <algorithm>
#include <span>
#include <utility>

namespace blorvy {
namespace gui {
namespace {

// The offset is the sum of all enclosing groups, before the matrix; the clip is on the screen,
// after it.
struct Group {
    Vec2 offset{0};
    Rect clip = kScreen;
};

struct {
    Component* component = nullptr;
    Color color;
    bool enabled = true;
    Matrix matrix;
    // Never empty, so back() is valid everywhere: endGroup leaves the first group, and so does the
    // reset for each component.
    std::vector<Group> groups{Group{}};
} gState;

Frame gUnderWay, gFinished;
/// The items of the last finished pass as they came, until they are asked for and put in order into `gFinished`: on a
/// still screen most passes are never looked at.
std::vector<Item> gCame;
bool gOrdered = true;

/// Items that a `Kept` added again, which are copied out of it only when the pass is read: they go before the pass's
/// own item `at`, after the runs lent there before.
struct Lent {
    size_t at;
    // Points into the items of a Kept, so takeInLent must run before that vector changes or dies.
    const Item* first;
    size_t count;
};
/// Of the pass under way, and of the last finished one while it is not read.
std::vector<Lent> gLentUnderWay, gLentCame;

size_t lentCount(const std::vector<Lent>& lent) {
    size_t count = 0;
    for (const Lent& run : lent) count += run.count;
    return count;
}

/// Copies the runs lent to the items into their places.
void takeIn(std::vector<Item>& items, std::vector<Lent>& lent) {
    // With items A B C and a run X Y lent at 1, the result is A X Y B C. The static vector keeps
    // its memory for the next call.
    if (lent.empty()) return;
    static std::vector<Item> whole;
    whole.clear();
    whole.reserve(items.size() + lentCount(lent));
    size_t next = 0;
    for (const Lent& run : lent) {
        for (; next < run.at; ++next) whole.push_back(std::move(items[next]));
        whole.insert(whole.end(), run.first, run.first + run.count);
    }
    for (; next < items.size(); ++next) whole.push_back(std::move(items[next]));
    std::swap(items, whole);
    whole.clear();
    lent.clear();
}

/// Before the items that a `Kept` holds change or go: the passes that show them take their own copies.
void takeInLent() {
    takeIn(gUnderWay.items, gLentUnderWay);
    takeIn(gCame, gLentCame);
}

std::vector<Area> gTaken;
/// For each button of the pass, how many areas were taken before it. Whether the buttons of the last finished pass are
/// covered is worked out from these only when the frame is read.
std::vector<size_t> gTakenBefore;
struct {
    std::vector<Area> taken;
    std::vector<size_t> takenBefore;
    bool known = true;
} gFinishedCover;

Rect placed(Rect rect) {
    return rect.moved(gState.groups.back().offset.x, gState.groups.back().offset.y);
}

// The inverse matrix is stored with the area, so a point on the screen can be tested later,
// whatever gState holds by then.
Area areaOf(Rect rect) {
    return {placed(rect), gState.groups.back().clip, gState.matrix.inverse()};
}

bool isTaken(Vec2 point) {
    return std::ranges::any_of(gTaken, [&](const Area& area) { return area.contains(point); });
}

/// The touch, if it began in the area and nothing earlier has it.
const Touch* touchOn(const Area& area) {
    const auto& touch = input::touch();
    const bool mine = touch && gState.enabled && inner::touchBeganInThisScene() && area.contains(touch->start) &&
                      !isTaken(touch->start);
    return mine ? &*touch : nullptr;
}

// An area with nothing visible is neither listed nor taken. A disabled button is listed but lets
// touches through to later ones. The count is noted before the button's own area is added, so that
// it does not cover itself.
void offer(const Area& area, std::string_view name) {
    const Rect shown = gState.matrix.apply(area.rect).intersected(area.clip);
    if (shown.width <= 0 || shown.height <= 0) return;
    gUnderWay.buttons.push_back({std::string(name), shown, gState.enabled});
    gTakenBefore.push_back(gTaken.size());
    if (gState.enabled) gTaken.push_back(area);
}

// The reference holds only until the next item is added, which may move the vector.
Item& add(Rect rect, TexturePtr texture, Color tint) {
    Item& item = gUnderWay.items.emplace_back();
    item.rect = placed(rect);
    item.matrix = gState.matrix;
    item.clip = gState.groups.back().clip;
    item.depth = depth();
    item.color = gState.color * tint;
    item.texture = std::move(texture);
    return item;
}

// Points pass through the rightmost matrix first: to the pivot, through the change, and back.
// Doubling around 10 takes 12 to 2, 4 and then 14.
void transform(const Matrix& change, Vec2 pivot) {
    pivot += gState.groups.back().offset;
    gState.matrix = gState.matrix * Matrix{.origin = pivot} * change * Matrix{.origin = -pivot};
}

} // namespace

// Gives the upright box around the transformed rectangle: 10 by 4 turned by 90 degrees becomes 4
// by 10.
Rect Matrix::apply(Rect rect) const {
    const Vec2 half = (glm::abs(x * rect.width) + glm::abs(y * rect.height)) / 2.f;
    return Rect::around(apply(rect.center()), half * 2.f);
}

Matrix Matrix::operator*(const Matrix& inner) const {
    return {x * inner.x.x + y * inner.x.y, x * inner.y.x + y * inner.y.y, apply(inner.origin)};
}

Matrix Matrix::inverse() const {
    const float determinant = x.x * y.y - x.y * y.x;
    // A matrix that flattens everything has no inverse; each point is sent far off the screen
    // instead of dividing by zero.
    if (determinant == 0) return {Vec2(0), Vec2(0), Vec2(-1e9f)};
    Matrix result{Vec2(y.y, -x.y) / determinant, Vec2(-y.x, x.x) / determinant};
    result.origin = -result.apply(origin);
    return result;
}

void setColor(Color color) {
    gState.color = color;
}

Color color() {
    return gState.color;
}

void setEnabled(bool enabled) {
    gState.enabled = enabled;
}

bool isEnabled() {
    return gState.enabled;
}

// Written to the component itself, so it outlasts the pass unless a Scope puts it back. Items
// added earlier keep their depth.
void setDepth(int depth) {
    if (gState.component) gState.component->guiDepth = depth;
}

int depth() {
    return gState.component ? gState.component->guiDepth : 0;
}

void setMatrix(const Matrix& matrix) {
    gState.matrix = matrix;
}

Matrix matrix() {
    return gState.matrix;
}

void translate(Vec2 offset) {
    transform({.origin = offset}, Vec2(0));
}

void scaleAround(Vec2 scale, Vec2 pivot) {
    transform({{scale.x, 0}, {0, scale.y}}, pivot);
}

void rotateAround(float degrees, Vec2 pivot) {
    const float sine = std::sin(degrees * kPi / 180), cosine = std::cos(degrees * kPi / 180);
    transform({{cosine, sine}, {-sine, cosine}}, pivot);
}

// The clip is fixed with the matrix of this moment, and later changes of the matrix do not move
// it. Under a rotation it is the upright box around the group.
void beginGroup(Rect rect) {
    rect = placed(rect);
    gState.groups.push_back({rect.position(), gState.matrix.apply(rect).intersected(gState.groups.back().clip)});
}

void endGroup() {
    if (gState.groups.size() > 1) gState.groups.pop_back();
}

Scope::Scope()
    : mColor(gState.color), mEnabled(gState.enabled), mDepth(depth()), mMatrix(gState.matrix),
      mGroups(gState.groups.size()) {}

// Closes groups left open inside the scope, but cannot reopen one that was closed there and had
// been open before.
Scope::~Scope() {
    gState.color = mColor;
    gState.enabled = mEnabled;
    gState.matrix = mMatrix;
    setDepth(mDepth);
    while (gState.groups.size() > mGroups) endGroup();
}

void picture(Rect rect, const TexturePtr& texture, Color tint) {
    if (texture) add(rect, texture, tint);
}

void pictureFitted(Rect rect, const TexturePtr& texture, Color tint) {
    if (texture) add(rect.fitted(texture->size()), texture, tint);
}

void picturePart(Rect rect, const TexturePtr& texture, Rect uv, Color tint) {
    if (texture) add(rect, texture, tint).uv = uv;
}

void nineSlice(Rect rect, const TexturePtr& texture, float border, Color tint, float borderScale) {
    if (!texture || rect.width <= 0 || rect.height <= 0) return;
    Item& item = add(rect, texture, tint);
    // At most half of each side, so that opposite corners do not overlap: a border of 20 in a
    // rectangle 30 wide becomes 15.
    item.border = Vec2(std::min({border * borderScale, rect.width / 2, rect.height / 2}));
    item.borderUv = glm::min(border / texture->size(), 0.5f);
}

void fill(Rect rect, Color color, float radius) {
    if (radius <= 0) return picture(rect, Texture::white(), color);
    // With half the disc as border, each corner is a quarter of it, scaled to the radius.
    const float half = inner::disc()->width() / 2;
    nineSlice(rect, inner::disc(), half, color, radius / half);
}

void line(Vec2 from, Vec2 to, float thickness, Color color) {
    const Scope scope;
    rotateAround(std::atan2(to.y - from.y, to.x - from.x) * 180 / kPi, from);
    // The flat rectangle grows by half the thickness on every side: a line of 100 with thickness 6
    // becomes 106 by 6, with round ends.
    fill(Rect(from.x, from.y, glm::distance(from, to), 0).inset(-thickness / 2), color, thickness / 2);
}

void label(Rect rect, std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    Item& item = add(rect, nullptr, kWhite);
    item.text = text;
    item.style = style;
}

// True only in a pass that sees the touch end, and only if it both began and ended here. touchOn
// must come before offer, or the button's own area would count as taken.
bool button(Rect rect, std::string_view name) {
    const Area area = areaOf(rect);
    const Touch* touch = touchOn(area);
    offer(area, name);
    return touch && touch->phase == Touch::Phase::Ended && area.contains(touch->position);
}

bool button(Rect rect, const TexturePtr& texture) {
    picture(rect, texture);
    return button(rect, texture ? texture->name() : "");
}

bool button(Rect rect, std::string_view text, const TextStyle& style) {
    label(rect, text, style);
    return button(rect, text);
}

// Takes nothing itself. Ask before calling button for the same rectangle, since afterwards the
// touch's start is already taken.
bool isPressed(Rect rect) {
    if (!input::held()) return false;
    const Area area = areaOf(rect);
    const Touch* touch = touchOn(area);
    return touch && area.contains(touch->position);
}

// Works even while the GUI is disabled. Controls called earlier keep their touches; later ones
// lose them here.
void blockTouches(Rect rect) {
    gTaken.push_back(areaOf(rect));
}

float slider(Rect rect, float value, float min, float max, std::string_view name) {
    const Area area = areaOf(rect);
    const bool dragged = touchOn(area);
    offer(area, name);
    // Only the start of the touch must lie in the area, so a drag goes on outside it. With x 100,
    // width 200 and the pointer at 150, a range of 0 to 8 gives 2.
    return dragged && rect.width > 0 ? lerp(min, max, (pointer().x - rect.x) / rect.width) : value;
}

// Undoes the matrix and then the group's offset, the reverse of how items are placed, so the
// result compares directly with a caller's rectangles.
Vec2 pointer() {
    return gState.matrix.inverse().apply(input::position()) - gState.groups.back().offset;
}

namespace {

/// The items come in runs of one depth, each component's in one or a few. The runs are put in order, those of the same
/// depth as they came, and each item is moved once.
void putInOrder(std::vector<Item>& items, std::vector<Item>& sorted) {
    // Greater depths come first, and so are drawn before smaller ones by a reader that goes from
    // front to back of the list.
    if (std::ranges::is_sorted(items, std::greater{}, &Item::depth)) return std::swap(items, sorted);
    struct Run {
        int depth;
        size_t first, end;
    };
    static std::vector<Run> runs;
    runs.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!runs.empty() && runs.back().depth == items[i].depth)
            runs.back().end = i + 1;
        else
            runs.push_back({items[i].depth, i, i + 1});
    }
    // An insertion sort that swaps only on a strictly smaller depth, which keeps equal ones as
    // they came: 0, 5, 0, 2 becomes 5, 2, 0, 0.
    for (size_t i = 1; i < runs.size(); ++i)
        for (size_t at = i; at > 0 && runs[at - 1].depth < runs[at].depth; --at) std::swap(runs[at - 1], runs[at]);
    sorted.clear();
    for (const Run& run : runs)
        for (size_t i = run.first; i < run.end; ++i) sorted.push_back(std::move(items[i]));
    items.clear();
}

} // namespace

const Frame& recordedFrame() {
    if (!std::exchange(gOrdered, true)) {
        takeIn(gCame, gLentCame);
        putInOrder(gCame, gFinished.items);
    }
    if (!std::exchange(gFinishedCover.known, true)) {
        // A button counts as covered when its centre lies in an area taken before it, even if its
        // edges are free.
        for (size_t i = 0; i < gFinished.buttons.size(); ++i) {
            const Vec2 centre = gFinished.buttons[i].rect.center();
            const auto earlier = std::span(gFinishedCover.taken).first(gFinishedCover.takenBefore[i]);
            gFinished.buttons[i].covered =
                std::ranges::any_of(earlier, [&](const Area& area) { return area.contains(centre); });
        }
    }
    return gFinished;
}

size_t recordedItemCount() {
    return gOrdered ? gFinished.items.size() : gCame.size() + lentCount(gLentCame);
}

Kept& Kept::operator=(const Kept& other) {
    if (this == &other) return *this;
    // Must precede the assignments, as passes may still point into the old mItems.
    takeInLent();
    mItems = other.mItems;
    mButtonItems = other.mButtonItems;
    mTakenBefore = other.mTakenBefore;
    mAreas = other.mAreas;
    mState = other.mState;
    mFirst = other.mFirst;
    mButtons = other.mButtons;
    mTaken = other.mTaken;
    mValid = other.mValid;
    return *this;
}

Kept::~Kept() {
    takeInLent();
}

Kept::State Kept::now() {
    const Group& group = gState.groups.back();
    return {gState.color, gState.enabled, gState.matrix, group.offset, group.clip, depth(), gState.groups.size()};
}

// True means the kept output was added again and the caller draws nothing. On false the caller
// draws and then calls keep. Kept buttons or areas are not replayed during a touch, because only
// real calls can answer it.
bool Kept::replays(bool same) {
    auto& items = gUnderWay.items;
    const bool offers = !mButtonItems.empty() || !mAreas.empty();
    if (same && mValid && now() == mState && !(offers && input::touch())) {
        if (!mItems.empty()) gLentUnderWay.push_back({items.size(), mItems.data(), mItems.size()});
        for (size_t i = 0; i < mButtonItems.size(); ++i) {
            gUnderWay.buttons.push_back(mButtonItems[i]);
            // Kept counts are relative to the first kept area: 1, replayed after 3 areas, becomes
            // 4.
            gTakenBefore.push_back(gTaken.size() + mTakenBefore[i]);
        }
        gTaken.insert(gTaken.end(), mAreas.begin(), mAreas.end());
        return true;
    }
    // Stays false unless keep succeeds, so drawing that never reaches keep is not replayed.
    mValid = false;
    mState = now();
    // Counting what was lent, as `keep` takes that in.
    mFirst = items.size() + lentCount(gLentUnderWay);
    mButtons = gUnderWay.buttons.size();
    mTaken = gTaken.size();
    return false;
}

void Kept::keep() {
    // Besides freeing mItems for change, this puts runs lent by inner Kepts into the list, so that
    // they are copied below.
    takeInLent();
    const auto& items = gUnderWay.items;
    const auto& buttons = gUnderWay.buttons;
    // A button drawn while a touch is about may show it pressed.
    const bool offered = buttons.size() != mButtons || gTaken.size() != mTaken;
    // The state must be back as it was at replays, since a replay leaves gState untouched.
    mValid = now() == mState && mFirst <= items.size() && buttons.size() >= mButtons && gTaken.size() >= mTaken &&
             !(offered && input::touch());
    if (!mValid) return;
    const auto from = [](const auto& all, size_t first) { return all.begin() + static_cast<std::ptrdiff_t>(first); };
    mItems.assign(from(items, mFirst), items.end());
    mButtonItems.assign(from(buttons, mButtons), buttons.end());
    mTakenBefore.clear();
    for (size_t i = mButtons; i < buttons.size(); ++i) mTakenBefore.push_back(gTakenBefore[i] - mTaken);
    mAreas.assign(from(gTaken, mTaken), gTaken.cend());
}

} // namespace gui

void inner::beginGuiPass() {
    gui::gUnderWay.items.clear();
    gui::gLentUnderWay.clear();
    gui::gUnderWay.buttons.clear();
    gui::gTaken.clear();
    gui::gTakenBefore.clear();
}

void inner::beginGuiOf(Component* component) {
    gui::gState.component = component;
    gui::gState.color = kWhite;
    gui::gState.enabled = true;
    gui::gState.matrix = {};
    // Drops groups the previous component left open. The depth is not reset, being the component's
    // own.
    gui::gState.groups.resize(1);
}

void inner::endGuiPass(bool record) {
    // Without recording, the last finished pass stays readable.
    if (!record) return;
    std::swap(gui::gUnderWay.buttons, gui::gFinished.buttons);
    std::swap(gui::gTakenBefore, gui::gFinishedCover.takenBefore);
    gui::gFinishedCover.taken.assign(gui::gTaken.begin(), gui::gTaken.end());
    gui::gFinishedCover.known = false;
    // Swapped together with the lent runs, whose positions refer to this very list. An unread
    // earlier pass is dropped unsorted.
    std::swap(gui::gUnderWay.items, gui::gCame);
    std::swap(gui::gLentUnderWay, gui::gLentCame);
    gui::gOrdered = false;
}

} // namespace blorvy
