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
#include <vector>

namespace blorvy::answers {
namespace {

constexpr float kSeconds = 1.6f, kGrowSeconds = 0.25f, kFadeSeconds = 0.4f, kSize = 84;
constexpr const char* kRightSound = "sfx/coach/correct_answer_01";
constexpr const char* kWrongSound = "sfx/wrong_answer_01";

/// Grows past its size and settles back.
float popScale(float age) {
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
            gui::setColor(kWhite.withAlpha(std::clamp((kSeconds - mark.age) / kFadeSeconds, 0.f, 1.f)));
            gui::scaleAround(Vec2(popScale(mark.age)), mark.at);
            const Rect disc = Rect::around(mark.at, Vec2(kSize));
            const Rect face = ui::buttonShape(disc, mark.right ? ui::Tone::Go : ui::Tone::Again);
            ui::icon(face.scaled(0.62f), mark.right ? ui::Icon::Yes : ui::Icon::No, kWhite);
        }
    }
};

Handle<AnswerMarks> gMarks;

} // namespace

void showMark(Vec2 where, bool right) {
    if (!gMarks) gMarks = &scene::create("answer marks").add<AnswerMarks>();
    gMarks->marks.push_back({where, right});
    gMarks->sound.volume = 0.8f;
    gMarks->sound.play(AB::Load<AudioClip>(right ? kRightSound : kWrongSound));
}

void showMarkOver(Vec3 world, bool right, Vec2 beside) {
    const Camera* camera = Camera::main();
    const Vec3 onScreen = camera ? camera->worldToScreen(world) : Vec3(kScreen.center(), 1);
    showMark((onScreen.z > 0 ? Vec2(onScreen) : kScreen.center()) + beside, right);
}

int marksShown(bool right) {
    if (!gMarks) return 0;
    return static_cast<int>(std::ranges::count(gMarks->marks, right, &AnswerMarks::Mark::right));
}

} // namespace blorvy::answers
