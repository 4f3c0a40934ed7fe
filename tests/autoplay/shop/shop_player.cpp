/*
 * Plays the shop without a script of fixed places: it reacts to an open question or menu first and
 * otherwise makes the next move of a numbered tour. A counter in the player drives the tour, going
 * on by one for each browsing move and standing still while questions are answered. The set-up
 * gives the coins and the time for the visit.
 */
#include "autoplay/frame/player.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "profile/pux_main.h"

namespace blorvy::autoplay {
namespace {

/// Looks through the shelves, buys or declines, pets the dog, looks at the picture wall, and leaves by the pause menu.
class ShopPlayer final : public Player {
public:
    void play(Child& child) override {
        if (child.silence() < 0.5f) return;
        if (child.button("yes")) {
            child.snapshot("question");
            child.wait(0.1f);
            child.tapButton(child.answersRight() ? "yes" : "no");
        } else if (!child.tapButton("quit") && !child.tapButton("girl")) {
            browse(child, mMoves++);
        }
        child.wait(1);
    }

private:
    static constexpr int kShoppingMoves = 12;

    static void tapAny(Child& child, std::string_view kind) {
        const auto buttons = child.buttons(kind);
        if (buttons.empty()) return;
        // Picks among the first 5 items or the first 9 filters, or fewer if fewer are shown.
        const Vec2 middle = buttons[child.pick(std::min<int>(buttons.size(), kind == "item:" ? 5 : 9))].rect.center();
        // A button scrolled partly out can have its middle off the screen; an x of -30 becomes 2,
        // so the tap still lands inside.
        child.tap({std::clamp(middle.x, 2.f, kScreenWidth - 2.f), middle.y});
    }

    static void tapNode(Child& child, std::string_view name) {
        if (const Node* node = scene::find(name)) child.tap(child.placeOf(*node));
    }

    static void browse(Child& child, int move) {
        if (move < kShoppingMoves) {
            // Twelve moves make four rounds of item, filter and drag along the shelf.
            if (move % 3 == 0) return tapAny(child, "item:");
            if (move % 3 == 1) return tapAny(child, "filter:");
            return child.drag({{420, 900}, {300, 900}}, 0.5f);
        }
        // Moves 12 to 15 visit the dog and the wall; from 16 on each move asks for the pause menu.
        switch (move - kShoppingMoves) {
        case 0: return tapNode(child, "dog_head");
        case 1: return tapNode(child, "bg");
        case 2: child.snapshot("wall"); return tapNode(child, "button_right");
        case 3: return tapNode(child, "bg");
        default: child.tapButton("pause");
        }
    }

    int mMoves = 0;
};

const Plays kShop{{.scenes = {"PuxHome"}, .player = make<ShopPlayer>, .prepare = [] {
                       PuxMain::SetCoin(62);
                       ActivityBoardFlags::rewardTime = 300;
                   }}};

} // namespace
} // namespace blorvy::autoplay
