/*
 * Steps a visit as a state machine: update runs the present state once, then runActions goes on
 * with the page's scripted actions. An action that opens a game, a comment or the result changes
 * mState, which stops that loop; setting mState back to Actions lets it go on at the next action.
 * Once a page's actions are used up, waitForPageTurn turns it on a tap or a timer, and turnPage
 * saves the progress before it picks the next page or the result. Drawing is done in lateUpdate
 * and goes on while mDelay holds update back.
 */
#include "stories/storybot/reader.h"

#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "coach/coin_counter.h"
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "foundation/assets.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/movers.h"
#include "foundation/ui.h"
#include "profile/prefs.h"
#include "stories/storybot/page_layout.h"

namespace blorvy {
namespace {

constexpr float kBarFullAt = 3.3333f; ///< seconds into a status bar's clip
constexpr Rect kRepeatButton{536, 866, 92, 88};
constexpr const char* kCommentClips[] = {"gesture_a", "gesture_b", "gesture_c", "gesture_d", "speak_a", "speak_b"};

int pagesInBook() {
    return Prefs::GetInt("targetPageNum");
}

} // namespace

// The order matters. RestartVIru sets the first page and the Intro state, which choosePages may
// then replace from the stored progress; choosePages may also take the green button away, so it
// has to exist by then. preparePage comes last because it needs the final page.
void viru::onCreate() {
    sbRe = Prefs::GetInt("sbre") != 0;
    PuxMain::EntersModule("storybot");
    viruActive = Subtitle::inGame = true;
    MusicPlayer::PlayMusicTheme("letterpaint");
    mWholeBook = DataSet::ofLesson(PuxMain::GetLesson()).mIsReinforcementLesson;

    storybot::openBook(mBook, StoryFolders::GetStoryPath());
    mAnchor = node().require("book_anchor");
    mStatusBarGreen = scene::instantiate("sb_statusbar_green", &node().require("mount_green_statusbar"));
    mStatusBarRed = scene::instantiate("sb_statusbar_red", &node().require("mount_red_statusbar"));
    mStatusBarResult = scene::instantiate("sb_endstatusbar", &node().require("endstatus_pos"));
    mStatusBarResult->setActive(false);

    placeCast();
    RestartVIru();
    addGreenButton();
    choosePages();
    mBook.preparePage(mActPage);
}

void viru::placeCast() {
    mPux = Avatar::GetPux("PuxPos");
    // Kept so that DoPuxComment can turn the pux back after a comment.
    mPuxRotationBase = mPux->parent()->localRotation;
    Avatar::EnableDog("DogPos");
    Figure& bot = Figure::spawn(Cast::StoryBot, &node().require("bot_pos"));
    // Any sound counts as the bot's voice, except during a comment, when it is the pux that talks.
    bot.speaksWhile([this] { return mState != State::PuxComment && !isQuiet(); }, *this, "talk");
    mBot = bot.node();
}

// With 12 pages the second half starts at page 7. The first half then gets maxPage 7, one past its
// last page, and the second gets curPage 7 and maxPage 12. Turning page 6 stores 6, which
// storedPage gives back as 7, so a first half that was read to its end meets mActPage >= maxPage
// below.
void viru::choosePages() {
    const int half = Curriculum::bookHalf, secondHalfStart = pagesInBook() / 2 + 1;
    maxPage = !mWholeBook && half == 1 ? secondHalfStart : pagesInBook();
    curPage = !mWholeBook && half == 2 ? secondHalfStart : 0;
    if (storybot::WordProgress::isStored()) {
        const int stored = storybot::WordProgress::storedPage();
        curPage = stored > maxPage ? 0 : stored;
        mActPage = std::max(curPage, 1);
    }
    if (half == 1 && !mWholeBook && mActPage >= maxPage) {
        // The half has been read, and only its video is left.
        removeGreenButton();
        mState = State::Result;
        mResultState = ResultState::PlayRewardMovie;
    }
}

// Puts the visit back to the first page of its half and to the intro. The action index is left
// alone; StartVIru resets it when the reading starts.
void viru::RestartVIru() {
    SetCamera(true, 1.7f);
    mProgress.score = {};
    mEndPageTimeout = 0;
    mIsLastPage = false;
    mActPage = !mWholeBook && Curriculum::bookHalf == 2 ? pagesInBook() / 2 + 1 : 1;
    StartIntro();
}

void viru::StartIntro() {
    mCnt = 0;
    mIntroRising = true;
    mIntroPhase = IntroPhase::Start;
    mState = State::Intro;
}

// Gathers the words of the whole book, without punctuation, because WordProgress::begin takes them
// together with the place where the half starts. If pages 1 to 5 of a ten-page book hold 40 words,
// the second half has firstOfHalf 40.
void viru::StartVIru() {
    std::vector<std::string> allWords;
    size_t firstOfHalf = 0;
    for (int page = 1; page <= mBook.GetScript().pageCount(); ++page) {
        if (!mWholeBook && Curriculum::bookHalf == 2 && page == pagesInBook() / 2 + 1) firstOfHalf = allWords.size();
        NewsText text;
        text.LoadText(mBook.ResolveMacro(mBook.GetPageText(page)));
        for (const NWord& word : text.mWords)
            if (!word.isPunctuation()) allWords.push_back(word.mWord);
    }
    mProgress.begin(allWords, firstOfHalf);
    mRestartTimer = 0;
    // runActions counts up before it reads, so zero makes action 1 the first.
    mActPageNdx = 0;
    mIsLastAction = false;
    mState = State::Actions;
    runActions();
}

void viru::showPage() {
    storybot::setPage(mBook, mActPage);
}

void viru::update() {
    // Comes before the pause test, since the player would otherwise not be called during a pause.
    mBook.mSfxPlayer.CheckPause();
    if (Common::IsPaused()) return;
    // A tap lives for one step. One made while mDelay runs is dropped, not kept for later.
    mTap.reset();
    if (input::pressed())
        if (const auto hit = hitPlane(Camera::main()->screenRay(input::position()), mAnchor->position(), kForward))
            mTap = Vec2(*hit - mAnchor->position());
    if (mDelay > 0) {
        mDelay -= Time::delta();
        return;
    }

    mCnt += Time::delta();
    mBook.Execute(Time::delta());
    switch (mState) {
    case State::Intro: doIntro(); break;
    case State::ReadPage: DoReadPage(); break;
    case State::BubbleGame:
        if (mGame.DoBubbleGame(Time::delta(), mTap)) mState = State::Actions;
        break;
    case State::PuxComment: DoPuxComment(); break;
    case State::Result: DoResult(); break;
    case State::Actions: break;
    }
    // Runs after the state's own step, so a game or comment that has just ended is followed by the
    // page's next action without losing a frame.
    runActions();
    if (mState == State::Actions) waitForPageTurn();
}

// Goes through the page's actions until one changes the state or an empty one marks the end. With
// a game as action 1 and a comment as action 2, the first call stops at 1, the next goes on at 2,
// and a third finds action 3 empty and sets mIsLastAction.
void viru::runActions() {
    while (mState == State::Actions && !mIsLastAction) {
        showPage();
        const std::string action = mBook.GetPageAction(mActPage, ++mActPageNdx);
        mIsLastAction = action.empty();
        ParsePageAction(action);
    }
}

// An action is a number of at least 1, a name and perhaps an argument: "1 PuxComment hello" plays
// the clip "hello". A line that doesn't begin so, or has another name, is passed over and the loop
// goes on.
void viru::ParsePageAction(const std::string& action) {
    const std::vector<std::string> fields = text::words(action);
    if (fields.size() < 2 || text::toInt(fields[0]).value_or(0) < 1) return;
    if (fields[1] == "BubbleGame") {
        // The time starts to run only in waitForPageTurn, after the game and the page's remaining
        // actions.
        mEndPageTimeout = 1.5f;
        mGame.CreateBubbles();
        mState = State::BubbleGame;
    } else if (fields[1] == "PuxComment" && fields.size() > 2) {
        startComment(fields[2]);
    } else if (fields[1] == "Result") {
        startResult();
    }
}

void viru::waitForPageTurn() {
    if (mIsLastPage) {
        mRestartTimer += Time::delta();
        if (mRestartTimer > 3) return RestartVIru();
        return Time::dueIn(3 - mRestartTimer);
    }
    // Zero means no timer: the first test then keeps the subtraction from running, and only a tap
    // turns the page.
    const bool timeIsUp = mEndPageTimeout > 0 && (mEndPageTimeout -= Time::delta()) <= 0;
    if (mTap || timeIsUp) return turnPage();
    if (mEndPageTimeout > 0) Time::dueIn(mEndPageTimeout);
}

void viru::turnPage() {
    mEndPageTimeout = 0;
    mProgress.save(mActPage);
    const int next = mActPage + 1;
    // With 12 pages in the first half, going from 6 to 7 gives false == true, so the half is over.
    // In the second half, 7 to 12 give false == false and the reading goes on.
    const bool inHalf = mWholeBook || (next <= pagesInBook() / 2) == (Curriculum::bookHalf == 1);
    if (inHalf && !mBook.GetPageText(next).empty()) {
        mActPage = next;
        mActPageNdx = 0;
        mIsLastAction = false;
        return runActions();
    }
    mIsLastPage = true;
    SetCamera(false, 1.7f);
    // The book itself has ended inside the half. The state stays Actions, and waitForPageTurn
    // restarts the visit after three seconds.
    if (inHalf) return;
    // Clears the marks but leaves the page saved above, by which choosePages knows later that the
    // first half was read.
    mProgress.ResetWordProgress();
    startResult();
}

void viru::startComment(const std::string& clip) {
    mState = State::PuxComment;
    mPuxComment = clip;
    mPuxCommentPhase = CommentPhase::Turning;
    mCnt = 0;
    SetCamera(false, 1);
}

void viru::DoPuxComment() {
    const auto next = [&](CommentPhase phase) {
        mPuxCommentPhase = phase;
        mCnt = 0;
    };
    Animation& animation = mPux->animation();
    Quat& facing = mPux->parent()->localRotation;
    // Relies on the order of CommentPhase: the pux turns to face outward up to Speaking and turns
    // back from Pausing on, a part of the way in each step.
    facing = slerp(facing, mPuxCommentPhase <= CommentPhase::Speaking ? euler(0, 165, 0) : mPuxRotationBase, 0.12f);

    switch (mPuxCommentPhase) {
    case CommentPhase::Turning:
        if (mCnt < 0.6f) break; // until the camera has the pux in view
        mBook.mSfxPlayer.PlaySfx(mPuxComment);
        Figure::of(*mPux).setTalking(true);
        animation.crossFade(Random::pick(kCommentClips));
        return next(CommentPhase::Speaking);
    case CommentPhase::Speaking:
        // A gesture may be shorter than the speech, so another is picked until the clip falls
        // silent.
        if (!animation.isPlaying()) animation.crossFade(Random::pick(kCommentClips));
        if (mBook.IsPlayingAny()) break;
        Figure::of(*mPux).setTalking(false);
        animation.crossFade("idle");
        return next(CommentPhase::Pausing);
    case CommentPhase::Pausing:
        if (mCnt < 1.2f) break;
        SetCamera(true, 1);
        return next(CommentPhase::Returning);
    case CommentPhase::Returning:
        // Slightly longer than the one-second camera move begun by Pausing, so the page is back in
        // view before its actions go on.
        if (mCnt >= 1.1f) mState = State::Actions;
        break;
    }
}

void viru::SetCamera(bool close, float seconds) {
    VIruCamera::setMainTarget(VIruCamTrg::at(node().require(close ? "VIruCamTrgIn" : "VIruCamTrgOut"), seconds));
}

bool viru::isQuiet() const {
    return !mBook.IsPlayingAny() && !SoundManager::IsPlayingAny() && !Common::IsSFXPlay();
}

// The cover stands in for the page during the intro. The game and the result are drawn after the
// page's text, at the same anchor.
void viru::lateUpdate() {
    DoStatusBar();
    const Mat4 page = compose(mAnchor->position());
    if (mState == State::Intro) {
        draw::quad(AB::Load<Texture>("viru/" + mBook.mStoryName + "/rewardbook_cover"), page, {0.496f, 0.62f});
        return;
    }
    mBook.RenderText(page);
    if (mState == State::BubbleGame) mGame.render();
    if (mState == State::Result) RenderResult();
}

// Poses each bar at a moment of its clip instead of playing it. With 20 words and 6 right, the
// green one stands at 6 * 3.3333 / 20, about 1 second. The limits cover a book without a word
// count and a score above that count.
void viru::DoStatusBar() {
    const float perWord = kBarFullAt / std::max(mBook.mAllWords, 1);
    mStatusBarGreen->animation().sample("status", std::min(mProgress.score.good * perWord, kBarFullAt));
    mStatusBarRed->animation().sample("status", std::min(mProgress.score.bad * perWord, kBarFullAt));
}

void viru::addGreenButton() {
    removeGreenButton();
    mGreenButton = node().add<GreenButton>();
    mGreenButton->mSendMessage = true;
}

void viru::removeGreenButton() {
    if (mGreenButton) mGreenButton->destroy();
    mGreenButton = nullptr;
}

// A click cuts the intro's talk short, or ends the counting of words by setting mBlockCnt to its
// final value. In the other states it does nothing.
void viru::onMessage(const Message& message) {
    if (message.name != "GreenButtonClicked") return;
    if (mState == State::Intro) {
        mIntroPhase = IntroPhase::Mixed;
        mBook.mSfxPlayer.StopAll();
    } else if (mState == State::Result) {
        removeGreenButton();
        mBlockCnt = static_cast<int>(mProgress.score.goodWords.size());
    }
}

void viru::onGui() {
    gui::setDepth(10);
    if (mState == State::BubbleGame && mGame.isPlaying() && !Common::IsPaused() &&
        ui::iconButton(kRepeatButton, ui::Icon::Speaker, {.tone = ui::Tone::Sun, .name = "repeat"})) {
        Common::PlaySFX("click");
        mGame.repeatWord();
    }
    // The purse is silent while a word is being said.
    gui::setEnabled(!mBook.IsPlayingAny());
    DrawCoinDisplay();
}

void viru::onDestroy() {
    MusicPlayer::PlayMusicTheme("none");
    // BookV picks its paper and picture box by this flag, so a book opened later must not find it
    // set.
    viruActive = false;
}

} // namespace blorvy
