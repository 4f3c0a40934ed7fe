#pragma once

#include "engine/gui.h"
#include "foundation/palette.h"

/// The button and panel kit: every screen is built from these, from a GUI pass, at any size. A button is true on the
/// step of its release, is named after its icon, text or picture, and makes no sound: play "click" yourself. Make
/// what a child taps at least 80 units each way.
namespace blorvy::ui {

enum class Tone { Go, Again, Sun, Water, Purple, Pink, Wood, Paper, Inactive };

/// Each is also the white picture "ui/icon_" + its lower-cased name.
enum class Icon {
    // clang-format off
    Next, Back, Left, Right, Up, Down, Skip, Play, Pause, Stop, Record, Replay, Yes, No, Plus, Minus, Help, Home, Exit,
    Board, Options, Speaker, Mute, Music, Microphone, Subtitles, Book, Film, Pencil, Star, Heart, Trophy, Gift, Shop,
    Shirt, Paw, Person, Lock, Clock, Globe, Hand
    // clang-format on
};

struct Look {
    std::optional<Tone> tone = {}; ///< when absent, one that suits
    bool enabled = true;           ///< otherwise grey, and it does not react
    bool beckons = false;          ///< glows gently, as the thing to touch next
    std::string_view name = {};
};

/// Round when the rectangle is square. Going on is green, refusing and leaving are coral, the rest blue.
bool iconButton(Rect rect, Icon icon, const Look& look = {});
bool textButton(Rect rect, std::string_view text, const Look& look = {});
/// With the icon to the left of the text.
bool textButton(Rect rect, Icon icon, std::string_view text, const Look& look = {});
/// A tile with a picture and, optionally, a caption below it.
bool pictureButton(Rect rect, const TexturePtr& picture, std::string_view caption = {}, const Look& look = {});
/// A box to tick, as high as the rectangle, with its text beside it. Returns the new value.
bool checkBox(Rect rect, std::string_view text, bool ticked);
/// From 0 to 1; returns the new value.
float slider(Rect rect, float value, std::string_view name, Tone tone = Tone::Water);

/// Right and wrong also get a tick or a cross at the corner.
enum class Mark { Plain, Chosen, Right, Wrong, Inactive };

/// A paper card; returns the room on it.
Rect card(Rect rect, Mark mark = Mark::Plain);
/// With text to be read, as large as fits up to `size`.
void card(Rect rect, std::string_view text, Mark mark = Mark::Plain, float size = 72);
void pictureCard(Rect rect, const TexturePtr& picture, Mark mark = Mark::Plain);
/// A card as a choice; an inactive one does not react.
bool cardButton(Rect rect, std::string_view text, Mark mark = Mark::Plain, float size = 72);
bool cardButton(Rect rect, const TexturePtr& picture, Mark mark = Mark::Plain);

/// Paper in a wooden frame, with its title on a banner across the top edge. Returns the room inside.
Rect panel(Rect rect, std::string_view title = {});
void banner(Rect rect, std::string_view text, Tone tone = Tone::Purple);
/// The box of a text field with its text, or the hint when that is empty, and with the focus a caret. True when tapped.
bool textBox(Rect rect, std::string_view text, std::string_view hint, bool focused);
void progressBar(Rect rect, float fraction, Tone tone = Tone::Go);
/// A coin and a number on a paper pill; about 160 x 56.
void coins(Rect rect, int count);

/// Dims the screen behind a dialog of your own. After the dialog's buttons call `gui::blockTouches`.
void veil();
/// A dialog over the dimmed screen with a "yes" and a "no" button; the answer on the step it is given. Buttons of the
/// same component that were asked before it still react: skip them while it is up. It stands around `middle`, kept
/// on the screen; a scene moves it off what the question is about.
std::optional<bool> question(std::string_view text, float middle = kScreenHeight / 2);
/// The same with one button, "ok".
bool notice(std::string_view text);

/// Sky and hills over the whole screen, for a screen without a set.
void meadow();

/// Centred, wrapped and shrunk to fit: for text on paper.
void text(Rect rect, std::string_view text, float size = 32, Color color = kInk, Anchor anchor = Anchor::MiddleCenter);
/// The same in bold with a rim: for a heading or a number over a picture.
void heading(Rect rect, std::string_view text, float size = 48, Color color = kWhite, Color rim = kInk);
void icon(Rect rect, Icon icon, Color color = kInk);
/// A soft round light, to put behind something.
void glow(Rect rect, Color color = kSun);
/// The bare shape of a button, for one with a face of your own; returns that face.
Rect buttonShape(Rect rect, Tone tone, bool pressed = false);

/// The seconds by which what a screen moves of its own goes on, as a hop or the glow of a button that beckons: they
/// move on fifteen times a second, so that a screen on which nothing else moves, as one that waits for a tap, is drawn
/// fifteen times a second rather than at every step.
double motionTime();

} // namespace blorvy::ui
