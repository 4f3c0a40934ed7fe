#pragma once

#include "engine/texture.h"

namespace blorvy::vocab {

/// One of the three balloons of a word. It rises from the machine to its place in a 3 x 3 field and bobs there.
class Baloon {
public:
    enum class Face { Picture, Printed, HomeLanguage };

    /// `place` is its cell of the field, `piece` the cell of the puzzle piece that it carries.
    Baloon(std::string word, Face face, int place, int piece);

    std::string word;
    Face type;
    int piece;
    bool selected = false;

    void update();
    /// True when it is tapped, which it can be only at its place.
    bool Draw() const;
    void sayWord() const;
    /// It flies off the top of the screen.
    void Release();
    void Pluck();
    /// Popped, or flown off until it faded.
    bool isGone() const;
    static constexpr float kHeight = 155;

private:
    enum class State { Rising, AtRow, Released };
    void Bump();
    void drawFace() const;

    State state = State::Rising;
    TexturePtr wordTexture;
    Vec2 mPivot;
    float ceiling, inertia, rot = 0, pushy = 0;
    std::optional<float> pluckTime;
};

} // namespace blorvy::vocab
