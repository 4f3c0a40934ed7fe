#pragma once

#include "bake/composer/line.h"

namespace blorvy::bake {

/// The backdrop under its sky and in its light, on a canvas of `Backdrop::kSize`.
std::string sceneryElements(Library& library, const SceneLine& scene);
/// What falls or drifts in front of everything.
std::string weatherElements(Library& library, const SceneLine& scene);

} // namespace blorvy::bake
