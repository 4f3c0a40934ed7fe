/*
 * Looks up textures, clips, models and texts by name, trying the name as given and then forms
 * rewritten through a table of fallbacks. The quiet and the reporting functions share one search,
 * which takes the finder as a parameter, and differ in what they do on a miss. The templates are
 * instantiated at the end for three types; another type would compile elsewhere but fail to link.
 */
#include "foundation/assets.h"

#include "engine/text.h"
#include "foundation/basics.h"
#include "foundation/printed.h"

namespace blorvy::AB {
namespace {

// A model or an icon missing under its full name is tried again by file name alone in a shared
// folder. The printed picture comes last, so a stored texture wins over it.
template <class T>
Asset<T> findExactly(const std::string& name) {
    if constexpr (std::is_same_v<T, AudioClip>) {
        return assets::findClip(name);
    } else if constexpr (std::is_same_v<T, Model>) {
        const ModelPtr model = assets::findModel(name);
        return model ? model : assets::findModel("clothes/" + GetFileName(name));
    } else {
        TexturePtr texture = assets::findTexture(name);
        if (!texture && text::contains(name, "icons")) texture = assets::findTexture("icons/" + GetFileName(name));
        return texture ? texture : printedPicture(name);
    }
}

/// Tries `name` and then its ever less local forms; it is left at the last that was tried.
template <class Finder>
auto search(std::string& name, Finder find) {
    static constexpr std::pair<std::string_view, std::string_view> kFallbacks[] = {
        {"sgs/sfx_es", "sgs/sfx_en"},
        {"sfx_es", "sfx"},
        {"viru_es", "viru"},
        {"Interactive2_es/sounds/", "Interactive2/sounds/"},
        {"gfx_es", "gfx"},
        {"sfx/sgs", "sfx_en/sgs"},
    };
    auto found = find(name);
    // Rewrites build on each other, so the order of the rows matters. "sfx_es/sgs/a" becomes
    // "sfx/sgs/a" and, if that is missing too, "sfx_en/sgs/a". The row for "sgs/sfx_es" must
    // precede the shorter "sfx_es", which would otherwise rewrite the name first.
    for (const auto& [local, general] : kFallbacks) {
        if (found || !text::contains(name, local)) continue;
        name = text::replace(name, local, general);
        found = find(name);
    }
    return found;
}

// Takes its own copy of the name, because the search rewrites it; a miss is therefore reported
// under the last form tried.
template <class Finder>
auto searchOrReport(std::string name, Finder find) {
    auto found = search(name, find);
    if (!found) {
        Common::Log("Loading failed : " + name);
        assets::reportMissing(name);
    }
    return found;
}

} // namespace

template <class T>
Asset<T> Find(std::string_view name) {
    std::string path(name);
    return search(path, findExactly<T>);
}

template <class T>
Asset<T> Load(std::string_view name) {
    return searchOrReport(std::string(name), findExactly<T>);
}

template <class T>
Asset<T> LoadType(std::string_view name) {
    std::string path(name);
    auto found = search(path, findExactly<T>);
    if (!found) {
        Common::LogError("LoadType aName=" + path + " missing");
        assets::reportMissing(path);
    }
    return found;
}

template TexturePtr Find<Texture>(std::string_view);
template ClipPtr Find<AudioClip>(std::string_view);
template ModelPtr Find<Model>(std::string_view);
template TexturePtr Load<Texture>(std::string_view);
template ClipPtr Load<AudioClip>(std::string_view);
template ModelPtr Load<Model>(std::string_view);
template TexturePtr LoadType<Texture>(std::string_view);
template ClipPtr LoadType<AudioClip>(std::string_view);
template ModelPtr LoadType<Model>(std::string_view);

Picture::Picture(std::string name) : mFound(std::move(name)) {}

TexturePtr Picture::get() const {
    if (TexturePtr found = mFound.find()) return found;
    // Goes through the fallbacks, and reports a miss on each call.
    return Load<Texture>(mFound.path());
}

std::optional<std::string> findText(std::string_view name) {
    std::string path(name);
    return search(path, assets::findText);
}

std::optional<std::string> loadText(std::string_view name) {
    return searchOrReport(std::string(name), assets::findText);
}

std::string GetFileName(std::string_view path) {
    // Without a "/", `rfind` gives npos and adding 1 wraps to 0, so the whole path comes back.
    return std::string(path.substr(path.rfind('/') + 1));
}

} // namespace blorvy::AB
