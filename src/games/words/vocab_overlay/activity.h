#pragma once

#include "games/words/vocab_overlay/balloon.h"
#include "games/words/vocab_overlay/machine.h"
#include "games/words/vocab_overlay/picture_puzzle.h"
#include "games/words/vocab_overlay/story_page.h"
#include "games/words/vocab_overlay/story_words.h"

namespace blorvy::vocab {

/// One run of the overlay. A round is balloons, puzzle, page. It begins at the choice between the two kinds of run,
/// unless `play` is called.
class Activity {
public:
    enum class Mode { Warmup, WordPop };

    /// A host's warm-up: it can be skipped, and gives the score board back at its end.
    bool warmup = false;

    void play(Mode kind, const Words& list);
    bool isFinished() const { return state == State::Finish; }
    void update();
    void draw();

private:
    enum class State { Menu, Init, WaitForPlayer, Puzzle, ShowBookPage, WaitForBubble, Wait, Next, Finish };
    static const char* stateName(State state);

    void SayHowToPlay();
    void startRound();
    void ReleaseNewBaloons();
    void followSelection();
    void BaloonRowSelected(const std::string& word);
    void followPuzzle();
    /// The board spells the word once the balloons are out of its way.
    void spellWhenClear();
    void showBookPage();
    void drawMenu();
    Words getStoryWordsList() const;

    State state = State::Menu;
    State last = State::Menu; ///< as last logged
    Mode mode = Mode::Warmup;
    Words mWordsLeft;
    std::vector<Baloon> baloonList; ///< three for each word, in the order of their faces
    Machine mMachine;
    std::optional<PicturePuzzle> mPuzzle;
    StoryPage mPage;
    float StartTime = 0; ///< when the last piece was placed
    bool mSpelled = false;
};

} // namespace blorvy::vocab
