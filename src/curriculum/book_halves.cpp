/*
 * Divides the story of a lesson into two halves by its page marks and tells which words fall into
 * each. `Book` scans the story text anew for each question and stores nothing but the page count.
 * The half being played is `Curriculum::bookHalf`, which is refreshed from the preferences of the
 * lesson; the page to reach is written back to the preferences from it, so the half must be
 * refreshed first.
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

#include <cctype>

namespace blorvy {
namespace {

/// A view of a lesson's story words: "#1 Pat sat #2 Nan ran".
class Book {
public:
    // Keeps only a view, so the lesson must outlive the book. The page count is the number after
    // the last "#", of at most two characters; without a mark it is 0.
    explicit Book(const DataSet& lesson) : mWords(lesson.StoryWords) {
        if (const auto last = mWords.rfind('#'); last != std::string_view::npos)
            mPageCount = text::toInt(mWords.substr(last + 1, 2)).value_or(0);
    }

    /// Calls `visit(word, page)` in reading order until it gives true; gives that page, or 0.
    template <class Visitor>
    int read(Visitor visit) const {
        // Words before the first mark have page 0, which `pageOf` cannot tell from a word that is
        // not found.
        int page = 0;
        for (std::size_t start = 0; start < mWords.size();) {
            // For the last word `find` gives `npos`, and `substr` cuts the length to what is left;
            // `start` then passes the end and the loop stops.
            const std::string_view token = mWords.substr(start, mWords.find(' ', start) - start);
            start += token.size() + 1;
            if (token.starts_with('#'))
                page = text::toInt(token.substr(1)).value_or(page);
            else if (!token.empty() && visit(token, page))
                return page;
        }
        return 0;
    }

    /// "the" is found as "The", but "The" not as "the".
    int pageOf(std::string_view word) const {
        const auto lowered = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
        return read(
            [&](std::string_view token, int) { return token == word || std::ranges::equal(token, word, {}, lowered); });
    }

    // The division rounds down, so the second half gets the odd page: of 7 pages, 1 to 3 are the
    // first half and 4 to 7 the second.
    int halfOfPage(int page) const { return page <= mPageCount / 2 ? 1 : 2; }

    bool isInHalf(std::string_view word, int half) const {
        const int page = pageOf(word);
        return page != 0 && halfOfPage(page) == half;
    }

    // A lesson without a story leaves the stored pages as they were. With 7 pages the target is 3
    // in the first half and 7 otherwise.
    void storeTargetPage() const {
        if (mWords.empty()) return;
        Prefs::SetInt("targetPage", Curriculum::bookHalf == 1 ? mPageCount / 2 : mPageCount);
        Prefs::SetInt("targetPageNum", mPageCount);
    }

private:
    std::string_view mWords;
    int mPageCount = 0;
};

const DataSet& currentLesson() {
    return Curriculum::GetDataSet(PuxMain::GetLesson());
}

} // namespace

Curriculum::Words wordsOfHalf(const DataSet& lesson, const ItemMode& mode, int half) {
    Curriculum::Words words = lesson.*mode.items;
    // Here the list is given whole, whatever the half. Elsewhere a word that is not in the story
    // belongs to neither half and is dropped.
    if (mode.number == Curriculum::eWordRecognition && lesson.mIsReinforcementLesson) return words;
    const Book book(lesson);
    std::erase_if(words, [&](const std::string& word) { return !book.isInHalf(word, half); });
    return words;
}

// Sets pages for a book of 8: 4 for the first half, 8 for the second. The lesson's own "bookhalf"
// entry is not written, so the next `refreshBookHalf` replaces this half.
void placeInBookHalf(int half) {
    Curriculum::bookHalf = half;
    Prefs::SetInt("targetPage", 4 * half);
    Prefs::SetInt("targetPageNum", 8);
}

int Curriculum::refreshBookHalf(int lesson) {
    return bookHalf = Prefs::GetInt(fmt::format("bookhalf.{}", lesson));
}

void Curriculum::CalculatePageNum() {
    refreshBookHalf(PuxMain::GetLesson());
    Book(GetDataSet(Lesson)).storeTargetPage();
}

int Curriculum::GetPageNum(Text word) {
    return Book(currentLesson()).pageOf(word);
}

bool Curriculum::IsWordInThisHalf(Text word) {
    return IsWordInThisHalf(word, refreshBookHalf(PuxMain::GetLesson()));
}

bool Curriculum::IsWordInThisHalf(Text word, int half) {
    const Book book(currentLesson());
    // Asking also stores the target page, and that follows `bookHalf`, not the `half` given here.
    book.storeTargetPage();
    return book.isInHalf(word, half);
}

// Words come in reading order, as the book spells them, with repeats; 3 asks for both halves.
Curriculum::Words Curriculum::GetWordsInThisHalf(int half) {
    constexpr int kWholeBook = 3;
    const Book book(currentLesson());
    Words words;
    book.read([&](std::string_view word, int page) {
        if (half == kWholeBook || half == book.halfOfPage(page)) words.emplace_back(word);
        // Never true, so that the reading goes on to the end of the book.
        return false;
    });
    return words;
}

bool Curriculum::IsModeInThisHalf(Text mode, int half) {
    if (mode == "capital" || mode == "lowercase" || mode == "story") return true;
    if (mode == "vocabulary") return half == 1;
    if (mode == "vocabularyexam") return half == 2;
    if (mode == "storygameshow") return IsThisStoryGameShowLesson();

    const ItemMode* wordMode = itemMode(mode);
    // Must come before `items` is used below. A mode that is unknown or has no words is in neither
    // half.
    if (!wordMode || !wordMode->hasWords()) return false;
    const Book book(currentLesson());
    return std::ranges::any_of(currentLesson().*wordMode->items, [&](Text word) { return book.isInHalf(word, half); });
}

} // namespace blorvy
