/*
 * Fills the course's lessons from two tables and one text file for each book. The rows of
 * books.tsv come first, since they create the pages that everything later refers to by number.
 * Then actions.tsv adds to those pages, and a LessonReader goes through each lesson file in order,
 * where remarks and waivers belong to the page last read. At the end, a book keeps only pages that
 * were both announced and read.
 */
#include "bake/course/stages.h"
#include "bake/text.h"

#include <fmt/format.h>

namespace blorvy::bake::course {
namespace {

/// "DT_Hope_02" and 3 give "DT_Hope_05".
std::string laterClip(const std::string& first, size_t steps) {
    // The number keeps its width through leading zeros, so "_09" is followed by "_10".
    const size_t digits = first.find_last_not_of("0123456789") + 1;
    return fmt::format("{}{:0{}}", first.substr(0, digits), int(toNumber(first.substr(digits))) + steps,
                       first.size() - digits);
}

Words listIn(const std::string& field) {
    return field == "-" ? Words{} : splitWords(field);
}

// Tables can name lessons 1 to 69 only, although the list also holds 0 and 70.
Lesson& lessonNumbered(Course& course, const std::string& number) {
    const double index = toNumber(number);
    if (index < 1 || index > kLastLesson) throw Error("there is no lesson " + number);
    return course.lessons[size_t(index)];
}

// Pages count from 1 in the sources and from 0 in the vector. A lesson that books.tsv has not
// shaped has no pages, so every number throws.
Page& pageNumbered(Lesson& lesson, const std::string& number) {
    const double index = toNumber(number);
    if (index < 1 || index > lesson.pages.size()) throw Error("the book has no page " + number);
    return lesson.pages[size_t(index) - 1];
}

void readShape(Course& course, const Line& line) {
    const auto field = line.fields(9);
    Lesson& lesson = lessonNumbered(course, field[0]);
    lesson.where = line.where;
    lesson.book = field[1];
    lesson.pages.resize(size_t(std::clamp(toNumber(field[2]), 0., 99.)));
    lesson.titleClip = field[3];
    const Words clips = listIn(field[4]), counts = splitWords(field[5]);
    if (counts.size() != 3 || (clips.size() > 1 && clips.size() != lesson.pages.size()))
        throw Error("a book needs three word counts, and one clip or one for each page");
    // A single clip names the first page's recording and the later pages count on from it:
    // "DT_Hope_02" gives page 3 "DT_Hope_04".
    for (size_t i = 0; i < lesson.pages.size() && !clips.empty(); ++i)
        lesson.pages[i].clip = clips.size() == 1 ? laterClip(clips[0], i) : clips[i];
    lesson.halfWords[0] = int(toNumber(counts[0]));
    lesson.halfWords[1] = int(toNumber(counts[1]));
    lesson.statedWords = int(toNumber(counts[2]));
    for (const std::string& page : listIn(field[7])) pageNumbered(lesson, page).offersChoice = true;
    // An entry such as "4:DT_Hope_09" gives page 4 its clip. The texts of the remark come later,
    // from the lesson file.
    for (const auto& [list, remark] : {std::pair{field[6], &Page::comment}, std::pair{field[8], &Page::question}})
        for (const std::string& entry : listIn(list)) {
            const size_t colon = entry.find(':');
            (pageNumbered(lesson, entry.substr(0, colon)).*remark).clip = entry.substr(colon + 1);
        }
}

/// Reads one lesson file into the lesson that books.tsv has shaped.
class LessonReader {
public:
    explicit LessonReader(Lesson& lesson) : mLesson(lesson) {}

    void read(const Line& line) {
        // The order of these tests matters: a remark may hold " | " as a page does, and a page's
        // picture may hold a colon as a key does.
        if (line.text.starts_with("? ")) return readRemark(line, &Page::question);
        if (line.text.starts_with("! ")) return readRemark(line, &Page::comment);
        if (line.text.find(" | ") != std::string::npos) return readPage(line);
        readKey(line);
    }

    size_t pagesRead() const { return mPages; }

private:
    void readKey(const Line& line) {
        static const std::map<std::string, Words Lesson::*> lists = {
            {"teaches", &Lesson::teaches}, {"sight", &Lesson::sight}, {"teaching", &Lesson::teaching},
            {"build", &Lesson::build},     {"read", &Lesson::read},   {"vocabulary", &Lesson::vocabulary}};
        const size_t colon = line.text.find(':');
        const std::string key = line.text.substr(0, colon);
        const std::string value = colon == std::string::npos ? "" : trim(line.text.substr(colon + 1));
        // A repeated key moves the place noted here to its latest line. The word lists, title and
        // cover are replaced then, while rhymes and waivers add to what is there.
        mLesson.keys[key] = line.where;
        if (const auto list = lists.find(key); list != lists.end())
            mLesson.*list->second = splitWords(value);
        else if (key == "title")
            mLesson.title = value;
        else if (key == "cover")
            mLesson.cover = value;
        else if (key == "rhymes")
            readRhymes(value);
        else if (key == "unshown")
            readUnshown(value);
        else
            throw Error("this is neither a known \"key:\" line nor a page (\"text | picture\")");
    }

