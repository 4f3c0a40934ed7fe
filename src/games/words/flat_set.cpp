/*
 * Builds a flat scene from textured quads and an orthographic camera, with layers given in screen
 * units and turned into world units by the header's conversions.
 */
#include "games/words/flat_set.h"

#include "avatar/avatar.h"
#include "avatar/pux_name.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/scene.h"

namespace blorvy::flat_set {

Node& createCamera(Color skyTop, Color skyBottom) {
    const Vec2 middle = toWorld(kScreen.center());
    Camera& camera = Camera::createMain({middle, -20}, {middle, 0});
    camera.orthographic = true;
    // Half the view's height in world units, so that a layer 80 screen units wide, drawn as 1
    // world unit, keeps its size.
    camera.orthographicSize = kScreenHeight / 2 / kUnit;
    camera.backgroundTop = skyTop;
    camera.backgroundBottom = skyBottom;
    return camera.node();
}

void drawLayer(std::string_view picture, Rect onScreen, float depth) {
    draw::quad(assets::texture(picture), compose({toWorld(onScreen.center()), depth}), onScreen.size() / kUnit);
}

Node& createPux(float scale) {
    Node& place = scene::create("pux_pos");
    place.localScale = Vec3(scale);
    place.localRotation = euler(0, 180, 0);
    Node& pux = Avatar::GetPux(place.name);
    if (auto* label = pux.get<PuxName>()) label->visible = false;
    return pux;
}

} // namespace blorvy::flat_set
