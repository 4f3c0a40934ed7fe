/*
 * Keeps named items in an ordered list, draws them in a GUI pass and tells the main camera's node
 * of taps and presses. A word container splits its text once, at construction, into child items,
 * while `MarkUp` carries colour and strike from word to word. `Write` stores the size that
 * `GetTextRect` reads for strike lines and taps, so an item's rectangle has no size until it has
 * been drawn. List and fonts are static, separately for each registry.
 */
#include "foundation/drawable.h"

#include "engine/gui.h"
#include "engine/input.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "foundation/basics.h"

#include <algorithm>

#include <fmt/core.h>

namespace blorvy {
namespace {

// Clears only the items; the added fonts and the selected font index stay.
const ResetAtEndOf kReset{Lifetime::Learner, [] {
                              Drawable::Clear();
                              Drawable2::Clear();
                          }};

/// Follows the mark-up from word to word.
class MarkUp {
public:
    explicit MarkUp(bool hasLinks) : mHasLinks(hasLinks) {}

    /// Takes the tags out of the next word; the fields then describe it.
    std::string read(std::string word) {
        const auto take = [&word](std::string_view tag) {
            const size_t before = word.size();
            word = text::replace(word, tag, "");
            return word.size() != before;
        };
        // Every opening tag raises `run`, a strike too: a red word, a struck word and another red
        // word get 1, 2 and 3, so the last one reports "strike3".
        const auto open = [&](std::string_view tag, bool& flag) {
            if (!take(tag)) return false;
            ++run;
            return flag = true;
        };
        // A closing tag still leaves its own word marked, so the flags fall here, before the next
        // word's opening tags can set them again.
        coloured = coloured && !mEndsColour;
        struck = struck && !mEndsStrike;

        if (mHasLinks) open("<link>", coloured);
        mEndsColour = mHasLinks && take("</link>");
        if (open("<red>", coloured)) mEndsColour = false;
        if (take("</red>")) mEndsColour = true;
        open("<strike>", struck);
        endsLine = take("\n");
        // The tag is taken first because `||` stops at a true left side; the other way round, a
        // word that ends its line would keep the tag in its text. A line break ends a strike but
        // not a colour.
        mEndsStrike = take("</strike>") || endsLine;
        return word;
    }

