/*
 * Runs a timed round in which the child hears a word and taps its tile. The steps are chained by
 * callbacks queued behind the sounds, so the round moves on when the speech is over: pullAWord()
 * picks and calls a word, handleWord() judges the tap, and both outcomes lead back to pullAWord().
 * The round ends when finalWordList is empty or runClock() reaches zero. mQuestionOpen says that a
 * word waits for its answer, buttonsEnabled that the tiles take taps.
 */
#include "games/words/word_wall/word_wall.h"

#include "avatar/figure.h"
#include "buckets/bucket_data.h"
#include "coach/coin_counter.h"
#include "coach/hud.h"
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum_holder.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "games/words/flat_set.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

constexpr const char* introLines[] = {"game-time-coach-1.1",    "cch_pool_17",   "coach_time_trial_1", "cnumbers_120",
                                      "coach_time_trial_3_new", "clock_intro_2", "wordwall_intro"};
constexpr int kAnswersForACoin = 5, kColumns = 3;
constexpr Rect kWall{20, 236, 600, 420};

void sayWord(const std::string& word) {
    SoundManager::Add("sfx/coach/mwords_" + text::lower(word));
}

void sayPraise() {
    std::vector<int> praises(Coach::PraiseList.begin(), Coach::PraiseList.end());
    const bool isBoy = Prefs::GetInt("PuxSex", 1) == 1;
    // Praises 60 and 61 are left out unless PuxSex is 1, which is also assumed when nothing is
    // stored.
    std::erase_if(praises, [isBoy](int number) { return !isBoy && (number == 60 || number == 61); });
    SoundManager::Add("sfx/coachrev" + std::to_string(Random::pick(praises)));
}

void drawCounter(Rect rect, ui::Icon icon, Color color, int number) {
    gui::fill(rect.inset(-4), ui::kWood, 24);
    gui::fill(rect, ui::kInk, 20);
    ui::icon({rect.x + 10, rect.center().y - 22, 44, 44}, icon, color);
    ui::text({rect.x + 54, rect.y, rect.width - 64, rect.height}, std::to_string(number), 0.7f * rect.height, ui::kSun);
}

} // namespace

void ClearTheBoard::build() {
    scene::spawn<CurriculumHolder>();
    addGameHud({.scoreBoard = false});
    Node& camera = flat_set::createCamera(ui::kSky, ui::kHaze);
    camera.add<ClearTheBoard>();
    camera.add<SkipButton>();
}

void ClearTheBoard::start() {
    guiDepth = 5;
    MusicPlayer::PlayMusicTheme("none");
    PuxMain::RefreshCoin();
    Subtitle::inGame = true;
    mPux = flat_set::createPux(1.3f);
    mPux->parent()->localPosition = {flat_set::toWorld({190, 922}), 0};
    mPux->parent()->localRotation = euler(0, 165, 0);

    const BucketGameObject* game = BucketData::currentGame();
    // Without a game or a dataset both lists stay empty, and the first pullAWord() after the intro
    // ends the lesson.
    if (const BucketGameDataset* dataset = game ? game->wordsAt(0) : nullptr) {
        for (const std::string& word : dataset->words) {
            // A word with progress from before shows as right from the start and is not asked.
            const bool cleared = BucketData::getDatasetProgress(word) > 0;
            mTiles.push_back({word, cleared ? ui::Mark::Right : ui::Mark::Plain});
            if (!cleared) finalWordList.push_back(word);
        }
    }
    playIntro();
}

void ClearTheBoard::playIntro() {
    SkipButton::SetVisible(true);
    for (const std::string line : introLines) SoundManager::Add("sfx/" + line);
    SoundManager::Add(*this, [this] { startGame(); });
}

void ClearTheBoard::onMessage(const Message& message) {
    if (message.name != "OnSkip" || Common::IsPaused()) return;
    SoundManager::StopAll();
    startGame();
}

void ClearTheBoard::startGame() {
    SkipButton::SetVisible(false);
    buttonsEnabled = mIsTimeRunning = true;
    pullAWord();
}

void ClearTheBoard::pullAWord() {
    if (finalWordList.empty()) return lessonOver();
    // A missed word is still in the list, so it can be drawn again, even at once.
    lastPulledWord = Random::pick(finalWordList);
    mQuestionOpen = true;
    playInstruction();
}

void ClearTheBoard::playInstruction() {
    SoundManager::Add("sfx/general-instruction-word");
    sayWord(lastPulledWord);
    // The child may answer while a repeated instruction is still playing. By then mQuestionOpen is
    // false, so this late callback leaves the tiles shut instead of opening them between two
    // questions.
    SoundManager::Add(*this, [this] { buttonsEnabled = mQuestionOpen; });
}

