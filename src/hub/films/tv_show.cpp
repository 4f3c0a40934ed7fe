/*
 * Follows a film with a run of letters, sounds and words on a television, as a state machine that
 * advances with update(). The film's last frame leads to Start; each item then passes through
 * FadeIn, Wait and FadeOut and back to Start, until startItem() finds none left and turns to
 * Closing. One index, mItem, runs through the sounds and on into the words. Every change of state
 * goes through enter(), which restarts the timer that measures both the fades and the hold.
 */
#include "hub/films/tv_show.h"

#include "coach/coach.h"
#include "curriculum/curriculum.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "flow/settings.h"
#include "foundation/assets.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "hub/films/films.h"
#include "teaching/teaching.h"

namespace blorvy::hub {
namespace {

constexpr float kFadeSeconds = 0.2f;

/// The part of the show that a state belongs to; each item fades in and out within "the show".
std::string_view partOf(int state) {
    // Indexed by the order of State: 0 is Film, 1 to 4 are Start to FadeOut, 5 is Closing. A new
    // state needs its entry at the same place.
    constexpr std::string_view kParts[] = {"film", "show", "show", "show", "show", "closing line"};
    return kParts[state];
}

/// In the television's own plane, that wide, with the picture's proportions.
void hang(Node& screen, const TexturePtr& picture, float width, float height) {
    screen.setActive(picture != nullptr);
    if (!picture) return;
    screen.mesh = Mesh::quad();
    // Starts transparent; ShowFade() brings the alpha up during FadeIn.
    screen.materials = {Material::sprite(picture, kWhite.withAlpha(0))};
    screen.localScale = {width, width * picture->height() / picture->width(), 1};
    screen.localPosition.y = height;
}

} // namespace

std::string TvShow::wordsAnnouncement(size_t count) {
    return count == 1 ? "Transition_12_23_3_word" : "Transition_12_23_3_words";
}

TvShow::TvShow(FilmScript film, Programme programme) : Film(std::move(film)), mProgramme(std::move(programme)) {
    if (!mProgramme.teaches) return;
    mScript.pages = [] { return Teaching::GetMovieNames(); };
    mScript.toPages = {.who = "camera", .to = "campos_end", .call = [](Film& show) {
                           for (const char* shown : {"TVScreen", "TVScreenPic", "TVLogo", "book_show"})
                               show.actor(shown).setActive(false);
                       }};
}

void TvShow::onLastFrame() {
    actor("TVLogo").setActive(false);
    enter(State::Start);
}

void TvShow::enter(State state) {
    // Compares the names of the parts, not the states, so the round of four states for each item
    // adds nothing to the log.
    if (const std::string_view part = partOf(static_cast<int>(state)); part != partOf(static_cast<int>(mMode)))
        log::info("The television show goes on to its {}", part);
    mMode = state;
    mFadeTimer = 0;
}

void TvShow::update() {
    Film::update();
    // While paused the timer stands still, so a pause does not use up an item's hold.
    if (isOver() || isShowingPages() || Common::IsPaused()) return;
    mFadeTimer += Time::delta();
    switch (mMode) {
    case State::Film: break;
    case State::Start:
        if (!Coach::isBusy()) startItem();
        break;
    case State::FadeIn:
        ShowFade(mFadeTimer / kFadeSeconds);
        if (mFadeTimer < kFadeSeconds) break;
        sayItem();
        enter(State::Wait);
        break;
    case State::Wait:
        if (!Coach::isBusy() && mFadeTimer >= mProgramme.holdSeconds) enter(State::FadeOut);
        break;
    case State::FadeOut:
        ShowFade(1 - mFadeTimer / kFadeSeconds);
        if (mFadeTimer < kFadeSeconds) break;
        // True once, when the last sound has faded out: with 3 sounds, as mItem turns from 2 to 3.
        // Start then waits for the coach to finish this announcement before the first word
        // appears.
        if (++mItem == mProgramme.mAllPhoneme.size() && !mProgramme.mAllWords.empty())
            Coach::The->Say(wordsAnnouncement(mProgramme.mAllWords.size()));
        enter(State::Start);
        break;
    case State::Closing:
        if (!Coach::isBusy()) finishShow();
        break;
    }
}

const std::string& TvShow::item() const {
    return isAtWord() ? mProgramme.mAllWords[mItem - mProgramme.mAllPhoneme.size()] : mProgramme.mAllPhoneme[mItem];
}

void TvShow::startItem() {
    // Has to come before any use of item(), which would index past the end of the words here.
    if (mItem == mProgramme.mAllPhoneme.size() + mProgramme.mAllWords.size()) {
        actor("TVLogo").setActive(true);
        if (!mProgramme.closingLine.empty()) Coach::The->Say(mProgramme.closingLine, kLines);
        return enter(State::Closing);
    }
    const TexturePtr picture = isAtWord() ? Common::getWordTexture(item(), true) : nullptr;
    // A null picture hides this node, so a sound, or a word without a picture, does not keep the
    // previous word's. The word's other texture then gets the middle of the screen and more width.
    hang(actor("TVScreenPic"), picture, 2.3f, 0.75f);
    if (isAtWord())
        hang(actor("TVScreen"), Common::getWordTexture(item()), picture ? 3.7f : 5, picture ? -1.1f : 0);
    else
        hang(actor("TVScreen"), Common::GetPhonemeTex(item()), 4, 0);
    perform({.who = "pux", .act = mItem % 3 == 2 ? "clap" : "nod"});
    enter(State::FadeIn);
}

void TvShow::sayItem() const {
    Coach& coach = *Coach::The;
    if (mProgramme.namesLetters) {
        coach.Say("pause");
        return coach.Say("letternames/c_" + item());
    }
    // Sounds must leave here, because the unsigned subtraction below would wrap round for them.
    if (!isAtWord()) return coach.Say("lettersounds/c_" + DataSet::GetPostFixSfx(item()), false);

    const size_t word = mItem - mProgramme.mAllPhoneme.size();
    for (const auto& [first, rime] : mProgramme.rimes) {
        if (first != word) continue;
        coach.Say("ModeC_11_20_09 1");
        coach.Say("lettersounds/c_" + DataSet::GetPostFixSfx(rime), false);
        coach.Say("pause");
    }
    coach.Say("coachwords/Cwords_" + item(), false);
    // Its meaning, from the clips of the learner's own language, where there is one: a word that the vocabulary has
    // no meaning for is said once, not once more in English.
    const std::string meaning = "coachwords/Cwords_" + item();
    if (Curriculum::vocabularyModeEnabled &&
        assets::findClip("sfx_" + LocaleSettings::ORIGINAL_LANGUAGE + "/coach/" + meaning)) {
        coach.Say("pause");
        coach.SayVocab(meaning, true);
    }
    if (const std::string definition = "definitions/definition_" + item();
        AB::Find<AudioClip>(kCoachLines + definition))
        coach.Say(definition);
}

void TvShow::ShowFade(float opacity) const {
    // The clamp takes up the overshoot of the last frame: 0.25 s into a fade of 0.2 s gives 1.25,
    // shown as 1.
    for (const char* screen : {"TVScreen", "TVScreenPic"})
        actor(screen).forEachMaterial([=](Material& material) { material.color.a = clamp01(opacity); });
}

void TvShow::finishShow() {
    showPages();
    // The arrow that skipped the show skips the pages too.
    if (isShowingPages()) arrow().mClicked = false;
}

void TvShow::GreenButtonClicked() {
    isShowingPages() ? MovieOver() : finishShow();
}

} // namespace blorvy::hub
