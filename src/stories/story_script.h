#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace blorvy {

/// A book: its title, its page texts with their mark-up and what happens on each page (docs/course.md). Pages and
/// actions count from 1; anything out of range is "". A script made without a book has no pages.
class StoryScript {
public:
    /// The book with this short id, such as "dip", spelled exactly. Null for any other text, and for a damaged file.
    static std::unique_ptr<StoryScript> load(std::string_view id);
    /// Null when the text is not a baked script.
    static std::unique_ptr<StoryScript> parse(std::string_view json);

    std::vector<std::string> GetAllPage() const;
    const std::string& GetStoryName() const { return mTitle; }
    /// The title's clip in the book's word folder.
    const std::string& GetStoryNameSfx() const { return mTitleClip; }
    /// Running words, in decimal: of the whole book for 0, the first half for 1, the second half for anything else.
    std::string GetAllWords(int half = 0) const;
    std::string GetPageText(int page) const;
    /// "number verb arguments". A lone blank is a placeholder; only "" ends the page's actions.
    std::string GetPageAction(int page, int ndx) const;

    int pageCount() const { return static_cast<int>(mPages.size()); }

private:
    struct Page {
        std::string text;
        std::vector<std::string> actions;
    };

    std::string mTitle = "GetStoryName";
    std::string mTitleClip;
    int mWords[3] = {0, 0, 0};
    std::vector<Page> mPages;
};

} // namespace blorvy
