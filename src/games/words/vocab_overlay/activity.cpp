/*
 * Runs the rounds as a state machine: update advances it, while draw paints it and takes the taps.
 * A tap marks a balloon or sets a state, and the next update acts on it. A matching pair of
 * balloons starts the puzzle, made of the pieces that the word's balloons carried; the solved
 * puzzle leads to the word's page and then to the next round. VocabMode::lastSelectedWord links
 * these steps: it keeps the round's word until Next strikes it from mWordsLeft, and an empty list
 * ends the run.
 */
#include "games/words/vocab_overlay/activity.h"

#include "coach/coach.h"
#include "coach/score_board.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/random.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "games/words/vocab_mode.h"
#include "profile/pux_main.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace blorvy::vocab {
namespace {

constexpr size_t kMostWords = 3, kFaces = 3;
constexpr float kRestAfterPuzzle = 2;

std::vector<int> shuffledCells(size_t count) {
    std::vector<int> cells(count);
    std::iota(cells.begin(), cells.end(), 0);
    Random::shuffle(cells);
    return cells;
}

// Works on its own copy, so the caller's list keeps its order and length. A list of fewer than
// three words comes back whole.
Words pickSome(Words words) {
    Random::shuffle(words);
    words.resize(std::min(words.size(), kMostWords));
    return words;
}

bool menuBalloon(Rect rect, std::string_view picture, std::string_view name) {
    const Rect floating =
        rect.moved(0, 8 * std::sin(1.5f * Time::now() + rect.x)).scaled(gui::isPressed(rect) ? 0.95f : 1);
    gui::pictureFitted(floating, assets::texture(picture));
    ui::banner(Rect::around({rect.center().x, rect.bottom() + 44}, {230, 76}), Locale::Get(name));
    // The banner is 76 high around a point 44 below the picture, so it ends 82 below it. The added
    // 82 lets a tap on the name count as well.
    if (!gui::button({rect.x, rect.y, rect.width, rect.height + 82}, name)) return false;
    Common::PlaySFX("click");
    return true;
}

} // namespace

const char* Activity::stateName(State state) {
    switch (state) {
    case State::Menu: return "menu";
    case State::Init: return "init";
    case State::WaitForPlayer: return "waitforplayer";
    case State::Puzzle: return "puzzle";
    case State::ShowBookPage: return "showbookpage";
    case State::WaitForBubble: return "waitforbubble";
    case State::Wait: return "wait";
    case State::Next: return "next";
    case State::Finish: return "finish";
    }
    return "?";
}

void Activity::play(Mode kind, const Words& list) {
    mode = kind;
    mWordsLeft = distinct(list);
    if (mode == Mode::Warmup && mWordsLeft.size() > kMostWords) mWordsLeft.resize(kMostWords);
    state = State::Init;
}

Words Activity::getStoryWordsList() const {
    const DataSet& lesson = DataSet::ofLesson(PuxMain::GetLesson());
    return selectStoryWords(lesson.StoryWords, Curriculum::bookHalf, lesson.WordsWordRecognition, mPage.allPages());
}

void Activity::update() {
    if (std::exchange(last, state) != state) log::info("state = {}", stateName(state));
    mPage.update();
    // The page is updated even during a pause; the machine, the balloons and the state stand
    // still.
    if (Common::IsPaused()) return;
    mMachine.update();
    for (Baloon& balloon : baloonList) balloon.update();

    switch (state) {
    case State::Menu:
    case State::Finish: return;
    case State::Init:
        // An empty list gets no instructions, because startRound then goes straight to Finish.
        if (!mWordsLeft.empty()) SayHowToPlay();
        return startRound();
    case State::WaitForPlayer: return followSelection();
    case State::Puzzle: return followPuzzle();
    case State::ShowBookPage: return showBookPage();
    case State::WaitForBubble:
        if (!mPage.isBubbleOpen() || Coach::isBusy()) return;
        mPage.read();
        state = State::Wait;
        return;
    case State::Wait:
        if (mPage.isReading() || Coach::isBusy()) return;
        mPage.closeBubble();
        state = State::Next;
        return;
    case State::Next:
        if (Coach::isBusy()) return;
        // Released balloons take no taps, so this is still the word of the round. Striking it
        // makes the list shorter with each round, which is what brings the run to its end.
        std::erase(mWordsLeft, VocabMode::lastSelectedWord);
        return startRound();
    }
}

void Activity::SayHowToPlay() {
    if (!Coach::The) return;
    for (const char* clip : {"kb-coach-how-1", "kb-coach-how-3", "kb-coach-how-4", "kb-coach-how-5"})
        Coach::The->Say(clip);
}

// Clears what the last round left behind before new balloons rise. The puzzle may still be there
// when the word had no page to open.
void Activity::startRound() {
    if (mWordsLeft.empty()) {
        state = State::Finish;
        return;
    }
    VocabMode::lastSelectedWord.clear();
    mPuzzle.reset();
    mPage.removePicture();
    mMachine.OpenLowerArms(mode == Mode::Warmup ? 6 : 13);
    ReleaseNewBaloons();
    state = State::WaitForPlayer;
}

