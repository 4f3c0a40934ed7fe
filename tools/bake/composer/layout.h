#pragma once

#include "bake/composer/figure.h"

namespace blorvy::bake {

/// A layer of a group: a figure, a part of one, or a bubble.
struct PlacedPiece {
    int thing = -1; ///< the same for the layers of one thing; -1 for decoration
    std::string name;
    std::string elements;
    Box box;
};

/// Things that are placed together, back to front, around an origin on the ground.
struct Group {
    std::vector<PlacedPiece> pieces;

    Box bounds() const;
    std::string elements() const;
    void move(double x, double y, double scale = 1);
    void append(Group other);
};

/// Hides what lies below a height.
void cutBelow(Group& group, double y);

/// Builds the groups of a line: each item that is attached to nothing, with all that is attached to it.
class Arranger {
public:
    Arranger(Library& library, const SceneLine& scene) : mLibrary(library), mItems(scene.items) {}

    std::vector<int> roots() const;
    /// The item and whatever is attached to it, however indirectly.
    std::vector<const Item*> members(int index) const;
    Group arrange(int root, int facing);

private:
    struct Built {
        Group group;
        Figure figure;
        Point shift; ///< how far the figure has moved in the group, as when it is lifted or carried
    };

    std::vector<int> attached(int base, Relation relation) const;
    Built build(int index, Stance stance);
    Built buildCopies(int index, Stance stance);
    Group row(const std::vector<int>& indices, Stance stance);
    void addBelongings(int index, Built& built);
    void addBubble(int index, Relation relation, Built& built);
    /// Those who lift, carry, hug, pat, pull or push it.
    void addActors(int index, int facing, Built& built);

    Library& mLibrary;
    const std::vector<Item>& mItems;
    int mNextThing = 0;
};

/// The things of a line that has no backdrop, side by side.
Group arrangeAlone(Library& library, const SceneLine& scene);
Group arrangeAlone(Bake& bake, std::string_view line);

} // namespace blorvy::bake
