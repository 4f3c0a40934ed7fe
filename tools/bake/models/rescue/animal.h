#pragma once

#include "bake/models/builder/model.h"

namespace blorvy::models::rescue {

/// The coat of one kind of animal.
struct Coat {
    Color fur, belly, accent;
};

/// The one jointed animal, as a species fills it in. It stands upright on y = 0, faces +z and is about 1.4 tall.
struct Animal {
    /// A plain round creature with paws, for the species to add to.
    explicit Animal(const Coat& coat, Vec3 headRadii = {0.43f, 0.37f, 0.37f});

    /// Lays a shape drawn in the xy plane on the face.
    Shape onFace(const Shape& marking) const { return marking.onto(skull); }

    Vec3 skull;
    float headHeight = 0.94f;
    Vec2 eyeCentre{0.17f, 0.05f};
    Shape head;     ///< about its centre
    Shape body;     ///< in place
    Shape arm, leg; ///< those at +x, about the shoulder and the hip; the arm hangs along -y
    Shape tail;     ///< about its root
    Vec3 shoulder{0.25f, 0.58f, 0.04f};
};

/// Joints the animal and gives it its clips.
void assemble(Model& m, const Animal& animal);

} // namespace blorvy::models::rescue
