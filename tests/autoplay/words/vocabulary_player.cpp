/*
 * Plays the vocabulary game both as a scene of its own, "wordpop", and as an overlay over other
 * scenes. Each call looks at the screen anew and handles the menu, the sentence page, the jigsaw
 * or the balloons, in that order. Only the word of a half-finished balloon pair is carried from
 * one call to the next.
 */
#include "autoplay/frame/player.h"
#include "flow/flags.h"

#include <fmt/core.h>

namespace blorvy::autoplay {
namespace {

/// Taps a word's two written balloons, and drags each jigsaw piece to the hole of its shape. A mistake is a stray
/// balloon in between, or a piece let go on the way.
class VocabularyPlayer final : public Player {
public:
    void play(Child& child) override {
        child.wait(0.5f);
        if (child.button("Practice")) {
            child.snapshot("menu");
            child.tapButton(child.chance(0.5f) ? "Game" : "Practice");
        } else if (child.picture("vocab/sentence")) {
            // The page needs no tap; it is only pictured, once a "viru/" clip has been heard.
            if (child.lastHeard("viru/")) child.snapshot("page");
        } else if (!dragPiece(child) && child.silence() > 0.3f) {
            tapBalloon(child);
        }
    }

private:
    static bool dragPiece(Child& child) {
        for (int cell = 1; cell <= 9; ++cell) {
            const auto piece = child.picture(fmt::format("piece {}", cell));
            if (!piece) continue;
            child.snapshot(child.picture("bubbleanim") ? "welding" : "puzzle");
            // The hole is the hindmost thing of the piece's shape.
            for (const gui::Item& item : child.screen().items) {
                if (!item.texture || item.texture->name() != fmt::format("gfx/puzzle_{}", cell)) continue;
                // By mistake the piece is let go at a fixed point instead of over its hole.
                child.drag({piece->center(), child.answersRight() ? item.screenRect().center() : Vec2(300, 500)}, 1);
                child.wait(1.5f);
                return true;
            }
        }
        return false;
    }

    // A pair takes two calls. The first taps "balloon printed cat", say, and keeps "cat"; the next
    // taps "balloon translated cat", or by mistake any balloon at all. The word is forgotten after
    // either, so the call after that starts a new pair.
    void tapBalloon(Child& child) {
        const std::string printed = "balloon printed ";
        const auto words = child.buttons(printed);
        if (words.empty()) return;
        child.snapshot("balloons");
        if (mWord.empty()) {
            const gui::ButtonItem& chosen = words[child.pick(words.size())];
            mWord = chosen.name.substr(printed.size());
            return child.tap(chosen.rect.center());
        }
        const auto all = child.buttons("balloon ");
        if (child.answersRight())
            child.tapButton("balloon translated " + mWord);
        else
            child.tap(all[child.pick(all.size())].rect.center());
        mWord.clear();
    }

    std::string mWord;
};

// While the pause board is up the overlay does not count as showing, even though its background is
// still there.
bool showsOverlay(const Child& child) {
    return child.picture("vocab/back").has_value() && !child.picture("paused_board");
}

// The game runs on the reward time and goes back to the activity board when that is used up, so it
// needs some before it starts.
void grantRewardTime() {
    ActivityBoardFlags::boardType = 1;
    ActivityBoardFlags::rewardTime = 180;
}

const PlaysOverlay kOverlay{{.isShowing = showsOverlay, .player = make<VocabularyPlayer>, .rank = 1}};
const Plays kWordPop{{.scenes = {"wordpop"},
                      .player = make<VocabularyPlayer>,
                      .lesson = 6,
                      .prepare = grantRewardTime,
                      .language = "es"}};

} // namespace
} // namespace blorvy::autoplay
