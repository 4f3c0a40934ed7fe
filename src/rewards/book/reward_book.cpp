/*
 * Runs the reward book as a state machine: it glides to the table, speaks its title, opens, goes
 * through its pages, closes and glides back. update() runs the step of the current state once a
 * frame unless the game is paused, and enter() moves to the next state. The steps share mCnt: in
 * the two glides it is progress from 0 to 1, elsewhere a countdown in seconds. mActMode splits the
 * course once the book is open: kReading passes through State_ReadPage, while kEarnedWords skips
 * it and stays in State_Play until GoNextPage() is called.
 */
#include "rewards/book/reward_book.h"

#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "foundation/basics.h"
#include "foundation/movers.h"
#include "hub/film.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

#include <utility>

namespace blorvy {
namespace {

using Room = RewardRoomFlags;

/// Large print in up to three lines; the viewer sets a longer page smaller.
const Vec2 kFontScale(0.0008f);
constexpr MyRect mTextRect{-0.23f, -0.30f, 0.46f, 0.13f};
// The first is a playing time of the "pageing" clip, the second a wait in seconds.
constexpr float kLeafShowsItsBack = 1.4f, kJudgementDelay = 0.2f;

// The order of the tests decides: the lesson check gives 4 whatever the mode, and lessons 1 and 2
// give 1 even in word recognition. The result also picks the name that GetModeName() returns.
int phonemeModeNow() {
    const int mode = PuxMain::GetModeI();
    if (Room::isLessoncheck) return 4;
    if (mode < Curriculum::eWordBuilding || PuxMain::GetLesson() <= 2) return 1;
    return mode <= Curriculum::eRhyme ? 2 : mode == Curriculum::eWordRecognition ? 3 : 0;
}

} // namespace

void RRBook::start() {
    mInstance = this;
    mPhonemeMode = phonemeModeNow();
    clearQuestion();
    InitAskDatas();

    Node& model = *node().children().at(0);
    mModel = model.animation();
    mSurface.attach(model);
    mTablePos = scene::find("TablePos");
    // The resting place is taken before anything moves the node, because glide() blends between it
    // and the table in both directions.
    mStartPos = node().position();
    mStartRot = node().rotation();
    mStartScale = node().localScale;

    mCloseArrow = node().add<GreenButton>();
    mCloseArrow->mSendMessage = true;
    mCloseArrow->enabled = false;
    mCloseArrow->SetVisible(!Room::isLessoncheck);

    mBook.mPhonemeMode = mPhonemeMode;
    mBook.mPageBackgroundYMul = 0.75f;
    mBook.mPageBackgroundY = PuxMain::GetLesson() < 3 ? 0.02f : 0.12f; // an alphabet page has no text below
    mBook.Init(StoryFolders::GetStoryPath(0), kFontScale);
    BookV::mDrawOffsetBackground = 1.5f;
    BookV::mDrawOffsetBubble = 1.01f;
    BookV::mDrawOffsetFont = 1;

    SetStartPage();
    putOnBookCover(model);
    SetCamera(kRoomView, 0.5f);
    guiDepth = 6;
}

std::string RRBook::GetModeName() const {
    const int lesson = PuxMain::GetLesson();
    switch (mPhonemeMode) {
    case 1: return lesson == 1 ? "capital" : lesson == 2 ? "lowercase" : "phoneme";
    case 2: return "wordbuilding";
    case 4: return "lessoncheck";
    default: return "wordrecognition";
    }
}

// Used at start and again by ToTable(), so a book that was read before begins anew. In the lesson
// check it resumes: after the turn from page 1 to 2 the saved number is 1, and 1 + 1 gives page 2
// again.
void RRBook::SetStartPage() {
    const int lesson = PuxMain::GetLesson();
    mActPage = 1;
    if (Room::isLessoncheck) {
        if (Prefs::GetInt("lstbooknum") == lesson) mActPage = Prefs::GetInt("lstbookpage") + 1;
    } else if (lesson >= 3 && PuxMain::GetModeI() <= Curriculum::eWordRecognition && Curriculum::bookHalf == 2 &&
               !Room::cameFromRewardBoard) {
        // Must agree with endsBeforeThisPage(). With targetPageNum 9 the division gives 4: the
        // first half stops before page 5, and the second half starts on it.
        mActPage = Prefs::GetInt("targetPageNum") / 2 + 1;
    }
    // The saved place can lie past the last page, because startNextPage() saves before it looks
    // for text. Such a book starts from page 1.
    if (mBook.GetPageText(mActPage).empty()) mActPage = 1;
    layOutPage();
}

// Outside the lesson check zeros are written, so turning a page in ordinary reading drops the
// place saved by an earlier check.
void RRBook::saveBookProps() const {
    if (Room::isLessoncheck && mActMode == kEarnedWords) return; // nobody has read these pages
    Prefs::SetInt("lstbooknum", Room::isLessoncheck ? PuxMain::GetLesson() : 0);
    Prefs::SetInt("lstbookpage", Room::isLessoncheck ? mActPage - 1 : 0);
}

void RRBook::layOutPage() {
    // The index belongs to the old page's word list; kept, it would make play() judge a word of
    // the new page.
    mClickedWord = -1;
    // This local is not used by name, but it lives until the end of the function, so both calls
    // below run during its lifetime.
    const assets::DrawnInto filmed = mSurface.filmed();
    mBook.SetPageTextForBook(mActPage, mTextRect);
    mBook.HideNotTrophied(GetModeName());
}

void RRBook::SetCamera(Viewpoint viewpoint, float seconds) {
    static constexpr const char* kMarkers[] = {"BaseTarget", "BookTarget", "SniffTarget", "PageingTarget"};
    if (const Node* marker = scene::find(kMarkers[viewpoint]))
        VIruCamera::setMainTarget(VIruCamTrg::at(*marker, seconds));
}

void RRBook::onMessage(const Message& message) {
    if (message.name == "GetClicked" && !Common::IsPaused()) GetClicked(message.number());
    if (message.name == "GreenButtonClicked") GreenButtonClicked();
}

void RRBook::GetClicked(int id) {
    const bool isWaiting = mActMode == kReading && mState == State_WaitforStart;
    // A forced call passes if the book is waiting or mMovieVersion is 1. Any other tap needs both
    // a waiting book and playMovieEnabled.
    if (id == kForced ? !isWaiting && Room::mMovieVersion != 1 : !isWaiting || !Room::playMovieEnabled) return;
    ToTable();
    SetCamera(kPageView, 1.2f);
}

void RRBook::GreenButtonClicked() {
    mCloseArrow->enabled = false;
    CloseBook();
    SetCamera(kRoomView, 1.5f);
}

void RRBook::ToTable() {
    SetStartPage();
    enter(State_ToTable);
}

void RRBook::TurnThePage() {
    enter(State_StartNextPage);
    SetCamera(kTurnView, 0.5f);
}

// Unlike TurnThePage() it leaves the camera where it is, and it does nothing while the book is in
// kReading.
void RRBook::GoNextPage() {
    if (mActMode == kEarnedWords) enter(State_StartNextPage);
}

void RRBook::SetTurnPageSpeed(float speed) {
    (*mModel)["pageing"].speed = speed;
}

// Can be called in any state; a second call during the closing changes nothing. Before
// State_OpenBook there is no opening to undo, so no clip is played.
void RRBook::CloseBook() {
    if (IsBookClosing()) return;
    if (mState >= State_OpenBook) {
        AnimationState& opening = (*mModel)["open"];
        // Closing is the opening clip run backwards. If the book is still opening, it turns back
        // from the point reached, otherwise from the clip's end. The time is read before play()
        // and written after it, so the starting point does not depend on what play() does to it.
        const float from = mModel->isPlaying("open") ? opening.time : opening.length();
        mModel->play("open");
        opening.time = from;
        opening.speed = -1;
    }
    mBook.mReadNdx = -1;
    mBook.mSfxPlayer.StopAll();
    mSurface.endTurn();
    enter(State_CloseBook, 0.5f);
}

// Resets the counters that the steps share, so each entry starts afresh, even into the same state.
// The names are indexed by the enum value; State_StartNextPage is 9, hence the blank at 8.
void RRBook::enter(State state, float seconds) {
    static constexpr const char* kNames[] = {
        "", "WaitforStart",  "ToTable", "ReadTitle", "OpenBook", "ReadPage",    "StartPlay", "Play",
        "", "StartNextPage", "Pageing", "CloseBook", "ToOrigin", "WaitForList", "ListDone"};
    if (state != mState) log::info("The reward book goes to {} on page {}", kNames[state], mActPage);
    mState = state;
    mCnt = seconds;
    mTitleCnt = 0;
    mReadingStarted = false;
}

bool RRBook::countDown() {
    mCnt -= Time::delta();
    return mCnt <= 0;
}

void RRBook::update() {
    mBook.mSfxPlayer.CheckPause();
    advanceFlash();
    // A pause stops the countdowns and glides, while the viewer and the page surface are still
    // served below.
    if (!Common::IsPaused()) runState();
    mBook.Execute(Time::delta());
    mSurface.draw(mBook, mState >= State_OpenBook && mState != State_ToOrigin);
}

void RRBook::runState() {
    switch (mState) {
    case State_ToTable: return moveToTable();
    case State_ReadTitle: return readTitle();
    case State_OpenBook: return waitUntilOpen();
    case State_ReadPage: return Room::isLessoncheck ? waitForChildToRead() : readPage();
    case State_StartPlay: return startPlay();
    case State_Play: return play();
    case State_StartNextPage: return startNextPage();
    case State_Pageing: return turnPage();
    case State_CloseBook: return waitUntilClosed();
    case State_ToOrigin: return moveToOrigin();
    case State_WaitForList: return waitForList();
    // Nothing follows this state here; the countdown only lets isCheckOver() become true.
    case State_ListDone: countDown(); return;
    case State_WaitforStart: return;
    }
}

void RRBook::glide(float fractionToTable) {
    const float t = easeInOut(fractionToTable);
    node().setPosition(lerp(mStartPos, mTablePos->position(), t));
    node().setRotation(slerp(mStartRot, mTablePos->rotation(), t));
    node().localScale = lerp(mStartScale, Vec3(1), t);
}

void RRBook::moveToTable() {
    Room::bookIsPlaying = true;
    // At 1.6 per second the way to the table takes 1 / 1.6 = 0.625 seconds; the way back takes a
    // full second.
    mCnt += 1.6f * Time::delta();
    glide(mCnt);
    if (mCnt < 1) return;
    mCloseArrow->enabled = mActMode == kReading;
    mCloseArrow->mClicked = false;
    enter(State_ReadTitle);
}

// Each pass waits for silence and for mCnt, then plays one clip. Steps 0 to 3 speak, with an extra
// 0.1 seconds after the story's name and after "puxname"; the fifth pass falls out of the switch
// and opens the book.
void RRBook::readTitle() {
    if (mBook.IsPlayingAny() || !countDown()) return;
    SfxPlayer& voice = mBook.mSfxPlayer;
    const int step = mTitleCnt++;
    mCnt = step == 0 || step == 3 ? 0.1f : 0;
    switch (step) {
    case 0: voice.PlaySfx(mBook.GetStoryNameSfx()); return;
    case 1: voice.PlaySfx(PuxMain::GetLesson() >= 3 ? "words_by" : "letters_by", "sfx/fx/"); return;
    case 2: voice.PlaySfx("cwords_your", "sfx/coach/coachwords/"); return;
    case 3: voice.PlaySfx("puxname", "sfx/fx/"); return;
    }
    mModel->play("open");
    (*mModel)["open"].time = 0;
    (*mModel)["open"].speed = 1;
    // The show of earned words may have left the turning speed at 2 or 4.
    SetTurnPageSpeed(1);
    enter(State_OpenBook, 0.5f);
}

void RRBook::waitUntilOpen() {
    // The test of the clip comes first, so the half second starts only after the opening has
    // ended. turnPage() and waitUntilClosed() count in the same way.
    if (!mModel->isPlaying("open") && countDown()) enter(mActMode == kReading ? State_ReadPage : State_StartPlay);
}

void RRBook::readPage() {
    // The flag lets ReadIt() be called once per page, since enter() clears it before the next one.
    if (!std::exchange(mReadingStarted, true)) {
        SetCamera(kPageView, 1);
        mBook.ReadIt();
    }
    if (!mBook.IsReading()) enter(State_StartPlay);
}

void RRBook::startPlay() {
    clearQuestion();
    mSayTarget = false;
    turnPageEnabled = mActMode == kReading && !Room::isLessoncheck;
    if (Room::isLessoncheck) askQuestion();
    enter(State_Play);
}

std::optional<Vec3> RRBook::tapOnPage() const {
    return input::pressed() ? mSurface.locate(input::position()) : std::nullopt;
}

int RRBook::highlightWordAt(Vec3 planePoint) {
    const Vec3 point = PageSurface::Page2TextCoord(planePoint);
    return mBook.HighlightText(point.x, point.y, true);
}

void RRBook::play() {
    if (mSayTarget && !mBook.IsPlayingAny()) {
        mSayTarget = false;
        mBook.mSfxPlayer.PlaySfx(mTargetWord);
    }
    if (const auto tap = tapOnPage()) {
        if (turnPageEnabled && PageSurface::isCorner(*tap)) return TurnThePage();
        // The first word hit is held until the delay is over. A further tap restarts the 0.2
        // seconds but does not replace the word.
        if (mClickedWord == -1) mClickedWord = highlightWordAt(*tap);
        mCnt = kJudgementDelay;
    }
    if (mClickedWord == -1 || !countDown()) return;
    if (Room::isLessoncheck && mActMode == kReading) judge(pageWords().at(mClickedWord).mWord);
    mClickedWord = -1;
}

/// The first half of a story, and an alphabet book, end where the child's work has got to.
bool RRBook::endsBeforeThisPage() const {
    const int lesson = PuxMain::GetLesson();
    if (lesson < 3) {
        const std::string letter = mBook.GetPageText(mActPage);
        return !letter.empty() && !Curriculum::The->IsDone(letter, lesson == 1 ? "capital" : "lowercase");
    }
    const std::string mode = PuxMain::GetActualLessonModeString(lesson);
    return !Room::isLessoncheck && Curriculum::bookHalf == 1 && mActPage > Prefs::GetInt("targetPageNum") / 2 &&
           mode != "phoneme" && mode != "story";
}

void RRBook::startNextPage() {
    clearQuestion();
    turnPageEnabled = false;
    ++mActPage;
    // Saved after the increment: saveBookProps() subtracts one, and SetStartPage() adds it again.
    saveBookProps();
    const bool stopsEarly = endsBeforeThisPage();
    if (stopsEarly || mBook.GetPageText(mActPage).empty()) {
        CloseBook();
        if (!stopsEarly && Room::isLessoncheck && mActMode == kReading) finishCheck();
    } else {
        layOutPage();
        mSurface.beginTurn();
        mModel->play("pageing");
        enter(State_Pageing, 0.2f);
    }
    // Played last because CloseBook() stops all sounds of this player and would cut it off.
    mBook.mSfxPlayer.PlaySfx(fmt::format("page_turn_0{}", Random::range(1, 4)), "sfx/effects/");
}

void RRBook::turnPage() {
    if (mModel->isPlaying("pageing")) {
        if ((*mModel)["pageing"].time > kLeafShowsItsBack) mSurface.dropOldImage();
        return;
    }
    mSurface.endTurn();
    if (countDown()) enter(mActMode == kReading ? State_ReadPage : State_StartPlay);
}

void RRBook::waitUntilClosed() {
    // Cleared as soon as closing begins, not when the book is back, and so rewardroom::CanLeave()
    // no longer waits for it.
    Room::bookIsPlaying = false;
    if (mModel->isPlaying("open") || !countDown()) return;
    SetCamera(kRoomView, 1.1f);
    mCloseArrow->enabled = false;
    enter(State_ToOrigin);
}

void RRBook::moveToOrigin() {
    mCnt += Time::delta();
    glide(1 - mCnt);
    if (mCnt >= 1) enter(State_WaitforStart);
}

} // namespace blorvy
