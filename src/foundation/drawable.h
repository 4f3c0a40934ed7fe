#pragma once

#include "engine/font.h"
#include "engine/node.h"
#include "foundation/buttons.h"

namespace blorvy {

enum class DrawableRegistry { Main, Subtitles };

/// A text, picture, button or switch for a node, kept under a name and drawn with all the others by `OnDraw`. Use it as
/// `Drawable` or, for subtitles, `Drawable2`: each has a registry of its own, which whoever filled it clears.
///
/// A word container lays its text out as one item for each word, so that a child can tap a word. Its mark-up is
/// <red>, <strike> and, not in subtitles, <link>, each with its closing tag; a tag holds for the whole word it is in.
///
/// A tappable word is a button named "word " and the word. The main camera's node hears "OnTextTapped" with the word,
/// "OnLinkTapped" with "strike" and the number of a coloured run, and "OnDrawablePushed" with the name of a button.
template <DrawableRegistry registry>
class BasicDrawable {
public:
    using Ptr = std::shared_ptr<BasicDrawable>;
    enum Kind { BUTTON, PICTURE, TEXT, OBJECT };
    static constexpr float FONTHEIGHT = 48; ///< the default style's line height

    explicit BasicDrawable(Kind kind) : type(kind) {}
    BasicDrawable(Rect where, TexturePtr picture) : rect(where), texture(std::move(picture)) {}
    /// Text starts at the rectangle's corner. A container breaks its line after the word that crosses the right edge.
    BasicDrawable(Rect where, std::string line, float textScale, int alignment, Color textColor, bool wordContainer);
    explicit BasicDrawable(Node& node) : type(OBJECT), object(node) {}

    Kind type = PICTURE;
    Rect rect;
    bool visible = true, tappable = true, enabled = true;
    ButtonStyle button;
    TexturePtr texture;
    Handle<Node> object;

    std::string text;
    std::string message; ///< reported for a tap in place of the text
    float scale = 1;
    int align = 0; ///< 1 centres the lines on each other
    Color color = kTransparent;
    bool strike = false;
    float textWidth = 0, textHeight = 0; ///< not scaled, from the last `Write`

    bool container = false;
    std::vector<Ptr> children; ///< a container's words
    int lineCount = 1;

    /// Also of its words or its node.
    void SetVisible(bool isVisible);
    void SetFont(const TextStyle& style) { altFont = style; }
    /// True when it is a button and was pressed.
    bool Draw();
    /// Returns the width, not scaled.
    float Write(Rect where, const std::string& line, float textScale, int alignment, Color textColor);
    /// As last drawn.
    Rect GetTextRect() const;
    float GetTextLength() const { return measure().x; }
    float GetTextHeight() const { return measure().y; }
    /// The scale, 1 at most, at which these words would fit that height.
    float CalculateScale(const std::vector<std::string>& words, Rect pen, float height, float spaceWidth);

    /// A name that is in use keeps its place in the drawing order.
    static Ptr Add(const std::string& name, BasicDrawable item);
    /// Null for an unknown name.
    static Ptr Get(const std::string& name);
    static Rect GetRect(const std::string& name);
    static int Count() { return static_cast<int>(drawables.size()); }
    static void Show(const std::string& name);
    static void Hide(const std::string& name);
    /// Hides the item itself, but not its words; it stays registered.
    static void Remove(const std::string& name);
    static void Clear() { drawables.clear(); }
    /// From a GUI pass.
    static void OnDraw();

    /// The default style; an item's colour replaces the style's.
    static TextStyle& GetFont();
    static void AddFont(const TextStyle& style) { fontList.push_back(style); }
    static void ClearFonts() { fontList.clear(); }
    /// Selects an added style; negative for the default.
    static void SetFontIndex(int index) { fontIndex = index; }

private:
    static constexpr bool kIsSubtitle = registry == DrawableRegistry::Subtitles;

    TextStyle style() const;
    Vec2 measure() const;
    void layOutWords();
    bool isTapped() const;

    std::optional<TextStyle> altFont;

    static inline std::vector<std::pair<std::string, Ptr>> drawables;
    static inline std::vector<TextStyle> fontList;
    static inline int fontIndex = -1;
};

using Drawable = BasicDrawable<DrawableRegistry::Main>;
using Drawable2 = BasicDrawable<DrawableRegistry::Subtitles>;

} // namespace blorvy
