#pragma once

#include "engine/audio.h"
#include "engine/texture.h"

namespace blorvy {

struct Model;
using ModelPtr = std::shared_ptr<const Model>;

/// The baked content, by logical path without extension. Letter case is ignored, and a path cannot leave the content
/// folder. Lookups are cached, so asking every step is fine; what a scene did not use is dropped when it ends. A
/// damaged file is logged once and counts as absent.
namespace assets {

// These are quiet about a miss, for callers that have a fallback.
TexturePtr findTexture(std::string_view path);
ClipPtr findClip(std::string_view path);
ModelPtr findModel(std::string_view path);
std::optional<std::string> findText(std::string_view path);

// These report it, and give null or "".
TexturePtr texture(std::string_view path);
ClipPtr clip(std::string_view path);
ModelPtr model(std::string_view path);
std::string text(std::string_view path);

/// Logs, once for each path, that no fallback found an asset.
void reportMissing(std::string_view path);
const std::vector<std::string>& missing();

/// Forgets everything cached and reported, as after a change of content folder.
void clear();
void dropUnused();

} // namespace assets
} // namespace blorvy