// The balloons of a word lie next to each other in the list, in the order of Face, and
// followSelection relies on this. With three words, i = 4 gives the second word (4 / 3 = 1) and
// its printed face (4 % 3 = 1). A single word takes the top row and three random pieces out of
// nine; otherwise both places and pieces are shuffled over just as many cells as there are
// balloons.
void Activity::ReleaseNewBaloons() {
    const bool oneWord = mode == Mode::Warmup;
    const Words offered = oneWord ? Words{mWordsLeft.front()} : pickSome(mWordsLeft);
    const size_t count = kFaces * offered.size();
    const std::vector<int> places = oneWord ? std::vector{0, 1, 2} : shuffledCells(count);
    const std::vector<int> pieces = shuffledCells(oneWord ? 9 : count);
    baloonList.clear();
    for (size_t i = 0; i < count; ++i)
        baloonList.emplace_back(offered[i / kFaces], static_cast<Baloon::Face>(i % kFaces), places[i], pieces[i]);
}

// Only the word tapped last may keep its marks, so a tap on another word starts the choice anew.
// In each group of three, index 1 is the printed word and index 2 the translation. Either of them
// marks the picture too, and both together complete the word; a tap on the picture alone does not
// count towards it.
void Activity::followSelection() {
    for (Baloon& balloon : baloonList)
        if (balloon.word != VocabMode::lastSelectedWord) balloon.selected = false;
    for (size_t first = 0; first < baloonList.size(); first += kFaces) {
        const bool printed = baloonList[first + 1].selected, translated = baloonList[first + 2].selected;
        if (printed || translated) baloonList[first].selected = true;
        if (printed && translated) return BaloonRowSelected(baloonList[first].word);
    }
}

// The word is a reference into baloonList, so the list must not be cleared or refilled in here.
void Activity::BaloonRowSelected(const std::string& word) {
    std::vector<int> cells;
    for (Baloon& balloon : baloonList) {
        // All balloons are sent off, and those of the chosen word are popped as well. Their pieces
        // become the loose cells of the puzzle.
        balloon.Release();
        if (balloon.word != word) continue;
        balloon.Pluck();
        cells.push_back(balloon.piece);
    }
    mMachine.OpenUpperArms(mode == Mode::Warmup ? 4 : 8);
    Subtitle::HideSubtitles(); // they lie over the picture
    mPuzzle.emplace(word, cells);
    mSpelled = false;
    state = State::Puzzle;
}

// The puzzle's update gives true only in the frame in which a piece is put home, so the click and
// the board's step come once for each piece.
void Activity::followPuzzle() {
    spellWhenClear();
    if (!mPuzzle->update()) return;
    Common::PlaySFX("click");
    if (ScoreBoard* board = ScoreBoard::The.get()) board->GoFurther();
    if (!mPuzzle->isSolved()) return;
    StartTime = Time::now();
    state = State::ShowBookPage;
}

void Activity::spellWhenClear() {
    ScoreBoard* board = ScoreBoard::The.get();
    // Popped balloons count as gone at once, so the wait is for the other words' balloons; a round
    // with one word has none. If two pieces are home when the last balloon goes, the loop below
    // runs once to catch up.
    if (mSpelled || !board || !mPuzzle || mPuzzle->piecesHome() == 0) return;
    if (!std::ranges::all_of(baloonList, &Baloon::isGone)) return;
    mSpelled = true;
    board->SetText(VocabMode::lastSelectedWord, "wordbuilding", 1, 1, 0);
    board->StartScaffoldingWelding();
    // Each piece after the first lets the welding go one step further.
    for (int piece = 1; piece < mPuzzle->piecesHome(); ++piece) board->GoFurther();
}

void Activity::showBookPage() {
    spellWhenClear();
    // The last piece can be home before the balloons are gone, so spelling may have to start in
    // this state. Without a board there is nothing to wait for.
    if (ScoreBoard::The && !mSpelled) return;
    const bool welding = ScoreBoard::The && ScoreBoard::The->IsWelding();
    if (Coach::isBusy() || welding || Time::now() - StartTime < kRestAfterPuzzle) return;
    // A word whose page does not open goes on to the next round without the coach's praise and the
    // reading.
    if (!mPage.open(VocabMode::lastSelectedWord)) {
        state = State::Next;
        return;
    }
    mPuzzle.reset();
    if (Coach::The) Coach::The->Say("kb-coach-reward-1");
    state = State::WaitForBubble;
}

// The order of drawing is the order of depth: balloons pass in front of the sky and behind the
// machine, and the picture and the page cover both.
void Activity::draw() {
    mMachine.drawSky();
    if (state == State::Menu) return drawMenu();
    for (Baloon& balloon : baloonList) {
        if (!balloon.Draw()) continue;
        balloon.selected = true;
        VocabMode::lastSelectedWord = balloon.word;
        balloon.sayWord();
        Common::PlaySFX("click");
    }
    mMachine.draw();
    if (mPuzzle) mPuzzle->drawPicture();
    mPage.draw();
    if (mPuzzle && !Common::IsPaused()) {
        // In front of the score board's bubble, which reaches down to the first row.
        const gui::Scope scope;
        gui::setDepth(1);
        mPuzzle->drawPieces();
    }
    if (warmup && !Common::IsPaused() && ui::iconButton({550, 10, 80, 80}, ui::Icon::Skip, {.name = "skip"})) {
        Common::PlaySFX("click");
        // The run is not ended here, in the middle of drawing; VocabMode's update sees the
        // finished state and deletes this object.
        state = State::Finish;
    }
}

void Activity::drawMenu() {
    ui::banner({70, 130, 500, 120}, Locale::Get("Word pop"), ui::Tone::Pink);
    if (menuBalloon({30, 430, 230, 270}, "vocab/practice", "Practice"))
        play(Mode::Warmup, pickSome(getStoryWordsList()));
    if (menuBalloon({290, 340, 330, 360}, "vocab/game", "Game")) play(Mode::WordPop, getStoryWordsList());
}

} // namespace blorvy::vocab
