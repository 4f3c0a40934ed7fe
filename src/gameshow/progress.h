#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

namespace blorvy {

/// How far one story has got in one lesson.
struct SGSProgress {
    static constexpr int kNotStarted = 0, kIntro = 10, kStory = 20, kQuestionIntro = 30, kQuestions = 40,
                         kQuestionEnd = 50;

    int storystate = kNotStarted;
    int page = 0;
    std::array<int, 3> score{}; ///< by contestant

    /// The story state that the mark-up calls by this name.
    static std::optional<int> stateNamed(std::string_view name);
    /// The tag of the page string at which the show goes on; none when there is nothing to resume.
    std::optional<std::string> resumeMark() const;
};

/// The present lesson's records under the profile key "quizsave". Writing drops those of other lessons.
class QuizSave {
public:
    /// "F_5_3" for story 3 as a step of lesson 5; "R_5_3" from the reward board.
    static std::string keyOf(bool forced, int lesson, int story);

    /// A fresh record when there is none. Malformed parts of the stored text are left out.
    SGSProgress ReadProgress(const std::string& key);
    void WriteProgress(const std::string& key, const SGSProgress& record);

private:
    struct CompareProgress {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    std::map<std::string, SGSProgress, CompareProgress> progress_dict;
    std::string progress_lastread;
};

} // namespace blorvy
