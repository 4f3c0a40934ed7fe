/*
 * Draws the controls of the interface and reports their presses or new values in the same call, so
 * the caller keeps the state and draws them again on each pass. Buttons run through `press`, which
 * settles the enabled state, the touch and the beckoning, then hands a tone and a pressed flag to
 * a drawing callback. The shape functions return the face left inside their picture, and text and
 * icons are laid out in that. Pictures are picked by enum value, so the tables of names must
 * follow the order of their enums.
 */
#include "foundation/ui.h"

#include "engine/assets.h"
#include "engine/clock.h"

#include <algorithm>
#include <array>
#include <span>

namespace blorvy::ui {
namespace {

// `name` is the ending of the picture's file name. `face` and `lip` colour what is drawn without a
// picture: flat bars and banners, icon shadows and text outlines.
struct ToneStyle {
    std::string_view name;
    Color face, lip;
    bool isPale = false; ///< takes ink instead of white
};

// The tone is used directly as the row number, so a new tone needs its row at the same position.
const ToneStyle& styleOf(Tone tone) {
    static constexpr ToneStyle kTones[] = {
        {"go", kGo, Color::hex(0x1B8A4C)},
        {"again", kAgain, Color::hex(0xCF4E30)},
        {"sun", kSun, Color::hex(0xDB9412), true},
        {"water", kWater, Color::hex(0x1584B5)},
        {"purple", kPurple, Color::hex(0x6140BF)},
        {"pink", kPink, Color::hex(0xCF4483)},
        {"wood", kWood, Color::hex(0xA2662A)},
        {"paper", kPaper, Color::hex(0xDCC596), true},
        {"inactive", Color::hex(0xC2C1CE), Color::hex(0x9C9AAE)},
    };
    return kTones[static_cast<int>(tone)];
}

// The name serves twice: as the ending of the icon's picture path and as the usual name of an icon
// button.
std::string_view nameOf(Icon icon) {
    static constexpr std::string_view kNames[] = {
        "next",   "back",  "left",       "right",     "up",    "down",  "skip",   "play", "pause", "stop",    "record",
        "replay", "yes",   "no",         "plus",      "minus", "help",  "home",   "exit", "board", "options", "speaker",
        "mute",   "music", "microphone", "subtitles", "book",  "film",  "pencil", "star", "heart", "trophy",  "gift",
        "shop",   "shirt", "paw",        "person",    "lock",  "clock", "globe",  "hand",
    };
    // Catches a missing or extra name, but not two names in the wrong order.
    static_assert(std::size(kNames) == static_cast<size_t>(Icon::Hand) + 1);
    return kNames[static_cast<int>(icon)];
}

Tone toneOf(Icon icon) {
    if (icon == Icon::Next || icon == Icon::Skip || icon == Icon::Play || icon == Icon::Yes) return Tone::Go;
    if (icon == Icon::No || icon == Icon::Exit || icon == Icon::Record || icon == Icon::Stop) return Tone::Again;
    return Tone::Water;
}

/// Pictures of the interface, "ui/" + a name + one of its variants, each path looked up only the first time: screens
/// draw them many times a step.
class Art {
public:
    Art(std::string_view name, std::span<const std::string_view> variants) {
        for (const std::string_view variant : variants)
            mNames.emplace_back(std::string("ui/").append(name).append(variant));
    }
    // A single variant with no ending: "well" gives "ui/well", and `*` fetches it.
    explicit Art(std::string_view name) : Art(name, std::array{std::string_view()}) {}
    // The index is not checked, so it must be below the number of variants given.
    TexturePtr operator[](size_t variant) const { return mNames[variant].require(); }
    TexturePtr operator*() const { return mNames.front().require(); }

private:
    std::vector<assets::TextureName> mNames;
};

/// Of each tone, in the order of `Tone`.
std::vector<std::string_view> toneNames() {
    std::vector<std::string_view> names;
    // Stops at `Inactive`, which therefore has to remain the last tone.
    for (int tone = 0; tone <= static_cast<int>(Tone::Inactive); ++tone) names.push_back(styleOf(Tone(tone)).name);
    return names;
}

size_t index(auto value) {
    return static_cast<size_t>(value);
}

float shortSide(Rect rect) {
    return std::min(rect.width, rect.height);
}

/// Stretches a shape. Its corners, `border` units of the picture, shrink once the rectangle is under `fullSize`.
/// Returns by how much.
float stretch(Rect rect, const TexturePtr& shape, float border, float fullSize) {
    // With a full size of 96, a rectangle 48 high gets a scale of 0.5. The limit of 1 keeps
    // corners from growing on large shapes.
    const float scale = std::min(1.f, shortSide(rect) / fullSize);
    gui::nineSlice(rect, shape, border, kWhite, scale);
    return scale;
}

// Returns the square around the round face, not the whole picture. In a picture 128 units wide the
// face measures 114 and its centre lies 59 units down, or 66 when pressed, so whatever is placed
// on it sinks by 7. At a width of 64 that is a face of 57 and a drop of 3.5.
Rect discShape(Rect rect, Tone tone, bool pressed) {
    static const Art kDiscs("disc_", toneNames()), kPressedDiscs("disc_down_", toneNames());
    gui::picture(rect, (pressed ? kPressedDiscs : kDiscs)[index(tone)]);
    const float unit = rect.width / 128;
    return Rect::around({rect.center().x, rect.y + (pressed ? 66 : 59) * unit}, Vec2(114 * unit));
}

void iconOn(Rect rect, Icon which, Tone tone) {
    const ToneStyle& style = styleOf(tone);
    // The shadow goes first, 5% lower, so that the white icon covers most of it. Pale tones have
    // ink icons and no shadow.
    if (!style.isPale) icon(rect.moved(0, rect.height * 0.05f), which, style.lip);
    icon(rect, which, style.isPale ? kInk : kWhite);
}

void textOn(Rect rect, std::string_view line, float size, Tone tone) {
    const ToneStyle& style = styleOf(tone);
    TextStyle letters{.size = size, .anchor = Anchor::MiddleCenter, .bold = true, .wrap = true, .fit = true};
    // Has to be tested before `isPale`: the inactive tone is not marked pale and would get white,
    // outlined letters.
    if (tone == Tone::Inactive) {
        letters.color = Color::hex(0x5F5C7A);
    } else if (!style.isPale) {
        letters.color = kWhite;
        letters.outline = size / 12;
        letters.outlineColor = lerp(style.lip, kInk, 0.3f);
    }
    gui::label(rect, line, letters);
}

/// Runs a button, which `drawIt` draws in its tone, pressed or not.
template <class Draw>
bool press(Rect rect, const Look& look, Tone usualTone, std::string_view usualName, Draw drawIt) {
    // Comes before the changes to the enabled state and the matrix below, which are not undone by
    // hand.
    const gui::Scope scope;
    // Can only switch off: a button drawn while the GUI is disabled stays disabled whatever its
    // look says.
    gui::setEnabled(gui::isEnabled() && look.enabled);
    const bool pressed = gui::isEnabled() && gui::isPressed(rect);
    // The touch is read before the beckoning scales anything, so the pulse does not move the touch
    // area.
    const bool released = gui::button(rect, look.name.empty() ? usualName : look.name);
    if (look.beckons && look.enabled) {
        // Swings between 0 and 1 about every 1.6 s. The button grows by up to 5%, over a glow of
        // 1.6 to 1.75 times its size.
        const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(motionTime() * 4));
        glow(rect.scaled(1.6f + 0.15f * pulse), Color::hex(0xFFF3B8, 0.7f + 0.3f * pulse));
        gui::scaleAround(Vec2(1 + 0.05f * pulse), rect.center());
    }
    // Being disabled outranks the look's own tone, which in turn outranks the usual one.
    drawIt(look.enabled ? look.tone.value_or(usualTone) : Tone::Inactive, pressed);
    return released;
}

void markCorner(Rect card, Mark mark) {
    if (mark != Mark::Right && mark != Mark::Wrong) return;
    // A card with a short side of 100 gets a badge of 40. Its centre lies 10 inside the corner, so
    // it juts out by 10 at the top and the right.
    const float size = std::clamp(shortSide(card) * 0.4f, 32.f, 56.f);
    const Icon sign = mark == Mark::Right ? Icon::Yes : Icon::No;
    const Rect badge = Rect::around({card.right() - size * 0.25f, card.y + size * 0.25f}, Vec2(size));
    iconOn(discShape(badge, toneOf(sign), false).scaled(0.62f), sign, toneOf(sign));
}

// A plain card looks chosen while it is held, but one that already has a mark keeps it. The tone
// is ignored, since the mark selects the card's picture.
template <class Draw>
bool pressCard(Rect rect, Mark mark, std::string_view name, Draw drawIt) {
    return press(rect, {.enabled = mark != Mark::Inactive}, Tone::Paper, name, [&](Tone, bool pressed) {
        drawIt(rect.moved(0, pressed ? 4 : 0), pressed && mark == Mark::Plain ? Mark::Chosen : mark);
    });
}

/// The veil, the panel and its text; returns the middle of the row of buttons.
Vec2 dialog(std::string_view message, float middle = kScreenHeight / 2) {
    constexpr float kWidth = 540, kTextWidth = 450, kTextSize = 34, kButtonRow = 140;
    // The panel grows with its message: text 200 high gives a panel of 200 + 140 + 100 = 440. Text
    // beyond 520 has to shrink to fit.
    const float textHeight =
        std::clamp(font::measure(message, {.size = kTextSize, .wrap = true}, kTextWidth).y, 100.f, 520.f);
    veil();
    const float height = textHeight + kButtonRow + 100;
    // Keeps the panel 10 clear of the screen's top and bottom. One of 440 has its centre no higher
    // than 230.
    const float centre = std::clamp(middle, height / 2 + 10, kScreenHeight - height / 2 - 10);
    const Rect room = panel(Rect::around({kScreenWidth / 2, centre}, {kWidth, height}));
    text({room.center().x - kTextWidth / 2, room.y + 10, kTextWidth, textHeight}, message, kTextSize);
    return {room.center().x, room.bottom() - kButtonRow / 2 + 6};
}

} // namespace

