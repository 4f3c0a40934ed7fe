/*
 * Plays the letter scenes for the child: tracing strokes, pumping, and painting with a brush. A
 * call of play makes at most one gesture and returns early while the picture it needs is missing
 * or the sound has not been silent long enough, so progress comes from repeated calls. The
 * constants at the end tie the players to an overlay or to scenes.
 */
#include "autoplay/frame/player.h"
#include "engine/draw.h"
#include "engine/text.h"
#include "letters/strokes/letter_info.h"

namespace blorvy::autoplay {
namespace {

/// Follows the dotted line of a lowercase letter, watches a capital being painted, and pumps.
class OverlayPlayer final : public Player {
public:
    void play(Child& child) override {
        // The pump goes first; while its handle shows, no stroke is looked for.
        if (const auto handle = child.picture("pump_swipe")) {
            if (child.silence() < 0.1f) return;
            child.snapshot("pump");
            child.tap(handle->center());
            return child.wait(0.4f);
        }
        for (const gui::Item& item : child.screen().items)
            if (item.texture && item.texture->name().starts_with("letters/_centerline_") && child.silence() > 0.3f)
                return trace(child, text::split(item.texture->name(), '_'));
    }

private:
    /// The arrow's name ends in its letter and the number of its stroke.
    void trace(Child& child, const std::vector<std::string>& name) {
        child.snapshot("stroke" + name.at(3));
        // After a slip the next try is right without asking answersRight, so a stroke is not
        // missed twice in a row and a counting hook is not called for the second try.
        mHasSlipped = !mHasSlipped && !child.answersRight();
        if (mHasSlipped) return child.drag({{90, 700}, {150, 640}, {100, 600}}, 0.5f);
        // "letters/_centerline_a_1" splits into "letters/", "centerline", "a" and "1", which gives
        // the first stroke of a, at index 0.
        const auto path = IATools::SetupIA(name.at(2), "lowercase").strokes.at(std::stoi(name.at(3)) - 1);
        // The drag lasts 0.05 seconds a point, so 20 points take one second.
        child.drag(path, path.size() * 0.05f);
    }

    bool mHasSlipped = false;
};

class AlphabetPlayer final : public Player {
public:
    void play(Child& child) override {
        const auto brush = child.picture("brush_base");
        if (!brush || child.silence() < 0.5f) return;
        for (const draw::Quad& quad : draw::recordedQuads()) {
            const std::string& name = quad.texture->name();
            if (!name.starts_with("pictures/") || !name.ends_with('1')) continue;
            child.snapshot("brush");
            // Slips alternate as in the overlay: a wrong drag is followed by a right one.
            mHasSlipped = !mHasSlipped && !child.answersRight();
            child.drag({brush->center(), mHasSlipped ? Vec2(120, 620) : child.picture(name)->center()}, 0.7f);
            return child.wait(1.5f);
        }
    }

private:
    bool mHasSlipped = false;
};

// Recognised by its background and not by a scene, since the overlay opens over several scenes.
const PlaysOverlay kOverlay{{.isShowing =
                                 [](const Child& child) {
                                     for (const gui::Item& item : child.screen().items)
                                         if (item.texture && item.texture->name().starts_with("interactive/bg_"))
                                             return true;
                                     return false;
                                 },
                             .player = make<OverlayPlayer>,
                             .rank = 5}};

const Plays kAlphabet{{.scenes = {"draw_letter"}, .player = make<AlphabetPlayer>, .lesson = 1}};
// Names no player of its own; the letter is traced by OverlayPlayer once the overlay shows.
const Plays kPaint{{.scenes = {"Paint"}, .lesson = 2}};

} // namespace
} // namespace blorvy::autoplay
