#include "autoplay/frame/player.h"
#include "profile/prefs.h"

namespace blorvy::autoplay {
namespace {

/// Not a word of the line: those are buttons too, and one of them may be "stop".
std::optional<Rect> control(const Child& child, std::string_view name) {
    for (const gui::ButtonItem& button : child.buttons(name))
        if (!button.name.starts_with("word ")) return button.rect;
    return std::nullopt;
}

void tap(Child& child, std::string_view name) {
    if (const auto rect = control(child, name)) child.tap(rect->center());
}

/// Says its name, reads each line and keeps the take; a "wrong answer" is to turn one take of a line down.
class StudioPlayer final : public Player {
public:
    void play(Child& child) override {
        if (control(child, "stop")) {
            child.snapshot("recording");
            child.speak(2);
            child.wait(2.2f);
            tap(child, "stop");
        } else if (child.silence() < 0.6f) {
            return;
        } else if (control(child, "record")) {
            child.snapshot(control(child, "close") ? "check" : "line");
            tap(child, "record");
            child.speak(1.5f);
            child.wait(1);
        } else if (control(child, "yes")) {
            child.snapshot("question");
            mRefused = !mRefused && !child.answersRight();
            tap(child, mRefused ? "no" : "yes");
        } else {
            tap(child, "ok");
        }
    }

private:
    bool mRefused = false;
};

const Plays kStudio{{.scenes = {"Recording_fgc"}, .player = make<StudioPlayer>, .lesson = 5, .mode = 17, .prepare = [] {
                         Prefs::SetString("lcrec", "0.0");
                     }}};

} // namespace
} // namespace blorvy::autoplay
