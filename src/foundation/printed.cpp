/*
 * Prints words, rimes and letters with the font for asset paths of certain forms, and keeps each
 * picture under its path until the scene ends. A new path must pass the confinement check before
 * printFor takes text, size and width from its form. A null result isn't stored, so such a path is
 * examined again on the next call.
 */
#include "foundation/printed.h"

#include "engine/files.h"
#include "engine/font.h"
#include "engine/text.h"
#include "flow/lifetime.h"

#include <unordered_map>

namespace blorvy {
namespace {

std::unordered_map<std::string, TexturePtr> printed;
const ResetAtEndOf kReset{Lifetime::Scene, forgetPrintedPictures};

/// What the path holds between a folder and an ending, in its own letter case; "" when it is not of that form.
std::string between(const std::string& path, std::string_view start, std::string_view end = {}) {
    const std::string lower = text::lower(path);
    // The length test keeps start and end from overlapping, which would make the count below wrap
    // around.
    if (path.size() < start.size() + end.size() || !lower.starts_with(start) || !lower.ends_with(end)) return {};
    return path.substr(start.size(), path.size() - start.size() - end.size());
}

TexturePtr print(const std::string& letters, float size, float width) {
    const TextStyle style{.size = size, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true, .outline = 4};
    return font::picture(letters, style, {width, 128});
}

TexturePtr printFor(const std::string& path) {
    if (auto word = between(path, "gfx/words/word_", ".picture"); !word.empty()) return print(word, 84, 256);
    if (auto rime = between(path, "gfx/rhyme/3d"); !rime.empty()) return print(rime, 84, 128);
    // Must come before the bare folder: "gfx/phonemes/sh_big" gives "Sh" here, but "sh_big" there.
    if (auto capital = between(path, "gfx/phonemes/", "_big"); !capital.empty())
        return print(text::upper(capital.substr(0, 1)) + capital.substr(1), 96, 128);
    if (auto letters = between(path, "gfx/phonemes/"); !letters.empty()) return print(letters, 96, 128);
    return nullptr;
}

} // namespace

TexturePtr printedPicture(const std::string& path) {
    if (const auto known = printed.find(path); known != printed.end()) return known->second;
    TexturePtr picture = files::isConfined(path) ? printFor(path) : nullptr;
    if (picture) printed.emplace(path, picture);
    return picture;
}

void forgetPrintedPictures() {
    printed.clear();
}

} // namespace blorvy
