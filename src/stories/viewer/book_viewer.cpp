/*
 * Turns a page of a story script into laid-out text with a picture above it. Init loads the
 * script, sounds and fonts; SetPageText then resolves the page's macros, splits words into letters
 * in phoneme mode, shrinks the fonts until the text fits, and only after that sizes the picture,
 * which depends on the number of lines and on where the text begins. RenderText draws what these
 * steps left behind.
 */
#include "stories/viewer/book_viewer.h"

#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/palette.h"
#include "profile/pux_main.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr float kFullBox = 0.512f; ///< the side of a picture's box at the factor 1
constexpr float kMargin = 0.012f;  ///< kept between the picture and the edge of the sheet
// Sixteen steps of 0.95 bring the font down to about 0.44 of its size.
constexpr int kMostShrinks = 16;

// These flags are static and outlive the reader that changed them; without the reset, a background
// hidden for a result would stay hidden in the next scene.
const ResetAtEndOf kReset{Lifetime::Scene, [] {
                              BookV::showBackground = BookV::showPicture = true;
                              StoryBotFlags::viruActive = false;
                          }};

/// The paper that every page is printed on: the story bot's, or a book's.
const char* paperPicture() {
    return StoryBotFlags::viruActive ? "viru/whitebg" : "viru/ios_book_page";
}

} // namespace

// A story without a script gets an empty one, so it has no pages and no pictures.
void BookV::Init(const std::string& story, Vec2 fontScale) {
    mStoryName = story;
    const auto script = Book::GetBook(story);
    mStoryScript = script ? std::move(*script) : StoryScript();
    SegmentationStopIndex = 0;
    showBackground = showPicture = true;

    const auto wordsOf = [&](int half) { return Common::TryParseInt(mStoryScript.GetAllWords(half)); };
    // A reinforcement lesson reads both halves in one go, so with 40 and 45 words its total is 85.
    // The story bot's status bars take this total as full.
    mAllWords = DataSet::ofLesson(PuxMain::GetLesson()).mIsReinforcementLesson ? wordsOf(1) + wordsOf(2)
                                                                               : wordsOf(Curriculum::bookHalf);
    mSfxPlayer.Init("viru/" + story + "/words/");
    mTimedSFX = TimedSFX::LoadTimedSFX("viru/" + story + "/timecodes");

    mFontScale = fontScale;
    for (MyFont* font : {&mFont, &mFontB, &mFontBlack, &mFontInv}) {
        font->Load("C_font_secunder", fontScale);
        font->mLYD = -0.004f;
        font->sortOrder = 1;
    }
    if (PuxMain::GetModeI() != Curriculum::eWordRecognition) mFont.SetColor(0, 0.45f, 0.745f, 1);
    mFontB.SetColor(0.85f, 0, 0, 1);
    mFontBlack.SetColor(ui::kInk);
    mFontInv.SetColor(0, 0, 0, 0.25f);
}

// A macro runs from a word starting with @ to the next such word, or to the end of the text if
// none follows. "Hi @1 x @1 there" becomes "Hi Pux Name there"; "@4 The @4 cat" puts "The" on
// mCapitalLetterProblem and shows only "cat". Other macros are shown as they stand, marks
// included. The list is only added to here; SetPageText clears it.
std::string BookV::ResolveMacro(std::string_view source) {
    // The text ends at the first control character. The unsigned type matters: as signed values,
    // the bytes of accented letters could be negative and would cut the text short.
    const auto control = std::find_if(source.begin(), source.end(), [](unsigned char c) { return c < ' '; });
    const std::vector<std::string> words = text::words({source.begin(), control});
    std::vector<std::string> shown;
    for (auto word = words.begin(); word != words.end();) {
        if (!word->starts_with('@')) {
            shown.push_back(*word++);
            continue;
        }
        const auto close = std::find_if(word + 1, words.end(), [](const std::string& w) { return w.starts_with('@'); });
        const auto after = close == words.end() ? close : close + 1;
        if (word->starts_with("@1"))
            shown.push_back("Pux Name");
        else if (word->starts_with("@4"))
            mCapitalLetterProblem.insert(mCapitalLetterProblem.end(), word + 1, close);
        else
            shown.insert(shown.end(), word, after);
        word = after;
    }
    return text::join(shown, " ");
}

