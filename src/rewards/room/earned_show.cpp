/*
 * Plays the show in which earned items fly out of the pux's backpack onto the open book. The
 * constructor turns the items into icons and sends the book to the table in kEarnedWords mode;
 * update() then advances the show whenever the book reports a page ready. scanPage() walks the
 * page in reading order and puts flights and spoken sounds on one timeline, mDelay, which
 * SniffedWordManager plays. When it is done, GoNextPage() hands control back to the book until the
 * next page is ready. EndSniff() must follow the closing, for it records the result.
 */
#include "rewards/room/earned_show.h"

#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/locale.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr float kBeat = 0.5f;       ///< from one word of a page to the next
constexpr float kLinger = 0.8f;     ///< a finished page stays in view
const Vec3 kArc{0.6f, 0.9f, -1.9f}; ///< in mid-flight an item is in front of the pux, not behind its head
const std::string kSoundFolder = "sfx/coach/lettersounds/";

const char* introClip() {
    const int lesson = PuxMain::GetLesson();
    const std::string mode = PuxMain::GetActualLessonModeString(lesson);
    if (mode == "capital" || mode == "lowercase") return "Rbookintro_m1";
    if (mode == "phoneme" && lesson >= 3) return "Rbookintro_m3";
    return mode == "wordbuilding" ? "Rbookintro_m4" : "Rbookintro_m5";
}

// Uses the same limit as the book does: with targetPageNum 8, page 5 is the first one past the
// half. It is asked only when nothing flies onto the page, so a later page that receives an item
// is still played.
bool isPastFirstHalf(int page) {
    const int lesson = PuxMain::GetLesson();
    return lesson >= 3 && Curriculum::bookHalf == 1 && page > Prefs::GetInt("targetPageNum") / 2 &&
           PuxMain::GetActualLessonModeString(lesson) != "phoneme";
}

/// Of the letters that write one sound together, only the first is sounded out.
bool beginsItsSound(const NWord& letter) {
    if (!letter.phoneme()) return false;
    const std::string& links = DataSet::Words.at(letter.mRealWord).Links;
    // Letters that share a character in Links share a sound. Were the Links of a four-letter word
    // "aabc", the search for its second letter would find index 0, not 1, so that letter stays
    // silent, while the third is found at its own index 2.
    return links.find(links.at(letter.mLinkIndex)) == static_cast<size_t>(letter.mLinkIndex);
}

} // namespace

// An empty result means that there is no show: rewardroom::start() then leaves the page button
// visible and the book free for other uses.
std::vector<std::string> EarnedShow::inBackPack() {
    const int lesson = PuxMain::GetLesson(), mode = PuxMain::GetModeI();
    if (mode == Curriculum::eRhyme || mode == Curriculum::eSentenceBuilding) return {};
    if (lesson == 1 || lesson == 2) return Curriculum::The->GetPainted(lesson == 1 ? "capital" : "lowercase");
    return Curriculum::The->GetRewarded();
}

// The book must have run its start() before this, because AddWord() chooses the kind of icon by
// mPhonemeMode. The flights' starting point is worked out once, from where the pux stands now.
EarnedShow::EarnedShow(const std::vector<std::string>& items, RRBook& book, Node& pux)
    : mBook(book), mPux(pux), sPos(pux.toWorld({0, 0.9f, 0.8f})),
      mWordFolder("viru/" + StoryFolders::GetStoryPath(0) + "/words/") {
    for (const std::string& item : items) AddWord(item);
    mSniffMan.Init(0.95f, 0.8f, 3, 3);
    book.SetMode(RRBook::kEarnedWords);
    book.ToTable();
}

void EarnedShow::AddWord(const std::string& item) {
    // Every mode but 1 treats the item as a whole word, whose text is also the name of its sound
    // clip.
    if (mBook->mPhonemeMode != 1)
        return words.push_back({"gfx/words/word_" + item + ".picture", item, item, mWordFolder});

    const int lesson = PuxMain::GetLesson();
    const auto phoneme = DataSet::Phonemes.find(item);
    if (phoneme == DataSet::Phonemes.end()) return log::warning("The earned sound {} is unknown", item);
    // A capital gets its own picture: "A" gives "gfx/phonemes/a_big", "a" gives "gfx/phonemes/a".
    const auto pictureOf = [](const std::string& text) {
        const std::string small = text::lower(text);
        return "gfx/phonemes/" + small + (small[0] == text[0] ? "" : "_big");
    };
    const DataSet::List& sightWords = DataSet::ofLesson(lesson).StorySightWords;
    if (lesson < 3) {
        const std::string letter = lesson == 1 ? text::upper(item) : text::lower(item);
        // Below lesson 3 the case follows the lesson, not the item, so "a" becomes the icon "A" in
        // lesson 1. From lesson 3 on, an item listed among the story's sight words gets no icon.
        words.push_back({pictureOf(letter), letter, "c_" + letter, "sfx/coach/letternames/"});
    } else if (std::count(sightWords.begin(), sightWords.end(), item) == 0) {
        const Phoneme& row = phoneme->second;
        words.push_back({pictureOf(row.PostFixGfx), item, "c_" + row.PostFixSfx, kSoundFolder});
    }
}

void EarnedShow::update() {
    mSniffMan.mSfxPlayer.CheckPause();
    if (!Common::IsPaused()) {
        animatePux();
        if (mBook->IsPageOk()) runPage();
        mSniffMan.Execute(Time::delta());
    }
    mSniffMan.RenderIt();
}

