#include "coach/lesson_mode_display.h"

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "flow/lifetime.h"
#include "foundation/basics.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "profile/pux_main.h"
#include "server/session.h"
#include "server/state.h"

namespace blorvy {
namespace {

// Tall enough that the letters keep clear of the screen's top edge, which hides them on some windows.
constexpr Rect kPanel{kScreenWidth / 2 - 120, 0, 240, 22}, kPanelText{kPanel.x + 8, 4, kPanel.width - 16, 16};
constexpr Rect kMarkBesidePanel{kPanel.right() + 12, 3, 16, 16};
constexpr Rect kMarkAlone{kScreenWidth / 2 - 8, 3, 16, 16};
/// Between the pause button's top corners and clear of the next arrow beside the right one.
constexpr Rect kWarning{70, 22, 450, 62};
constexpr const char* kSetAsideNotice =
    "Play on another device was kept aside, not lost. \"blorvy-server list\" shows where.";

const ResetAtEndOf kReset{Lifetime::Learner, [] { LessonModeDisplay::assesslevel.clear(); }};

/// In the learner's language.
std::string whereTheLearnerIs() {
    const std::string& level = LessonModeDisplay::assesslevel;
    const std::string assessment = Locale::Get("Assessment");
    if (PoolFlags::IsEoY) return level.empty() ? assessment : Locale::Get("Level") + " " + level + "- " + assessment;
    const int lesson = PuxMain::GetLesson();
    if (lesson == 0 && scene::name() == "assessment") return assessment;
    if (lesson == 0 && scene::name() == "movie_select_dog") return Locale::Get("Dog selection");
    return Locale::Get("Lesson") + " " + std::to_string(lesson) + " - " + Locale::Get(PuxMain::GetModeDisplayName());
}

/// Capitals of the letters that the course's languages write, accented ones as well.
std::string capitals(std::string_view text) {
    std::string result = blorvy::text::upper(text);
    // The small letters from U+00E0 to U+00FE but U+00F7 are 0xC3 0xA0-0xBE; their capitals are 0x20 lower.
    for (size_t i = 0; i + 1 < result.size(); ++i) {
        const auto next = static_cast<unsigned char>(result[i + 1]);
        if (static_cast<unsigned char>(result[i]) == 0xC3 && next >= 0xA0 && next <= 0xBE && next != 0xB7)
            result[i + 1] = static_cast<char>(next - 0x20);
    }
    return result;
}

bool showsLesson() {
    return Duvazuz::loginOK && scene::name() != "StartScreen" && scene::name() != "movie_gameintro";
}

void drawConnection(Rect mark, bool connected) {
    static const assets::TextureName kMarks[] = {assets::TextureName("gfx/lessondisplay/disconnected"),
                                                 assets::TextureName("gfx/lessondisplay/connected")};
    gui::picture(mark, kMarks[connected].require());
    if (connected) return;
    gui::label({mark.right() + 3, mark.y, 120, 16}, "DISCONNECTED",
               {.size = 12, .color = kBlack, .anchor = Anchor::MiddleLeft, .bold = true, .outline = 1});
}

} // namespace

void LessonModeDisplay::update() {
    if (!showsLesson()) return text.clear();
    delay += Time::delta();
    if (delay < 1 && !text.empty() && mVisit == scene::visit()) return;
    delay = 0;
    mVisit = scene::visit();
    text = capitals(whereTheLearnerIs());
}

void LessonModeDisplay::onGui() {
    // The strip changes only with these, and with the content that its pictures come from; the warning is drawn anew.
    const bool shows = showsLesson();
    const bool tellsSetAside = server::session.setAsideShownUntil > Duvazuz::GetNewTimeStamp();
    const Shown now{.warns = server::session.copyIsBehind || tellsSetAside,
                    .showsLesson = shows,
                    .connected = Common::InternetAvailable(),
                    .text = shows ? text : "",
                    .content = assets::generation()};
    if (mDrawn.replays(!now.warns && now == mShown)) return;
    mShown = now;
    if (server::session.copyIsBehind)
        ui::card(kWarning, Locale::Get("Progress cannot be saved on this computer. Is the disk full?"), ui::Mark::Plain,
                 18);
    else if (tellsSetAside)
        ui::card(kWarning, Locale::Get(kSetAsideNotice), ui::Mark::Plain, 16);
    if (!now.showsLesson) {
        drawConnection(kMarkAlone, now.connected);
        return mDrawn.keep();
    }
    drawConnection(kMarkBesidePanel, now.connected);
    static const assets::TextureName kPanelPicture("gfx/lessondisplay/panel");
    gui::picture(kPanel, kPanelPicture.require());
    gui::label(kPanelText, text,
               {.size = 12.5f, .color = {1, 0.55f, 0, 1}, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true});
    mDrawn.keep();
}

} // namespace blorvy
