/*
 * Prepares a book for this screen and moves each page's print to a fixed height. openBook comes
 * first, then setPage for each page shown.
 */
#include "stories/storybot/page_layout.h"

namespace blorvy::storybot {
namespace {

constexpr float kFontScale = 0.00068f, kTextMiddle = -0.192f;
constexpr MyRect kTextRect{-0.225f, -0.39f, 0.45f, 0.18f};

} // namespace

void openBook(BookV& book, const std::string& story) {
    book.SentenceSegmentation = true;
    book.mBgrScX = book.mBgrScY = 0.95f;
    book.Init(story, Vec2(kFontScale));
    // Close together, so that nothing slides apart while the camera glides.
    BookV::mDrawOffsetBackground = -0.001f;
    BookV::mDrawOffsetBubble = -0.002f;
    BookV::mDrawOffsetFont = -0.003f;
}

void setPage(BookV& book, int page) {
    book.SetPageText(page, kTextRect);
    book.SegmentationStopIndex = 0;
    std::vector<NWord>& words = book.mNewsText.mWords;
    if (words.empty()) return;
    // If the first word's mY1 is -0.21 and the last word's mY0 is -0.29, their middle is -0.25.
    // Every word then moves by 0.058, which brings the middle to -0.192.
    const float lift = kTextMiddle - (words.front().mY1 + words.back().mY0) / 2;
    for (NWord& word : words) {
        word.mY0 += lift;
        word.mY1 += lift;
    }
}

} // namespace blorvy::storybot
