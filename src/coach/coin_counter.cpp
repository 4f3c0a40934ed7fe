/*
 * Draws the purse and turns a tap on it into speech; the number drawn is the caller's, but the
 * number spoken is `PuxMain::mCoinNum`.
 */
#include "coach/coin_counter.h"

#include "coach/coach.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "foundation/basics.h"
#include "profile/pux_main.h"

namespace blorvy {

bool coinButton(Rect rect, int shown, float pulse) {
    const Rect coin = rect.fitted({1, 1});
    const std::string number = std::to_string(shown);
    gui::picture(coin.scaled(pulse), assets::texture("scoreboard/coin"));
    // Longer numbers get smaller type: on a coin 90 wide, one digit is about 41 high, two about 28
    // and three about 23.
    const float size = 0.46f * coin.width / std::pow(static_cast<float>(number.size()), 0.55f);
    gui::label(coin, number, {.size = size, .anchor = Anchor::MiddleCenter, .bold = true});
    return gui::button(rect, "coins");
}

void DrawCoinDisplay() {
    DrawCoinDisplay(PuxMain::mCoinNum);
}

void DrawCoinDisplay(int shown, Rect rect, float pulse) {
    if (Common::IsPaused()) return;
    const gui::Scope scope;
    gui::setMatrix({});
    gui::setColor(kWhite);
    if (coinButton(rect, shown, pulse)) Coach::SayNumberOfCoins(PuxMain::mCoinNum);
}

} // namespace blorvy