void ClearTheBoard::handleWord(Tile& tile) {
    // Both go off before anything is queued, so one question takes one answer.
    buttonsEnabled = mQuestionOpen = false;
    // The full words are compared, so of "read" and "read2", which look alike on the wall, only
    // the called one counts.
    if (tile.word == lastPulledWord) {
        ++mCorrectCounter;
        BucketData::increaseDatasetProgress(tile.word, 1, "");
        tile.mark = ui::Mark::Right;
        std::erase(finalWordList, tile.word);
        Figure::of(*mPux).act("cheer");
        sayWord(tile.word);
        return SoundManager::Add(*this, [this] { reward(); });
    }
    ++mWrongCounter;
    BucketData::decreaseDatasetProgress(lastPulledWord, tile.word);
    tile.mark = ui::Mark::Wrong;
    Figure::of(*mPux).act("think");
    SoundManager::Add("sfx/coachrev9");
    sayWord(tile.word);
    SoundManager::Add("sfx/coachrev10");
    sayWord(lastPulledWord);
    SoundManager::Add("sfx/new_scaff_wordmatch_2");
    SoundManager::Add(*this, [this] { pullAWord(); });
}

void ClearTheBoard::reward() {
    // handleWord() has already counted this answer, so the counter is at least 1 here and coins
    // come at 5, 10, 15.
    if (mCorrectCounter % kAnswersForACoin == 0)
        PuxMain::AddCoin(1);
    else
        SoundManager::Play("sfx/coin_collect_01");
    after(0.5f, [this] {
        sayPraise();
        SoundManager::Add(*this, [this] { pullAWord(); });
    });
}

void ClearTheBoard::lessonOver() {
    mIsTimeRunning = false;
    PuxMain::EndGame();
}

void ClearTheBoard::runClock() {
    // Sounds stop the clock, so the two minutes count only the quiet time.
    if (!mIsTimeRunning || SoundManager::IsPlayingAny()) return;
    mTime = std::max(mTime - Time::delta(), 0.f);
    if (mTime > 0) return;
    mIsTimeRunning = buttonsEnabled = mQuestionOpen = false;
    // The half-second pause in reward() can be running here. Its timer has to go, or praise and a
    // new word would follow the end of the time.
    cancelTimers();
    SoundManager::StopAll();
    SoundManager::Add("sfx/times_up");
    SoundManager::Add(*this, [this] { lessonOver(); });
}

void ClearTheBoard::update() {
    runClock();
    flat_set::drawLayer("word_wall/set", kScreen, 10);
}

void ClearTheBoard::drawTiles() {
    // Up to nine words share three rows of cells 140 high; a tenth makes a fourth row and brings
    // the height down to 105.
    const int count = static_cast<int>(mTiles.size()), rows = std::max(3, (count + kColumns - 1) / kColumns);
    const Vec2 cell = kWall.size() / Vec2(kColumns, rows);
    for (int i = 0; i < count; ++i) {
        Tile& tile = mTiles[i];
        const Rect rect{kWall.x + cell.x * (i % kColumns), kWall.y + cell.y * (i / kColumns), cell.x, cell.y};
        // A "2" tells two words of one spelling apart.
        const std::string spelling = text::replace(tile.word, "2", "");
        // Set anew for each tile, because handleWord() clears buttonsEnabled in mid-loop and the
        // tiles after it must not take the same tap.
        gui::setEnabled(buttonsEnabled);
        if (ui::cardButton(rect.inset(6, 10), spelling, tile.mark, 58)) handleWord(tile);
    }
    gui::setEnabled(true);
}

void ClearTheBoard::drawCounters() const {
    drawCounter({230, 122, 180, 84}, ui::Icon::Clock, kWhite, roundToInt(mTime));
    drawCounter({70, 136, 124, 66}, ui::Icon::Yes, ui::kGo, mCorrectCounter);
    drawCounter({446, 136, 124, 66}, ui::Icon::No, ui::kAgain, mWrongCounter);
}

void ClearTheBoard::onGui() {
    drawTiles();
    drawCounters();
    if (const TexturePtr picture = mQuestionOpen ? Common::getWordTexture(lastPulledWord, true) : nullptr) {
        constexpr Rect rectPicture{270, 680, 256, 256};
        gui::picture(rectPicture, assets::texture("gfx/pictbubble_1"));
        gui::pictureFitted(rectPicture.inset(46).moved(0, -8), picture);
    }
    // Waiting for silence keeps repeated taps from queuing the instruction several times.
    if (buttonsEnabled && !SoundManager::IsPlayingAny() &&
        gui::button({540, 860, 80, 80}, assets::texture("questionmark_n")))
        playInstruction();
    DrawCoinDisplay();
}

} // namespace blorvy
