/*
 * Shows a row of story covers that can be swiped, pushed by arrows or tapped. Input sets a speed
 * and an inertia, and update moves the row by their product until the inertia runs out or an end
 * is reached; the GUI pass draws the covers at the resulting offset. One flag tells a tap from a
 * swipe: it is set on press and dropped once the finger has moved far enough sideways. The chosen
 * story reaches the game show through a static flag, set before the scene changes.
 */
#include "gameshow/story_selection.h"

#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "gameshow/quiz_player.h"

#include <algorithm>
#include <fmt/core.h>

namespace blorvy {
namespace {

constexpr int kRewardBoard = 1;
/// In front of the board and behind its dialogs.
constexpr int kDepth = 7;
constexpr float PicWidth = kScreenWidth / 2, kPitch = 1.1f * PicWidth, kLeftMargin = 30;
constexpr Rect kRow{0, (kScreenHeight - PicWidth) / 2, kScreenWidth, PicWidth};
constexpr Rect kTitle{110, kRow.y - 160, 420, 98};
constexpr Rect kLeftArrow{205, kRow.bottom() + 80, 100, 100}, kRightArrow{335, kRow.bottom() + 80, 100, 100};
constexpr float kArrowSpeed = 50, kDamping = 0.97f, kRestingInertia = 0.03f;
/// A small finger never holds quite still.
constexpr float kSwipeDistance = 10;

} // namespace

void StorySelection::onCreate() {
    The = this;
    QuizPlayer::startedFromRewardBoard = false;
}

void StorySelection::StartStorySelection() {
    const std::vector<int> offered = Curriculum::GetSGSStories();
    // A single story skips the carousel: storySelect isn't set, and startedFromRewardBoard keeps
    // its value, unlike after a tap on a cover.
    if (offered.size() == 1) return Select(offered[0]);
    stories.clear();
    for (int id : offered) stories.push_back({id, AB::Load<Texture>(fmt::format("gfx/sgs/covers/{:02}_cover", id))});
    storySelect = !stories.empty();
    tappingOnButton = false;
}

void StorySelection::Select(int id) {
    storySelect = false;
    GameShowFlags::selectedStory = id;
    Common::PlaySFX("click");
    Common::ChangeScene("GameShow");
    // The activity board reads this at its next start and opens on the rewards if reward time is
    // left.
    ActivityBoardFlags::boardType = kRewardBoard;
    Common::Log("Selected story: " + std::to_string(id));
}

void StorySelection::GoLeft() {
    inertia = 1;
    speed = kArrowSpeed;
}

void StorySelection::GoRight() {
    inertia = 1;
    speed = -kArrowSpeed;
}

void StorySelection::update() {
    if (input::pressed()) {
        tappingOnButton = true;
        inertia = 0;
    }
    if (const auto& touch = input::touch(); touch && storySelect) {
        if (std::abs(touch->position.x - touch->start.x) > kSwipeDistance) tappingOnButton = false;
        if (!tappingOnButton && touch->delta.x != 0 && kRow.contains(touch->position)) {
            inertia = 1;
            speed = touch->delta.x * frames::toSteps(1);
        }
    }
    inertia *= frames::damping(kDamping);
    // At full inertia the arrows' speed of 50 gives 12.5 units in a sixtieth of a second.
    const float wanted = scrollX + inertia * speed * Time::delta() * 15;
    // The lower bound of 1 keeps an empty list from wrapping the unsigned subtraction below zero.
    const float lastCover = kPitch * (std::max<size_t>(stories.size(), 1) - 1) + kLeftMargin;
    scrollX = std::clamp(wanted, -lastCover, 0.f);
    // A clamped offset differs from the wanted one, so running into either end also stops the
    // slide.
    if (inertia < kRestingInertia || scrollX != wanted) inertia = 0;
}

void StorySelection::onGui() {
    if (storySelect) DrawStorySelection();
    // Has to follow the drawing, as the covers accept a press of their button only while the flag
    // is still set.
    if (input::released()) tappingOnButton = false;
}

void StorySelection::DrawStorySelection() {
    gui::setDepth(kDepth);
    gui::picture(kRow.inset(0, -50), AB::Load<Texture>("gfx/sgs/carousel"));
    gui::pictureFitted(kTitle, AB::Load<Texture>(Locale::GetGfxPath("gfx/select_story")));
    gui::setEnabled(!ActivityBoardFlags::askLogout && !ActivityBoardFlags::confirmLeave);
    drawCovers();
    const bool left = ui::iconButton(kLeftArrow, ui::Icon::Left), right = ui::iconButton(kRightArrow, ui::Icon::Right);
    if (!left && !right) return;
    left ? GoLeft() : GoRight();
    Common::PlaySFX("click");
}

void StorySelection::drawCovers() {
    for (size_t slot = 0; slot < stories.size(); ++slot) {
        const Rect cover{kLeftMargin + kPitch * slot + scrollX, kRow.y, PicWidth, PicWidth};
        if (!cover.overlaps(kScreen)) continue;
        gui::fill(cover.inset(-6), kWhite, 10);
        gui::picture(cover, stories[slot].tex);
        if (!gui::button(cover, fmt::format("story {}", stories[slot].id)) || !tappingOnButton) continue;
        QuizPlayer::startedFromRewardBoard = true;
        Select(stories[slot].id);
    }
}

} // namespace blorvy