bool BookV::isNewWord(const std::string& word) const {
    return listHolds(DataSet::ofLesson(PuxMain::GetLesson()).StoryNewWords, word);
}

// The order matters: the macros refill the list cleared here, the split has to come before the
// layout, and the background reads the lines and word positions that fitText leaves.
void BookV::SetPageText(int page, MyRect rect) {
    mReadNdx = -1;
    mNarration.reset();
    mCapitalLetterProblem.clear();
    mNewsText.ReleaseWords();
    mNewsText.LoadText(ResolveMacro(GetPageText(page)));
    if (mPhonemeMode == 1) splitIntoLetters();
    fitText(rect);
    numOfLines = GetActNT().GetNumberOfLines();
    LoadPageBackground(page);
}

// Builds the phoneme text from the page's words. "cat" becomes three entries, with mLinkIndex 0, 1
// and 2, that share the mPhonemeWordNdx of their word; words that are not to be sounded out stay
// whole. Tokens starting with # are left out, but the index still counts them, so it fits
// mNewsText.
void BookV::splitIntoLetters() {
    const int lessonNumber = PuxMain::GetLesson();
    const DataSet& lesson = DataSet::ofLesson(lessonNumber);
    mPhonemesText.ReleaseWords();
    for (int index = 0; index < mNewsText.size(); ++index) {
        NWord token = mNewsText.mWords[index];
        if (token.mWord.starts_with('#')) continue;
        if (!token.isPunctuation()) {
            token.mPhonemeWordNdx = index;
            if (lessonNumber < 3)
                token.mPhonemeSfx = text::lower(token.mWord);
            else if (DataSet::Words.contains(token.mWord))
                token.mRealWord = token.mWord;
            else {
                log::info("missing word : {}", token.mWord);
                // Falls back to small letters, which finds a word that is capitalised only on the
                // page.
                token.mRealWord = text::lower(token.mWord);
            }
        }
        const std::string& key = token.mRealWord;
        // A sight word such as "a" or "the" is read whole: its letters do not say their sounds in it.
        if (!DataSet::Words.contains(key) || !listHolds(lesson.WordsWordRecognition, key) ||
            lesson.WordsNotYetDecodable.contains(key) || DataSet::Words.at(key).isRealSightWord()) {
            mPhonemesText.mWords.push_back(std::move(token));
            continue;
        }
        // Each letter starts as a copy of its word. Its text and place are set before the sound is
        // looked up, and a letter without a phoneme keeps the word's mPhonemeSfx.
        for (int place = 0; place < std::ssize(token.mWord); ++place) {
            NWord& letter = mPhonemesText.mWords.emplace_back(token);
            letter.mWord = token.mWord.substr(place, 1);
            letter.mLinkIndex = place;
            if (const Phoneme* sound = letter.phoneme()) letter.mPhonemeSfx = sound->PostFixSfx;
        }
    }
    mPhonemesText.RemoveDummySpaces();
}

// Lays the text out at the full scale, then at 0.95, 0.9025 and so on until it fits. After the
// last shrink the layout is kept even if it is still too large.
void BookV::fitText(MyRect rect) {
    NewsText& layout = GetActNT();
    const std::vector<NWord> fresh = layout.mWords;
    Vec2 scale = mFontScale;
    for (int shrinks = 0;; ++shrinks, scale *= 0.95f) {
        // The fonts are scaled together because the layout is measured with mFont alone.
        for (MyFont* font : {&mFont, &mFontB, &mFontBlack, &mFontInv}) font->SetScaleFull(scale.x, scale.y);
        if (layout.FormatIt(mFont, rect) || shrinks == kMostShrinks) return;
        // Each try starts again from the words as they were before the layout.
        layout.mWords = fresh;
    }
}

