/*
 * Runs the letter overlay as a state machine that moves on and is drawn from onGui().
 * StartWithLetters() stores the letters and StartPaint() picks the first state for the current
 * one; the painting states own a Painter, the pumping states a Pump, and startNextLetter() leads
 * back to StartPaint() until the list is used up. A finished run, a skipped one and one with an
 * unusable letter all pass through Over(), which cleans up and then calls endFunc. mWorking falls
 * one step later, unless endFunc has started another run by then.
 */
#include "letters/overlay/overlay.h"

#include "coach/coach.h"
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "curriculum/curriculum.h"
#include "engine/ahead.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "foundation/assets.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "letters/overlay/painter.h"
#include "letters/overlay/pump.h"

#include <utility>

namespace blorvy {
namespace {

// Played through SoundManager and not through the coach, so the states that wait for it ask
// SoundManager about it.
constexpr const char* kPoppedLine = "sfx/coach/S_CMO_3";

// Repeats the first values given in the class; a value changed there has to be changed here too,
// or it holds only until the first scene ends.
const ResetAtEndOf kReset{Lifetime::Scene, [] {
                              IA::endFunc = nullptr;
                              IA::mBGScreen = true;
                              IA::SetScale(0.78f);
                              IA::alphabetBotActive = false;
                          }};

// Without a coach in the scene the line is dropped and the run goes on.
void say(const std::string& clip, const std::string& folder = "sfx/coach/") {
    if (Coach::The) Coach::The->Say(clip, folder);
}

/// The phoneme table's name for how a sound is written or said; the sound's own name when the table lacks it.
std::string nameOf(const std::string& sound, std::string (*lookUp)(const std::string&)) {
    const std::string name = Curriculum::IsPhoneme(sound) ? lookUp(sound) : "";
    return name.empty() ? sound : name;
}

} // namespace

// Both are defined here because the header only declares Painter and Pump, and the unique_ptr
// members need the complete types to destroy them.
IA::IA() = default;
IA::~IA() = default;

// The answer depends on a picture being found: "A" in "capital" asks for gfx/phonemes/a_big, in
// "lowercase" for gfx/phonemes/a. StartPaint() asks this for painting as well, so a letter without
// that picture is not painted either.
bool IA::CanPumpLetter(Text mode, Text letter) {
    const bool bySound = IATools::isPhonemeMode(mode);
    if (letter.empty() || (!bySound && mode != "capital" && mode != "lowercase")) return false;
    const std::string name =
        bySound ? nameOf(text::lower(letter), Curriculum::GetPhonemeDisplayName) : text::lower(letter);
    const bool found = AB::Find<Texture>("gfx/phonemes/" + name + (mode == "capital" ? "_big" : "")) != nullptr;
    if (!found) log::info("CanPumpLetter({}) = false", name);
    return found;
}

Rect IA::area() {
    // At the first scale of 0.78 this is a square with sides of 0.78 * 640 = 499.2, centred on the
    // screen.
    return Rect::around(kScreen.center(), Vec2(mScaleW, mScaleH) * 640.f);
}

// The painter outlives the painting and stays up through the pump's introduction, so the area
// becomes empty when the pump is made.
Rect IA::paintedLetter() {
    const IA* overlay = The.get();
    return overlay && overlay->mPainter && !overlay->mPump ? overlay->mPainter->letterArea() : Rect{};
}

void IA::onCreate() {
    The = this;
    guiDepth = kGuiDepth;
    mWorking = false;
}

// A scene that ends in the middle of a run drops endFunc without calling it, while the flags and
// the music are still put back. After Over() the manager's flag is left alone, as it has been
// lowered there already.
void IA::onDestroy() {
    if (mIAMode != State::AfterOver) QuestManagerFlags::mManagerEventPlay = false;
    if (mWorking) log::info("mWorking is TRUE... setting it FALSE");
    mWorking = false;
    endFunc = nullptr;
    hideSkipButton();
    restoreMusic();
}

void IA::StartWithLetters(Text aLetters, Text aMode, int paintPumpMode, bool enableSkip) {
    log::info("StartWithLetter(aLetters: {}, aMode: {}, paintPumpMode: {}, enableSkip: {})", aLetters, aMode,
              paintPumpMode, enableSkip ? "True" : "False");
    // Kept from the first start until restoreMusic(), so that a start during a run does not halve
    // twice: 0.8 becomes 0.4 and stays 0.4.
    if (!musicVolume) musicVolume = MusicPlayer::GetMusicVolume();
    MusicPlayer::SetMusicVolume(*musicVolume / 2);
    PaintPumpMode = paintPumpMode;
    mCurriculumMode = aMode;
    mLetterArray = text::words(aLetters);
    mTaskIndex = 0;
    mWorking = true;
    // Its pictures, the large backdrop among them, are read ahead once a pump is to come, and held until the overlay
    // ends: made ahead at the overlay's start, most of a scene held them for a pump that never came.
    if (mPumpPictures.empty() && (paintPumpMode != kPaintOnly || IATools::isPhonemeMode(aMode)))
        mPumpPictures = letters::Pump::pictures();

    hideSkipButton();
    // On a node of its own: the host may be listening for the message of another green arrow.
    if (enableSkip && !alphabetBotActive) green_button = scene::spawn<GreenButton>();
    if (green_button) green_button->mSendMessage = true;
    StartPaint();
}

void IA::StartPaint() {
    mPainter.reset();
    mPump.reset();
    // A letter that fails here ends the whole run, so the letters after it are not reached. The
    // index is tested first, which makes an empty list end the run as well.
    if (mTaskIndex >= mLetterArray.size() || !CanPumpLetter(mCurriculumMode, mLetterArray[mTaskIndex])) {
        mIAMode = State::Over;
        return;
    }
    const std::string& given = mLetterArray[mTaskIndex];
    mLetter = mLetter_sfx = text::lower(given);
    // A single letter given in upper case is shown so even in "lowercase": "A" counts as a
    // capital, "a" and "Sh" do not.
    isCapital = mCurriculumMode == "capital" || (given.size() == 1 && given != mLetter);
    if (IATools::isPhonemeMode(mCurriculumMode)) {
        // The clip's name has to be looked up first, since the next line replaces the sound's own
        // name with its spelling.
        mLetter_sfx = nameOf(mLetter, Curriculum::GetPhonemeSfxName);
        mLetter = nameOf(mLetter, Curriculum::GetPhonemeDisplayName);
        mIAMode = State::SayPumpIntro;
    } else {
        mIAMode = PaintPumpMode == kPumpOnly ? State::StartPump : State::PaintIntro;
    }
}

// True means that StartPaint() has chosen the next state, which may be Over; the caller must then
// leave mIAMode alone.
bool IA::startNextLetter() {
    if (++mTaskIndex >= mLetterArray.size()) return false;
    StartPaint();
    return true;
}

void IA::onGui() {
    // mEnding lets one more step through after Over(), and in that step advance() lowers mWorking.
    if (mIAMode == State::AfterOver && !mEnding) return;
    if (!Common::IsPaused() && !scene::isLoading()) advance();
    // While paused the overlay stands still but is still drawn, except when alphabetBotActive is
    // set.
    if (mIAMode == State::AfterOver || (Common::IsPaused() && alphabetBotActive)) return;

    if (mBGScreen) {
        Common::DrawFadeScreen();
        gui::blockTouches();
    }
    if (mPump)
        mPump->draw();
    else if (mPainter)
        mPainter->draw();
}

void IA::advance() {
    // Handled before the switch, so that a skip reaches Over() in the same step.
    if (green_button && green_button->mClicked) GreenButtonClicked();
    switch (mIAMode) {
    case State::PaintIntro: return introducePainting();
    case State::Paint: return paint();
    case State::LetterPaintOver: return finishPainting();
    case State::SayPumpIntro: return introducePump();
    case State::StartPump: return StartPumpLetter();
    case State::Pump:
        mPump->PumpLetter();
        if (mPump->isFinished()) mIAMode = State::PumpOutro;
        return;
    case State::PumpOutro: return finishPumping();
    case State::PumpWaitForCoach:
        if (!Coach::isBusy() && !SoundManager::IsPlaying(kPoppedLine)) mIAMode = State::Over;
        return;
    case State::Over: return Over();
    case State::AfterOver: mWorking = mEnding = false;
    }
}

std::string IA::shownLetter() const {
    return isCapital ? text::upper(mLetter) : mLetter;
}

void IA::introducePainting() {
    mPainter = std::make_unique<letters::Painter>(mLetter, isCapital);
    if (isCapital)
        say("S_U11");
    else
        say("_instruction_02", "sfx/");
    say("C_" + shownLetter(), "sfx/");
    mIAMode = State::Paint;
}

void IA::paint() {
    mPainter->PaintLetter();
    if (!mPainter->isFinished()) return;
    Common::PlaySFX("paint_letter_complete");
    say("_instruction_03", "sfx/");
    say("C_" + shownLetter(), "sfx/");
    mIAMode = State::LetterPaintOver;
}

// Waits for the coach's praise to end; the finished letter stays on the screen meanwhile.
void IA::finishPainting() {
    if (Coach::isBusy()) return;
    if (PaintPumpMode == kPaintAndPump)
        mIAMode = State::SayPumpIntro;
    else if (!startNextLetter())
        mIAMode = State::Over;
}

void IA::introducePump() {
    // After a burst the next sound's introduction waits here, so that the coach does not talk over
    // the popped line.
    if (SoundManager::IsPlaying(kPoppedLine)) return;
    say(mLetter.size() < 2 ? "Can_you_pop" : "Can_you_pop2");
    say("let's_make_the");
    say("lettersounds/c_" + mLetter_sfx);
    say("sound_together");
    mIAMode = State::StartPump;
}

// Waits at least one step and at most 20, then goes on even if reading has not finished. The count
// returns to 0 for the next letter's pump.
void IA::StartPumpLetter() {
    // A pump shows at once when its task starts, and its backdrop read in its first frame made that late: it waits a
    // few steps for what is being read ahead, which begins once a frame has been drawn since they were looked up.
    if ((mStepsWaitedForPictures == 0 || !ahead::isIdle()) && mStepsWaitedForPictures++ < kMostStepsWaitingForPictures)
        return;
    mStepsWaitedForPictures = 0;
    mPump = std::make_unique<letters::Pump>(shownLetter(), mLetter_sfx, IATools::SetupIA(mLetter, mCurriculumMode));
    mIAMode = State::Pump;
}

void IA::finishPumping() {
    SoundManager::Play(kPoppedLine);
    if (!startNextLetter()) mIAMode = State::PumpWaitForCoach;
}

// Everything is put back before the continuation runs, because StartWithLetters() reads the music
// volume and sets the state anew. endFunc is emptied before the call, so that a function stored by
// the continuation for its own run is kept.
void IA::Over() {
    log::info("Over()");
    mIAMode = State::AfterOver;
    mEnding = true;
    QuestManagerFlags::mManagerEventPlay = false;
    hideSkipButton();
    mPainter.reset();
    mPump.reset();
    restoreMusic();
    // It may start the next run.
    if (const auto continuation = std::exchange(endFunc, nullptr)) continuation();
}

// Skips all the letters that are left, not just the current one; endFunc still runs, through
// Over().
void IA::GreenButtonClicked() {
    if (mIAMode == State::AfterOver) return;
    log::info("green button pushed");
    hideSkipButton();
    if (Coach::The) Coach::The->Stop();
    mIAMode = State::Over;
}

void IA::hideSkipButton() {
    if (GreenButton* button = green_button.get()) button->node().destroyNow();
}

// Taking the volume out makes a second call do nothing, so Over() and onDestroy() may both call
// it.
void IA::restoreMusic() {
    if (const auto volume = std::exchange(musicVolume, std::nullopt)) MusicPlayer::SetMusicVolume(*volume);
}

} // namespace blorvy
