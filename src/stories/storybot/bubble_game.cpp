/*
 * Runs a page in phases: a sentence is read aloud, the child fills its blanks from floating
 * bubbles, and then the next sentence follows or the page ends. CreateBubbles prepares the page,
 * and DoBubbleGame then advances it call by call. mActWordNdx marks the word to answer, and the
 * viewer's SegmentationStopIndex marks where the sentences read so far end. Taps send bubbles to
 * the lines, and arrivals are judged one at a time in the order of the taps.
 */
#include "stories/storybot/bubble_game.h"

#include "coach/sound_manager.h"
#include "engine/draw.h"
#include "engine/random.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/palette.h"
#include "server/session.h"

#include <algorithm>

namespace blorvy::storybot {
namespace {

const std::string kEffects = "sfx/fx/";
constexpr float kRemindAfter = 10, kRepeatAfter = 15;
constexpr int kFirstBubbleOrder = 10;

Vec2 centreOf(const NWord& word) {
    return {(word.mX0 + word.mX1) / 2, (word.mY0 + word.mY1) / 2};
}

Vec3 inWorld(Vec2 point, float depth) {
    return Vec3(MyIcon::mIconMtx[3]) + Vec3(point, depth);
}

} // namespace

BubbleGame::BubbleGame(BookV& book, WordProgress& progress)
    : mBook(book), mProgress(progress), vIruBubblePosPtr(Random::range(0, VIruBubble::MAXBUBBLEINITPOS)) {}

void BubbleGame::CreateBubbles() {
    mBubbles.clear();
    for (int index = 0; index < std::ssize(words()); ++index) {
        NWord& word = words()[index];
        // Hides the whole page at first. A word with LineOnly comes back as a blank until accept
        // clears that flag; punctuation gets no bubble and comes back in full.
        word.mFlag |= NWord::NWord_Flag_Invisible;
        if (word.isPunctuation()) continue;
        word.mFlag |= NWord::NWord_Flag_LineOnly;
        mBubbles.emplace_back(word.mWord, index, vIruBubblePosPtr).mSpecial = word.has(NWord::NWord_Flag_NotYetDecoded);
        vIruBubblePosPtr = (vIruBubblePosPtr + 1) % VIruBubble::MAXBUBBLEINITPOS;
    }
    mBook.SegmentationStopIndex = mActWordNdx = mHomingBubbleCnt = 0;
    mPhase = Phase::ContinueReading;
}

bool BubbleGame::isQuiet() const {
    return !mBook.IsReading() && !mBook.IsPlayingAny() && !SoundManager::IsPlayingAny();
}

bool BubbleGame::DoBubbleGame(float dt, std::optional<Vec2> tap) {
    // A blocking clip holds up the whole game, including the bubbles' motion and the idle clock.
    if (mBook.mBlockingSFX) return false;
    switch (mPhase) {
    case Phase::ContinueReading:
        if (!isQuiet()) break;
        mBook.ReadIt();
        mPhase = Phase::Read;
        break;
    case Phase::Read:
        if (isQuiet()) openSentence();
        break;
    case Phase::Play:
        for (VIruBubble& bubble : mBubbles) bubble.Execute(dt);
        remindWhenIdle(dt);
        if (tap) sendToLine(*tap);
        judgeArrivals();
        break;
    case Phase::Done:
        // Without a due clip, the first quiet moment returns true. Otherwise that moment plays the
        // clip and empties mMarkClip, the closing mark dances while it sounds, and the next quiet
        // moment finds no clip and ends the page.
        if (mMarkDances && words().back().mDance == 0) words().back().mDance = 1;
        if (!isQuiet()) break;
        mMarkDances = !mMarkClip.empty();
        if (!mMarkDances) return true;
        mBook.mSfxPlayer.PlaySfx(std::exchange(mMarkClip, {}), kEffects);
        break;
    }
    return false;
}

VIruBubble* BubbleGame::bubbleWith(const std::string& word) {
    for (VIruBubble& bubble : mBubbles)
        if (bubble.isOut() && bubble.mWord == word) return &bubble;
    return nullptr;
}

void BubbleGame::FlashBubble(const std::string& word, float seconds) {
    if (VIruBubble* bubble = bubbleWith(word)) bubble->mFlash = seconds;
}

void BubbleGame::ShowCapitalProblem(const std::string& word, float seconds) {
    if (!word.empty()) FlashBubble(text::upper(word.substr(0, 1)) + word.substr(1), seconds);
}

bool BubbleGame::activateWord(int from) {
    const int next = mBook.mNewsText.nextSpokenWord(from);
    for (int index = 0; index < (next < 0 ? std::ssize(words()) : next); ++index)
        // An opening quote waits for the sentence that it opens.
        if (next < mBook.SegmentationStopIndex || index < from || !words()[index].has(NWord::NWord_Flag_PreChar))
            words()[index].mFlag &= ~NWord::NWord_Flag_Invisible;
    if (next < 0) return false;
    mActWordNdx = next;
    fresh = true;
    words()[next].mFlag |= NWord::NWord_Flag_LineHigh;
    // bubbleWith skips bubbles that are still in Halt, so callers release bubbles before they
    // activate a word; otherwise a special word would miss its lasting flash.
    if (VIruBubble* bubble = bubbleWith(currentWord()); bubble && bubble->mSpecial) bubble->mFlash = 99999;
    return true;
}

void BubbleGame::openSentence() {
    // A sentence of seven words puts four bubbles out now, and each right answer then releases one
    // of the other three.
    for (int out = 0; out < VIruBubble::MAXBUBBLEINITPOS; ++out) releaseBubble();
    if (!activateWord(mActWordNdx)) return endPage();
    // The rest of the sentence appears as blank lines. Its punctuation stays hidden until
    // activateWord moves past it.
    for (int index = mActWordNdx; index < mBook.SegmentationStopIndex; ++index)
        if (!words()[index].isPunctuation()) words()[index].mFlag &= ~NWord::NWord_Flag_Invisible;
    mBGTimeout = 0;
    mPhase = Phase::Play;
}

float BubbleGame::printTop() {
    constexpr float kGap = 0.012f;
    float top = -1;
    for (const NWord& word : words()) top = std::max(top, std::max(word.mY0, word.mY1));
    return top + kGap;
}

VIruBubble* BubbleGame::releaseBubble() {
    for (VIruBubble& bubble : mBubbles) {
        if (bubble.mState != VIruBubble::State::Halt || bubble.mWordNdx >= mBook.SegmentationStopIndex) continue;
        bubble.flyToSlot(printTop());
        return &bubble;
    }
    return nullptr;
}

void BubbleGame::remindWhenIdle(float dt) {
    mBGTimeout += dt;
    if (mBGTimeout <= kRemindAfter) return;
    if (!mBook.IsPlayingAny()) mBook.mSfxPlayer.PlaySfx(currentWord());
    // An idle wait has just passed 10 here, so the bubble flashes. repeatWord sets the clock to
    // 20, which is above 15, so a request to hear the word brings no flash.
    if (mBGTimeout <= kRepeatAfter) FlashBubble(currentWord(), 2);
    mBGTimeout = 0;
}

void BubbleGame::sendToLine(Vec2 tap) {
    mBGTimeout = 0;
    const auto tapped = std::find_if(mBubbles.begin(), mBubbles.end(), [&](const VIruBubble& bubble) {
        return bubble.mState == VIruBubble::State::Resting && !bubble.mInLine && bubble.contains(tap);
    });
    if (tapped == mBubbles.end()) return;

    // Bubbles that are in the air together aim at one line after another.
    int line = mActWordNdx;
    // With two bubbles already on their way, the third aims two spoken words past the active one.
    // max keeps the last line found when nextSpokenWord returns -1.
    for (int ahead = 0; ahead < mHomingBubbleCnt; ++ahead)
        line = std::max(line, mBook.mNewsText.nextSpokenWord(line + 1));
    tapped->mHoming = mHomingBubbleCnt++;
    tapped->flyToLine(centreOf(words()[line]));
    mBook.mSfxPlayer.PlaySfx("click", kEffects);
    // The tapped bubble moves to the end to be drawn on top: {a, b, c} becomes {a, c, b} for b.
    // The others keep their order, so waiting bubbles are still released in word order.
    std::rotate(tapped, tapped + 1, mBubbles.end());
}

void BubbleGame::judgeArrivals() {
    for (VIruBubble& bubble : mBubbles) {
        // A bubble that lands early waits here until those tapped before it have been judged.
        if (bubble.mState != VIruBubble::State::Resting || !bubble.mInLine || bubble.mHoming > 0) continue;
        // The text counts, not mWordNdx or the line it flew to. Either of two "the" bubbles fits,
        // and after a rejection the next arrival is tried against the same word.
        if (bubble.mWord == currentWord())
            accept(bubble);
        else
            reject(bubble);
        --mHomingBubbleCnt;
        for (VIruBubble& other : mBubbles) --other.mHoming;
        return;
    }
}

void BubbleGame::reject(VIruBubble& bubble) {
    // The first miss on a word is scored and reported; further misses just play the sound and send
    // the bubble back. Clearing fresh also keeps a later right answer out of the good score.
    if (std::exchange(fresh, false)) {
        ++mProgress.score.bad;
        mProgress.markWrong();
        Duvazuz::SendReport(QZevent::EVENT_GOTCONTENT, currentWord(), "0");
        // The two texts differ here, so a match with the lower-case form means that the capital is
        // the difference, as with "the" offered for "The".
        if (bubble.mWord == text::lower(currentWord())) SoundManager::Add(kEffects + "SBDT_11_20_09_47");
    }
    mBook.mSfxPlayer.PlaySfx("bad", kEffects);
    bubble.flyToSlot(printTop());
}

void BubbleGame::accept(VIruBubble& bubble) {
    if (fresh) {
        ++mProgress.score.good;
        mProgress.score.goodWords.push_back(bubble.mWord);
    }
    mProgress.markRight();
    Duvazuz::SendReport(QZevent::EVENT_GOTCONTENT, bubble.mWord, "1");
    bubble.mState = VIruBubble::State::Done;

    NWord& word = words()[mActWordNdx];
    word.mFlag &= ~(NWord::NWord_Flag_LineOnly | NWord::NWord_Flag_LineHigh);
    word.ScaleEffect(0.3f, 0.3f);
    burst(inWorld(centreOf(word), -0.03f), {.count = 16,
                                            .life = 0.6f,
                                            .size = 0.016f,
                                            .speed = 0.25f,
                                            .gravity = {0, -0.3f, 0},
                                            .colors = {ui::kSun, ui::kGo, ui::kWater, ui::kPink}});
    SoundManager::Add(mBook.mSfxPlayer.GetAudioPath() + word.mWord);

    if (VIruBubble* next = releaseBubble()) {
        // releaseBubble has already sent it towards its own slot. This redirects it to the place
        // just vacated, so that it does not settle on a bubble still resting there.
        next->mInitPosNdx = bubble.mInitPosNdx;
        next->flyToSlot(printTop());
    }
    if (!activateWord(mActWordNdx + 1)) return endPage();
    if (mActWordNdx >= mBook.SegmentationStopIndex) mPhase = Phase::ContinueReading;
}

void BubbleGame::endPage() {
    mPhase = Phase::Done;
    const std::string last = words().empty() ? "" : words().back().mWord;
    // One flag serves both marks, so an explained "!" uses up the turn of "?" too. The order of
    // the tests keeps the flag unspent on pages that end otherwise.
    if ((last == "!" || last == "?") && std::exchange(mNeedAMMark, false))
        mMarkClip = last == "!" ? "DTC_AM" : "DTC_QM";
}

void BubbleGame::render() {
    if (mPhase != Phase::Play) return;
    const NWord& word = words()[mActWordNdx];
    draw::quad(AB::Load<Texture>("viru/open_line"), compose(inWorld(centreOf(word), BookV::mDrawOffsetBubble)),
               {word.mX1 - word.mX0 + 0.008f, (word.mY1 - word.mY0) * 0.86f}, kWhite, 0, -1);
    int order = kFirstBubbleOrder;
    // The first bubble gets order 12 and its word 13, the next 14 and 15, so an upper bubble also
    // covers the word of the one below.
    for (VIruBubble& bubble : mBubbles) bubble.Render(order += 2);
}

} // namespace blorvy::storybot
