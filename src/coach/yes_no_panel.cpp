#include "coach/yes_no_panel.h"

#include "coach/coach.h"
#include "coach/sound_manager.h"
#include "engine/clock.h"
#include "flow/lifetime.h"
#include "foundation/basics.h"
#include "foundation/locale.h"
#include "foundation/ui.h"

namespace blorvy {
namespace {

/// The question on the screen, and whether it has been said. A question that was not asked for a few steps is gone.
struct Asking {
    std::string question;
    long lastStep = -1;
    bool said = false;
};
constexpr long kStepsAway = 3;
Asking gAsking;
const ResetAtEndOf kReset{Lifetime::Scene, [] { gAsking = {}; }};

void sayWhenShown(std::string_view question, const std::string& clip) {
    const long step = Time::stepCount();
    if (gAsking.question != question || step > gAsking.lastStep + kStepsAway) gAsking = {std::string(question)};
    gAsking.lastStep = step;
    // While the game is paused what was being said waits, and the question goes first.
    const bool isSaying = Coach::isBusy() || SoundManager::IsPlaying();
    if (gAsking.said || (isSaying && !Common::IsPaused())) return;
    SoundManager::Play(clip);
    gAsking.said = true;
}

} // namespace

YesNo askYesNo(std::string_view question, const std::string& clip, float middle) {
    sayWhenShown(question, clip);
    const std::optional<bool> answer = ui::question(Locale::Get(question), middle);
    return !answer ? YesNo::Undecided : *answer ? YesNo::Yes : YesNo::No;
}

bool tell(std::string_view notice, const std::string& clip) {
    sayWhenShown(notice, clip);
    return ui::notice(notice);
}

bool showNotice(std::string_view notice, bool offerExit) {
    ui::veil();
    ui::text(ui::panel(Rect::around(kScreen.center(), {460, 170})), Locale::Get(notice), 40);
    const bool leave = offerExit && ui::iconButton({550, 170, 66, 66}, ui::Icon::Exit, {.name = "logout"});
    gui::blockTouches();
    return leave;
}

} // namespace blorvy
