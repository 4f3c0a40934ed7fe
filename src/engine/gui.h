#pragma once

#include "engine/font.h"

/// Immediate drawing on the logical screen, from `Component::onGui` only. Every component starts its pass with a white
/// tint, enabled, no matrix and no group.
namespace blorvy::gui {

/// A scale, turn and shift of the plane: `x * p.x + y * p.y + origin`.
struct Matrix {
    Vec2 x{1, 0}, y{0, 1}, origin{0};

    Vec2 apply(Vec2 p) const { return x * p.x + y * p.y + origin; }
    /// The upright rectangle around the transformed one.
    Rect apply(Rect rect) const;
    Matrix operator*(const Matrix& inner) const;
    Matrix inverse() const;
    bool operator==(const Matrix&) const = default;
};

/// Multiplies everything drawn from now on.
void setColor(Color color);
Color color();
/// Disabled buttons do not react. They look the same.
void setEnabled(bool enabled);
bool isEnabled();
/// Lower is in front. It holds for what this component draws from now on, also in later passes.
void setDepth(int depth);
int depth();

/// Buttons follow the matrix.
void setMatrix(const Matrix& matrix);
Matrix matrix();
void translate(Vec2 offset);
void scaleAround(Vec2 scale, Vec2 pivot);
/// Clockwise.
void rotateAround(float degrees, Vec2 pivot);

/// Clips to the rectangle and counts positions from its corner.
void beginGroup(Rect rect);
void endGroup();

/// Restores tint, enabled flag, depth, matrix and groups when it goes out of scope.
class Scope {
public:
    Scope();
    Scope(const Scope&) = delete;
    ~Scope();

private:
    Color mColor;
    bool mEnabled;
    int mDepth;
    Matrix mMatrix;
    size_t mGroups;
};

// A null texture draws nothing.
/// Stretched to the rectangle. A negative width or height mirrors it.
void picture(Rect rect, const TexturePtr& texture, Color tint = kWhite);
/// As large as fits, centred, in its own proportions.
void pictureFitted(Rect rect, const TexturePtr& texture, Color tint = kWhite);
/// The part `uv` (0..1 from the top left). Beyond 0..1 it tiles; a negative extent mirrors.
void picturePart(Rect rect, const TexturePtr& texture, Rect uv, Color tint = kWhite);
/// Stretches only the middle: `border` units of the picture's edge are drawn `border * borderScale` wide.
void nineSlice(Rect rect, const TexturePtr& texture, float border, Color tint = kWhite, float borderScale = 1);
/// A plain rectangle; with a radius, rounded, up to a pill or a disc.
void fill(Rect rect, Color color, float radius = 0);
/// With round ends.
void line(Vec2 from, Vec2 to, float thickness, Color color);
void label(Rect rect, std::string_view text, const TextStyle& style);

/// Invisible. True on the step in which a touch that began inside it ends inside it. Of overlapping buttons the one
/// that is asked first wins. `name` says what a person would take it for ("next", "cat").
bool button(Rect rect, std::string_view name = {});
/// Drawn with the picture and named after it.
bool button(Rect rect, const TexturePtr& texture);
/// Drawn as the text and named by it.
bool button(Rect rect, std::string_view text, const TextStyle& style);
/// Whether a touch that began inside the rectangle is held there and no earlier button has it; ask before `button`.
bool isPressed(Rect rect);
/// Takes the touches inside the rectangle away from all buttons that are asked later, such as those behind a panel.
void blockTouches(Rect rect = kScreen);
/// Invisible. The value under a touch that began on the rectangle, else `value`.
float slider(Rect rect, float value, float min, float max, std::string_view name = {});
/// Where the pointer is under the present matrix and group.
Vec2 pointer();

/// One thing on the screen.
struct Item {
    Rect rect;
    Matrix matrix;
    Rect clip;
    int depth = 0;
    Color color;
    TexturePtr texture; ///< null for text
    Rect uv{0, 0, 1, 1};
    Vec2 border{0}, borderUv{0}; ///< of a nine-slice
    std::string text;
    TextStyle style;

    Rect screenRect() const { return matrix.apply(rect); }
    bool operator==(const Item&) const = default;
};
struct ButtonItem {
    std::string name;
    Rect rect; ///< on the screen
    bool enabled = true;
    bool covered = false; ///< its centre belongs to an earlier button or is blocked
};
/// What the last finished pass showed.
struct Frame {
    std::vector<Item> items; ///< back to front
    std::vector<ButtonItem> buttons;
};
const Frame& recordedFrame();
/// How many items the last finished pass showed, which is known before they are put in order.
size_t recordedItemCount();

/// A part of the screen that a button or a block has taken.
struct Area {
    Rect rect, clip;
    Matrix toLocal;

    bool contains(Vec2 point) const { return clip.contains(point) && rect.contains(toLocal.apply(point)); }
};

/// Adds again what was drawn the last time, instead of drawing it anew, while what it shows stays the same. Buttons and
/// blocks among what it drew are offered again while no touch is about, when none of them could be pressed.
class Kept {
public:
    Kept() = default;
    Kept(const Kept& other) = default;
    /// What it holds may be shown by a pass that has not been read yet, which takes its own copy first.
    Kept& operator=(const Kept& other);
    ~Kept();
    /// True when `same` says that what it shows is unchanged, the tint, enabled flag, matrix, group and depth are those
    /// of the last time, and, where it offered buttons or blocked touches, no touch is about; and so its items, buttons
    /// and blocks were added again. Else the caller draws them, and then calls `keep`.
    bool replays(bool same);
    /// Keeps what was drawn since `replays`, unless it offered buttons or blocked touches while a touch was about, or
    /// left the tint, enabled flag, matrix, group or depth changed.
    void keep();

private:
    struct State {
        Color color;
        bool enabled;
        Matrix matrix;
        Vec2 offset;
        Rect clip;
        int depth;
        size_t groups;
        bool operator==(const State&) const = default;
    };
    static State now();

    std::vector<Item> mItems;
    std::vector<ButtonItem> mButtonItems;
    std::vector<size_t> mTakenBefore; ///< for each button, the areas taken before it among these
    std::vector<Area> mAreas;
    State mState{};
    size_t mFirst = 0, mButtons = 0, mTaken = 0;
    bool mValid = false;
};

} // namespace blorvy::gui
