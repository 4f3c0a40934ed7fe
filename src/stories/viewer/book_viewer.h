#pragma once

#include "coach/sfx_player.h"
#include "stories/story_script.h"
#include "stories/viewer/page_text.h"
#include "stories/viewer/time_codes.h"

namespace blorvy {

struct Book {
    /// Null for a text that is no book's short id.
    static std::unique_ptr<StoryScript> GetBook(std::string_view storyName) { return StoryScript::load(storyName); }
};

struct StoryBotFlags {
    static inline bool viruActive = false; ///< the story bot's scene runs
};

/// Shows one page of a book, reads it aloud word by word and answers taps on its words. A plain member of its owner.
///
/// Set `mPhonemeMode`, `SentenceSegmentation` and the page offsets, call `Init`, set the draw depths; then
/// `SetPageText` for each page, and `RenderText` and `Execute` in each step. Everything is drawn unturned from the
/// origin of the matrix given, for a camera that looks along +z. The sheet is 0.512 square; a page whose text is too
/// long for its box is set smaller, and the picture keeps its proportions and stays clear of the text.
class BookV : public BookDrawDepths {
public:
    static inline bool showBackground = true; ///< the sheet, and with it the picture
    static inline bool showPicture = true;

    /// 1 splits the lesson's words into letters, 2 is word building or rhyme, 3 word recognition, 4 a check.
    int mPhonemeMode = 0;
    std::string mStoryName; ///< the book's short id
    SfxPlayer mSfxPlayer;   ///< its folder is the book's word clips; owners play their own clips on it too
    MyFont mFont, mFontB, mFontBlack, mFontInv; ///< blue, red, ink, faint
    NewsText mNewsText;                         ///< the page as written
    NewsText mPhonemesText;                     ///< the letter-split page, in phoneme mode 1
    int mAllWords = 0;                          ///< of the book half; of the whole book in a reinforcement lesson
    std::vector<std::string> mCapitalLetterProblem;

    float mPageBackgroundX = 0, mPageBackgroundY = 0; ///< where the sheet and its picture are centred
    float mPageBackgroundYMul = 1;                    ///< of the height of the picture's box
    float mBgrScX = 0.7f, mBgrScY = 0.7f;             ///< the story bot's picture box on a page of over two lines

    bool SentenceSegmentation = false; ///< `ReadIt` reads one sentence
    int SegmentationStopIndex = 0;     ///< where the next sentence starts; set it to 0 for a new page
    int mReadNdx = -1;                 ///< the word being read
    bool mBlockingSFX = false;         ///< the capital-letter hint is playing; a read waits for it
    int mCapitalLetterHandle = -1;     ///< its voice in `mSfxPlayer`

    BookV() = default;
    BookV(const BookV&) = delete;
    BookV& operator=(const BookV&) = delete;

    // The book and its pages (book_viewer.cpp)

    /// An id that names no book gives a book without pages. `fontScale` is in text space for each pixel of the font.
    void Init(const std::string& story, Vec2 fontScale);
    const StoryScript& GetScript() const { return mStoryScript; }
    std::string GetPageAction(int page, int ndx) const { return mStoryScript.GetPageAction(page, ndx); }
    /// With its marks and macros; "" past the last page.
    std::string GetPageText(int page) const { return mStoryScript.GetPageText(page); }
    const std::string& GetStoryName() const { return mStoryScript.GetStoryName(); }
    const std::string& GetStoryNameSfx() const { return mStoryScript.GetStoryNameSfx(); }
    /// The text with single blanks and its macros resolved. Adds to `mCapitalLetterProblem`.
    std::string ResolveMacro(std::string_view text);
    bool isNewWord(const std::string& word) const;

    /// Lays the page out afresh, which ends a read of the page before.
    void SetPageText(int page, MyRect rect);
    void SetPageTextForBook(int page, MyRect rect) { SetPageText(page, rect); }
    /// Has the pictures that `page` shows read ahead, for a page that shows a while later; `SetPageText` does so for
    /// the page after its own.
    void preparePage(int page) const;
    /// Nothing is left to do after `SetPageText`.
    void FormatActNT(int /*page*/, MyRect) {}
    NewsText& GetActNT() { return mPhonemeMode == 1 ? mPhonemesText : mNewsText; }
    int GetNumberOfLines() const { return numOfLines; }
    /// Marks the words by the learner's progress in the mode with that name (progress_marks.cpp).
    void HideNotTrophied(const std::string& mode);
    /// Also makes the matrix that of `MyIcon`.
    void RenderText(const Mat4& matrix, bool withPagePicture = true);

    // Reading aloud (reading.cpp)

    /// Does nothing while the game is paused.
    void Execute(float dt);
    void ReadIt();
    bool IsReading() const { return mReadNdx != -1; }
    bool IsPlayingAny() const { return mSfxPlayer.IsPlayingAny(); }
    void PauseAll() { mSfxPlayer.PauseAll(); }
    void UnPauseAll() { mSfxPlayer.UnPauseAll(); }
    /// With `readOn`, the end of the clip continues the read.
    void SayWord(const NWord& word, bool readOn);
    /// `index` counts in `mNewsText`.
    void DanceWord(int index);
    /// The index in the active layout of the word at that point of text space, or -1. It is highlighted, and with
    /// `mouseDown` it is also said, swells and sparkles.
    int HighlightText(float x, float y, bool mouseDown);
    /// Plays the hint about capital letters when the two words differ in case alone and the page lists `word`.
    bool CheckCapitalizedProblem(const std::string& targetWord, const std::string& word);
    /// From now on the words dance at the time codes of that narration clip, which the owner plays.
    void followNarration(const std::string& clip);

private:
    struct Narration {
        std::string clip;
        float time = 0;
        int code = 0, word = 0;
    };

    void splitIntoLetters();
    void fitText(MyRect rect);
    void LoadPageBackground(int page);
    /// The page's own picture's name; "" for a page that the book lacks.
    std::string pagePicture(int page) const;
    bool Callback();
    bool endsSentence(int index) const;
    /// Says the first word from `index` on; false when there is none.
    bool readFrom(int index);
    void HighlightText(float dt);

    StoryScript mStoryScript;
    std::optional<TimedSFX> mTimedSFX;
    std::optional<Narration> mNarration;
    Vec2 mFontScale{0};
    int numOfLines = 0;
    bool mHasPage = false;
    MyIcon mPageBackground, mPageBackgroundWhite;
    float mPictureY = 0;
};

} // namespace blorvy
