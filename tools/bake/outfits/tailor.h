#pragma once

#include "bake/models/cast/pux.h"

/// Outfits from recipes. A recipe is a list of garments, each with its colours (content/outfits/recipes.tsv).
namespace blorvy::models::tailor {

using pux::Part;

enum class Pattern { Plain, Stripes, Wild, Pinstripes, Dots, Spots };

/// One garment being added to an outfit.
struct Fitting {
    Model& outfit;
    std::string name;
    bool forDog = false;
    Color main{}, trim{}, accent{};
    Pattern pattern = Pattern::Plain;
    Color patternColor{};
    std::string emblemName{};

    /// On the dog, the head is its head, the chest its body and the backpack its neck.
    void put(Part part, const Shape& shape);
    void putPair(Part left, Part right, const Shape& shape);
    /// A hat in the pux's measure, which is shrunk for the dog.
    void putOnHead(const Shape& shape);
    /// The shape in the main colour and the pattern.
    Shape cloth(const Shape& shape) const;
    /// The sign after the garment's ":", about 0.12 in radius and facing +z.
    Shape emblem() const;
};

using Garments = std::map<std::string, void (*)(Fitting&)>;
const Garments& headwear();
const Garments& bodywear();
const Garments& dogwear();

/// Throws `std::runtime_error` for a word that it does not know.
Model sew(const std::string& name, const std::string& recipe, bool forDog);

/// The part of the shape where `field` is not negative, with a clean edge.
Shape cut(const Shape& shape, const std::function<float(Vec3)>& field);
/// Between two heights.
Shape slice(const Shape& shape, float low, float high);
/// Four triangles for each, so that a curved cut is smooth.
Shape finer(const Shape& shape);
Shape emblemNamed(const std::string& name, Color main, Color trim);
/// A flat, pointed oval from the origin up: a leaf, a feather, an ear.
Shape blade(float length, float width, Color color);

} // namespace blorvy::models::tailor
