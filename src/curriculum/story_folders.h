#pragma once

#include <string>

namespace blorvy {

/// Where each lesson's book lies, from `content/tables/story_folders.tsv`. The reward room derives from this.
struct StoryFolders {
    /// The folder of the current lesson + `offset`.
    static std::string GetStoryPath(int offset = 0);
    /// "" for lesson 0; lesson 3's folder for a lesson outside 0 to 69.
    static std::string storyOfLesson(int lesson);
};

} // namespace blorvy
