// The data of the lesson pages: teaching segments, story videos and workbook pages.
#include "bake/teaching/page_data.h"
#include "bake/text.h"

#include <algorithm>
#include <utility>

namespace blorvy::bake::teaching {
namespace {

// Keeps the order of topics and cards, and keeps repeated words, which threeFrom later drops from
// a set of choices.
std::vector<Term> wordsOf(const std::vector<Topic>& topics) {
    std::vector<Term> words;
    for (const Topic& topic : topics)
        for (const Card& card : topic.cards) words.push_back(card.word);
    return words;
}

// The word gets its pieces either from blendedWord or, for a plain card that could not be blended,
// as one piece that covers all its lit letters. Sums and pairs are returned before that second
// step.
Json cardOf(PageData& data, const Topic& topic, const Card& card) {
    Json item = {{"word", topic.blends ? data.blendedWord(card.word) : data.word(card.word)}};
    for (const Term& part : card.parts) item["parts"].push_back(data.word(part));
    if (card.kind == Card::Kind::Pair) item["link"] = data.clip(topic.link);
    if (card.kind != Card::Kind::Word || item["word"].contains("pieces")) return item;

    // A topic of several letters has no sound of its own, so each word is led by that of its lit letter.
    std::string sound = topic.sound;
    // Text and lit have the same length, so the place of the first "1" is also the place of its
    // letter: "[b]at" has lit "100", and b gives index 1. The remainder keeps the index inside the
    // word when no letter is lit. A character below a wraps to a huge number and fails the next
    // test.
    const size_t letter = std::tolower(card.word.text[card.word.lit.find('1') % card.word.text.size()]) - 'a';
    if (sound.empty() && letter < data.topics.letters.size()) sound = data.topics.letters[letter].sound;
    if (!sound.empty()) item["word"]["pieces"].push_back({{"lit", card.word.lit}, {"clip", data.clip(sound)}});
    return item;
}

// The first topic alone decides the kind of questions, while the words to choose from come from
// all topics of the key. A first topic of pairs needs at least three cards, because cards 0, 1 and
// 2 are asked for unchecked.
Json questionsOn(PageData& data, const std::string& key, const std::vector<Topic>& topics) {
    const Topic& topic = topics.front();
    const std::vector<Term> words = wordsOf(topics);
    if (topic.cards[0].kind == Card::Kind::Pair)
        return Json::array({data.findPartner(topic, 0), data.findPartner(topic, 1), data.findPartner(topic, 2)});
    // A child who is learning a first letter cannot read words yet.
    if (topic.pattern.size() == 1 && key < "06") {
        // Keys are compared as text, which works because folders begin with two digits:
        // "02_lowercase/b" is below "03" and asks for the letter, "03_consonants/b" asks for the
        // sound.
        const Json first = key < "03" ? data.findLetter(topic.pattern) : data.findSound(topic);
        return Json::array({first, data.findByLetter(topic, 0), data.findByLetter(topic, 1)});
    }
    Json questions = Json::array();
    if (!topic.sound.empty()) questions.push_back(data.findSound(topic));
    // Steps of two make words 0, 2 and 4 the answers, round the list if it is shorter. When a
    // sound question was added first, only words 0 and 2 are asked.
    for (size_t i = 0; questions.size() < 3; ++i) questions.push_back(data.findWord(threeFrom(words, 2 * i)));
    return questions;
}

/// The interactive form shows the last cards, so that it is no mere repeat of the teaching form.
Json segmentOf(PageData& data, const std::string& key, const std::vector<Topic>& topics, bool interactive) {
    // The division rounds up, so that no topic is left without cards. Two topics get two cards
    // each in either form: (4 + 1) / 2 = 2 and (3 + 1) / 2 = 2.
    const size_t cardsInAll = interactive ? 3 : 4, cardsEach = (cardsInAll + topics.size() - 1) / topics.size();
    Json segment;
    for (const Topic& topic : topics) {
        // Set before any clip is asked for, so that a failure names the row of this topic.
        data.where = topic.where;
        Json item = {
            {"pattern", topic.pattern}, {"explanation", data.clip(topic.explanation)}, {"blends", topic.blends}};
        if (!topic.sound.empty()) item["sound"] = data.clip(topic.sound);
        // A lone early topic without a sound shows all its cards, whatever the limit.
        const size_t count = topic.sound.empty() && topics.size() == 1 && key < "06"
                                 ? topic.cards.size()
                                 : std::min(cardsEach, topic.cards.size());
        // The interactive form counts back from the end. Of five cards, teaching shows 0, 1, 2, 3
        // and interactive shows 4, 3, 2.
        for (size_t i = 0; i < count; ++i)
            item["cards"].push_back(cardOf(data, topic, topic.cards[interactive ? topic.cards.size() - 1 - i : i]));
        segment["topics"].push_back(item);
    }
    // The teaching form has an empty list too, so the member is present in both forms.
    segment["questions"] = interactive ? questionsOn(data, key, topics) : Json::array();
    return segment;
}

/// A segment's file is named like its movie: "11_bd/sh" gives "11_bd_teaching_sh" and "11_bd_interactive_sh".
void addSegments(Bake& bake, PageData& data) {
    for (const auto& [key, topics] : data.topics.byKey) {
        const Words steps = split(key, '/');
        const std::string item = steps.size() > 1 ? "_" + steps[1] : "";
        // Both forms share one attempt, so an error in the teaching form also keeps the
        // interactive one from being written.
        bake.attempt(topics[0].where, [&] {
            data.write("segments/" + steps[0] + "_teaching" + item, segmentOf(data, key, topics, false));
            data.write("segments/" + steps[0] + "_interactive" + item, segmentOf(data, key, topics, true));
        });
    }
}

void addStory(PageData& data, const Lesson& lesson) {
    const std::string sounds = "viru/" + lesson.book + "/words/";
    Json story = {{"book", lesson.book},
                  {"title", lesson.title},
                  {"titleClip", sounds + lesson.titleClip},
                  {"isAlphabet", !lesson.hasStory()},
                  {"teaching", lesson.teaching}};
    for (const Page& page : lesson.pages) {
        // An alphabet book has its clips named by the text of the page, a story by the clip of the
        // page.
        Json item = {{"text", page.text}, {"clip", sounds + (lesson.hasStory() ? page.clip : page.text)}};
        if (!lesson.hasStory()) item["wordClip"] = data.clip(data.topics.term(page.picture).speech);
        story["pages"].push_back(item);
    }
    // The same data is written under the book and under the number, so it can be asked for by
    // either.
    data.write("stories/" + lesson.book, story);
    data.write("stories/" + std::to_string(lesson.number), story);
}

// The two questions take different answers: page 0 asks for word 1 and picture 0, or for words 1
// and 2 when there are fewer than three pictured words. Page 1 moves on by two, and threeFrom
// wraps past the end.
Json wordPage(PageData& data, const std::vector<Term>& words, const std::vector<Term>& pictured, size_t index) {
    Json questions = Json::array({data.findWord(threeFrom(words, 2 * index + 1))});
    questions.push_back(pictured.size() >= 3 ? data.findPicture(threeFrom(pictured, 2 * index))
                                             : data.findWord(threeFrom(words, 2 * index + 2)));
    return {{"questions", questions}};
}

/// The numbers of these pages are stored as the child's progress, and the workbook scene knows them.
Json alphabetWorkbook(PageData& data, bool capitals) {
    Json pages = Json::array();
    char last = 0;
    // The eight doubled letters make 34 pages, numbered 0 to 33, which is why the steps below
    // begin at 34. Adding or removing a letter here shifts every later page.
    for (const char letter : std::string_view("aabccdeefgghiijklmnoopqrstuuvwxyyz")) {
        const Topic& topic =
            data.topics.byKey.at((capitals ? "01_uppercase/" : "02_lowercase/") + std::string(1, letter))[0];
        // Exchange gives the letter before this one while storing the new one, so the two pages of
        // a letter must stand next to each other. The first page uses card 0 and the second uses
        // cards 1 and 2.
        const bool isSecond = std::exchange(last, letter) == letter;
        const Json first = isSecond ? data.findByLetter(topic, 1) : data.findLetter(topic.pattern);
        pages.push_back({{"letter", std::string(1, letter)},
                         {"questions", Json::array({first, data.findByLetter(topic, isSecond ? 2 : 0)})}});
    }
    if (capitals) return pages;
    // Each step after the alphabet is known by its first page.
    for (const auto& [step, key] : {std::pair{34, "a1"},
                                    {34, "a2"},
                                    {36, "e"},
                                    {37, "i1"},
                                    {37, "i2"},
                                    {39, "o"},
                                    {39, "o"},
                                    {41, "u"},
                                    {41, "u"}}) {
        const std::vector<Topic>& topics = data.topics.byKey.at(std::string("07_cvc/") + key);
        // The running page number is the index, so a key listed twice gets other questions: pages
        // 39 and 40 start their words at 79 and 81, each taken round the list.
        Json page = wordPage(data, wordsOf(topics), wordsOf(topics), pages.size());
        // Holds for pages 34, 36, 37, 39 and 41, which open with a sound question and so have
        // three questions. It must be tested before the page is added.
        if (std::ssize(pages) == step) page["questions"].insert(page["questions"].begin(), data.findSound(topics[0]));
        page["step"] = std::to_string(step);
        pages.push_back(page);
    }
    return pages;
}

/// `pictured` gathers the pictured words of the lessons so far, the newest first.
Json lessonWorkbook(Bake& bake, PageData& data, const Course& course, const Lesson& lesson,
                    std::vector<Term>& pictured) {
    constexpr size_t kPages = 3;
    std::vector<Term> words, newlyPictured;
    std::set<std::string> heard, seen;
    for (const Words& list : {lesson.build, lesson.read, course.storyWords(lesson)})
        for (const std::string& word : list) {
            // Names with a capital, words with an apostrophe and single letters are left out. They
            // are not entered in heard either, as the second test is then not reached.
            const bool isPlain =
                word.size() > 1 && std::ranges::all_of(word, [](char c) { return c >= 'a' && c <= 'z'; });
            // Two words that sound the same would make a question with two answers.
            if (!isPlain || !heard.insert(join(course.phonics.dictionary.phonesOf(word), " ")).second) continue;
            words.push_back(data.topics.term(word));
            if (hasWordPicture(bake, word) && course.isDecodable(word, lesson.number))
                newlyPictured.push_back(words.back());
        }
    // Thrown before pictured is changed, so a lesson that fails here adds nothing to later ones.
    if (words.size() < 3) throw Error("the workbook needs three words of the lesson");
    // With the newest in front, the picture questions ask for words 0, 2 and 4 and so favour this
    // lesson.
    pictured.insert(pictured.begin(), newlyPictured.begin(), newlyPictured.end());
    // Nor may two words have the same picture, or one be a form of the other.
    std::erase_if(pictured, [&](const Term& term) {
        // Words count as having the same picture when their lines begin with the same word. The
        // newer one comes first and stays, while the older is dropped for all later lessons as
        // well.
        const std::string line = data.topics.pictureLine(term.text);
        return line.empty() || !seen.insert(splitWords(line)[0]).second;
    });
    Json pages = Json::array();
    for (size_t index = 0; index < kPages; ++index) pages.push_back(wordPage(data, words, pictured, index));
    return pages;
}

void bakePages(Bake& bake) {
    PageData data(bake);
    addSegments(bake, data);
    const Course& course = bake.shared<Course>();
    // Lives across the loop because each workbook draws on the pictured words of earlier lessons,
    // so the order of the lessons matters.
    std::vector<Term> pictured;
    for (const Lesson& lesson : course.lessons) {
        // A lesson without pages gets no files and adds no words to pictured.
        if (lesson.pages.empty()) continue;
        data.where = lesson.where;
        bake.attempt(lesson.where, [&] {
            addStory(data, lesson);
            data.write("workbook/" + std::to_string(lesson.number),
                       lesson.hasStory() ? lessonWorkbook(bake, data, course, lesson, pictured)
                                         : alphabetWorkbook(data, lesson.number == 1));
        });
    }
}

const Step kStep("lessonpages", bakePages);

} // namespace
} // namespace blorvy::bake::teaching
