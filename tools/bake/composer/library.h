#pragma once

#include "bake/composer/composer.h"
#include "bake/pictures/picture_set.h"
#include "bake/pictures/svg.h"

#include <optional>
#include <set>

namespace blorvy::bake {

struct Point {
    double x = 0;
    double y = 0;
};

/// The "name" and "name=number" words that say how a drawing or a backdrop is used (docs/content.md).
class Traits {
public:
    Traits() = default;
    Traits(const std::vector<std::string>& words, const std::set<std::string>& allowed);

    bool has(const std::string& name) const { return mValues.contains(name); }
    double get(const std::string& name, double usual) const { return has(name) ? mValues.at(name) : usual; }

private:
    std::map<std::string, double> mValues;
};

/// A dark spot that is drawn closed when the thing sleeps, with the colour round it.
struct Eye {
    Point middle;
    double width = 0; ///< half of it
    double height = 0;
    std::string lid;
};

/// A thing as it was drawn, in its own coordinates. Whatever has a front end faces left.
struct Drawing {
    std::string back;
    std::string front; ///< covers what is in it
    Traits traits;
    double scale = 1; ///< to story units, in which a child is 100 tall
    Box bounds;
    std::string colour; ///< the one that covers most of it
    double topAtHead = 0;
    double topAtMiddle = 0;
    std::vector<double> tops; ///< the top edge at nine points evenly across the bounds, left to right
    std::vector<double> feet; ///< where it reaches the ground, left to right
    std::vector<Eye> eyes;
    double belly = 0; ///< the bottom of the body, above the legs; the bottom of the bounds if it has no such legs
};

struct Backdrop {
    static constexpr Size kSize{400, 300};

    std::string elements;
    Traits traits;
};

/// Everything that the composer can draw, but people. Drawings are prepared when first asked for.
class Library {
public:
    explicit Library(Bake& bake);

    bool hasThing(const std::string& name);
    const Drawing& thing(const std::string& name);
    Drawing lettering(const std::string& text, const std::string& colour);
    bool hasBackdrop(const std::string& name) const { return mBackdropSources.contains(name); }
    const Backdrop& backdrop(const std::string& name);
    const Cast& cast() const { return mCast; }
    std::vector<std::string> names();

private:
    struct Alias {
        std::string icon;
        std::vector<std::string> traits;
        Where where;
    };

    void readAliases(const std::string& source);
    const std::map<std::string, Icon>& icons();
    Drawing prepareOwn(const SvgSection& section);
    Drawing prepareIcon(const Alias& alias);
    void measure(Drawing& drawing, Size size);

    Bake& mBake;
    std::optional<std::map<std::string, Icon>> mIcons;
    std::map<std::string, Alias> mAliases;
    std::map<std::string, SvgSection> mOwnSources;
    std::map<std::string, SvgSection> mBackdropSources;
    std::map<std::string, Drawing> mThings;
    std::map<std::string, Backdrop> mBackdrops;
    std::set<std::string> mPreparing;
    Cast mCast;
};

} // namespace blorvy::bake
