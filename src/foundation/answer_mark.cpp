/*
 * Draws a tick or cross over an answer and plays its sound. One component, made for the first mark
 * and reached through a handle, holds the marks, ages them, draws them and owns the audio source.
 * The other two show functions end in `showMark`: one projects a world point to the screen, the
 * other measures the nodes' screen rectangles and picks the least crowded place beside the chosen
 * one.
 */
#include "foundation/answer_mark.h"

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/component.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "foundation/ui.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace blorvy::answers {
namespace {

constexpr float kSeconds = 1.6f, kGrowSeconds = 0.25f, kFadeSeconds = 0.4f, kSize = 84;
constexpr const char* kRightSound = "sfx/coach/correct_answer_01";
constexpr const char* kWrongSound = "sfx/wrong_answer_01";

/// Grows past its size and settles back.
float popScale(float age) {
    // The sine passes 1 at about t = 0.63 and nears 1.2 as t nears 1, after which the size is
    // exactly 1. At 0.125 s, t is 0.5 and the scale about 0.85.
    const float t = std::min(age / kGrowSeconds, 1.f);
    return t < 1 ? 1.2f * std::sin(t * kPi / 2) : 1.f;
}

class AnswerMarks final : public Component {
public:
    struct Mark {
        Vec2 at;
        bool right;
        float age = 0;
    };
    std::vector<Mark> marks;
    AudioSource sound; ///< its own, so that it neither cuts nor is cut by the scene's effects

    void onCreate() override { guiDepth = -4; }
    void update() override {
        for (Mark& mark : marks) mark.age += Time::delta();
        std::erase_if(marks, [](const Mark& mark) { return mark.age >= kSeconds; });
    }
    void onGui() override {
        for (const Mark& mark : marks) {
            const gui::Scope scope;
            // Full strength until 1.2 s, then fading to nothing at 1.6 s, the age at which
            // `update` drops the mark. At 1.4 s the alpha is 0.2 / 0.4 = 0.5.
            gui::setColor(kWhite.withAlpha(std::clamp((kSeconds - mark.age) / kFadeSeconds, 0.f, 1.f)));
            gui::scaleAround(Vec2(popScale(mark.age)), mark.at);
            const Rect disc = Rect::around(mark.at, Vec2(kSize));
            const Rect face = ui::buttonShape(disc, mark.right ? ui::Tone::Go : ui::Tone::Again);
            ui::icon(face.scaled(0.62f), mark.right ? ui::Icon::Yes : ui::Icon::No, kWhite);
        }
    }
};

Handle<AnswerMarks> gMarks;

/// What the node shows, as the main camera sees it; none when it shows nothing or is behind the camera.
std::optional<Rect> screenRectOf(const Node& node) {
    const Camera* camera = Camera::main();
    const Bounds bounds = node.bounds();
    if (!camera || bounds.empty()) return std::nullopt;
    // Starts inside out, so that the first corner sets both ends.
    Vec2 low(1e9f), high(-1e9f);
    // The three bits of `corner` choose between min and max on x, y and z: corner 5, binary 101,
    // takes max x, min y and max z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 seen =
            camera->worldToScreen({corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                                   corner & 4 ? bounds.max.z : bounds.min.z});
        // One corner level with the camera or behind it gives up the whole rectangle, even when
        // the others are in front.
        if (seen.z <= 0) return std::nullopt;
        low = glm::min(low, Vec2(seen));
        high = glm::max(high, Vec2(seen));
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

} // namespace

void showMark(Vec2 where, bool right) {
    if (!gMarks) gMarks = &scene::create("answer marks").add<AnswerMarks>();
    gMarks->marks.push_back({where, right});
    gMarks->sound.volume = 0.8f;
    gMarks->sound.play(AB::Load<AudioClip>(right ? kRightSound : kWrongSound));
}

void showMarkOver(Vec3 world, bool right, Vec2 beside) {
    const Camera* camera = Camera::main();
    // Without a camera the depth of 1 passes the test below, so the mark goes to the middle of the
    // screen, as it does for a point behind the camera.
    const Vec3 onScreen = camera ? camera->worldToScreen(world) : Vec3(kScreen.center(), 1);
    showMark((onScreen.z > 0 ? Vec2(onScreen) : kScreen.center()) + beside, right);
}

void showMarkBeside(const Node& chosen, const std::vector<const Node*>& others, bool right) {
    const auto shown = screenRectOf(chosen);
    if (!shown) return showMarkOver(chosen.position(), right);
    std::vector<Rect> taken{*shown};
    for (const Node* other : others)
        if (const auto rect = other ? screenRectOf(*other) : std::nullopt) taken.push_back(*rect);
    // Half the disc plus a gap of 4. For a node whose right edge is at 300 the first place is
    // centred at 346, and its disc spans 304 to 388.
    const float half = kSize / 2 + 4;
    const Vec2 middle = shown->center();
    const Vec2 places[] = {{shown->right() + half, middle.y},
                           {shown->x - half, middle.y},
                           {shown->right() - half, shown->y - half},
                           {shown->right() - half, shown->bottom() + half}};
    // How much of the words the mark would cover; off the screen is worst.
    const auto covers = [&](Vec2 place) {
        const Rect disc = Rect::around(place, Vec2(kSize));
        if (disc.x < 0 || disc.right() > kScreenWidth || disc.y < 0 || disc.bottom() > kScreenHeight) return 1e9f;
        float area = 0;
        // Overlaps are added up, so an area shared by two rectangles counts twice.
        for (const Rect& rect : taken) {
            const float w = std::min(disc.right(), rect.right()) - std::max(disc.x, rect.x);
            const float h = std::min(disc.bottom(), rect.bottom()) - std::max(disc.y, rect.y);
            // Both must be positive: two negative spans, from a rectangle apart on both axes,
            // would multiply to a positive area.
            if (w > 0 && h > 0) area += w * h;
        }
        return area;
    };
    const Vec2* best = &places[0];
    // The strict comparison keeps the earlier place on a tie, so the order of `places` is the
    // order of preference. If all four leave the screen, the first stands.
    for (const Vec2& place : places)
        if (covers(place) < covers(*best)) best = &place;
    showMark(*best, right);
}

int marksShown(bool right) {
    if (!gMarks) return 0;
    return static_cast<int>(std::ranges::count(gMarks->marks, right, &AnswerMarks::Mark::right));
}

} // namespace blorvy::answers
