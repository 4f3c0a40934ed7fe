#pragma once

#include "engine/audio.h"
#include "engine/texture.h"

namespace blorvy {

struct Model;
using ModelPtr = std::shared_ptr<const Model>;

/// The baked content, by logical path without extension. Letter case is ignored, and a path cannot leave the content
/// folder. Lookups are cached, so asking every step is fine; what a scene did not use is dropped when it ends. A
/// damaged file, one that cannot be decoded or that differs from what the bake's list says it made, is logged once
/// and counts as absent.
namespace assets {

// These are quiet about a miss, for callers that have a fallback.
TexturePtr findTexture(std::string_view path);
ClipPtr findClip(std::string_view path);
ModelPtr findModel(std::string_view path);
std::optional<std::string> findText(std::string_view path);

/// A picture's path that is looked up only the first time: later asks give what `findTexture` and `texture` would,
/// without lowering and hashing the path, until the cache forgets a picture.
class TextureName {
public:
    explicit TextureName(std::string path);
    TexturePtr find() const;
    TexturePtr require() const;
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
    mutable void* mEntry = nullptr;
    mutable unsigned mEpoch = 0;
};

/// What `findText` finds, from any thread: damage is thrown as `std::runtime_error`, to be reported on the main thread,
/// and not remembered.
std::optional<std::string> readText(std::string_view path);

// These report it, and give null or "".
TexturePtr texture(std::string_view path);
ClipPtr clip(std::string_view path);
ModelPtr model(std::string_view path);
std::string text(std::string_view path);
/// A picture drawn in parts, as a font's sheet of letters, each part at a size that the picture's own says nothing of:
/// where this is its first lookup, it is read ahead whole, as any drawing of it may need it.
TexturePtr sheet(std::string_view path);

/// A file of the content by its own name, for what is copied or served as it is. Nothing when it is missing or, which
/// is logged, damaged.
std::optional<std::string> readFile(std::string_view relativeFile);

/// Logs, once for each path, that no fallback found an asset.
void reportMissing(std::string_view path);
const std::vector<std::string>& missing();

/// While pictures are drawn into a window of `largest` pixels, each is read and made ready for the driver on a thread
/// of its own once the frame that looked it up is drawn, so that a later step that first shows it does not decode it.
/// `std::nullopt` stops it.
void preparePicturesAhead(std::optional<Vec2> largest);
/// While it lives, a picture looked up for the first time is read ahead as a camera that films it into a picture of its
/// own draws it there, where that is at another scale than the window's: at `pixelsPerUnit` of that picture's pixels to
/// each of its own logical units, and over `largest` of them at most.
class DrawnInto {
public:
    DrawnInto(float pixelsPerUnit, Vec2 largest);
    DrawnInto(const DrawnInto&) = delete;
    ~DrawnInto();

private:
    std::optional<std::pair<float, Vec2>> mOuter; ///< of the one it lies in
};
/// The memory that the pictures made so and not yet drawn hold, in bytes.
long bytesOfPicturesAhead();
/// Reads and decodes a model on that thread, for a lookup to come; the lookup reports its damage as ever.
void prepareModel(std::string_view path);

/// Forgets everything cached and reported, as after a change of content folder.
void clear();
/// Changes at every `clear`, so that what other areas make of the content can be made again.
int generation();
/// Drops what nothing holds and was last asked for more scene ends ago than its kind keeps it.
void dropUnused();
/// Counts the end of a scene, and drops as `dropUnused` does.
void endScene();

} // namespace assets
} // namespace blorvy
