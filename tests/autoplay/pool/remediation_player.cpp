#include "autoplay/frame/player.h"
#include "engine/scene.h"

#include <algorithm>

namespace blorvy::autoplay {
namespace {

/// The exercise has the pages' player. It comes back for ever, so when it begins again the child has had enough.
bool hasBegunAgain(const Child& child) {
    if (scene::name() != "remediation") return false;
    const auto& heard = child.heard();
    const auto first = std::ranges::find_if(heard, [](const Heard& clip) { return !clip.words.empty(); });
    return first != heard.end() && std::ranges::count(heard, first->path, &Heard::path) > 1;
}

class QuittingPlayer final : public Player {
public:
    void play(Child& child) override {
        if (!child.tapButton("quit")) child.tapButton("pause");
        child.wait(0.5f);
    }
};

const Plays kRemediation{{.scenes = {"remediation"}, .lesson = 5}};
const PlaysOverlay kQuitting{{.isShowing = hasBegunAgain, .player = make<QuittingPlayer>, .rank = 7}};

} // namespace
} // namespace blorvy::autoplay
