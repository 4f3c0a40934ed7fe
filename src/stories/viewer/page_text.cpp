/*
 * Turns a page's text into a flat list of word and punctuation tokens, breaks the list into lines,
 * and draws and searches it. `LoadText` fills `mWords` and sets the flags that say which way a
 * mark clings; `hasSpaceBefore` reads them, and measuring, breaking and placing lines all rest on
 * it. `FormatIt` has to run before `RenderIt` and `GetSelectedWord`, because both use the boxes
 * that it stores in the words. Swells and dances are added only while drawing, so they never move
 * a box.
 */
#include "stories/viewer/page_text.h"

#include "engine/text.h"
#include "profile/pux_main.h"

#include <algorithm>
#include <utility>

namespace blorvy {
namespace {

enum BarColour { kRedBar = 1, kBlackBar = 3, kPaleBar = 4 };

// The text comes in byte by byte, while the list in `IsSpecWord` also holds values above 127.
// Without the range test the second byte of "Ó" (0xC3 0x93) would match 0x93 and tear the letter
// in two.
bool isMark(char character) {
    // A byte above 127 is part of a longer character.
    return static_cast<unsigned char>(character) < 128 && NewsText::IsSpecWord(character);
}

/// Just under the baseline of a line whose box starts at `bottom`.
void underline(const NWord& word, float left, float right, float bottom, BarColour colour) {
    // For a word box 0.12 high the bar is centred 0.0204 above `bottom`; the thickness passed on
    // is 0.0008, which is drawn as 0.0096.
    const float height = word.mY1 - word.mY0, middle = bottom + 0.17f * height;
    const float thickness = 0.08f * height / 12; // the kit draws bars twelve times as high
    MyIcon::RenderRect(left, right, middle - thickness / 2, middle + thickness / 2, colour);
}

// The order of the tests picks the font: a hidden letter is faint even when it is also plain, and
// a piece of several letters such as "ea" takes the main font although it starts with a vowel.
void drawLetter(const NWord& letter, const NewsText::Fonts& fonts) {
    const bool plain = letter.isPunctuation() || letter.has(NWord::NWord_Flag_NoUnderLine);
    MyFont& font = letter.has(NWord::NWord_Flag_HidePhoneme)                     ? fonts.faint
                   : plain                                                       ? fonts.black
                   : letter.mWord.size() == 1 && NewsText::IsWovel(letter.mWord) ? fonts.red
                                                                                 : fonts.main;
    // The swell lifts a split letter instead of enlarging it: at `mActScale` 1.3 it stands 0.03
    // higher. The bar is placed from `mY0` alone and stays still.
    font.WriteLine(letter.mX0, letter.mY0 + letter.mDY + (letter.mActScale - 1) * 0.1f, letter.mWord);
    if (!plain) underline(letter, letter.mX0 + 0.001f, letter.mX1 - 0.001f, letter.mY0, kPaleBar);
}

/// Returns the width written.
float writeSwollen(MyFont& font, float swell, float x, float y, std::string_view text) {
    const Vec2 scale(font.GetScaleX(), font.GetScaleY());
    font.SetScaleFull(scale.x * swell, scale.y * swell);
    font.WriteLine(x, y, text);
    // Measured before the scale is put back, so that the caller moves on by the swollen width. The
    // font is shared with the other words, hence the restore.
    const float width = font.GetLineWidth(text);
    font.SetScaleFull(scale.x, scale.y);
    return width;
}

void drawWord(const NWord& word, const NewsText::Fonts& fonts, float inset) {
    // Half of the growth goes to each side, so the word swells about its middle: at 1.3 a word 0.1
    // wide starts 0.015 further left.
    const float spread = (word.mActScale - 1) * (word.mX1 - word.mX0) / 2;
    const float y = word.mY0 + word.mDY;
    const bool hasBars = !word.isPunctuation() && !word.has(NWord::NWord_Flag_NoUnderLine);
    float x = word.mX0 - spread;
    if (word.isPunctuation() || !word.has(NWord::NWord_Flag_Colorized)) {
        writeSwollen(fonts.black, word.mActScale, x, y, word.mWord);
    } else {
        for (const char32_t character : text::decodeUtf8(word.mWord)) {
            const std::string letter = text::encodeUtf8({&character, 1});
            const float width =
                writeSwollen(NewsText::IsWovel(letter) ? fonts.red : fonts.main, word.mActScale, x, y, letter);
            if (hasBars && !word.has(NWord::NWord_Flag_HidePhoneme))
                underline(word, x + inset, x + width - inset, word.mY0, kPaleBar);
            x += width;
        }
    }
    // One bar under the whole word takes the place of the pale bars under its letters, and it
    // widens with the swell.
    if (hasBars && word.has(NWord::NWord_Flag_HidePhoneme))
        underline(word, word.mX0 + inset - spread, word.mX1 - inset + spread, word.mY0, kBlackBar);
}

} // namespace

// The apostrophe is not in the list, so "don't" stays one word.
bool NewsText::IsSpecWord(int character) {
    return character == 0 ||
           std::u32string_view(U"!\",-.:?\\\x85\x93\x94").find(character) != std::u32string_view::npos;
}

bool NewsText::IsTerminator(int character) {
    return character == 0 || character == '\n' || character == '\r' || character == ' ';
}

bool NewsText::IsWovel(std::string_view text) {
    return !text.empty() && text::contains("aeiouAEIOU", text.substr(0, 1));
}

void NewsText::LoadText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    int quotes = 0;
    bool isMarked = false; // a "|" that stands alone belongs to what follows it
    const auto append = [&](std::string spelling, int flags) {
        NWord& word = mWords.emplace_back();
        word.mWord = std::move(spelling);
        // The first token after a "|" uses the mark up; otherwise every later token would start a
        // sentence too.
        word.mFlag = flags | (std::exchange(isMarked, false) ? NWord::NWord_Flag_Terminator : 0);
    };

