#pragma once

#include "engine/audio.h"

namespace blorvy::inner {

/// A clip of the file's bytes that reads them again for its samples when they are first needed; null when it is no
/// whole sound file.
ClipPtr openClip(std::string path, std::string bytes, std::function<std::string()> readAgain);

/// How many times a sound file was opened with the sound library, which sets up its decoder.
int soundFilesOpened();

} // namespace blorvy::inner
