#pragma once

#include "engine/texture.h"

#include <string>
#include <string_view>

/// Interface texts and asset folders of the active language, `LocaleSettings::LANGUAGE`. Korean uses the English ones.
namespace blorvy::Locale {

/// Adds the texts of that language over those already known.
void GatherStrings(const std::string& language);
/// Adds the "key=text" lines of a locale file.
void addStrings(std::string_view file);
/// The text for an English key. An unknown key comes back as it is, line breaks and all.
std::string Get(std::string_view key);

/// The path in the active language's folder. The asset lookup falls back to English by itself.
std::string GetSfxPath(std::string_view path);
std::string GetGfxPath(std::string_view path);
/// The picture of `GetGfxPath(path)`, as `AB::Load` gives it, for what is drawn every step: in each language, a picture
/// found by that name is looked up only the first time.
TexturePtr gfxPicture(std::string_view path);
/// For teaching content, under "Interactive2/".
std::string GetPath(std::string_view path);
std::string GetMoviePath(std::string_view name);

} // namespace blorvy::Locale
