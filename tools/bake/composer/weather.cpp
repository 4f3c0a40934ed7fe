/*
 * Builds the SVG layers that a scene's weather puts behind and in front of its things.
 * sceneryElements stacks the sky, the backdrop and a translucent veil, with colours from the one
 * light that lightOf picks. weatherElements gives the falling or drifting layers, one for each
 * weather word that has a drawing. Both draw through `layer`, which returns nothing for a name
 * that the library lacks.
 */
#include "bake/composer/weather.h"

#include "bake/text.h"

#include <fmt/format.h>

namespace blorvy::bake {

namespace {

struct Light {
    const char* weather;
    const char* zenith;
    const char* horizon;
    const char* sky;  ///< the drawing in the sky, among the backdrops
    const char* veil; ///< laid over the scenery; by day it only pales it, so that the things stand out
    double veilOpacity;
};

// The order is the priority, as the first match wins: a rainy night gets the night's colours. The
// last entry is the fallback and must stay last.
constexpr Light kLights[] = {
    {"night", "#232463", "#5558a8", "sky-stars", "#1c1c5a", 0.36},
    {"storm", "#565f7e", "#9aa5bd", "sky-storm", "#39406a", 0.25},
    {"rain", "#9fb2c8", "#dbe5ee", "sky-rain", "#6f82a3", 0.16},
    {"sunset", "#b78be8", "#ffc77d", "sky-sunset", "#ff8a4c", 0.14},
    {"snowy", "#b5cfe8", "#eef5fb", "sky-clouds", "#ffffff", 0.24},
    {"fog", "#c6d3de", "#eef2f5", "sky-clouds", "#f1f4f7", 0.55},
    {"", "#8fd8ff", "#e6f7ff", "sky-clouds", "#ffffff", 0.1},
};

const Light& lightOf(const SceneLine& scene) {
    // The search stops before the last entry, so when nothing matches, the end it returns is that
    // entry itself and can be dereferenced.
    return *std::find_if(std::begin(kLights), std::end(kLights) - 1,
                         [&](const Light& light) { return scene.weather.contains(light.weather); });
}

std::string layer(Library& library, const std::string& name) {
    return library.hasBackdrop(name) ? library.backdrop(name).elements : "";
}

} // namespace

std::string sceneryElements(Library& library, const SceneLine& scene) {
    const Backdrop& backdrop = library.backdrop(scene.backdrop);
    const Light& light = lightOf(scene);
    // Indoors the sky shows only in the windows, which are filled with it.
    std::string elements = fmt::format(
        R"(<linearGradient id="sky" x2="0" y2=".7"><stop stop-color="{}"/><stop offset="1" stop-color="{}"/></linearGradient>)",
        light.zenith, light.horizon);
    if (backdrop.traits.has("outdoor")) {
        elements += R"svg(<rect width="400" height="300" fill="url(#sky)"/>)svg" + layer(library, light.sky);
        // A moon among the items takes the place of the one in the sky, so that there aren't two.
        const bool hasMoon = std::any_of(scene.items.begin(), scene.items.end(),
                                         [](const Item& item) { return item.name.find("moon") != std::string::npos; });
        if (scene.weather.contains("night") && !hasMoon) elements += layer(library, "sky-moon");
    }
    // A backdrop marked `deep` gets no veil unless the scene names a weather.
    const bool dark = backdrop.traits.has("deep") && scene.weather.empty();
    return elements + backdrop.elements +
           fmt::format(R"(<rect width="400" height="300" fill="{}" opacity="{}"/>)", light.veil,
                       dark ? 0 : light.veilOpacity);
}

std::string weatherElements(Library& library, const SceneLine& scene) {
    if (!library.backdrop(scene.backdrop).traits.has("outdoor")) return "";
    std::string elements;
    // A storm shares the drawing of the rain.
    for (const std::string& weather : scene.weather)
        elements += layer(library, "air-" + (weather == "storm" ? "rain" : weather));
    return elements;
}

} // namespace blorvy::bake