    void readRhymes(const std::string& value) {
        // "_at cat hat _ig pig" makes two groups, "at" with two words and "ig" with one. A word
        // before any rime has no group to join.
        for (const std::string& word : splitWords(value)) {
            if (word.starts_with('_'))
                mLesson.rhymes.push_back({word.substr(1), {}});
            else if (mLesson.rhymes.empty())
                throw Error("rhymes begin with a rime, such as \"_at\"");
            else
                mLesson.rhymes.back().words.push_back(word);
        }
    }

    /// "unshown: hear because a sound cannot be drawn", for the page before it.
    void readUnshown(const std::string& value) {
        if (mPages == 0) throw Error("\"unshown:\" follows its page");
        const size_t because = value.find(" because ");
        const std::string verb = trim(value.substr(0, because));
        // The missing " because " must be tested first, because the last test cuts the text at its
        // position. The 9 is the length of that word with its spaces.
        if (because == std::string::npos || verb.empty() || verb.find(' ') != std::string::npos ||
            trim(value.substr(because + 9)).empty())
            throw Error("expected \"unshown: VERB because REASON\"");
        if (mPages <= mLesson.pages.size())
            mLesson.pages[mPages - 1].unshown[lower(verb)] = trim(value.substr(because + 9));
    }

    void readPage(const Line& line) {
        // Surplus pages are counted but not stored, so that the final check can report how many
        // the file really has.
        if (++mPages > mLesson.pages.size()) return;
        Page& page = mLesson.pages[mPages - 1];
        const size_t bar = line.text.find(" | ");
        const Words runs = split(line.text.substr(0, bar), '*');
        // Splitting at the stars leaves the marked text in the odd runs: "The *cat* sat" makes
        // "cat" a target.
        for (size_t marked = 1; marked < runs.size(); marked += 2) page.targets.push_back(runs[marked]);
        page.where = line.where;
        page.text = trim(replaceAll(line.text.substr(0, bar), "*", ""));
        page.words = wordsOf(page.text);
        page.picture = trim(line.text.substr(bar + 3));
        // A picture with a colon sets the backdrop for the pages after it: "park: Gus" followed by
        // "Gus run" makes the second "park: Gus run".
        const size_t colon = page.picture.find(':');
        if (colon != std::string::npos)
            mBackdrop = page.picture.substr(0, colon + 1) + " ";
        else
            page.picture.insert(0, mBackdrop);
    }

    void readRemark(const Line& line, Remark Page::*which) {
        if (mPages == 0) throw Error("a question or comment follows its page");
        if (mPages > mLesson.pages.size()) return;
        const Words texts = split(line.text.substr(2), '|');
        if (texts.size() != 3) throw Error("expected \"English | Spanish | Korean\"");
        Remark& remark = mLesson.pages[mPages - 1].*which;
        // The clip came from books.tsv and must be carried over, as the whole remark is replaced.
        remark = {line.where, remark.clip, texts[0], texts[1], texts[2]};
    }

    Lesson& mLesson;
    size_t mPages = 0;
    std::string mBackdrop; ///< holds until a page names another
};

} // namespace

Words wordsOf(std::string text) {
    // Hyphens part words, so "top-hat" gives two, but an apostrophe stays and "didn't" is one.
    for (char& c : text)
        if (std::string_view(".,!?:\"-").find(c) != std::string_view::npos) c = ' ';
    return splitWords(text);
}

void readLessons(Bake& bake, Course& course) {
    course.lessons.resize(kLastLesson + 2);
    for (size_t i = 0; i < course.lessons.size(); ++i) course.lessons[i].number = int(i);
    for (const Line& line : bake.lines("course/books.tsv")) bake.attempt(line.where, [&] { readShape(course, line); });
    for (const Line& line : bake.lines("course/actions.tsv"))
        bake.attempt(line.where, [&] {
            const auto field = line.fields(3);
            pageNumbered(lessonNumbered(course, field[0]), field[1]).actions = field[2];
        });

    for (Lesson& lesson : course.lessons) {
        if (lesson.book.empty()) continue;
        const std::string file = fmt::format("course/lessons/{:02}-{}.txt", lesson.number, lesson.book);
        // The reader lives outside the attempt because its page count is still needed below, even
        // when reading fails.
        LessonReader reader(lesson);
        bake.attempt(lesson.where, [&] {
            const std::vector<Line> lines = bake.lines(file);
            if (!lines.empty()) lesson.where = lines.front().where;
            for (const Line& line : lines) bake.attempt(line.where, [&] { reader.read(line); });
            if (reader.pagesRead() != lesson.pages.size())
                throw Error(lesson.where, fmt::format("the book has {} pages and must have {}", reader.pagesRead(),
                                                      lesson.pages.size()));
        });
        // If 8 pages were announced and 6 read, the 2 blank ones go. If 9 were read, the 8 stay.
        lesson.pages.resize(std::min(lesson.pages.size(), reader.pagesRead()));
        // The first picture already includes its backdrop, so it can serve as a cover by itself.
        if (lesson.cover.empty() && !lesson.pages.empty()) lesson.cover = lesson.pages.front().picture;
    }
}

} // namespace blorvy::bake::course
