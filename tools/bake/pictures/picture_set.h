#pragma once

#include "bake/pictures/pictures.h"

namespace blorvy::bake {

struct Icon {
    std::string elements;
    Size size;
};

/// The third-party pictures that content/pictures/package-lock.json pins. Installs them into the cache if need be.
std::map<std::string, Icon> loadPictureSet(const Bake& bake);

} // namespace blorvy::bake