double motionTime() {
    // Four steps a motion: the learner choice's hop, of 0.8 s, still shows in a dozen places.
    constexpr long kStepsPerMotion = 4;
    // The whole-number division must come first, as it drops the remainder: steps 8 to 11 all give
    // 8, or 0.133 s. Motion thus advances 15 times for every 60 steps.
    return static_cast<double>(Time::stepCount() / kStepsPerMotion * kStepsPerMotion) / 60;
}

// Returns the face without the lip, for the caller to draw on. A button 96 high has a face of 83,
// which starts 1 below the top, or 8 when pressed, so the contents sink with it.
Rect buttonShape(Rect rect, Tone tone, bool pressed) {
    static const Art kButtons("button_", toneNames()), kPressedButtons("button_down_", toneNames());
    const float scale = stretch(rect, (pressed ? kPressedButtons : kButtons)[index(tone)], 40, 96);
    return {rect.x, rect.y + (pressed ? 8 : 1) * scale, rect.width, rect.height - 13 * scale};
}

bool iconButton(Rect rect, Icon which, const Look& look) {
    return press(rect, look, toneOf(which), nameOf(which), [&](Tone tone, bool pressed) {
        // A square, to within 1, becomes a disc and other shapes a stretched button. The icon
        // takes 0.62 of the largest square that fits the face.
        const bool isRound = std::abs(rect.width - rect.height) < 1;
        const Rect face = isRound ? discShape(rect, tone, pressed) : buttonShape(rect, tone, pressed);
        iconOn(face.fitted({1, 1}).scaled(0.62f), which, tone);
    });
}

