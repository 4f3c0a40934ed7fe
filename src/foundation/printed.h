#pragma once

#include "engine/texture.h"

namespace blorvy {

/// The printed letter, rime or word that an asset path stands for; null for any other path.
TexturePtr printedPicture(const std::string& path);
void forgetPrintedPictures();

} // namespace blorvy
