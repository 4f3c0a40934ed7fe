/*
 * Draws the studio and turns presses into calls to the steps in studio.cpp and studio_check.cpp.
 * onGui paints the meter and sign, then the buttons at the bottom, then what the state puts on the
 * card: a panel, a question, or the line with its stars or time bar. A button is drawn and asked
 * in one call, so a press may change the state before the rest of the same frame is drawn. moveSet
 * is the exception: update calls it to move the microphones in the scene.
 */
#include "coach/coach.h"
#include "coach/coin_counter.h"
#include "engine/clock.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/drawable.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "stories/recording/studio.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

using ui::Icon;
using ui::Tone;

constexpr Rect kSign{195, 28, 250, 92}, kMeter{574, 140, 56, 320}, kCard{14, 140, 550, 320};
constexpr Rect kRecord{300, 826, 122, 122}, kStop{456, 826, 122, 122}, kSettings{544, 28, 86, 86};
constexpr Rect kCoach{0, 480, 230, 340};
// On the panel, which stands in the place of the card.
constexpr Rect kQuestion{56, 172, 466, 140}, kClose{494, 124, 80, 80};
constexpr Rect kNo{164, 326, 110, 110}, kYes{304, 326, 110, 110}, kOnlyButton{234, 326, 110, 110};
constexpr Color kQuiet = Color::hex(0xF0504F);

void glowBehind(Rect rect, bool lit) {
    if (!lit) return;
    ui::glow(rect.scaled(2));
    gui::fill(rect.inset(-10), ui::kSun, rect.width);
}

bool clicked(bool pressed) {
    if (pressed) Common::PlaySFX("click");
    return pressed;
}

/// The same red button starts every take.
bool recordButton(Rect rect, bool usable, bool beckons) {
    return ui::iconButton(rect, Icon::Microphone,
                          {.tone = Tone::Again, .enabled = usable, .beckons = usable && beckons, .name = "record"});
}

void drawMeter(float level, bool asLegend) {
    gui::pictureFitted(kMeter, AB::Load<Texture>("gfx/record_soundmeter"));
    constexpr int kCells = 10;
    const Rect room = kMeter.inset(11, 13);
    const float pitch = room.height / kCells;
    // Cells count from the bottom: three quiet ones, three in the middle colour, four good ones. A
    // cell lights when the level passes its middle, so 0.5 lights cells 0 to 4, since 5 is above
    // 4.5 but not above 5.5. As a legend all are lit.
    for (int cell = 0; cell < kCells; ++cell) {
        const Color zone = cell < 3 ? kQuiet : cell < 6 ? ui::kSun : ui::kGo;
        gui::fill({room.x, room.bottom() - (cell + 1) * pitch + 2, room.width, pitch - 4},
                  zone.withAlpha(asLegend || level * kCells > cell + 0.5f ? 1 : 0.2f), 6);
    }
}

} // namespace

void RecordingMain::moveSet() {
    // On air the microphones glide to height 3, otherwise back to 4; one that the scene lacks is
    // passed over.
    const float micposy = showOnAir ? 3 : 4;
    for (const Handle<Node>& microphone : mMicrophones)
        if (microphone)
            microphone->localPosition.y = lerp(microphone->localPosition.y, micposy, frames::approach(0.125f));
}

bool RecordingMain::isLit(Control control) const {
    // With a period of 1, 4.8 s left has the remainder 0.8 and is lit, while 4.3 s is dark. As the
    // time runs down, each period begins lit and ends dark.
    return mFlash.control == control && mFlash.left > 0 && std::fmod(mFlash.left, mFlash.period) > mFlash.period / 2;
}

void RecordingMain::onGui() {
    gui::setEnabled(!Common::IsPaused());
    drawSigns();
    // Presses in this call and the next may start or end a take, so showOnAir is read for the
    // purse only after both.
    drawButtons();
    DrawMicCheckDialog();
    // The purse must not speak into a take.
    if (showOnAir) gui::setEnabled(false);
    DrawCoinDisplay();
}

