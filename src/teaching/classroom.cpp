#include "teaching/classroom.h"

#include "coach/subtitle.h"
#include "engine/gui.h"
#include "foundation/assets.h"
#include "foundation/palette.h"

namespace blorvy::teaching {

void drawClassroom() {
    // The letter blocks on the rug are read, so captions keep clear of them.
    constexpr Rect kLetterBlocks{205, 820, 235, 80};
    gui::picture(kScreen, AB::Load<Texture>("gfx/teaching/classroom"));
    Subtitle::keepClear(kLetterBlocks);
}

void drawClassroomAround(Rect page) {
    drawClassroom();
    gui::fill({page.x, page.y - 16, page.width, page.height + 40}, Color::hex(0xA96B2C));
    gui::fill({page.x, page.y - 16, page.width, page.height + 32}, ui::kWood);
    gui::fill(page, ui::kHaze);
}

} // namespace blorvy::teaching