    int run = 0;
    bool coloured = false, struck = false, endsLine = false;

private:
    bool mHasLinks, mEndsColour = false, mEndsStrike = false;
};

} // namespace

template <DrawableRegistry registry>
BasicDrawable<registry>::BasicDrawable(Rect where, std::string line, float textScale, int alignment, Color textColor,
                                       bool wordContainer)
    : type(TEXT), rect(where), text(std::move(line)), scale(textScale), align(alignment), color(textColor) {
    if (wordContainer) layOutWords();
}

template <DrawableRegistry registry>
void BasicDrawable<registry>::layOutWords() {
    tappable = false;
    container = true;
    // The gap between words is the width of an "n". Passing false for `wordContainer` keeps the
    // constructor from recursing.
    const float space = BasicDrawable(rect, "n", scale, 0, color, false).GetTextLength();
    MarkUp markUp(!kIsSubtitle);
    Rect pen = rect;
    for (const std::string& marked : text::split(text, ' ')) {
        BasicDrawable& word =
            *children.emplace_back(std::make_shared<BasicDrawable>(pen, markUp.read(marked), scale, 0, color, false));
        word.strike = markUp.struck;
        if (markUp.coloured) {
            word.color = {1, 0, 0, 1};
            word.message = "strike" + std::to_string(markUp.run);
        }
        // A word that was nothing but a tag measures 0 and must not wipe out the line height found
        // before.
        const Vec2 size = word.measure();
        if (size.y != 0) textHeight = size.y;
        pen.x += space + size.x;
        // The test follows the advance, so the word that crosses the edge stays on its line. With
        // x 0, width 100, gaps of 10 and words 40 wide, the pen goes to 50, 100 and 150: the third
        // word still starts at 100, the fourth on a new line.
        if (!markUp.endsLine && pen.x <= rect.right()) continue;
        pen.x = rect.x;
        pen.y += textHeight;
        if (!kIsSubtitle || !word.text.empty()) ++lineCount;
    }
}

// Wraps by width alone, without regard to line breaks, and changes the item: it adds to
// `lineCount` as it stands and stores `height` in `rect`. Three lines at a height of 96 give 96 /
// (3 * 48) = 0.67.
template <DrawableRegistry registry>
float BasicDrawable<registry>::CalculateScale(const std::vector<std::string>& words, Rect pen, float height,
                                              float spaceWidth) {
    MarkUp markUp(!kIsSubtitle);
    for (const std::string& marked : words) {
        pen.x += BasicDrawable(pen, markUp.read(marked), scale, 0, color, false).GetTextLength() + spaceWidth;
        if (pen.x <= rect.right()) continue;
        pen.x = rect.x;
        ++lineCount;
    }
    rect.height = height;
    return std::min(1.f, height / (static_cast<float>(lineCount) * FONTHEIGHT));
}

template <DrawableRegistry registry>
TextStyle& BasicDrawable<registry>::GetFont() {
    static TextStyle standard{.size = FONTHEIGHT / font::kLineHeight, .color = kWhite};
    return standard;
}

template <DrawableRegistry registry>
TextStyle BasicDrawable<registry>::style() const {
    // The item's own font wins, then the selected one, then the default, also for an index out of
    // range. Selecting another font changes items already made, but a container's words stay where
    // the earlier font put them.
    TextStyle chosen =
        altFont.value_or(fontIndex >= 0 && fontIndex < std::ssize(fontList) ? fontList[fontIndex] : GetFont());
    chosen.wrap = chosen.fit = false;
    return chosen;
}

template <DrawableRegistry registry>
Vec2 BasicDrawable<registry>::measure() const {
    return text.empty() ? Vec2(0) : font::measure(text, style()) * scale;
}

template <DrawableRegistry registry>
void BasicDrawable<registry>::SetVisible(bool isVisible) {
    if (object) object->setActiveRecursively(isVisible);
    for (const Ptr& word : children) word->SetVisible(isVisible);
    visible = isVisible;
}

template <DrawableRegistry registry>
float BasicDrawable<registry>::Write(Rect where, const std::string& line, float textScale, int alignment,
                                     Color textColor) {
    if (line.empty()) return 0;
    if (textScale == 0) {
        // Nothing can be seen of it: the caller's scale is at fault.
        Common::Log(fmt::format(" scale = {}\n{}", textScale, line));
        Common::Log(fmt::format("{} = ({}, {}, {}, {})", kIsSubtitle ? "rect" : "arect", where.x, where.y, where.width,
                                where.height));
    }
    // Measured before the scale is applied, because `GetTextRect` multiplies the stored size by
    // the scale itself.
    TextStyle scaled = style();
    const Vec2 size = font::measure(line, scaled);
    textWidth = size.x;
    textHeight = size.y;
    scaled.anchor = alignment == 1 ? Anchor::UpperCenter : Anchor::UpperLeft;
    scaled.color = textColor;
    scaled.size *= textScale;
    if (textScale > 0) gui::label({where.x, where.y, size.x * textScale, size.y * textScale}, line, scaled);
    return textWidth;
}

template <DrawableRegistry registry>
Rect BasicDrawable<registry>::GetTextRect() const {
    return type == TEXT ? Rect{rect.x, rect.y, textWidth * scale, textHeight * scale} : Rect{};
}

template <DrawableRegistry registry>
bool BasicDrawable<registry>::isTapped() const {
    if (!tappable || text.empty()) return false;
    // A subtitle must not take the touch from the buttons of the game beneath it.
    if (kIsSubtitle) return input::released() && GetTextRect().contains(gui::pointer());
    return gui::button(GetTextRect(), "word " + text);
}

template <DrawableRegistry registry>
bool BasicDrawable<registry>::Draw() {
    if (!visible) return false;
    if (type == PICTURE) gui::picture(rect, texture);
    if (type == BUTTON) return button.draw(rect) && enabled;
    if (type != TEXT || container) return false;

    Write(rect, text, scale, align, color);
    if (strike) {
        const Rect box = GetTextRect();
        gui::fill({box.x - 5, box.center().y, box.width + 10, 2},
                  kIsSubtitle ? kBlack.withAlpha(0.7f) : kWhite.withAlpha(0.2f));
    }
    // Comes after `Write`, which has just stored the size that the tap is tested against.
    if (isTapped())
        sendToMainCamera(message.empty() ? "OnTextTapped" : "OnLinkTapped", message.empty() ? text : message);
    return false;
}

template <DrawableRegistry registry>
void BasicDrawable<registry>::OnDraw() {
    // A copy, because whoever hears of a tap may change the registry.
    for (const auto& [name, item] : decltype(drawables)(drawables)) {
        for (const Ptr& word : item->children) word->Draw();
        if (item->Draw()) sendToMainCamera("OnDrawablePushed", name);
    }
}

template <DrawableRegistry registry>
auto BasicDrawable<registry>::Add(const std::string& name, BasicDrawable item) -> Ptr {
    const Ptr added = std::make_shared<BasicDrawable>(std::move(item));
    // The slot gets a new pointer, so a `Ptr` to the old item no longer reaches what is drawn.
    for (auto& [known, entry] : drawables)
        if (known == name) return entry = added;
    return drawables.emplace_back(name, added).second;
}

template <DrawableRegistry registry>
auto BasicDrawable<registry>::Get(const std::string& name) -> Ptr {
    for (const auto& [known, entry] : drawables)
        if (known == name) return entry;
    return nullptr;
}

template <DrawableRegistry registry>
Rect BasicDrawable<registry>::GetRect(const std::string& name) {
    const Ptr item = Get(name);
    return item ? item->GetTextRect() : Rect{};
}

template <DrawableRegistry registry>
void BasicDrawable<registry>::Show(const std::string& name) {
    if (const Ptr item = Get(name)) item->SetVisible(true);
}

template <DrawableRegistry registry>
void BasicDrawable<registry>::Hide(const std::string& name) {
    if (const Ptr item = Get(name)) item->SetVisible(false);
}

template <DrawableRegistry registry>
void BasicDrawable<registry>::Remove(const std::string& name) {
    // The entry stays, so `Count` still includes it and `Show` brings it back.
    if (const Ptr item = Get(name)) item->visible = false;
}

// The members are defined in this source file, so each registry must be instantiated here for
// others to link.
template class BasicDrawable<DrawableRegistry::Main>;
template class BasicDrawable<DrawableRegistry::Subtitles>;

} // namespace blorvy