bool textButton(Rect rect, std::string_view line, const Look& look) {
    return press(rect, look, Tone::Go, line, [&](Tone tone, bool pressed) {
        const Rect face = buttonShape(rect, tone, pressed);
        // Letters take 0.52 of the face's height, up to 48: a face of 83 gives about 43.
        textOn(face.inset(std::min(16.f, face.height / 4), 2), line, std::min(face.height * 0.52f, 48.f), tone);
    });
}

bool textButton(Rect rect, Icon which, std::string_view line, const Look& look) {
    return press(rect, look, toneOf(which), line, [&](Tone tone, bool pressed) {
        const Rect face = buttonShape(rect, tone, pressed);
        const float size = std::min(face.height * 0.5f, 48.f), side = size * 1.2f, gap = size * 0.3f;
        // The extra gap gives the text some slack. The limit leaves one and a half gaps free at
        // each end, and a longer line shrinks to the width it gets.
        const float width = std::min(font::width(line, size, true) + gap, face.width - side - 4 * gap);
        // Centres the icon and the text as one block.
        const float left = face.center().x - (side + gap + width) / 2;
        iconOn({left, face.center().y - side / 2, side, side}, which, tone);
        textOn({left + side + gap, face.y + 2, width, face.height - 4}, line, size, tone);
    });
}

