#pragma once

#include "foundation/my_font.h"
#include "foundation/my_icon.h"
#include "stories/viewer/page_word.h"

#include <vector>

namespace blorvy {

/// The words of one page: read from its text, set line by line in a box, drawn by their flags and found under a tap.
class NewsText {
public:
    enum Justify { NewsTextJustify_NO, NewsTextJustify_Full, NewsTextJustify_Center };

    std::vector<NWord> mWords; ///< in reading order
    MyRect mRect;              ///< the box of the last layout
    Justify mJustify = NewsTextJustify_Center;
    bool mKeepDown = true; ///< the last line stands one font height above `mPY`, and the text grows upwards
    int numberOfLines = 0;

    /// Whether the character is punctuation that stands as a word of its own. Also true for 0.
    static bool IsSpecWord(int character);
    static bool IsTerminator(int character);
    static bool IsWovel(std::string_view text);

    void ReleaseWords() { mWords.clear(); }
    /// Appends the words of a page text. Macros give no words, "|" sets the terminator bit, "a_b" becomes "a-b".
    void LoadText(std::string_view text);
    /// Removes the words "/".
    void RemoveDummySpaces();
    /// Flags the words that are in the blank-separated list, whatever their case.
    void SetNotYetDecoded(std::string_view list);
    /// Shows that word and the punctuation that follows it.
    void UnhideIt(int index);

    /// Places the words. Those that do not fit become invisible, and the answer is then false.
    bool FormatIt(const MyFont& font, MyRect rect);
    /// How many words from `start` on make one line of `mRect`; 0 when the first is wider than the box.
    int GetWordsInLine(const MyFont& font, int start) const;
    int GetNumberOfLines() const { return numberOfLines; }

    struct Fonts {
        MyFont &main, &red, &black, &faint;
    };
    /// `phonemeMode` is the viewer's. The alphabet lessons draw nothing: their pictures show the letter.
    void RenderIt(const Fonts& fonts, int phonemeMode) const;
    void Execute(float dt);

    // Each gives -1 for none.
    /// The last word whose box holds the point of text space, hidden or not.
    int GetSelectedWord(float x, float y) const;
    int GetWordNdx(std::string_view word) const;
    int GetHighlightedWordNdx() const;

    int size() const { return static_cast<int>(mWords.size()); }
    /// The first word at or after `from` that is not punctuation.
    int nextSpokenWord(int from) const;

private:
    bool hasSpaceBefore(int index) const;
    float widthOf(const MyFont& font, int from, int to) const;
    void placeLine(const MyFont& font, int from, int to, float bottom);
};

} // namespace blorvy
