/*
 * Loads the lesson check's questions from a tab-separated table and answers lookups by lesson and
 * page. The question now being asked is static, so all books share it, and kReset has it cleared
 * when a scene ends.
 */
#include "stories/book_questions.h"

#include "coach/sfx_player.h"
#include "engine/log.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "foundation/assets.h"

namespace blorvy {
namespace {

const ResetAtEndOf kReset{Lifetime::Scene, BookQuestions::clearQuestion};

} // namespace

void BookQuestions::clearQuestion() {
    question.clear();
    questionPath.clear();
    questionTarget.clear();
}

void BookQuestions::InitAskDatas() {
    for (const std::string& line : text::lines(AB::loadText("viru/questions").value_or(""))) {
        const std::vector<std::string> field = text::split(line, '\t');
        // The fields are key, target words and clip. The clip may be empty, but a line without a
        // target is logged and skipped; a repeated key replaces the earlier entry.
        if (field.size() == 3 && !text::words(field[1]).empty())
            mAskDatas[field[0]] = {text::words(field[1]), field[2]};
        else
            log::error("A line of the books' questions is damaged: {}", line);
    }
}

std::optional<BookQuestions::Ask> BookQuestions::GetAsk(int lessonNum, int pageNum) const {
    // Lesson 3, page 12 looks for "3_12".
    const auto found = mAskDatas.find(std::to_string(lessonNum) + "_" + std::to_string(pageNum));
    return found == mAskDatas.end() ? std::nullopt : std::optional(found->second);
}

void BookQuestions::RepeatQuestion(SfxPlayer& player) {
    if (question.empty() || player.IsPlayingAny()) return;
    player.PlaySfx(question, questionPath);
    if (!questionTarget.empty()) mSayTarget = true;
}

} // namespace blorvy