bool pictureButton(Rect rect, const TexturePtr& picture, std::string_view caption, const Look& look) {
    // Without a caption the button goes by its picture's name. With neither, the name is empty.
    const std::string_view name = caption.empty() && picture ? std::string_view(picture->name()) : caption;
    return press(rect, look, Tone::Paper, name, [&](Tone tone, bool pressed) {
        Rect room = buttonShape(rect, tone, pressed).inset(std::min(12.f, shortSide(rect) / 10));
        if (!caption.empty()) {
            const float strip = std::min(room.height * 0.26f, 42.f);
            // Shortened before the caption is placed, so that the bottom of the room is already
            // the top of the strip. From a room 200 high the strip takes 42 and the picture keeps
            // 158.
            room.height -= strip;
            textOn({room.x, room.bottom() + 2, room.width, strip}, caption, strip * 0.76f, tone);
        }
        gui::pictureFitted(room, picture, look.enabled ? kWhite : Color{0.75f, 0.75f, 0.8f, 0.45f});
    });
}

// The whole row takes the touch, not just the box. The caller must store the returned value, or
// the tick is lost on the next pass.
bool checkBox(Rect rect, std::string_view line, bool ticked) {
    // Flipped before the drawing, so the new state shows at once.
    if (gui::button(rect, line)) ticked = !ticked;
    const Rect box{rect.x, rect.y, rect.height, rect.height};
    static const Art kWell("well");
    stretch(box, *kWell, 24, 64);
    if (ticked) icon(box.scaled(0.7f), Icon::Yes, kGo);
    const float indent = rect.height * 1.25f;
    text({rect.x + indent, rect.y, rect.width - indent, rect.height}, line, std::min(rect.height * 0.6f, 32.f), kInk,
         Anchor::MiddleLeft);
    return ticked;
}

float slider(Rect rect, float value, std::string_view name, Tone tone) {
    // The touch area includes the knob's overhang at both ends.
    const float overhang = rect.height / 2 / std::max(rect.width - rect.height, 1.f);
    const bool pressed = gui::isPressed(rect);
    // In a slider of 340 by 40 the knob's centre travels 300, so the overhang is 20 / 300, about
    // 0.067. The full width then spans -0.067 to 1.067, and the clamp brings touches at the ends
    // back to 0 or 1.
    value = clamp01(gui::slider(rect, value, -overhang, 1 + overhang, name));
    const Rect track = rect.inset(rect.height / 2, rect.height * 0.3f);
    // Widened by half its height at each end, so that the rounded end of the filled part is
    // centred under the knob.
    progressBar(track.inset(-track.height / 2, 0), value, tone);
    discShape(Rect::around({track.x + track.width * value, track.center().y + 2}, Vec2(rect.height)), tone, pressed);
    return value;
}

// Returns the room for the contents. The variants follow the order of `Mark`. At full scale 12 is
// kept free at each side, 8 above and 16 below.
Rect card(Rect rect, Mark mark) {
    static constexpr std::string_view kVariants[] = {"", "_chosen", "_right", "_wrong", "_inactive"};
    static const Art kCards("card", kVariants);
    const float scale = stretch(rect, kCards[index(mark)], 32, 96);
    markCorner(rect, mark);
    return {rect.x + 12 * scale, rect.y + 8 * scale, rect.width - 24 * scale, rect.height - 24 * scale};
}

