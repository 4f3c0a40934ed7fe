// What the studio draws over its room: the hi-fi's menu, the lyrics and the reward clock.

#include "avatar/shop/dog_click.h"
#include "coach/reward_clock.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "games/rescue_dance/dance/dance_studio.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

constexpr Rect hifiRect{12, 680, 616, 210};
constexpr Rect songNameRect1{40, 706, 80, 66}, songNameRect2{128, 706, 404, 66};
constexpr Rect kPrevious{168, 788, 84, 84}, kPlay{272, 782, 96, 96}, kNext{388, 788, 84, 84}, kExit{552, 668, 80, 80};
constexpr Color kDisplay{0, 1, 0.745f};

bool pressed(Rect rect, ui::Icon icon, const ui::Look& look) {
    if (!ui::iconButton(rect, icon, look)) return false;
    Common::PlaySFX("click");
    return true;
}

} // namespace

// A tap while the menu is open or the visit is over does nothing. The title is formed anew on
// opening, since DrawMenu draws stored strings.
void DanceStudio::HiFiClicked() {
    if (state == State::Over || showMenu) return;
    setMenuShown(true);
    Common::PlaySFX("click");
    if (radio && !musicIsPlaying) radio->animation().play("hifi_grow");
    showTitle();
}

// Taps on the dog are off while the menu is shown. DogSing writes the same flag when a song starts
// and stops, so the last writer decides.
void DanceStudio::setMenuShown(bool shown) {
    showMenu = shown;
    DogClick::clickAllowed = !shown;
}

// The exit button needs its own test because it sticks out of the panel: it begins at y 668, above
// the panel's 680, and ends at x 632, past its 628.
bool DanceStudio::isOverMenu(Vec2 position) const {
    return showMenu && (hifiRect.contains(position) || kExit.contains(position));
}

// Has to follow each change of songIndex, or the display keeps the previous song.
void DanceStudio::showTitle() {
    curSongName = dance::GetSongName(mPlaylist.current());
    curSongNum = dance::GetSongNumber(mPlaylist.current());
}

void DanceStudio::DrawMenu() {
    using ui::Icon, ui::Tone;
    gui::picture(hifiRect, AB::Load<Texture>("gfx/dance/hifi"));
    ui::text(songNameRect1, curSongNum, 42, kDisplay);
    ui::text(songNameRect2, curSongName, 36, kDisplay);

    if (musicIsPlaying) {
        if (pressed(kPlay, Icon::Stop, {.tone = Tone::Again})) StopDisco();
    } else if (pressed(kPlay, Icon::Play, {.tone = Tone::Go, .beckons = true})) {
        // This merely sets the state; the menu stays open and the song is not started here.
        state = State::NextSong;
    }
    const int lesson = PuxMain::GetLesson();
    // Each press counts as 1, so next gives +1, previous -1, and neither or both 0. Both operands
    // are evaluated, so both buttons are drawn in each pass.
    const int step = pressed(kNext, Icon::Right, {.tone = Tone::Water, .enabled = mPlaylist.hasNext(lesson)}) -
                     pressed(kPrevious, Icon::Left, {.tone = Tone::Water, .enabled = mPlaylist.hasPrevious(lesson)});
    if (step != 0) {
        mPlaylist.songIndex += step;
        showTitle();
    }
    if (pressed(kExit, Icon::No, {.name = "close"})) setMenuShown(false);
}

void DanceStudio::pointAtHiFi() const {
    if (!radio || !Camera::main()) return;
    const Vec2 middle = Camera::main()->worldToScreen(radio->position() + kUp * 0.45f);
    // The hand sways between 162 and 138 left of the point above the radio, once in about 1.3
    // seconds (2 pi / 5).
    const Vec2 hand = middle + Vec2(-150 + 12 * std::sin(5 * Time::now()), 0);
    gui::picture(Rect::around(hand, {96, 96}), AB::Load<Texture>("gfx/dance/hand"));
}

// Lyrics and reward clock are drawn even when the game is paused or over; the menu and the hand
// are not.
void DanceStudio::onGui() {
    gui::setDepth(10);
    if (!Common::IsPaused() && state != State::Over) {
        if (showMenu)
            DrawMenu();
        else if (mUse == Use::Free && !musicIsPlaying)
            pointAtHiFi();
    }
    mLyrics.DrawLyrics();
    drawRewardTime();
}

} // namespace blorvy
