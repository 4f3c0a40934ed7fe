/*
 * Finds a lesson's book folder through a table that is read on first use and then kept for later
 * calls.
 */
#include "curriculum/story_folders.h"

#include "curriculum/tables.h"
#include "engine/text.h"
#include "profile/pux_main.h"

#include <map>

namespace blorvy {

std::string StoryFolders::GetStoryPath(int offset) {
    return storyOfLesson(PuxMain::GetLesson() + offset);
}

std::string StoryFolders::storyOfLesson(int lesson) {
    constexpr int kFallbackLesson = 3;
    static std::map<int, std::string> folders;
    if (lesson == 0) return "";
    if (folders.empty())
        for (const auto& row : readTable("story_folders")) folders[text::toInt(row[0]).value_or(0)] = fieldOf(row, 1);
    // If lesson 3 has no row either, the result is "".
    const auto found = folders.find(folders.contains(lesson) ? lesson : kFallbackLesson);
    return found == folders.end() ? "" : found->second;
}

} // namespace blorvy
