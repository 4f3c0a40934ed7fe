#pragma once

#include <string>

namespace blorvy::hub {

/// Where the learner stands, as far as the board cares. Read it again after anything that moves the learner.
struct LessonPlace {
    /// The steps of an alphabet lesson that are no letters.
    static constexpr char kPainting = '0', kWorkbook = '1', kGameShow = '2', kLevelCheck = '3', kLetterCheck = '4',
                          kPreLevelCheck = '5';

    static LessonPlace read();

    int lesson = 0;
    int mode_int = 0;
    std::string bookTitle;
    int sublesson = -1; ///< the group of letters; -1 outside lessons 1 and 2
    std::string sublessonModes;
    int sublessonModeIdx = 0;
    bool onlySGS = false; ///< the story game show is due
    bool mLessonLearned = false;
    bool isBucketMode = false;

    /// The present character of `sublessonModes`, or 0.
    char step() const;
    /// The group's letters.
    std::string letters() const;
};

} // namespace blorvy::hub
