#pragma once

#include "bake/models/builder/model.h"

namespace blorvy::models::rewards {

/// A quad that the game gives its picture.
inline Shape blank(const std::string& slot, float width, float height) {
    return quad(width, height).slot(slot).unlit();
}

/// Stands on y = 0, 1.3 tall, with the front of its bowl at z = -0.42.
Shape cup();

} // namespace blorvy::models::rewards
