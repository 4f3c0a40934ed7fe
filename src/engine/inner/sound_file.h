#pragma once

#include "engine/audio.h"

namespace blorvy::inner {

/// A clip that reads the file's samples when they are first needed; null when it is no whole sound file.
ClipPtr openClip(std::string path, const std::string& file);

} // namespace blorvy::inner
