#pragma once

#include "engine/math.h"

#include <string>

namespace blorvy::board {

/// Letters are laid out in these units: an "n" is this wide.
inline constexpr float FontK = 48;

/// Where the board's areas are on the screen.
class Layout {
public:
    bool wordWedgeMode = false; ///< four targets, and a taller board to hold them
    float scale = 1;            ///< the board's width, as a share of the screen's shorter side
    float aspect = 0.2f;        ///< the board picture's height over its width

    /// Centred at the top of the screen.
    Rect board() const;
    /// From fractions of the board.
    Rect area(Rect fractions) const;
    Rect countdown() const { return area({0.817f, 0.1f, 0.161f, 0.8f}); }
    Rect progress() const { return area({0.02f, 0.08f, 0.161f, 0.85f}); }
    Rect smallText() const { return area({0.4f, 0.1f, 0.36f, 0.8f}); }
    Rect fullText() const { return area({0.238f, 0.1f, 0.522f, 0.8f}); }
    Rect picture() const { return area({0.239f, 0.175f, 0.15f, 0.65f}); }

    /// Once a step: an auto-hiding board slides away until something brings it back.
    void slide(bool autoHide);
    void Unhide() { mComingBack = true; }

private:
    float mHidden = 1; ///< 0 shown, 1 away
    bool mAutoHide = false, mComingBack = false;
};

/// The modes whose items are single letters or sounds.
bool isLetterMode(const std::string& mode);
/// The curriculum's mode; "" without one.
std::string currentMode();

/// A letter in its phonics colour, `FontK` times `scale` to the width of an "n".
void drawLetter(char letter, Vec2 center, float scale, Color color);
/// A short text in those colours, centred.
void drawLetters(const std::string& letters, Vec2 center, float scale, float alpha = 1);

/// From 1 down to `least` and back, nine times in 3 s, slowing down; clears `running` at the end.
float pulse(bool& running, float startTime, float least);
/// A slow start and a soft landing.
float glide(float t);

} // namespace blorvy::board