    for (size_t at = 0; at < text.size();) {
        const char first = text[at];
        if (IsTerminator(first)) {
            ++at;
        } else if (first == '@' && text.find('@', at + 1) != text.npos) {
            // Skips the macro with both its "@". An "@" without a partner is read as part of a
            // word.
            at = text.find('@', at + 1) + 1;
        } else if (isMark(first)) {
            // A "|" right behind a mark flags that mark, not the word after it.
            if (text.substr(++at).starts_with('|')) isMarked = true, ++at;
            // Quotes are told apart by counting: the first and third open, the second and fourth
            // close. A dash gets neither clinging bit, so it is not pulled to either neighbour.
            append({first}, first == '-'                        ? NWord::NWord_Flag_PrePostChar
                            : first == '"' && quotes++ % 2 == 0 ? NWord::NWord_Flag_PreChar
                                                                : NWord::NWord_Flag_PostChar);
        } else {
            std::string word;
            while (at < text.size() && !IsTerminator(text[at]) && !isMark(text[at])) word += text[at++];
            // A typed "-" is split off as a mark, so a hyphenated word is written with one "_",
            // which is exchanged only after the split.
            if (word[0] != '_' && std::count(word.begin(), word.end(), '_') == 1) word = text::replace(word, "_", "-");
            // A word made of "|" alone adds no token but leaves `isMarked` set for the next one.
            isMarked |= std::erase(word, '|') > 0;
            if (!word.empty()) append(std::move(word), 0);
        }
    }
}

void NewsText::RemoveDummySpaces() {
    std::erase_if(mWords, [](const NWord& word) { return word.mWord == "/"; });
}

void NewsText::SetNotYetDecoded(std::string_view list) {
    for (const std::string& entry : text::words(text::lower(list)))
        for (NWord& word : mWords)
            if (!word.isPunctuation() && text::lower(word.mWord) == entry)
                word.mFlag |= NWord::NWord_Flag_NotYetDecoded;
}

void NewsText::UnhideIt(int index) {
    // Lets a caller pass on the -1 of a search that found nothing.
    if (index < 0 || index >= size()) return;
    do mWords[index].mFlag &= ~NWord::NWord_Flag_Invisible;
    while (++index < size() && mWords[index].isPunctuation());
}

// `index` must be at least 1, since the token before it is read. `mLinkIndex` is -1 for a whole
// word and 0 for the first letter of a split one; a higher value is a later letter, which joins
// its neighbour.
bool NewsText::hasSpaceBefore(int index) const {
    const NWord& word = mWords[index];
    return !word.has(NWord::NWord_Flag_PostChar) && word.mLinkIndex <= 0 &&
           !mWords[index - 1].has(NWord::NWord_Flag_PreChar);
}

float NewsText::widthOf(const MyFont& font, int from, int to) const {
    float width = 0;
    for (int index = from; index < to; ++index)
        width += font.GetLineWidth(mWords[index].mWord) + (index > from && hasSpaceBefore(index) ? font.GetSpace() : 0);
    return width;
}

