#pragma once

#include "bake/composer/library.h"

namespace blorvy::bake {

/// How a thing stands to the one that it is attached to. In "cat on mat" the cat is attached to the mat; in "Sam with
/// bat" the bat is attached to Sam.
/// From `Lifting` to `Riding` the first thing acts on the second: "Mom lifting Dot", "Bud pulling cup".
enum class Relation {
    None,
    On,
    In,
    Under,
    Over,
    Behind,
    By,
    Lifting,
    Carrying,
    Hugging,
    Patting,
    Pulling,
    Pushing,
    Riding,
    Held,
    Worn,
    Thought,
    Said
};

/// One thing of a line, with its modifiers.
struct Item {
    std::string name; ///< what it is drawn from; a text keeps its opening quotation mark
    std::string label;
    std::string colour;
    std::string pose;
    std::string mood;
    std::vector<std::string> looks; ///< a person's skin, hair and clothes, in the order given
    std::set<std::string> marks;    ///< the remaining one-word modifiers
    double scale = 1;
    int copies = 1;
    std::optional<double> across; ///< shares of the picture's width and height
    std::optional<double> down;

    Relation relation = Relation::None;
    int base = -1; ///< the index of the item that it is attached to

    bool is(const char* mark) const { return marks.contains(mark); }
};

struct SceneLine {
    std::string backdrop;
    std::set<std::string> weather;
    std::vector<Item> items;
};

SceneLine readSceneLine(Library& library, std::string_view line, const Cast& cast);

} // namespace blorvy::bake
