#pragma once

#include "engine/texture.h"
#include "letters/strokes/letter_info.h"

namespace blorvy::letters {

/// Vowels are red and consonants blue.
Color paintColorOf(const std::string& letter);

/// The painting of one letter: the finger reaches the targets along each stroke in turn, and paint follows it behind a
/// sheet from which the letter is cut. The overlay paints capitals itself, and other letters after a long wait.
class Painter {
public:
    Painter(const std::string& letter, bool capital);

    /// Once a step while the game runs.
    void PaintLetter();
    bool isFinished() const { return mFinished; }
    /// Draws it, and keeps the captions clear of it.
    void draw() const;
    /// Around its strokes, with room for the brush.
    Rect letterArea() const;

private:
    bool paintsByItself();
    void followFinger();
    void SetNextTarget();
    bool allStrokesDone() const { return mDrawPartIndex >= mStrokes.size(); }
    void DrawCircle(Vec2 point, float size, Color color) const;

    std::string mLetter;
    bool mCapital;
    std::vector<letterInfo::Stroke> mStrokes;
    TexturePtr mLetterMask;
    std::vector<TexturePtr> mArrowList;

    size_t mDrawPartIndex = 0, mDrawPointIndex = 0;
    bool mFinished = false;
    bool inTouch = false;   ///< the touch began while this letter was up
    bool oneStroke = false; ///< the finger has to lift before the next stroke
    bool autoPaintGo = false;
    float autoPaintTime = 0;
    std::optional<Vec2> mBrush;
};

} // namespace blorvy::letters
