/*
 * Plays the spoken intro while the score counts move as a demonstration, then starts the game or
 * first reads the earlier pages aloud. doIntro and DoReadPage are step machines that are called
 * repeatedly and return after a small step. The demonstration borrows mProgress.score, so the
 * score is cleared at each phase change and again at the end.
 */
#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "foundation/common.h"
#include "stories/storybot/reader.h"

namespace blorvy {
namespace {

/// Where the intro's clip turns to the green bar, and then to the red one.
constexpr float kGreenCue = 4.5f, kRedCue = 7.5f;

} // namespace

void viru::doIntro() {
    const auto next = [&](IntroPhase phase) {
        mIntroPhase = phase;
        mIntroStep = 0;
        mProgress.score = {};
    };
    switch (mIntroPhase) {
    case IntroPhase::Start:
        mBook.mSfxPlayer.PlaySfx("DTC_intro_redgreen", "sfx/fx/");
        mCnt = 0;
        return next(IntroPhase::Both);
    case IntroPhase::Both:
        if (mCnt > kGreenCue) return next(IntroPhase::Green);
        break;
    case IntroPhase::Green:
        if (mCnt > kRedCue) return next(IntroPhase::Mixed);
        break;
    case IntroPhase::Mixed:
        // The return skips demonstrateBars, which could otherwise count into the score that
        // endIntro has just cleared.
        if (!mBook.IsPlayingAny()) return endIntro();
        break;
    }
    demonstrateBars();
}

void viru::demonstrateBars() {
    const float period = mIntroPhase == IntroPhase::Both ? 0.1f : mIntroPhase == IntroPhase::Green ? 0.2f : 0.25f;
    mIntroStep += Time::delta();
    if (mIntroStep <= period) return;
    mIntroStep -= period;

    const int all = mBook.mAllWords;
    int &good = mProgress.score.good, &bad = mProgress.score.bad;
    if (mIntroPhase == IntroPhase::Green) {
        good += good < all;
    } else if (mIntroPhase == IntroPhase::Mixed) {
        // Each comparison adds 1 until its limit is reached: with 12 words, bad stops at 4 (limit
        // 3.6) and good at 8 (limit 7.2).
        bad += bad < 0.3f * all;
        good += good < 0.6f * all;
    } else if (mIntroRising ? good + bad < all - 2 : good + bad >= 1) {
        // Both counts move together. With 10 words they climb to 4 each, since 4 + 4 is no longer
        // below 8, spend one step on turning round and fall back to 0.
        good = bad += mIntroRising ? 1 : -1;
    } else {
        mIntroRising = !mIntroRising;
    }
}

void viru::endIntro() {
    removeGreenButton();
    mProgress.score = {};
    if (Curriculum::bookHalf != 2 || curPage <= 1 || curPage >= maxPage) return StartVIru();
    mState = State::ReadPage;
    readState = RecapStep::Read;
    mActPage = 0;
    DoReadPage();
}

void viru::DoReadPage() {
    if (mBook.IsReading() || !isQuiet()) return;
    switch (readState) {
    case RecapStep::Read:
        ++mActPage;
        showPage();
        readState = RecapStep::Reading;
        break;
    case RecapStep::Reading:
        if (mBook.mNewsText.nextSpokenWord(mBook.SegmentationStopIndex) >= 0) return mBook.ReadIt();
        mCnt = 0;
        // With curPage at 4, pages 1, 2 and 3 are read. After page 3 the transition clip starts,
        // and Done waits for quiet before the game begins.
        readState = mActPage + 1 < curPage ? RecapStep::Wait : RecapStep::Done;
        if (readState == RecapStep::Done) Common::PlaySFX("coach/trans_2ndhalf_new");
        break;
    case RecapStep::Wait:
        if (mCnt >= 1) readState = RecapStep::Read;
        break;
    case RecapStep::Done:
        mActPage = curPage;
        StartVIru();
        break;
    }
}

} // namespace blorvy
