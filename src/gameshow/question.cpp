/*
 * Parses the "^"-separated question lines of a page and looks up their answers. The third
 * character of the line picks the kind, which decides how the remaining fields are grouped into
 * answers.
 */
#include "gameshow/question.h"

#include "engine/text.h"

#include <algorithm>

namespace blorvy {
namespace {

Question::Answer answerOf(std::string_view flagged, std::string_view clip, std::string_view icon) {
    // The first character is the flag and not part of the text: "1cat" is the good answer "cat",
    // "0dog" a wrong one. An empty field is not cut, as there is nothing to remove.
    return {text::lower(flagged.substr(flagged.empty() ? 0 : 1)), text::lower(clip),
            text::replace(text::lower(icon), "!", "_"), flagged.starts_with('1')};
}

} // namespace

std::optional<Question> Question::parse(std::string_view line) {
    const auto field = text::split(line, '^');
    if (field.size() < 2 || field[0].size() < 3) return std::nullopt;
    Question question;
    question.text = field[0].substr(3);
    question.sfx = field[1];
    switch (field[0][2]) {
    case 'S':
        question.type = Kind::Find;
        // Answers are pairs from field 2 on, text and clip, and the text ends at its first "_". An
        // incomplete last pair is dropped.
        for (size_t i = 3; i < field.size(); i += 2)
            question.answers.push_back(answerOf(text::split(field[i - 1], '_')[0], field[i], ""));
        return question;
    case 'P':
    case 'X':
        // Answers are triples of text, clip and icon, and the type stays Choice for both letters.
        for (size_t i = 4; i < field.size(); i += 3)
            question.answers.push_back(answerOf(field[i - 2], field[i - 1], field[i]));
        return question;
    case 'C':
        if (field.size() < 5 || !text::toInt(field[4])) return std::nullopt;
        question.type = Kind::Count;
        question.answers = {answerOf(field[2], field[3], field[4])};
        // Field 4 serves twice, as the answer's icon and as the number of pieces.
        question.goodCount = *text::toInt(field[4]);
        return question;
    default: return std::nullopt;
    }
}

std::optional<Question::Answer> Question::answerFor(std::string_view key) const {
    // Searched from the back, so the last of equal texts wins. The key must be in lower case, as
    // the answers are.
    const auto found = std::find_if(answers.rbegin(), answers.rend(), [&](const Answer& a) { return a.text == key; });
    return found == answers.rend() ? std::nullopt : std::optional(*found);
}

bool AnswerBoard::contains(Vec2 boardPoint) const {
    return std::any_of(highlightrects.begin(), highlightrects.end(), [&](Rect r) { return r.contains(boardPoint); });
}

} // namespace blorvy