void card(Rect rect, std::string_view line, Mark mark, float size) {
    text(card(rect, mark).inset(rect.width * 0.03f, 0), line, size, kInk.withAlpha(mark == Mark::Inactive ? 0.45f : 1));
}

void pictureCard(Rect rect, const TexturePtr& picture, Mark mark) {
    gui::pictureFitted(card(rect, mark).inset(0, 3), picture, kWhite.withAlpha(mark == Mark::Inactive ? 0.4f : 1));
    // Drawn a second time, because the picture may have covered the badge that `card` drew.
    markCorner(rect, mark);
}

bool cardButton(Rect rect, std::string_view line, Mark mark, float size) {
    return pressCard(rect, mark, line, [&](Rect where, Mark shown) { card(where, line, shown, size); });
}

bool cardButton(Rect rect, const TexturePtr& picture, Mark mark) {
    return pressCard(rect, mark, picture ? picture->name() : "",
                     [&](Rect where, Mark shown) { pictureCard(where, picture, shown); });
}

Rect panel(Rect rect, std::string_view title) {
    static const Art kPanel("panel");
    const float scale = stretch(rect, *kPanel, 62, 200);
    float top = 32 * scale;
    if (!title.empty()) {
        // A title 300 wide gets a banner of 380. Short ones get at least 220, but the banner stays
        // 60 narrower than the panel, even if the title must shrink.
        const float width = std::min(std::max(font::width(title, 38, true) + 80, 220.f), rect.width - 60);
        banner(Rect::around({rect.center().x, rect.y + 10}, {width, 80}), title);
        // The banner reaches from 30 above the panel's edge to 50 below it, so the contents start
        // at 62 whatever the scale.
        top = 62;
    }
    return {rect.x + 32 * scale, rect.y + top, rect.width - 64 * scale, rect.height - top - 42 * scale};
}

void banner(Rect rect, std::string_view line, Tone tone) {
    const ToneStyle& style = styleOf(tone);
    const float radius = std::min(rect.height / 2, 40.f), rim = std::min(rect.height / 14, 5.f);
    // Painted from back to front: shadow, white rim, face. Taking the rim off the radius keeps the
    // two curves parallel. A banner 80 high has a radius of 40 and a rim of 5.
    gui::fill(rect.moved(0, rim), kInk.withAlpha(0.2f), radius);
    gui::fill(rect, kWhite, radius);
    gui::fill(rect.inset(rim), style.face, radius - rim);
    textOn(rect.inset(radius * 0.6f, rim), line, std::min(rect.height * 0.48f, 48.f), tone);
}

// Only shows the text and reports a press. The caller holds the line, edits it and decides on the
// focus.
bool textBox(Rect rect, std::string_view line, std::string_view hint, bool focused) {
    static constexpr std::string_view kVariants[] = {"", "_focused"};
    static const Art kWells("well", kVariants);
    stretch(rect, kWells[focused ? 1 : 0], 24, 64);
    const Rect room = rect.inset(16, 6);
    const float size = std::min(rect.height * 0.46f, 36.f), width = font::width(line, size);
    // Text that is too long scrolls, so that its end stays in view.
    const float left = std::min(0.f, room.width - 6 - width);
    gui::beginGroup(room);
    // Positions count from the corner of the group. In a room of 200, text 250 wide starts at -56
    // and ends at 194, which leaves 6 for the cursor. An empty line has no width, so the cursor
    // then stands at the start of the hint.
    gui::label({left, 0, std::max(width, room.width), room.height}, line.empty() ? hint : line,
               {.size = size, .color = kInk.withAlpha(line.empty() ? 0.5f : 1), .anchor = Anchor::MiddleLeft});
    // The cursor shows for the first 0.6 of each second.
    if (focused && std::fmod(Time::real(), 1.0) < 0.6)
        gui::fill({left + width + 1, (room.height - size * 1.1f) / 2, 3, size * 1.1f}, kWater);
    gui::endGroup();
    return gui::button(rect, hint);
}

