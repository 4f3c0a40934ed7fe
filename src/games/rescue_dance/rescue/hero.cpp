/*
 * These helpers keep no state of their own: the choice of boy or girl is read from Prefs, and
 * clothes changes go through Avatar, after which the costume award calls Avatar::Refresh.
 */
#include "games/rescue_dance/rescue/hero.h"

#include "avatar/avatar.h"
#include "engine/gui.h"
#include "foundation/assets.h"
#include "foundation/ui.h"
#include "profile/prefs.h"

#include <algorithm>

namespace blorvy::rescue {

bool isBoy() {
    return Prefs::GetInt("PuxSex", 1) == 1;
}

void putOn(const std::vector<int>& costumeIds) {
    for (const int id : costumeIds) {
        // Whatever conflicts goes off before the piece goes on, and the count keeps one already
        // worn from being put on twice.
        Avatar::TakeConflictingClothesOff(id);
        if (std::ranges::count(Avatar::mClothesOnPux, id) == 0) Avatar::TakeClothesOn(id);
    }
}

void drawClock(Rect rect, int face, int seconds) {
    gui::fill(rect, ui::kSun, rect.width / 2);
    gui::fill(rect.inset(6), ui::kPaper, rect.width / 2);
    gui::picture(rect.scaled(0.9f), AB::Load<Texture>("scoreboard/clock/clock_" + std::to_string(face)));
    ui::text(rect.scaled(0.6f), std::to_string(seconds), 40, kWhite);
}

} // namespace blorvy::rescue