void RecordingMain::drawSigns() const {
    drawMeter(peakPower, state == State::Opening);
    // Switching the board off hides only the idle sign; those for a take and for playback appear
    // all the same.
    if (!showBoard && !showOnAir && !mIsPlayingBack) return;
    gui::picture(kSign, AB::Load<Texture>(showOnAir ? "gfx/onair" : mIsPlayingBack ? "gfx/playback" : "gfx/board"));
    const Color ink = mIsPlayingBack || showOnAir ? kWhite : Color::hex(0x8C86C0);
    ui::icon({kSign.x + 22, kSign.y + 22, 48, 48}, mIsPlayingBack ? Icon::Speaker : Icon::Microphone, ink);
    ui::heading({kSign.x + 72, kSign.y + 16, 160, 60}, Locale::Get(mIsPlayingBack ? "Listen" : "On air"), 40, ink);
}

void RecordingMain::drawLine() {
    const Rect room = ui::card(kCard);
    const Rect box{room.x + 10, room.y, room.width - 20, room.height - 34};
    // Long lines are wrapped and shrunk to the box, so the words below must use the size that the
    // layout arrived at, not 68.
    const font::Layout layout =
        font::layout(mLine, {.size = 68, .anchor = Anchor::MiddleCenter, .wrap = true, .fit = true}, box);
    // Each word is a drawable of its own, which tells the camera's node when it is tapped.
    Drawable::Clear();
    // The words are made anew at each drawing, so their size and whether they can be tapped follow
    // the state at once. The number gives each its own key, even when a word occurs twice in the
    // line.
    int count = 0;
    for (const font::Line& line : layout.lines) {
        float x = line.rect.x;
        for (const std::string& word : text::words(line.text)) {
            Drawable item({x, line.rect.y, 0, 0}, word, 1, 0, TextStyle{}.color, false);
            item.SetFont({.size = layout.size});
            item.tappable = state == State::WaitForRec;
            Drawable::Add("word" + std::to_string(count++), std::move(item));
            x += font::width(word + " ", layout.size);
        }
    }
    Drawable::OnDraw();

    const Rect foot{room.x + 10, room.bottom() - 30, room.width - 20, 26};
    // During a take the time bar stands in the place of the stars; 7.5 of 15 seconds fill half of
    // it.
    if (state == State::Recording) return ui::progressBar(foot, mStateTime / TIME_RECORD_MAX, Tone::Again);
    for (int line = 0; line < mLineCount; ++line) {
        // After the last line currentPage stays where it is, so from Finished on every star is lit
        // by the state instead. This relies on the order of the enum.
        const bool isKept = line < currentPage || state >= State::Finished;
        // Spreads the stars evenly about the centre: three lines give the offsets -36, 0 and 36.
        const Vec2 centre = foot.center() + Vec2((line - (mLineCount - 1) / 2.f) * 36, 0);
        ui::icon(Rect::around(centre, Vec2(32)), Icon::Star, isKept ? ui::kSun : ui::kInk.withAlpha(0.15f));
    }
}

void RecordingMain::drawButtons() {
    if (state == State::Demonstration) {
        gui::Scope scope;
        // In the demonstration the buttons are only for show: they are disabled and their results
        // are ignored.
        gui::setEnabled(false);
        glowBehind(kRecord, isLit(Control::Record));
        glowBehind(kStop, isLit(Control::Stop));
        recordButton(kRecord, true, false);
        ui::iconButton(kStop, Icon::Stop, {.tone = Tone::Water});
    } else if (state == State::Recording) {
        // The child may stop early; without a press watchTake ends the take at its limit.
        if (ui::iconButton(kStop, Icon::Stop, {.tone = Tone::Water, .beckons = true})) endTake();
    } else if (state == State::WaitForRec) {
        const bool isFree = !Coach::isBusy();
        glowBehind(kRecord, isLit(Control::Record));
        // While a prompt's flash runs, the button looks usable although the coach is speaking; the
        // second test for isFree still refuses the press.
        if (recordButton(kRecord, isFree || mFlash.left > 0, isFree) && isFree)
            return startTake(State::Recording, TIME_RECORD_MAX);
        if (gui::button(kCoach, "coach")) help();
        // The test for isFree comes first, so this button is not even drawn while the coach
        // speaks.
        if (isFree && clicked(ui::iconButton(kSettings, Icon::Options, {.name = "settings"}))) startCheck();
    }
}

