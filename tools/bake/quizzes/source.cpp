// Reading a story's source, and checking it against the lessons.

#include "bake/quizzes/quiz.h"
#include "bake/text.h"
#include "curriculum/game_show_tables.h"

#include <fmt/format.h>
#include <span>

namespace blorvy::bake::quiz {
namespace {

using Words = std::vector<std::string>;

// A row's letters include the blanks between its words. The message in addQuestion spells out
// "three", so it has to change along with kMostQuestions.
constexpr size_t kMostRows = 5, kRowLetters = 32, kMostQuestions = 3;

/// The fewest rows, as even as they can be and broken at the end of a sentence where one is near.
Words wrap(const std::string& text) {
    const Words words = splitWords(text);
    struct Tail {
        double cost = 0;
        size_t next = 0;
    };
    // best[i] holds the cheapest way to set the words from i to the end, and `next` is where the
    // row after that one starts. The extra last entry costs 0: no words are left.
    std::vector<Tail> best(words.size() + 1);
    // Runs backwards because each entry builds on those after it.
    for (size_t first = words.size(); first-- > 0;) {
        best[first].cost = 1e9;
        size_t letters = 0;
        for (size_t end = first + 1; end <= words.size(); ++end) {
            letters += words[end - 1].size() + (end > first + 1);
            // A word longer than a row still gets one to itself, so each entry finds a `next`
            // beyond its own index and the walk below comes to an end.
            if (letters > kRowLetters && end > first + 1) break;
            // The cast comes before the subtraction: in size_t a word of 35 letters would wrap
            // round instead of giving -3.
            const double spare = double(kRowLetters) - letters;
            const bool atPause = words[end - 1].find_first_of(".,!?") != std::string::npos;
            // The 600 for each row holds their number down, and the square favours even ones. A
            // row of 28 letters costs 600 + 16 = 616 if its last word holds a pause, else 836.
            const double cost = 600 + spare * spare + (atPause ? 0 : 220) + best[end].cost;
            if (cost < best[first].cost) best[first] = {cost, end};
        }
    }
    Words rows;
    for (size_t first = 0; first < words.size(); first = best[first].next)
        rows.push_back(join({words.begin() + first, words.begin() + best[first].next}, " "));
    return rows;
}

// Hands the text back unchanged, so it can stand around a value where that is used.
std::string plain(const std::string& text) {
    if (text.empty()) throw Error("some words are missing");
    if (text.find_first_of("[]{}|^<>") != std::string::npos)
        throw Error(fmt::format("\"{}\" holds a sign of the mark-up", text));
    return text;
}

Page readPage(const Line& line, const std::string& number, const std::string& rest, int expected) {
    // Compared as text, so "02" does not pass for page 2.
    if (number != std::to_string(expected)) throw Error(fmt::format("expected page {}", expected));
    const Words field = split(rest, '|');
    if (field.size() != 2) throw Error("expected the page's text, \"|\" and its picture");
    // A "/" in the text sets the rows by hand; a text without one goes through wrap. The limit on
    // rows holds for both. Comment and questions start empty and are filled by later lines.
    Page page{line.where, expected, split(plain(field[0]), '/'), field[1], "", {}};
    if (page.rows.size() == 1) page.rows = wrap(field[0]);
    if (page.rows.size() > kMostRows) throw Error(fmt::format("the text fills more than {} rows", kMostRows));
    return page;
}

// "?" takes exactly two fields, while "*" and "+" may have a third that gives the answer in full.
Question readQuestion(const Line& line, char sign, const std::string& rest) {
    const Words field = split(rest, '>');
    if (field.size() < 2 || field.size() > (sign == '?' ? 2 : 3))
        throw Error("expected a question, \">\" and its answers");
    Question question{line.where, Question::Kind::Choice, plain(field[0]), "", {}};
    if (sign == '?') {
        for (const std::string& answer : split(field[1], ';')) {
            const Words part = split(answer, '=');
            question.answers.push_back({plain(part[0]), part.size() > 1 ? part[1] : ""});
        }
        if (question.answers.size() < 2 || question.answers.size() > 3)
            throw Error("a choice has two or three answers");
        return question;
    }
    // readLine lets "?", "*" and "+" through to here, so what is not "*" is "+".
    question.kind = sign == '*' ? Question::Kind::Find : Question::Kind::Count;
    // plain must come before the next line, which looks at the first letter and needs there to be
    // one.
    question.thing = lower(plain(field[1]));
    // "hat" gives "That's the hat!", but "Sam", with its capital, gives "That's Sam!".
    const std::string named = fmt::format("That's {}{}!", std::isupper(field[1][0]) ? "" : "the ", field[1]);
    // Hyphens become blanks in the sentence built above; an answer written in the source keeps its
    // own.
    question.answers = {{field.size() > 2 ? plain(field[2]) : replaceAll(named, "-", " "), ""}};
    return question;
}

// The question goes in before the checks, so a count question is caught whether it came before or
// after the others.
void addQuestion(Page& page, Question question) {
    page.questions.push_back(std::move(question));
    if (page.questions.size() > kMostQuestions) throw Error("a page has three questions at most");
    for (const Question& asked : page.questions)
        if (asked.kind == Question::Kind::Count && page.questions.size() > 1)
            throw Error("a count question has its page to itself");
}

void readLine(Story& story, const Line& line) {
    const std::string text = trim(line.text);
    // Without a blank the whole line is the head and the rest is empty.
    const size_t blank = std::min(text.find(' '), text.size());
    const std::string head = text.substr(0, blank), rest = trim(text.substr(blank));
    const std::map<std::string, std::string*> settings = {
        {"title:", &story.title}, {"cover:", &story.cover}, {"review:", &story.review}};

    // Settings are tried before names, since "title:" also ends in a colon and would otherwise
    // join the cast.
    if (settings.contains(head)) {
        *settings.at(head) = head == "cover:" ? rest : plain(rest);
    } else if (head.ends_with(':')) {
        story.cast[head.substr(0, head.size() - 1)] = rest;
    } else if (std::isdigit(head[0])) {
        // The number follows from the last page kept, so pages must stand in order and without
        // gaps, from 1.
        story.pages.push_back(readPage(line, head, rest, story.pages.empty() ? 1 : story.pages.back().number + 1));
    } else if (story.pages.empty() || head.size() != 1 || head.find_first_of("!?*+") != 0) {
        // Refusing these signs before the first page is what lets the branches below use
        // pages.back().
        throw Error("expected a setting, a name, a page, or after a page one of ! ? * +");
    } else if (head == "!") {
        story.pages.back().comment = plain(rest);
    } else {
        addQuestion(story.pages.back(), readQuestion(line, head[0], rest));
    }
}

} // namespace

Story readStory(Bake& bake, const std::string& source) {
    // "03-hat.txt" gives id 3 and key "hat"; a second hyphen in the name is refused.
    const Words name = split(std::filesystem::path(source).stem().string(), '-');
    if (name.size() != 2) throw Error("a story's file is named after its number and its key, as 03-hat.txt");
    Story story;
    story.where = {source, 0};
    story.id = int(toNumber(name[0]));
    story.key = lower(name[1]);
    for (const Line& line : bake.lines(source)) bake.attempt(line.where, [&] { readLine(story, line); });
    // Checked after the last line because settings may stand anywhere, even below the pages.
    if (story.title.empty() || story.cover.empty() || story.review.empty() || story.pages.empty())
        throw Error("a story needs a title, a cover, a review and pages");
    return story;
}

void checkAskedQuestions(Bake& bake, const Story& story) {
    using namespace gameShows;
    for (const auto shows :
         std::initializer_list<std::span<const Show>>{kRewardShows, kLessonShows, kCapitalShows, kLowerCaseShows})
        for (const Show& show : shows) {
            if (show.story != story.id) continue;
            for (const std::string& entry : splitWords(show.questions)) {
                const Words part = split(entry, '_');
                // "2_b" means index 1 and variant 1, and a bare "2" the page's first question. A
                // sign below 'a' wraps to a huge variant, which counts as missing.
                const size_t page = toNumber(part[0]) - 1, variant = part.size() > 1 ? part[1][0] - 'a' : 0;
                const bool hasPage = page < story.pages.size();
                // hasPage is tested first, as it guards the look into story.pages. The error
                // points at the page if there is one, else at the story.
                if (!hasPage || variant >= story.pages[page].questions.size())
                    bake.error(hasPage ? story.pages[page].where : story.where,
                               fmt::format("a lesson asks question {}, which is missing", entry));
            }
        }
}

std::map<std::string, std::vector<std::string>> readTable(Bake& bake, const std::string& source) {
    std::map<std::string, Words> rows;
    for (const Line& line : bake.lines(source)) {
        const Words field = line.fields(3);
        // emplace refuses a word that is already there, so the first row for it stays.
        if (field[1].empty() || !rows.emplace(field[0], Words(field.begin() + 1, field.end())).second)
            bake.error(line.where, "expected a new word, a tab and what belongs to it");
    }
    return rows;
}

// Strips the ends alone: "Don't!" gives "don't". A word of nothing but punctuation gives an empty
// string.
std::string bareWord(std::string_view word) {
    constexpr std::string_view kPunctuation = ".,!?\"':;";
    const size_t first = word.find_first_not_of(kPunctuation);
    return first == word.npos ? "" : lower(word.substr(first, word.find_last_not_of(kPunctuation) - first + 1));
}

} // namespace blorvy::bake::quiz