void EarnedShow::animatePux() {
    Animation& animation = mPux->animation();
    // The shaking goes on while the book glides and its title is read. The first frame with the
    // book opening breaks it off for one "backpacktake", after which the shaking returns.
    if (mNeedBackpack && mBook->IsBookOpening()) {
        mNeedBackpack = false;
        animation.crossFade("backpacktake");
    } else if (!animation.isPlaying()) {
        animation["backpackshake"].speed = 0.5f;
        animation.play("backpackshake");
    }
}

// Runs only while the book is in State_Play. GoNextPage() takes it out of that state at once, so
// WaitForPage scans each page a single time, after the turn has ended.
void EarnedShow::runPage() {
    switch (mPhase) {
    case Phase::Intro:
        mBook->Say(introClip());
        RRBook::SetCamera(RRBook::kShowView, 1);
        mPhase = Phase::Introducing;
        return;
    case Phase::Introducing:
        if (!mBook->IsPlayingAny()) mPhase = Phase::WaitForPage;
        return;
    case Phase::WaitForPage:
        if (scanPage()) {
            mBook->SetTurnPageSpeed(2);
            mLinger = kLinger;
            mPhase = Phase::Flying;
            return;
        }
        // The scan may have queued sounds although nothing flies; without this they would be heard
        // over the skipped page.
        mSniffMan.Clear();
        mBook->SetTurnPageSpeed(4);
        if (isPastFirstHalf(mBook->GetActPage())) {
            log::info("Nothing flies onto page {}, past the half of the book played: the book closes",
                      mBook->GetActPage());
            return mBook->CloseBook();
        }
        log::info("Nothing flies onto page {}: it is skipped", mBook->GetActPage());
        return mBook->GoNextPage();
    case Phase::Flying:
        // The linger time starts to run only once the last icon is gone, because the second test
        // is not reached before that.
        if (!mSniffMan.IsEmpty() || (mLinger -= Time::delta()) > 0) return;
        mBook->GoNextPage();
        mPhase = Phase::WaitForPage;
    }
}

/// Schedules the page's flights and sounds; false when nothing flies.
bool EarnedShow::scanPage() {
    // The books of letters hold letters, not words: their A is no article "a".
    const bool knowsSightWords = PuxMain::GetLesson() >= 3 && PuxMain::GetModeI() <= Curriculum::eWordBuilding;
    const std::vector<NWord>& page = mBook->pageWords();
    bool flies = false;
    // The first sound starts after 0.6 seconds, and each entry moves the mark on.
    mDelay = 0.1f + kBeat;
    for (int index = 0; index < std::ssize(page); ++index) {
        const NWord& word = page[index];
        const bool isLetter = word.mLinkIndex != -1;
        if (word.isPunctuation()) {
            mDelay += kBeat;
        } else if (knowsSightWords && RRBook::isSightWord(word)) {
            // A sight word split into letters is said once, at its letter 0; an undivided word has
            // index -1 and passes too.
            if (word.mLinkIndex <= 0) sayWord(isLetter ? word.mRealWord : word.mWord);
        } else {
            // The count is read afresh in each test, since flyOnto() may have claimed the word in
            // between. What an item flies onto is not sounded a second time; a letter's whole word
            // is still said at its end.
            if (word.mUserCnt == 0) flies |= flyOnto(index);
            if (word.mUserCnt == 0 && !isLetter) sayWord(word.mWord);
            if (word.mUserCnt == 0 && beginsItsSound(word))
                schedule({.sound = "c_" + word.mPhonemeSfx, .folder = kSoundFolder}, -1);
            // After its last letter: counted by sounds, "ship" would be said before its "p".
            if (isLetter && word.mLinkIndex + 1 == std::ssize(word.mRealWord)) sayWord(word.mRealWord);
        }
    }
    return flies;
}

bool EarnedShow::flyOnto(int index) {
    const NWord& word = mBook->pageWords()[index];
    // Compared in lower case because the icons of lesson 1 are capitals. The icons stay in the
    // list, so one item can fly again on later pages.
    const std::string key = text::lower(RRBook::soundOf(word)), name = text::lower(word.GetRealPhoneme());
    for (const Icon& icon : words) {
        if (const std::string item = text::lower(icon.text); item != key && item != name) continue;
        mBook->claim(index, icon.text);
        schedule(icon, index);
    }
    return word.mUserCnt != 0;
}

/// Each sound has its beat, or as much longer as it needs not to run into the next.
void EarnedShow::schedule(const Icon& icon, int wordIndex) {
    // An entry without a word starts and ends at the backpack and serves only for its sound.
    const Vec3 end = wordIndex < 0 ? sPos : mBook->GetWordPos(wordIndex);
    mSniffMan.AddIcon(mDelay, sPos, end, icon.picture, icon.sound, icon.folder, wordIndex, true);
    mSniffMan.mIcons.back().mDiff += kArc;
    const ClipPtr clip = AB::Find<AudioClip>(Locale::GetSfxPath(icon.folder + icon.sound));
    // A clip of 0.8 seconds takes 0.85, one of 0.3 seconds still takes the full beat of 0.5, and a
    // clip that is not found counts as 0 and takes the beat.
    mDelay += std::max(kBeat, clip ? clip->length() + 0.05f : 0);
}

void EarnedShow::EndSniff() {
    mBook->CloseBook();
    mBook->SetMode(RRBook::kReading);
    RRBook::SetCamera(RRBook::kRoomView, 1.5f);
    mPux->animation().crossFade("idle");
    const std::string& mode = Curriculum::The->Mode;
    // Apart from the vocabulary modes, the name is the one layOutPage() passes to
    // HideNotTrophied(), so the two must stay the same.
    Curriculum::The->SetTrophied(mode == "vocabulary" || mode == "vocabularyexam" ? mode : mBook->GetModeName());
}

} // namespace blorvy
