#pragma once

#include "bake/composer/line.h"

namespace blorvy::bake {

/// One thing ready to be placed: in story units, with the origin where it touches the ground, below its middle.
struct Figure {
    std::string back;
    std::string front;
    std::string signs; ///< motion lines, tears and the like
    std::string grip;  ///< the hand that closes over what it holds, drawn in front of that
    Box box;
    Box reach;  ///< the box with the signs
    Point head; ///< where a hat sits
    double headWidth = 0;
    Point hand;
    Point backHand;
    std::vector<Point> feet; ///< the far foot first
    /// Where the arms of a thing that has them begin, the far one first, with their colour and thickness.
    std::vector<Point> shoulders;
    std::string armColour;
    double armWidth = 0;
    Point top;                   ///< where something on it rests
    std::optional<double> rim;   ///< what is in it is hidden below this height
    std::optional<double> floor; ///< what is in it stands whole at this height
    double room = 0;             ///< the height of the space above the floor
    double legs = 0;             ///< how high the legs that it stands on reach, below its body
    Traits traits;
    int facing = -1; ///< -1 to the left, 1 to the right
};

/// What the place of a thing means for how it is drawn.
struct Stance {
    int facing = -1;
    bool seated = false; ///< on something with a seat
    bool inBed = false;
    bool holding = false;
    bool hatted = false;
    /// A relation to another thing ("hug", "lift", "pull"...): it chooses how the legs stand and the body leans.
    std::string action;
    /// Where the hands reach to, in the figure's own units from its foot, as it faces. A thing with arms puts its
    /// own away, for arms that reach to where they touch.
    std::optional<Point> reach;
    std::optional<Point> reachBack;
    bool armOver = false; ///< the front arm is drawn as the grip, over what the figure holds or hugs
};

Box united(const Box& a, const Box& b);

void rescale(Figure& figure, double scale, bool mirrored);

Figure drawFigure(Library& library, const Item& item, Stance stance);

/// The arms of a thing that has them, from its shoulders to its two hands, each ending in a paw.
std::string armsTo(const Figure& figure, Point backHand, Point hand);

} // namespace blorvy::bake