// Empty until one of the buttons is pressed, so callers must test for an answer before they read
// it. Both buttons are called before the test, and both therefore appear in each frame.
std::optional<bool> RecordingMain::askYesOrNo(std::string_view question) const {
    ui::panel(kCard);
    ui::text(kQuestion, Locale::Get(question), 44);
    glowBehind(kYes, isLit(Control::Yes));
    glowBehind(kNo, isLit(Control::No));
    const bool yes = ui::iconButton(kYes, Icon::Yes), no = ui::iconButton(kNo, Icon::No);
    return clicked(yes || no) ? std::optional(yes) : std::nullopt;
}

void RecordingMain::DrawMicCheckDialog() {
    const auto panel = [](std::string_view words, float size = 44) {
        ui::panel(kCard);
        ui::text(kQuestion, Locale::Get(words), size);
    };
    // Closing ends the check at any of its steps. A name take still running is dropped with it, as
    // initNextPage resets the recorder.
    const auto offerClose = [this] {
        if (clicked(ui::iconButton(kClose, Icon::Exit, {.tone = Tone::Wood, .name = "close"}))) closeMicCheckPanel();
    };
    constexpr std::string_view kSaveQuestion = "Do you want to save\n your recording?";

    switch (state) {
    case State::Opening: panel("Recording studio", 54); return ui::icon(kOnlyButton, Icon::Microphone, ui::kPurple);
    case State::ClickRecord:
        panel("Tap the record and say\n your name!", 40);
        if (recordButton(kOnlyButton, true, true)) return startTake(State::SayYourName, TIME_RECORD_NAME);
        return offerClose();
    case State::SayYourName:
        panel("Say your name!");
        // Rounds up, so 4.2 s left shows 0:05 and the last second shows 0:01. The format has room
        // for one digit, which keeps the limit for a name below ten seconds.
        ui::text(kOnlyButton.inset(-100, 0), fmt::format("0:0{:.0f}", std::ceil(TIME_RECORD_NAME - mStateTime)), 84);
        return offerClose();
    case State::Listen:
        panel("Listen to your name!");
        ui::icon(kOnlyButton, Icon::Speaker, ui::kWater);
        return offerClose();
    case State::DidYouHear:
        if (const auto heard = askYesOrNo("Did you hear your name?")) {
            if (*heard) return closeMicCheckPanel();
            // Goes back to the record button with the short reminder alone; startCheck would have
            // the coach begin with the introduction again.
            Coach::The->Stop();
            enter(State::ClickRecord);
            coachSay("rec_mc_3_tap", "sfx/");
        }
        return;
    case State::Demonstration:
        // The question is displayed without effect here: its buttons are disabled and the answer
        // is dropped. Before and after it the line is shown.
        if (mShowsSavePanel) {
            gui::Scope scope;
            gui::setEnabled(false);
            askYesOrNo(kSaveQuestion);
            return;
        }
        return drawLine();
    case State::WantToSave:
        if (const auto keep = askYesOrNo(kSaveQuestion)) *keep ? keepTake() : rejectTake();
        return;
    case State::WeCouldNot:
        panel("We could not hear your recording. Please try again and be sure to speak loudly and clearly into the "
              "microphone.");
        if (clicked(ui::iconButton(kOnlyButton, Icon::Yes, {.beckons = true, .name = "ok"}))) startCheck();
        return;
    case State::NoMicrophone:
        panel("There is no microphone. We will record another day.");
        return ui::icon(kOnlyButton, Icon::Mute, ui::kAgain);
    default:
        // The line stays on the card from waiting to leaving. It is empty until the first
        // initNextPage, for instance when a pause interrupts the name take.
        if (!mLine.empty()) drawLine();
    }
}

} // namespace blorvy
