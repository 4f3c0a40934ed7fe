/*
 * Writes a script for each lesson that has a book, and one table of questions for all the stories.
 * Each page becomes its marked text and a list of actions, either the page's own or a default
 * sequence, with placeholders filled in from the page and its word choices. The question rows
 * gather over the whole loop and are written once at the end.
 */
#include "bake/course/stages.h"
#include "bake/text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace blorvy::bake::course {
namespace {

// Closing quotes are skipped first, so that a token such as Stop!" still ends a sentence.
bool endsSentence(const std::string& token) {
    const size_t last = token.find_last_not_of('"');
    return last != std::string::npos && std::string_view(".!?").find(token[last]) != std::string_view::npos;
}

/// The page as the reader wants it: a line mark before each further sentence, and a capital-letter macro after a
/// word that also stands on the page in lower case.
std::string markedText(const Page& page) {
    Words tokens = splitWords(page.text), marked;
    for (size_t i = 0; i < tokens.size(); ++i) {
        std::string token = tokens[i];
        const size_t start = token.starts_with('"') ? 1 : 0;
        const std::string word = token.substr(start);
        // The mark goes after an opening quote, so "Go becomes "|Go.
        if (i > 0 && endsSentence(tokens[i - 1]) && std::isupper(static_cast<unsigned char>(token[start])))
            token.insert(start, "|");
        marked.push_back(token);
        const bool hasTwin = holds(page.words, word) && lower(word) != word && holds(page.words, lower(word));
        // The macro goes in once for each word, however often the capitalised form comes back on
        // the page.
        if (hasTwin && !holds(marked, "@4 " + lower(word) + " @")) marked.push_back("@4 " + lower(word) + " @");
    }
    return join(marked, " ");
}

/// The page's target between two other words of the story.
Words choicesFor(const Course& course, const Lesson& lesson, const Page& page) {
    // The target stays first. Up to two more words follow, from the reading list before the story,
    // and there are fewer when both run out.
    Words choices = {page.targets.empty() ? "" : page.targets.front()};
    for (const Words& source : {lesson.read, course.storyWords(lesson)})
        for (const std::string& word : source)
            if (choices.size() < 3 && lower(word) != lower(choices.front())) addOnce(choices, word);
    return choices;
}

Words actionsOf(const Course& course, const Lesson& lesson, const Page& page) {
    if (!lesson.hasStory()) return {};
    Words actions;
    // Default actions are numbered as they are added, so leaving one out closes the gap: without a
    // choice, BubbleGame is 1 and ReadIt is 2. A page's own actions get no number here.
    if (page.actions.empty()) {
        const auto add = [&](const std::string& action) {
            actions.push_back(fmt::format("{} {}", actions.size() + 1, action));
        };
        if (page.offersChoice) add("BubbleChoice {choices} {names}");
        add("BubbleGame {sentence}");
        add("ReadIt {sentence}");
        if (!page.comment.clip.empty()) add("PuxComment " + page.comment.clip);
        // This compares addresses, so the page must be the element of lesson.pages itself and not
        // a copy.
        if (&page == &lesson.pages.back()) add("Result");
    } else {
        actions = split(page.actions, ';');
    }
    const Words choices = choicesFor(course, lesson, page);
    for (std::string& action : actions) {
        // A lone underscore stands for an action that is a single space.
        if (action == "_") action = " ";
        action = replaceAll(action, "{sentence}", page.clip);
        action = replaceAll(action, "{choices}", join(choices, " "));
        // The choices cat, dog and pig give "choice_cat# choice_dog# choice_pig#".
        action = replaceAll(action, "{names}", "choice_" + join(choices, "# choice_") + "#");
    }
    return actions;
}

} // namespace

void writeBooks(Bake& bake, const Course& course) {
    std::string questions;
    for (const Lesson& lesson : course.lessons) {
        if (lesson.book.empty()) continue;
        // The ordered type keeps the keys in the order given here, and "pages" starts as an array
        // so that a lesson without pages still has a list.
        nlohmann::ordered_json script = {{"title", lesson.title},
                                         {"titleClip", lesson.titleClip},
                                         {"words", {lesson.statedWords, lesson.halfWords[0], lesson.halfWords[1]}},
                                         {"pages", nlohmann::ordered_json::array()}};
        for (size_t i = 0; i < lesson.pages.size(); ++i) {
            const Page& page = lesson.pages[i];
            script["pages"].push_back({{"text", markedText(page)}, {"actions", actionsOf(course, lesson, page)}});
            // Pages are numbered from 1, so the first page of lesson 12 gets the key 12_1.
            if (lesson.hasStory())
                questions +=
                    fmt::format("{}_{}\t{}\t{}\n", lesson.number, i + 1, join(page.targets, " "), page.question.clip);
        }
        bake.write(Kind::Text, "viru/" + lesson.book + "/script", script.dump(1), lesson.where);
    }
    bake.write(Kind::Text, "viru/questions", questions);
}

} // namespace blorvy::bake::course
