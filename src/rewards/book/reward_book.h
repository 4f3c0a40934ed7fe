#pragma once

#include "foundation/buttons.h"
#include "rewards/book/page_surface.h"
#include "stories/book_questions.h"
#include "stories/viewer/book_viewer.h"

namespace blorvy {

/// The reward room's book, on a node whose first child is its model. It glides to the table, reads its title and opens.
/// Then it reads itself aloud, or runs the lesson check, or lets the room turn its pages while earned items fly in.
class RRBook final : public Component, public BookQuestions {
public:
    enum State {
        State_WaitforStart = 1,
        State_ToTable,
        State_ReadTitle,
        State_OpenBook,
        State_ReadPage,
        State_StartPlay,
        State_Play,
        State_StartNextPage = 9,
        State_Pageing,
        State_CloseBook,
        State_ToOrigin,
        State_WaitForList, ///< the lesson check is recorded; the list of what to practise is awaited
        State_ListDone     ///< the room is to be left
    };
    enum ActMode { kReading, kEarnedWords };
    enum Viewpoint { kRoomView, kPageView, kShowView, kTurnView };
    /// The tap id that opens the book whatever `playMovieEnabled` says.
    static constexpr int kForced = 2;

    static inline Handle<RRBook> mInstance;

    /// 1 letters and their sounds, 2 word building, 3 word recognition, 4 lesson check, 0 any other mode.
    int mPhonemeMode = 0;
    bool turnpageVisible = true;

    // The book's course (reward_book.cpp)

    State state() const { return mState; }
    void SetMode(ActMode mode) { mActMode = mode; }
    ActMode GetMode() const { return mActMode; }
    /// The curriculum's name for `mPhonemeMode`.
    std::string GetModeName() const;
    int GetActPage() const { return mActPage; }
    BookV& GetBookV() { return mBook; }

    void GetClicked(int id);
    void ToTable();
    void TurnThePage();
    void CloseBook();
    /// Closes the book, and in the lesson check ends the check there and then.
    void CheckAndClose();
    static void SetCamera(Viewpoint viewpoint, float seconds);
    /// A clip of "sfx/coach/".
    void Say(const std::string& clip) { mBook.mSfxPlayer.PlaySfx(clip, "sfx/coach/"); }
    /// The lesson check is recorded, and the book has had a moment to begin closing.
    bool isCheckOver() const { return mState == State_ListDone && mCnt <= 0; }
    bool IsBookClosing() const { return mState == State_CloseBook || mState == State_ToOrigin; }

    // For the show of earned words

    bool IsBookOpening() const { return mActMode == kEarnedWords && mState > State_ReadTitle; }
    bool IsPageOk() const { return mActMode == kEarnedWords && mState == State_Play; }
    bool IsPlayingAny() const { return mActMode == kEarnedWords && mBook.IsPlayingAny(); }
    void GoNextPage();
    void SetTurnPageSpeed(float speed);

    // The words of the open page (page_words.cpp)

    std::vector<NWord>& pageWords() { return mBook.GetActNT().mWords; }
    /// Where in the room that word is drawn.
    Vec3 GetWordPos(int index);
    void WordHasArrived(int index);
    void AddParticles(const NWord& word) { mSurface.sparkle(word); }
    /// The name of the sound that a page word stands for, as the earned lists spell it.
    static std::string soundOf(const NWord& word);
    /// Marked so on the page, or a word such as "a" whose letters do not say their sounds in it: it is said whole.
    static bool isSightWord(const NWord& word);
    /// Marks the word, and the letters that write `sound` with it, as taken by a flying item.
    void claim(int index, const std::string& sound);
    /// Claims the first free word that stands for the sound; -1 when there is none.
    int IsWordOnPage(const std::string& sound);
    /// The text and the index of each word that is shown in its earned look.
    std::vector<std::string> GetWordsDone();
    bool IsAllWordPressed();

    void start() override;
    void update() override;
    void onGui() override;
    void onMessage(const Message& message) override;
    /// Before the room, which asks it for its mode.
    int order() const override { return -1; }

private:
    enum class Prompt { NotGiven, Given, Answered };

    void SetStartPage();
    void saveBookProps() const;
    void layOutPage();
    void enter(State state, float seconds = 0);
    bool countDown();
    void glide(float fractionToTable);
    std::optional<Vec3> tapOnPage() const;
    int highlightWordAt(Vec3 planePoint);
    bool endsBeforeThisPage() const;
    void GreenButtonClicked();

    void runState();
    void moveToTable();
    void readTitle();
    void waitUntilOpen();
    void readPage();
    void startPlay();
    void play();
    void startNextPage();
    void turnPage();
    void waitUntilClosed();
    void moveToOrigin();

    // The lesson check (lesson_check.cpp)
    void waitForChildToRead();
    void askQuestion();
    std::string chooseTarget();
    void judge(const std::string& tapped);
    void finishCheck();
    void waitForList();

    // The buttons (book_buttons.cpp)
    void advanceFlash();
    void drawTurnButton();
    void drawPageReadButton();
    void drawInvitation() const;

    BookV mBook;
    PageSurface mSurface;
    Handle<Animation> mModel;
    Handle<Node> mTablePos;
    Handle<GreenButton> mCloseArrow;
    Vec3 mStartPos{0}, mStartScale{1};
    Quat mStartRot = kNoRotation;

    State mState = State_WaitforStart;
    ActMode mActMode = kReading;
    float mCnt = 0;
    int mActPage = 1, mTitleCnt = 0;
    bool mReadingStarted = false, turnPageEnabled = true;
    int mClickedWord = -1; ///< the tap that waits to be judged

    std::string mTargetWord;             ///< the page's first or only target
    std::vector<std::string> cQuestions; ///< the targets of a recorded question that are still to be found
    bool mHasTargetList = false;
    Prompt sayRead = Prompt::NotGiven;
    /// The short reminder to read has been given in this visit.
    bool remindedToRead = false;
    float checkFlashTime = 0;
    int flashCount = 0;
};

} // namespace blorvy
