#include "autoplay/frame/player.h"
#include "profile/prefs.h"

namespace blorvy::autoplay {
namespace {

/// Says its name, reads each line and keeps the take; a "wrong answer" is to turn one take of a line down.
class StudioPlayer final : public Player {
public:
    void play(Child& child) override {
        if (child.button("stop")) {
            child.snapshot("recording");
            child.speak(2);
            child.wait(2.2f);
            child.tapButton("stop");
        } else if (child.silence() < 0.6f) {
            return;
        } else if (child.button("record")) {
            child.snapshot(child.button("close") ? "check" : "line");
            child.tapButton("record");
            child.speak(1.5f);
            child.wait(1);
        } else if (child.button("yes")) {
            child.snapshot("question");
            mRefused = !mRefused && !child.answersRight();
            child.tapButton(mRefused ? "no" : "yes");
        } else {
            child.tapButton("ok");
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
