// What the rescue draws over its scene: the alarm, the three names, and the question.
#include "coach/sound_manager.h"
#include "coach/yes_no_panel.h"
#include "engine/gui.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "games/rescue_dance/rescue/animal_rescue.h"
#include "games/rescue_dance/rescue/hero.h"

#include <cmath>

namespace blorvy {
namespace {

constexpr Rect kTitle{60, 150, 520, 115}, kClock{260, 792, 120, 120};
constexpr float kButtonBaseSize = 440, kButtonSize = 352;
/// Behind the fade and the pause board.
constexpr int kScreenDepth = 5;

// Three labels, 196 wide with gaps of 12: they start at 14, 222 and 430, and the last one ends at
// 626.
Rect labelRect(int index) {
    return {14 + 208 * index, 778, 196, 96};
}

} // namespace

// Picture i belongs to animal i in DrawGame. The stage must name a tool for each picture, since
// at() throws on a missing entry.
void AnimalRescue::InitToolButtons() {
    for (size_t i = 0; i < mToolPictures.size(); ++i)
        mToolPictures[i] = AB::Load<Texture>("gfx/" + mStage.toolNames.at(i));
}

void AnimalRescue::onGui() {
    gui::setDepth(kScreenDepth);
    // The comparison relies on the order of State: the alarm states up to InitGame come first.
    // Testing mSet as well keeps the alarm up until InitScene has built the set.
    if (state <= State::InitGame || !mSet) return DrawTapToHelp();
    if (Common::IsPaused()) return;
    if (state == State::Game) DrawGame();
    if (state != State::AskToWear) return;
    const YesNo answer = askYesNo("Do you want you to keep this on?", "sfx/ar_wear_q");
    if (answer == YesNo::Undecided) return;
    SoundManager::StopAll();
    state = answer == YesNo::Yes ? State::SayYes : State::SayNo;
}

void AnimalRescue::DrawTapToHelp() {
    gui::picture(kScreen, AB::Load<Texture>("gfx/rescue/alarm"));
    // The scale applies to whatever is drawn until setMatrix resets it, so the reset must come
    // before the button, which grows by bScale instead.
    gui::scaleAround(Vec2(titleScale), kTitle.center());
    ui::banner(kTitle, Locale::Get("Animal Rescue"));
    gui::setMatrix({});

    const Rect button = Rect::around(kScreen.center(), Vec2(kButtonSize * bScale));
    gui::picture(Rect::around(kScreen.center(), Vec2(kButtonBaseSize * bScale)),
                 AB::Load<Texture>("gfx/rescue/button_base"));
    gui::picture(button.scaled(gui::isPressed(button) ? 0.95f : 1), AB::Load<Texture>("gfx/rescue/red_button"));
    // ClickHelp and InitGame show the same picture, but the button takes a tap only in ClickHelp2.
    if (state != State::ClickHelp2) return;
    if (!Common::IsPaused() && gui::button(button, "help")) {
        SoundManager::StopAll();
        state = State::InitGame;
    }
    // The glow pulses for the first five seconds after iapTime is set to its maximum. At iapTime
    // 9.8 the sine is sin(1), about 0.84, so alpha is about 0.59; the clamp turns the negative
    // half-waves into pauses.
    if (const float sincePrompt = rescue::MAX_IAP_TIME - iapTime; sincePrompt < 5)
        ui::glow(button, ui::kSun.withAlpha(0.7f * clamp01(std::sin(5 * sincePrompt))));
    // Integer division rounds the face down to an even number: 37 seconds left show 37 on face 36.
    const int seconds = static_cast<int>(time);
    if (time > 0 && time < rescue::MAX_TIME) rescue::drawClock(kClock, seconds / 2 * 2, seconds);
}

void AnimalRescue::DrawGame() {
    // The selection is tested before each label, so once an animal is selected the remaining
    // labels are neither drawn nor open to taps, even in the same pass.
    for (int i = 0; i < std::ssize(mToolPictures) && !selectedAnimal; ++i) {
        const std::string& name = mChoice.fullAnimals[i].animalName;
        if (name.empty()) continue;
        // The tap area reaches 70 above the label while its bottom stays put, from 708 to 874, so
        // that the badge responds too. It ignores the shift of a pressed label.
        const Rect area = labelRect(i).inset(0, -35).moved(0, -35);
        const Rect label = labelRect(i).moved(0, gui::isPressed(area) ? 4 : 0);
        const Rect badge = Rect::around({label.center().x, label.y - 32}, Vec2(88));
        gui::fill(badge, ui::kSun, 44);
        gui::fill(badge.inset(5), ui::kPaper, 44);
        gui::picture(label, AB::Load<Texture>("gfx/label"));
        gui::picture(badge.inset(14), mToolPictures[i]);
        ui::text(label.inset(12, 8).moved(0, -4), name, 58);
        if (gui::button(area, name)) ToolButtonTapped(i);
    }
}

} // namespace blorvy
