/*
 * Plays the end of a half: DoResult moves mResultState on one step at a time, mostly waiting until
 * the last sound is over. The right words are counted aloud, the total flashes, and
 * decideOnSecondTry leads either to another reading or to the reward video, after which the scene
 * changes. choosePages can also enter at PlayRewardMovie with an empty score, so the later steps
 * must cope with that. mBlockCnt links the counting to the drawing: countWords raises it and
 * RenderResult shows it.
 */
#include "avatar/figure.h"
#include "coach/coach.h"
#include "coach/music_player.h"
#include "curriculum/curriculum.h"
#include "engine/animation.h"
#include "engine/draw.h"
#include "engine/random.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/movers.h"
#include "profile/answer_count.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/session.h"
#include "stories/storybot/reader.h"
#include "teaching/teaching.h"

namespace blorvy {
namespace {

const std::string kEffects = "sfx/fx/";
// Shared by flashResult, which waits this long, and RenderResult, which lets the star beat for as
// long.
constexpr float kFlashSeconds = 4.5f;

/// A reinforcement lesson has no games of its own: its first reading stands for them.
void creditReinforcement(const storybot::Score& firstTry) {
    // With 8 right, 8 * 2 / 5 rounds to 3, so 3 wrong words make it hard; with 10 right the limit
    // is 4 and 3 wrong do not. Hard adds a wrong answer beside the right one for each mode. An
    // empty score counts as hard, since 0 <= 0.
    const bool wasHard = roundToInt(firstTry.good * 2 / 5.f) <= firstTry.bad;
    for (int mode = Curriculum::ePhoneme; mode <= Curriculum::eWordRecognition; ++mode) {
        if (wasHard) AnswerCount::GetInstance().AddAnswer(PuxMain::GetLesson(), mode, false);
        AnswerCount::GetInstance().AddAnswer(PuxMain::GetLesson(), mode, true);
    }
}

bool earnsFastTrack(const storybot::Score& score) {
    const int lesson = PuxMain::GetLesson();
    const auto isFlawless = [&](int mode) { return AnswerCount::GetInstance().GetRate(lesson, mode) > 0.99; };
    // With 30 right words up to 3 wrong ones pass. An empty score passes too, as 0 >= 0, and then
    // the rates of the games decide alone.
    return roundToInt(score.good / 10.f) >= score.bad &&
           ((DataSet::ofLesson(lesson).Flags & DataSet::eNoPhonemes) || isFlawless(Curriculum::ePhoneme)) &&
           isFlawless(Curriculum::eWordBuilding) && isFlawless(Curriculum::eWordRecognition);
}

// The mode is read after creditLesson has called Transition, while the half is the one saved
// before it.
std::string sceneAfterStory(int half, const std::string& mode) {
    if (half == 2) return "movie_trans_from_story";
    if (mode == "wordbuilding" || mode == "rhyme" || mode == "wordrecognition") return "movie_trans_from_wordbuilding";
    if (mode == "vocabularyexam" || mode == "story") return "movie_trans_from_wordrecognition";
    return "movie_trans_from_phoneme";
}

} // namespace

void viru::startResult() {
    // lateUpdate goes on drawing the page under the result, so its words are hidden to make room
    // for the score.
    for (NWord& word : mBook.mNewsText.mWords) word.mFlag |= NWord::NWord_Flag_Invisible;
    addGreenButton();
    mBook.mSfxPlayer.PlaySfx(sbRe ? "DTSB_10_14_09_1" : "SB_12_22_1", kEffects);
    mStatusBarResult->setActive(true);
    mBlockCnt = 0;
    mGoodWordsHandle = -1;
    mState = State::Result;
    mResultState = ResultState::CoachIntro;
}

void viru::DoResult() {
    switch (mResultState) {
    case ResultState::CoachIntro:
        // turnPage may have just sent the camera outward; the move in waits for that to end as
        // well as for silence.
        if (!isQuiet() || VIruCamTrg::mIsCameraMoving) break;
        SetCamera(true, 1);
        MusicPlayer::PlayMusicTheme("letterpaint");
        BookV::showPicture = false;
        mResultState = ResultState::CoachCount;
        break;
    case ResultState::CoachCount: return countWords();
    case ResultState::SayWow:
        if (!isQuiet()) break;
        // Picks a clip from 1 to 5: a random value of 0.5 gives 0.5 * 4 + 1 = 3.
        mBook.mSfxPlayer.PlaySfx("DT_PuxReward_" + std::to_string(roundToInt(Random::value() * 4 + 1)), kEffects);
        Figure::of(*mBot).act("happy");
        // Starts the clock that both the star's beat and the end of flashResult go by.
        mCnt = 0;
        mResultLine = 0;
        mResultState = ResultState::FlashResult;
        break;
    case ResultState::FlashResult: return flashResult();
    case ResultState::AskReplay:
        if (isQuiet()) startSecondTry();
        break;
    case ResultState::PlayRewardMovie:
        creditLesson();
        mResultState = ResultState::Movie;
        break;
    case ResultState::Movie:
        Teaching::StartMovies("viru/" + mBook.mStoryName + "/linear_as3.swf", nullptr, "kivetito_2", bookHalf);
        Teaching::Play();
        mResultState = ResultState::MovieOver;
        break;
    case ResultState::MovieOver: return leaveAfterMovie();
    case ResultState::Left: break;
    }
}

// Says the right words one after the other at a rising pitch: of 10 words the first plays at 1,
// the sixth at 1.45 and the last at 1.81. Without right words it goes straight on to saying the
// number.
void viru::countWords() {
    const std::vector<std::string>& words = mProgress.score.goodWords;
    const int count = static_cast<int>(words.size());
    if (mBlockCnt < count) {
        // A tap skips a word. At least two must be left, so that the index used below stays inside
        // the list.
        if (mTap && count - mBlockCnt >= 2) ++mBlockCnt;
        if (mBook.mSfxPlayer.IsPlaying(mGoodWordsHandle)) return;
        mBook.mSfxPlayer.PlaySfxAtPitch(words[mBlockCnt], 1 + 0.9f * mBlockCnt / count);
        mGoodWordsHandle = mBook.mSfxPlayer.mLastASNdx;
        ++mBlockCnt;
    } else if (isQuiet()) {
        Coach::SayStaticNumber(count);
        MusicPlayer::PlayMusicTheme("none");
        mResultState = ResultState::SayWow;
    }
}

// Each call that finds silence speaks the next line. After the three lines it waits for mCnt,
// which has been running since SayWow, to reach 4.5 seconds, or 5.5 if there were wrong words.
void viru::flashResult() {
    if (!isQuiet()) return;
    switch (mResultLine++) {
    case 0: mBook.mSfxPlayer.PlaySfx("Cch_pool_30", kEffects); break;
    case 1: Coach::SayStaticNumber(mBlockCnt); break;
    case 2: mBook.mSfxPlayer.PlaySfx("DT_Words", kEffects); break;
    default:
        if (mCnt >= kFlashSeconds + (mProgress.score.bad > 0 ? 1 : 0)) decideOnSecondTry();
    }
}

void viru::decideOnSecondTry() {
    const storybot::Score& score = mProgress.score;
    removeGreenButton();
    MusicPlayer::PlayMusicTheme("letterpaint");
    BookV::showBackground = false;
    mStatusBarResult->setActive(false);
    // Reports the share of right words in percent: 18 of 24 gives 75.
    Duvazuz::SendReport(QZevent::EVENT_HAS_DIFFICULTY, std::to_string(score.good * 100 / std::max(mBook.mAllWords, 1)),
                        sbRe ? "STORYTRY_2" : "STORYTRY_1");
    // The second try clears the score, and creditReinforcement needs the first.
    if (!sbRe) mFirstTry = score;

    mResultState = ResultState::PlayRewardMovie;
    if (!sbRe && score.callsForSecondTry()) {
        sbRe = true;
        Common::PlaySFX("coach/Reassessment_3");
        if (PuxMain::GetLesson() > 2) {
            mResultState = ResultState::AskReplay;
            // At once, so that quitting during the prompt does not count as having read the half.
            storybot::WordProgress::forgetStored();
        }
    } else {
        PuxMain::AddCoin(1);
        // Holds update in PlayRewardMovie for two seconds, during which RenderResult shows the
        // coin.
        mDelay = 2;
    }
    // onCreate reads this back, so a visit broken off here goes on as the second try.
    Prefs::SetInt("sbre", sbRe);
}

// RestartVIru sets the Intro state and StartVIru replaces it with Actions at once, so the second
// try has no intro. Swapping the two would bring it back. The paper and picture were switched off
// during the result and have to be shown again.
void viru::startSecondTry() {
    BookV::showBackground = BookV::showPicture = true;
    RestartVIru();
    mProgress.ResetWordProgress();
    StartVIru();
}

void viru::creditLesson() {
    Duvazuz::SendReport(QZevent::EVENT_PLAYEDSTORY, std::to_string(PuxMain::GetLesson()));
    // Has to be read before the course moves on below; the video and the choice of the next scene
    // still need the half that was read.
    bookHalf = Curriculum::bookHalf;
    if (bookHalf == 2) {
        Curriculum::The->Increase("");
        if (mWholeBook) creditReinforcement(mFirstTry);
    } else if (earnsFastTrack(mProgress.score)) {
        Curriculum::The->fasttrackLesson();
    }
    MusicPlayer::PlayMusicTheme("none");
    Curriculum::The->Transition(false);
    Prefs::SetInt("sbre", 0);
    mProgress.ResetWordProgress();
}

void viru::leaveAfterMovie() {
    if (Teaching::working) return;
    // Set before the scene change so that a further step does not ask for it again.
    mResultState = ResultState::Left;
    Common::ChangeScene(sceneAfterStory(bookHalf, Curriculum::The->Mode));
}

void viru::RenderResult() {
    const storybot::Score& score = mProgress.score;
    // With 15 right and 5 wrong words the full count stands at 15 * 3.33 / 20, about 2.5 seconds
    // into the clip. The lower limit of 1 avoids dividing by zero.
    mStatusBarResult->animation().sample("Take 001", mBlockCnt * 3.33f / std::max(score.good + score.bad, 1));
    // Relies on the order of ResultState: from Movie on nothing more is drawn over the page.
    if (mResultState == ResultState::CoachIntro || mResultState >= ResultState::Movie) return;

    const auto at = [&](float y) { return compose(mAnchor->position() + Vec3(0, y, BookV::mDrawOffsetFont)); };
    const bool earnedCoin = mResultState == ResultState::PlayRewardMovie;
    if (earnedCoin) {
        // The score is empty when the visit went straight to the video, and then no coin is shown.
        if (score.good + score.bad > 0) draw::quad(AB::Load<Texture>("viru/coin"), at(0), Vec2(0.3f), kWhite, 0, 2);
        return;
    }
    const bool flashes = mResultState == ResultState::FlashResult && mCnt < kFlashSeconds;
    // One beat a second, between 0.92 and 1.08 of the star's size.
    const float beat = flashes ? 1 + 0.08f * std::sin(2 * kPi * mCnt) : 1;
    draw::quad(AB::Load<Texture>("viru/score_star"), at(0.125f), Vec2(0.33f * beat), kWhite, 0, 2);
    draw::text(std::to_string(mBlockCnt), at(0.113f), {.size = 0.095f, .anchor = Anchor::MiddleCenter, .bold = true},
               {}, 0, 3);
    // Shows the word counted last, which is one before mBlockCnt; at zero there is none yet.
    if (mResultState == ResultState::CoachCount && mBlockCnt > 0)
        draw::text(score.goodWords.at(mBlockCnt - 1), at(-0.105f),
                   {.size = 0.09f, .anchor = Anchor::MiddleCenter, .fit = true}, {0.45f, 0.13f}, 0, 3);
}

} // namespace blorvy