int NewsText::GetWordsInLine(const MyFont& font, int start) const {
    // A line breaks only at a space. Closing punctuation may hang over the edge.
    int taken = start;
    while (taken < size()) {
        // Finds the end of the next group that cannot be parted: in "Hi," he the opening quote,
        // the word, the comma and the closing quote are one group, and he is the next.
        int next = taken + 1;
        while (next < size() && !hasSpaceBefore(next)) ++next;
        // The closing marks are left out of the measure but still taken with their group.
        int solid = next;
        while (solid > taken && mWords[solid - 1].has(NWord::NWord_Flag_PostChar)) --solid;
        if (widthOf(font, start, solid) > mRect.mEX) break;
        taken = next;
    }
    return taken - start;
}

void NewsText::placeLine(const MyFont& font, int from, int to, float bottom) {
    // Hanging punctuation counts here, so the slack can be negative; full justification then
    // narrows the spaces, and centring starts left of the box.
    const float slack = mRect.mEX - widthOf(font, from, to);
    int spaces = 0;
    for (int index = from + 1; index < to; ++index) spaces += hasSpaceBefore(index);
    const float space = font.GetSpace() + (mJustify == NewsTextJustify_Full && spaces > 0 ? slack / spaces : 0);

    float x = mRect.mPX + (mJustify == NewsTextJustify_Center ? slack / 2 : 0);
    for (int index = from; index < to; ++index) {
        if (index > from && hasSpaceBefore(index)) x += space;
        NWord& word = mWords[index];
        word.mX0 = x;
        word.mX1 = x += font.GetLineWidth(word.mWord);
        word.mY0 = bottom;
        word.mY1 = bottom + font.GetHeight();
    }
}

bool NewsText::FormatIt(const MyFont& font, MyRect rect) {
    mRect = rect;
    const float pitch = font.GetHeight() + font.mLYD;
    std::vector<int> ends;
    int placed = 0;
    // Only the lines already set are counted, so the first is tried whatever the height. With a
    // pitch of 0.05 and a height of 0.12 a third line is allowed (0.10) and a fourth is not
    // (0.15).
    while (placed < size() && (ends.empty() || std::abs(pitch) * ends.size() < rect.mEY)) {
        const int count = GetWordsInLine(font, placed);
        if (count == 0) break;
        ends.push_back(placed += count);
    }
    numberOfLines = static_cast<int>(ends.size());

    // With `mKeepDown` and a pitch of 0.05, the first of three lines stands 0.10 above the lowest
    // one; without it the first line takes that lowest place and the others go down from it.
    const float first = rect.mPY + font.GetHeight() + (mKeepDown ? pitch * (numberOfLines - 1) : 0);
    for (int line = 0; line < numberOfLines; ++line)
        placeLine(font, line == 0 ? 0 : ends[line - 1], ends[line], first - pitch * line);
    for (int index = placed; index < size(); ++index) {
        NWord& word = mWords[index];
        // No layout clears this bit again, so words that are to be laid out anew need it removed
        // first.
        word.mFlag |= NWord::NWord_Flag_Invisible;
        word.mX0 = word.mX1 = word.mY0 = word.mY1 = 0; // so that it takes no taps
    }
    return placed == size();
}

void NewsText::RenderIt(const Fonts& fonts, int phonemeMode) const {
    if (PuxMain::GetLesson() < 3) return;
    for (const NWord& word : mWords) {
        if (word.has(NWord::NWord_Flag_Invisible)) continue;
        if (word.has(NWord::NWord_Flag_LineOnly))
            underline(word, word.mX0 + 0.001f, word.mX1 - 0.001f, word.mY0 + word.mDY, kRedBar);
        else if (phonemeMode == 1)
            drawLetter(word, fonts);
        else
            drawWord(word, fonts, phonemeMode == 2 ? 0.002f : 0.001f);
    }
}

void NewsText::Execute(float dt) {
    for (NWord& word : mWords) word.Execute(dt);
}

int NewsText::GetSelectedWord(float x, float y) const {
    // Runs backwards so that the later word wins where boxes overlap.
    for (int index = size() - 1; index >= 0; --index)
        if (const NWord& word = mWords[index]; word.mX0 < x && x < word.mX1 && word.mY0 < y && y < word.mY1)
            return index;
    return -1;
}

int NewsText::GetWordNdx(std::string_view word) const {
    for (int index = 0; index < size(); ++index)
        if (mWords[index].mWord == word) return index;
    return -1;
}

int NewsText::GetHighlightedWordNdx() const {
    for (int index = 0; index < size(); ++index)
        if (mWords[index].has(NWord::NWord_Flag_Highlight)) return index;
    return -1;
}

int NewsText::nextSpokenWord(int from) const {
    for (int index = std::max(from, 0); index < size(); ++index)
        if (!mWords[index].isPunctuation()) return index;
    return -1;
}

} // namespace blorvy
