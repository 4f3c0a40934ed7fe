#pragma once

#include "stories/storybot/bubble.h"
#include "stories/storybot/word_progress.h"
#include "stories/viewer/book_viewer.h"

namespace blorvy::storybot {

/// The game on a page: the bot reads a sentence, and the child taps its words in order to fill their blank lines.
class BubbleGame {
public:
    BubbleGame(BookV& book, WordProgress& progress);

    /// Blanks the page that the viewer shows and makes a bubble for each word.
    void CreateBubbles();
    /// `tap` is in text space. True once the page is complete.
    bool DoBubbleGame(float dt, std::optional<Vec2> tap);
    void render();

    /// The child is choosing, and may ask to hear the word again.
    bool isPlaying() const { return mPhase == Phase::Play; }
    void repeatWord() { mBGTimeout = 20; }
    void FlashBubble(const std::string& word, float seconds);
    /// Flashes the bubble that carries the word with a capital.
    void ShowCapitalProblem(const std::string& word, float seconds);

private:
    enum class Phase { ContinueReading, Read, Play, Done };

    std::vector<NWord>& words() { return mBook.mNewsText.mWords; }
    const std::string& currentWord() { return words().at(mActWordNdx).mWord; }
    bool isQuiet() const;
    /// Null when no bubble that is still in the game carries it.
    VIruBubble* bubbleWith(const std::string& word);
    /// Makes the next word from that index on the one to answer, and shows all before it. False at the page's end.
    bool activateWord(int from);
    void openSentence();
    /// Null when the sentence has none left.
    VIruBubble* releaseBubble();
    void remindWhenIdle(float dt);
    void sendToLine(Vec2 tap);
    /// Just above the page's print, which resting bubbles leave in view.
    float printTop();
    void judgeArrivals();
    void reject(VIruBubble& bubble);
    void accept(VIruBubble& bubble);
    void endPage();

    BookV& mBook;
    WordProgress& mProgress;
    std::vector<VIruBubble> mBubbles; ///< in drawing order
    Phase mPhase = Phase::Done;
    int vIruBubblePosPtr;
    int mActWordNdx = 0;
    bool fresh = true; ///< the word has not been judged yet
    int mHomingBubbleCnt = 0;
    float mBGTimeout = 0;
    bool mNeedAMMark = true; ///< "!" or "?" is explained once in a visit
    std::string mMarkClip;   ///< the explanation that is due
    bool mMarkDances = false;
};

} // namespace blorvy::storybot
