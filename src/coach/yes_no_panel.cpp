#include "coach/yes_no_panel.h"

#include "coach/sound_manager.h"
#include "engine/clock.h"
#include "flow/lifetime.h"
#include "foundation/basics.h"
#include "foundation/locale.h"
#include "foundation/ui.h"

#include <utility>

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
    if (std::exchange(gAsking.said, true)) return;
    // The queue waits for the coach's sentence and for what was queued before; while the game is paused it waits
    // too, as does what was being said, so the question goes first.
    Common::IsPaused() ? void(SoundManager::Play(clip)) : SoundManager::Add(clip);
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
