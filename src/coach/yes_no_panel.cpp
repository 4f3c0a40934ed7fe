#include "coach/yes_no_panel.h"

#include "foundation/locale.h"
#include "foundation/ui.h"

namespace blorvy {

YesNo askYesNo(std::string_view question, float middle) {
    const std::optional<bool> answer = ui::question(Locale::Get(question), middle);
    return !answer ? YesNo::Undecided : *answer ? YesNo::Yes : YesNo::No;
}

bool showNotice(std::string_view notice, bool offerExit) {
    ui::veil();
    ui::text(ui::panel(Rect::around(kScreen.center(), {460, 170})), Locale::Get(notice), 40);
    const bool leave = offerExit && ui::iconButton({550, 170, 66, 66}, ui::Icon::Exit, {.name = "logout"});
    gui::blockTouches();
    return leave;
}

} // namespace blorvy
