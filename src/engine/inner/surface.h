#pragma once

#include "engine/texture.h"

struct SDL_Surface;

namespace blorvy::inner {

/// Copies the surface's pixels and frees it. Absent for null.
std::optional<Image> takeSurface(SDL_Surface* surface);

} // namespace blorvy::inner
