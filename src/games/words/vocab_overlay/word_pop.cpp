/*
 * Sets the theme and the score and reward flags, starts the word pop after them, and leaves the
 * scene once play has stopped and no scene is loading.
 */
#include "games/words/vocab_overlay/word_pop.h"

#include "coach/music_player.h"
#include "coach/reward_clock.h"
#include "coach/score_board.h"
#include "engine/scene.h"
#include "foundation/basics.h"
#include "games/words/vocab_mode.h"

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
    drawRewardTime();
}

} // namespace blorvy
