#pragma once

#include "bake/models/builder/model.h"

namespace blorvy::models::rewards {

/// A quad that the game gives its picture.
inline Shape blank(const std::string& slot, float width, float height) {
    return quad(width, height).textured("rewards/endpaper").slot(slot).unlit();
}

/// Stands on y = 0, 1.3 tall, with the front of its bowl at z = -0.42.
Shape cup();
/// These two are 1 tall and centred.
void addBook(Node& parent);
void addDvd(Node& parent);

} // namespace blorvy::models::rewards