// Gives an empty name outside the book, so preparing the page after the last one looks up no
// picture.
std::string BookV::pagePicture(int page) const {
    return page < 1 || page > mStoryScript.pageCount() ? "" : "viru/" + mStoryName + "/p" + std::to_string(page);
}

void BookV::preparePage(int page) const {
    // Looked up, each is read on the thread of work ahead while the frames go on; looked up by the step that showed
    // it, the frame waited for that thread, as long as 12 ms for the first page's two.
    AB::Find<Texture>(paperPicture());
    if (const std::string picture = pagePicture(page); !picture.empty()) AB::Find<Texture>(picture);
}

void BookV::LoadPageBackground(int page) {
    mHasPage = true;
    Vec2 box(0.95f, 0.95f * mPageBackgroundYMul);
    if (StoryBotFlags::viruActive) {
        box = numOfLines > 2 ? Vec2(mBgrScX, mBgrScY) : Vec2(0.95f);
        mPageBackgroundWhite.Init(0.98f, 0.95f, paperPicture());
    } else {
        mPageBackgroundWhite.Init(1, 1, paperPicture());
    }
    box *= kFullBox;
    mPageBackgroundWhite.sortOrder = -2;
    preparePage(page + 1);

    // The page before's picture shows no more: the driver held each page's picture, whole, until ten seconds after its
    // last drawing, three of them at the book's peak.
    if (const TexturePtr& before = mPageBackground.texture();
        before && before->name() != text::lower(pagePicture(page)))
        before->giveBack();
    // Cleared before the range test, so a page outside the book shows no picture left from the
    // page before.
    mPageBackground = {};
    if (page < 1 || page > mStoryScript.pageCount()) return;
    mPageBackground.Init(1, 1, pagePicture(page));
    mPageBackground.sortOrder = -1;

    const float top = std::min(mPageBackgroundY + mPageBackgroundWhite.mSize.y / 2 - kMargin,
                               StoryBotFlags::viruActive ? 1 : mPageBackgroundY + box.y / 2);
    float bottom = top - box.y;
    // From lesson 3 on the picture ends where the first word begins. The line count also guards
    // front() against a page without words.
    if (numOfLines > 0 && PuxMain::GetLesson() >= 3) bottom = std::max(bottom, GetActNT().mWords.front().mY1);
    Vec2& size = mPageBackground.mSize;
    // Keeps the proportions: a 0.5 by 0.4 picture with room for 0.4864 by 0.3 takes the smaller
    // factor, 0.75, and becomes 0.375 by 0.3. If the text reaches above the top, the factor is 0
    // and the picture vanishes instead of being turned over.
    size *= std::max(0.f, std::min(box.x / size.x, (top - bottom) / size.y));
    mPictureY = top - size.y / 2;
}

// Draws nothing until a page has been set. The paper lies lowest, then the picture, then the text,
// by their sortOrder of -2, -1 and 1; hiding the background hides the picture too.
void BookV::RenderText(const Mat4& matrix, bool withPagePicture) {
    if (!mHasPage) return;
    MyIcon::SetIconMtx(matrix);
    if (withPagePicture && showBackground) {
        mPageBackgroundWhite.Render(mPageBackgroundX, mPageBackgroundY, mDrawOffsetBackground);
        if (showPicture) mPageBackground.Render(mPageBackgroundX, mPictureY, mDrawOffsetBackground);
    }
    for (MyFont* font : {&mFont, &mFontB, &mFontBlack, &mFontInv}) font->SetTextMtx(matrix);
    GetActNT().RenderIt({mFont, mFontB, mFontBlack, mFontInv}, mPhonemeMode);
}

} // namespace blorvy
