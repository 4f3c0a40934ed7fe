#pragma once

#include "engine/assets.h"

/// The game's asset lookup: the engine's, with the fallbacks from Spanish to English and with printed letters and
/// words. `T` is `Texture`, `AudioClip` or `Model`. Results are cached, so asking every step is fine.
///
/// Unless a file replaces them, these pictures are printed on demand, in ink with a pale rim on a clear ground:
/// "gfx/phonemes/X", "gfx/phonemes/X_big" (its capital) and "gfx/rhyme/3dX", 128 x 128, and "gfx/words/word_X.picture",
/// 256 x 128. Such a texture is named "text:" and what it shows.
namespace blorvy::AB {

template <class T>
using Asset = std::shared_ptr<std::conditional_t<std::is_same_v<T, Texture>, T, const T>>;

/// Null on a miss, quietly: for a caller that has a fallback of its own.
template <class T>
Asset<T> Find(std::string_view name);
/// Null on a miss, which is reported as missing content.
template <class T>
Asset<T> Load(std::string_view name);
/// The same as `Load`, with a miss reported in words of its own.
template <class T>
Asset<T> LoadType(std::string_view name);

/// A picture's name for what is drawn every step: `get` gives what `Load<Texture>` would. A picture found by the name
/// as it is is looked up only the first time; one found by a fallback or printed is looked for anew each time.
class Picture {
public:
    explicit Picture(std::string name);
    TexturePtr get() const;
    const std::string& name() const { return mFound.path(); }

private:
    assets::TextureName mFound;
};

/// The same pair for text resources.
std::optional<std::string> findText(std::string_view name);
std::optional<std::string> loadText(std::string_view name);

/// What follows the last "/".
std::string GetFileName(std::string_view path);

} // namespace blorvy::AB
