#pragma once

#include "engine/node.h"
#include "stories/storybot/bubble_game.h"

namespace blorvy {

class GreenButton;

/// The story bot: reads the lesson's book half with the child, page by page, then counts the result and shows the
/// story's video. It sits on the root of its set.
class viru final : public Component, public StoryBotFlags {
public:
    /// The page is drawn in the world as it is laid out, half a unit wide, so the room is shrunk to suit it.
    static constexpr float kSetScale = 0.2f;

    void onCreate() override;
    void update() override;
    void lateUpdate() override;
    void onGui() override;
    void onMessage(const Message& message) override;
    void onDestroy() override;

private:
    enum class State { Intro, ReadPage, Actions, BubbleGame, PuxComment, Result };
    enum class IntroPhase { Start, Both, Green, Mixed };
    enum class RecapStep { Read, Reading, Wait, Done };
    enum class CommentPhase { Turning, Speaking, Pausing, Returning };
    enum class ResultState {
        CoachIntro,
        CoachCount,
        SayWow,
        FlashResult,
        AskReplay,
        PlayRewardMovie,
        Movie,
        MovieOver,
        Left
    };

    // The visit (reader.cpp)
    void placeCast();
    void choosePages();
    void RestartVIru();
    void StartIntro();
    void StartVIru();
    void showPage();
    void runActions();
    void ParsePageAction(const std::string& action);
    void waitForPageTurn();
    void turnPage();
    void startComment(const std::string& clip);
    void DoPuxComment();
    void SetCamera(bool close, float seconds);
    void DoStatusBar();
    void addGreenButton();
    void removeGreenButton();
    bool isQuiet() const;

    // Before the first page (opening.cpp)
    void doIntro();
    void demonstrateBars();
    void endIntro();
    void DoReadPage();

    // After the last page (result.cpp)
    void startResult();
    void DoResult();
    void countWords();
    void flashResult();
    void decideOnSecondTry();
    void startSecondTry();
    void creditLesson();
    void leaveAfterMovie();
    void RenderResult();

    BookV mBook;
    storybot::WordProgress mProgress;
    storybot::BubbleGame mGame{mBook, mProgress};
    Handle<Node> mAnchor, mPux, mBot, mStatusBarGreen, mStatusBarRed, mStatusBarResult;
    Handle<GreenButton> mGreenButton;
    bool mWholeBook = false; ///< a reinforcement lesson

    State mState = State::Intro;
    float mDelay = 1.2f;      ///< everything waits while it is positive
    float mCnt = 0;           ///< seconds in the present step of the intro, the recap or a comment
    std::optional<Vec2> mTap; ///< of this step, in text space

    int mActPage = 1, mActPageNdx = 0;
    int maxPage = 0, curPage = 0; ///< the recap reads up to the page before `curPage`
    bool mIsLastAction = false, mIsLastPage = false;
    float mEndPageTimeout = 0, mRestartTimer = 0;

    IntroPhase mIntroPhase = IntroPhase::Start;
    float mIntroStep = 0;
    bool mIntroRising = true;
    RecapStep readState = RecapStep::Read;

    CommentPhase mPuxCommentPhase = CommentPhase::Turning;
    std::string mPuxComment;
    Quat mPuxRotationBase = kNoRotation;

    ResultState mResultState = ResultState::CoachIntro;
    bool sbRe = false; ///< this is the second try
    storybot::Score mFirstTry;
    int bookHalf = 1; ///< as it was before the course moved on
    int mBlockCnt = 0, mGoodWordsHandle = -1, mResultLine = 0;
};

} // namespace blorvy
