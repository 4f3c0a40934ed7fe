/*
 * Loads "key=text" tables, answers text lookups from them, and rewrites asset paths into the
 * folders of the active language. The path functions do not use the table: they read
 * `LocaleSettings::LANGUAGE` at each call and so follow a change of language at once, while the
 * texts change only when `GatherStrings` or `addStrings` runs again.
 */
#include "foundation/locale.h"

#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/assets.h"
#include "foundation/basics.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace blorvy::Locale {
namespace {

// Not emptied by a load, so a key that the new language's file lacks keeps its earlier text.
std::unordered_map<std::string, std::string> localeStrings;

bool isSpanish() {
    return LocaleSettings::LANGUAGE == "es";
}

std::string fileOf(const std::string& language) {
    if (language == "en" || language == "kr") return "locale_en";
    return language == "es" ? "locale_es" : "localeFile_en";
}

} // namespace

void GatherStrings(const std::string& language) {
    Common::Log("Locale.GatherStrings(" + language + ")");
    if (const auto file = AB::findText(fileOf(language)))
        addStrings(*file);
    else
        Common::Log("   No locale file for this language: \"" + language + "\"");
}

void addStrings(std::string_view file) {
    for (const std::string& line : text::split(file, '\n')) {
        if (line.empty() || line[0] == '[' || line[0] == ';') continue;
        const auto halves = text::split(line, '=');
        // A text with an equals sign of its own splits into three parts, so its line is logged and
        // left out.
        if (halves.size() == 2)
            localeStrings[halves[0]] = halves[1];
        else
            Common::Log("Invalid line in locale file:\n" + line);
    }
}

std::string Get(std::string_view key) {
    // The file spells a line break as a backslash and an n, and keys are stored that way, so the
    // key is escaped before the search.
    const std::string escaped = text::replace(key, "\n", "\\n");
    const auto entry = localeStrings.find(escaped);
    // A text that the table lacks is shown as it was asked for: a child must not see a backslash.
    return entry == localeStrings.end() ? std::string(key) : text::replace(entry->second, "\\n", "\n");
}

std::string GetSfxPath(std::string_view path) {
    if (LocaleSettings::LANGUAGE == "en") return text::replace(path, "sfx/sgs/", "sfx_en/sgs/");
    if (!isSpanish()) return std::string(path);
    // "sfx/viru/a" becomes "sfx_es/viru/a" here and "sfx_es/viru_es/a" at the end.
    std::string spanish = text::replace(path, "sfx/", "sfx_es/");
    spanish = text::replace(spanish, "Interactive2/sounds", "Interactive2_es/sounds");
    return text::replace(spanish, "viru/", "viru_es/");
}

std::string GetGfxPath(std::string_view path) {
    return isSpanish() ? text::replace(path, "gfx/", "gfx_es/") : std::string(path);
}

TexturePtr gfxPicture(std::string_view path) {
    // The name depends only on the path and the language.
    struct Named {
        std::string path, language;
        AB::Picture picture;
    };
    static std::vector<Named> known;
    const std::string& language = LocaleSettings::LANGUAGE;
    auto named =
        std::ranges::find_if(known, [&](const Named& one) { return one.path == path && one.language == language; });
    // `insert` may move the entries, so `named` has to take the iterator that it returns.
    if (named == known.end())
        named = known.insert(known.end(), {std::string(path), language, AB::Picture(GetGfxPath(path))});
    return named->picture.get();
}

std::string GetPath(std::string_view path) {
    return isSpanish() ? text::replace(path, "Interactive2/", "Interactive2_es/") : std::string(path);
}

std::string GetMoviePath(std::string_view name) {
    return (isSpanish() && text::contains(name, "teaching") ? "es_" : "") + std::string(name);
}

} // namespace blorvy::Locale
