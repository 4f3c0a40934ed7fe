#include "games/words/vocab_overlay/word_pop.h"

#include "coach/music_player.h"
#include "coach/score_board.h"
#include "engine/scene.h"
#include "foundation/basics.h"
#include "foundation/ui.h"
#include "games/words/vocab_mode.h"
#include "hub/activity_board.h"

namespace blorvy {

void wordpop::start() {
    guiDepth = -1;
    MusicPlayer::PlayMusicTheme("bump");
    ScoreBoard::onlyWelding = true;
    VocabMode::IsRewardBoard = true;
    VocabMode::StartWordPop();
}

void wordpop::update() {
    if (!VocabMode::isPlaying && !scene::isLoading()) Common::QuitButtonExit(true);
}

void wordpop::onGui() {
    if (activityboard::rewardTime <= 0) return;
    constexpr Rect kClock{250, 24, 140, 52};
    gui::fill(kClock.inset(-4), ui::kWood, 30);
    gui::fill(kClock, ui::kInk, 26);
    ui::text(kClock, activityboard::clockText(activityboard::rewardTime), 36, Color::hex(0x7CF29B));
}

} // namespace blorvy