void progressBar(Rect rect, float fraction, Tone tone) {
    const float rim = std::min(rect.height / 8, 4.f);
    Rect bar = rect.inset(rim);
    gui::fill(rect, styleOf(Tone::Paper).lip, rect.height / 2);
    gui::fill(bar, kWhite, bar.height / 2);
    // Needed because the fill below is never narrower than a full circle, which would look like
    // progress at 0.
    if (fraction <= 0) return;
    // Starts from the bar's height so that the rounded ends keep their shape. In a rectangle of
    // 200 by 24 the bar is 194 by 18, and one half fills 106 of it.
    bar.width = lerp(bar.height, bar.width, fraction);
    gui::fill(bar, styleOf(tone).face, bar.height / 2);
    const float shine = bar.height * 0.2f;
    gui::fill({bar.x + 2 * shine, bar.y + shine * 0.8f, bar.width - 4 * shine, shine}, kWhite.withAlpha(0.4f),
              shine / 2);
}

void coins(Rect rect, int count) {
    const Rect pill = rect.inset(4, rect.height * 0.09f);
    gui::fill(pill.moved(0, 3), styleOf(Tone::Paper).lip, pill.height / 2);
    gui::fill(pill, kPaper, pill.height / 2);
    static const Art kCoin("coin");
    gui::picture({rect.x, rect.y, rect.height, rect.height}, *kCoin);
    // The number gets what the coin leaves, less a quarter of the height at the right end: at 200
    // by 40 it starts at 40 and is 150 wide.
    textOn({rect.x + rect.height, pill.y, rect.width - rect.height * 1.25f, pill.height}, std::to_string(count),
           rect.height * 0.6f, Tone::Paper);
}

void veil() {
    gui::fill(kScreen, Color::hex(0x1B1738, 0.7f));
}

// Gives no value until a button is pressed, so the caller draws it on each pass until an answer
// comes.
std::optional<bool> question(std::string_view message, float middle) {
    const Vec2 row = dialog(message, middle);
    const bool no = iconButton(Rect::around(row - Vec2(100, 0), Vec2(120)), Icon::No);
    const bool yes = iconButton(Rect::around(row + Vec2(100, 0), Vec2(120)), Icon::Yes);
    // Comes after both buttons, so that they have had their touches before the rest is blocked.
    gui::blockTouches();
    return yes || no ? std::optional(yes) : std::nullopt;
}

bool notice(std::string_view message) {
    // Named "ok", since the icon alone would name it "yes".
    const bool done = iconButton(Rect::around(dialog(message), Vec2(120)), Icon::Yes, {.name = "ok"});
    gui::blockTouches();
    return done;
}

void meadow() {
    static const Art kMeadow("meadow");
    gui::picture(kScreen, *kMeadow);
}

void text(Rect rect, std::string_view line, float size, Color color, Anchor anchor) {
    gui::label(rect, line, {.size = size, .color = color, .anchor = anchor, .wrap = true, .fit = true});
}

// The rim grows with the letters: size 60 gets an outline of 6.
void heading(Rect rect, std::string_view line, float size, Color color, Color rim) {
    gui::label(rect, line,
               {.size = size,
                .color = color,
                .anchor = Anchor::MiddleCenter,
                .bold = true,
                .wrap = true,
                .fit = true,
                .outline = size / 10,
                .outlineColor = rim});
}

void icon(Rect rect, Icon which, Color color) {
    // The list of names is built once, on the first call. It may then go, because `Art` makes its
    // own paths from it.
    static const Art kIcons("icon_", [] {
        std::vector<std::string_view> names;
        // `Hand` has to stay the last icon, as this loop ends there.
        for (int icon = 0; icon <= static_cast<int>(Icon::Hand); ++icon) names.push_back(nameOf(Icon(icon)));
        return names;
    }());
    gui::pictureFitted(rect, kIcons[index(which)], color);
}

void glow(Rect rect, Color color) {
    static const Art kGlow("glow");
    gui::picture(rect, *kGlow, color);
}

} // namespace blorvy::ui
