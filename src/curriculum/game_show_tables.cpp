/*
 * Finds the stories and the questions of a game show in constant tables. The reward board is
 * tested first and uses the story as key; after it the alphabet lessons go by sublesson and the
 * later ones by lesson. A key without a row gives an empty result, not an error.
 */
#include "curriculum/game_show_tables.h"

#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

constexpr int kRewardBoard = 1;

using namespace gameShows;

// The match is exact. The pointer leads into a table that lives as long as the program, so callers
// may keep it.
const Show* findShow(std::span<const Show> shows, int when) {
    const auto found = std::ranges::find(shows, when, &Show::when);
    return found == shows.end() ? nullptr : &*found;
}

// Any lesson but 1 reads the lower-case table, so callers must sort out lessons above 2
// beforehand.
const Show* showOfSublesson(int lesson, int sublesson) {
    return findShow(lesson == 1 ? kCapitalShows : kLowerCaseShows, sublesson);
}

} // namespace

bool Curriculum::IsThisStoryGameShowLesson() {
    return IsThisStoryGameShowLesson(PuxMain::GetLesson());
}

bool Curriculum::IsThisStoryGameShowLesson(int lesson) {
    return findShow(kLessonShows, lesson) != nullptr;
}

std::vector<int> Curriculum::GetSGSStories() {
    const int lesson = PuxMain::GetLesson();
    std::vector<int> stories;
    if (ActivityBoardFlags::boardType == kRewardBoard) {
        for (const Show& show : kRewardShows) stories.push_back(show.story);
    } else if (isAlphabetLesson(lesson)) {
        if (const Show* show = showOfSublesson(lesson, GetSublesson())) stories = {show->story};
    } else {
        // Each row that fits replaces the one before, so the latest show up to this lesson
        // remains: lesson 10 passes rows 5 and 8 and gets story 16. Below lesson 5 the list stays
        // empty.
        for (const Show& show : kLessonShows)
            if (show.when <= lesson) stories = {show.story};
    }
    return stories;
}

Curriculum::Words Curriculum::GetSGSQuestions(int story) {
    return GetSGSQuestions(story, ActivityBoardFlags::boardType, PuxMain::GetLesson(), GetSublesson());
}

Curriculum::Words Curriculum::GetSGSQuestions(int story, int boardType, int lesson, int sublesson) {
    // `story` matters only on the reward board; otherwise the lesson or sublesson picks the row
    // and must match exactly.
    const Show* show = boardType == kRewardBoard ? findShow(kRewardShows, story)
                       : lesson > 2              ? findShow(kLessonShows, lesson)
                                                 : showOfSublesson(lesson, sublesson);
    return show ? text::words(show->questions) : Words{};
}

} // namespace blorvy
