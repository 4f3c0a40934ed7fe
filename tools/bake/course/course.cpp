/*
 * Builds the Course from the lesson files and tables, then hands it to the steps that check it and
 * write the tables, books, voices and pictures. The constructor runs in a fixed order, since each
 * stage reads what the earlier ones left in the shared Course. The word collector is its centre:
 * it records where each word is first used, fixes the order of the word list and decides which
 * words are built from parts rather than sounds. The remaining methods are lookups on the finished
 * course that the stages share.
 */
#include "bake/course/stages.h"
#include "bake/text.h"

namespace blorvy::bake {
namespace {

using course::addOnce;
using course::holds;

// Must stay in ascending order, because isReinforcement() searches it with std::binary_search.
constexpr int kReinforcementLessons[] = {7, 8, 10, 11, 12, 14, 18, 20, 22, 24, 26, 28, 31, 33, 61, 68, 69};
/// From this lesson on, words are built from roots, syllables and affixes.
constexpr int kFirstPartsLesson = 59;

void readTables(Bake& bake, Course& course) {
    // For the cast, pictures and translations a later row for the same word replaces the earlier
    // one.
    for (const Line& line : bake.lines("course/cast.tsv")) course.cast[line.fields(2)[0]] = line.fields(2)[1];
    for (const Line& line : bake.lines("pictures/words/course.tsv"))
        course.pictures[line.fields(2)[0]] = line.fields(2)[1];
    for (const Line& line : bake.lines("course/translations.tsv")) {
        const auto field = line.fields(3);
        course.translations[field[0]] = {field[1], field[2]};
    }
    for (const Line& line : bake.lines("course/homographs.tsv"))
        bake.attempt(line.where, [&] {
            const auto field = line.fields(6);
            Meaning meaning = {line.where, field[1], {field[2], field[3]}, {}, {}};
            // A "-" stands for an empty column, both for the pictures and for the lessons. Such a
            // row still counts as a meaning, but with no pictures cardMeaning() cannot find it by
            // picture.
            for (const std::string& picture : split(field[4], ';'))
                if (picture != "-") meaning.pictures.push_back(picture);
            for (const std::string& number : splitWords(field[5]))
                if (number != "-") meaning.lessons.insert(int(toNumber(number)));
            // Rows for one word add up here, one meaning each, in the order of the file.
            course.meanings[field[0]].push_back(std::move(meaning));
        });
    for (const Line& line : bake.lines("course/high-frequency.txt"))
        for (const std::string& word : splitWords(line.text)) addOnce(course.highFrequency, word);
    // Sight words join the high-frequency words, after the listed ones. The lessons must therefore
    // have been read before the tables.
    for (const Lesson& lesson : course.lessons)
        for (const std::string& word : lesson.sight) addOnce(course.highFrequency, word);
}

/// Gathers every word, with the place that first uses it.
class WordCollector {
public:
    WordCollector(Bake& bake, Course& course) : mBake(bake), mCourse(course) {}

    // The order of the sources matters because a word keeps the first place that uses it. Lessons
    // come first, so a word in both a lesson and a list is traced to the lesson, and checkWords()
    // relies on that to demand its release.
    void collect() {
        for (const Lesson& lesson : mCourse.lessons)
            if (lesson.hasStory()) addLesson(lesson);
        for (const Line& line : mBake.lines("tables/buckets.tsv")) addBucketRow(line);
        for (const Line& line : mBake.lines("tables/sight_word_distractors.tsv"))
            addRivals(splitWords(line.text), line.where);
        for (const std::string& word : mCourse.highFrequency) addListed(word, {"course/high-frequency.txt"});
        for (const std::string& file : mBake.sources("course/words", ".txt"))
            for (const Line& line : mBake.lines(file))
                for (const std::string& word : splitWords(line.text)) addListed(word, line.where);

        std::set<std::string> listed;
        for (const Line& line : mBake.lines("course/released-words.txt"))
            for (const std::string& word : splitWords(line.text)) {
                // A repeated word is reported but still appended, so that the words after it keep
                // their positions.
                if (!listed.insert(word).second) mBake.error(line.where, "\"" + word + "\" is listed twice");
                mCourse.wordList.push_back(word);
            }
        mCourse.releasedWords = mCourse.wordList.size();
        // New words follow the released ones in order of first use. With "a b" released and "b c
        // d" collected, the list becomes "a b c d" and releasedWords is 2.
        for (const std::string& word : mInOrder)
            if (!listed.contains(word)) mCourse.wordList.push_back(word);
    }

private:
    // Tells whether the word can be used, be it new or known already. A word without a
    // pronunciation is not recorded, so every further use of it is reported as well.
    bool add(const std::string& word, const Where& where) {
        if (mCourse.wordSources.contains(word)) return true;
        if (mCourse.phonics.dictionary.phonesOf(word).empty()) {
            mBake.error(where, "the dictionary lacks \"" + word + "\": give it a row in course/pronunciations.tsv");
            return false;
        }
        mCourse.wordSources[word] = where;
        mInOrder.push_back(word);
        return true;
    }

    /// A word of the lessons keeps the pieces that it has there.
    void addListed(const std::string& word, const Where& where) {
        if (add(word, where) && mCourse.drilled.insert(word).second) useParts(word);
    }

    void addRivals(const Words& words, const Where& where) {
        // emplace keeps the first place of a rival. Rivals do not enter the word list by this
        // route.
        for (const std::string& word : words) mCourse.rivals.emplace(word, where);
    }

    void addBucketRow(const Line& line) {
        const auto field = line.fields(3);
        const std::string& kind = field[0];
        // A "bucket" row sets this for the rows after it, until the next "bucket" row, so the rows
        // must be read in file order.
        if (kind == "bucket") mRivalsAreMisspelt = field[2] == "13" || field[2] == "15";
        for (size_t i = 1; i < field.size(); ++i) {
            const Words words = splitWords(field[i]);
            if (words.empty()) continue;
            // The first word of each field is the one to match and is drilled. The whole field,
            // that word included, goes to the rivals unless they are misspelt.
            if (kind.starts_with("match")) {
                addListed(words.front(), line.where);
                if (!mRivalsAreMisspelt) addRivals(words, line.where);
            }
            if (kind == "board" || (kind == "dance" && i == 1))
                for (const std::string& word : words) addListed(word, line.where);
            // The first word of a "build" field is skipped: "x y z" lists y and z.
            for (size_t k = 1; kind == "build" && k < words.size(); ++k) {
                addListed(words[k], line.where);
                // addListed leaves a word alone that a lesson has drilled, so its parts are asked
                // for here. Words that an early lesson builds from sounds keep them. The test for
                // drilled words also stops those that add() refused, which have no source for
                // useParts to look up.
                if (mCourse.drilled.contains(words[k]) && !mBuiltFromSounds.contains(words[k])) useParts(words[k]);
            }
        }
    }

    void useParts(const std::string& word) {
        // Without parts the word simply stays with its sounds.
        const std::optional<Split> parts = mCourse.phonics.parts(word);
        if (!parts) return;
        // Contractions and possessives bring whole words of their own.
        for (const std::string& name : parts->pieces) {
            if (!name.starts_with('*') || !(parts->contraction || parts->possessive)) continue;
            const std::string whole = name.substr(1);
            // The whole word takes the place of the word that brought it. If it has no
            // pronunciation, the function leaves before builtFromParts is touched, and the word
            // stays with its sounds.
            if (!add(whole, mCourse.wordSources.at(word))) return;
            const Phones phones = withoutStress(mCourse.phonics.dictionary.phonesOf(whole));
            // Makes the whole word a piece of its own, under its name with the star, so that a
            // later lookup of that name succeeds.
            mCourse.phonics.add({.name = name, .spelling = whole, .family = "short", .readings = {phones}});
        }
        // Reached only when parts() gave a result, which is what lets splitOf() dereference it
        // unchecked.
        mCourse.builtFromParts.insert(word);
    }

    void addLesson(const Lesson& lesson) {
        // Page words come before the lists, so their source is the page. They are not drilled
        // unless a list names them too.
        for (const Page& page : lesson.pages)
            for (const std::string& word : page.words) add(mCourse.key(word), page.where);
        const auto drill = [&](const Words& words, const std::string& key) {
            for (const std::string& word : words) {
                if (!add(word, lesson.whereIs(key))) continue;
                mCourse.drilled.insert(word);
                // Remembers words built before lesson 59. A word built in lesson 12 and read in
                // lesson 60 keeps its sounds, while one that was only read in lesson 12 gets parts
                // in lesson 60. This needs the lessons to come in ascending order.
                if (lesson.number < kFirstPartsLesson && key == "build") mBuiltFromSounds.insert(word);
                if (lesson.number >= kFirstPartsLesson && !mBuiltFromSounds.contains(word)) useParts(word);
            }
        };
        drill(lesson.build, "build");
        drill(lesson.read, "read");
        drill(lesson.vocabulary, "vocabulary");
        for (const RhymeGroup& group : lesson.rhymes) drill(group.words, "rhymes");
    }

    Bake& mBake;
    Course& mCourse;
    Words mInOrder;
    std::set<std::string> mBuiltFromSounds;
    bool mRivalsAreMisspelt = false; ///< in the bucket being read; such rivals are never said
};

void bakeCourse(Bake& bake) {
    const Course& course = bake.shared<Course>();
    course::check(bake, course);
    course::writeTables(bake, course);
    course::writeBooks(bake, course);
    course::addVoices(bake, course);
    course::addPictures(bake, course);
}

// After the other steps, so that a word which one of them records in its own way is left to it.
const Step kStep("course", bakeCourse, 90);

} // namespace

// Strips the digits at the end, so "read2" gives "read". If there is nothing but digits, npos + 1
// wraps to 0 and the result is empty.
std::string course::printed(const std::string& word) {
    return word.substr(0, word.find_last_not_of("0123456789") + 1);
}

bool Lesson::isReinforcement() const {
    return std::binary_search(std::begin(kReinforcementLessons), std::end(kReinforcementLessons), number);
}

// Falls back to the place of the lesson itself when the key has none, so an error always has
// somewhere to point.
Where Lesson::whereIs(const std::string& key) const {
    const auto found = keys.find(key);
    return found == keys.end() ? where : found->second;
}

// The stages build on each other: the tables need the sight words of the lessons, and the
// collector needs the rhymes that remain.
Course::Course(Bake& bake) : phonics(bake) {
    course::readLessons(bake, *this);
    readTables(bake, *this);
    course::settleLessons(bake, *this);
    for (Lesson& lesson : lessons) {
        for (RhymeGroup& group : lesson.rhymes)
            std::erase_if(group.words, [&](const std::string& word) {
                // A word counts as refused when the attempt raised the number of errors. It is
                // then dropped, so that later stages meet only words that were added to their
                // rime.
                const size_t errors = bake.errors().size();
                bake.attempt(lesson.whereIs("rhymes"),
                             [&] { phonics.addRhyme(word, group.rime, lesson.whereIs("rhymes")); });
                return bake.errors().size() > errors;
            });
    }
    for (Lesson& lesson : lessons) bake.attempt(lesson.where, [&] { course::completeLesson(*this, lesson); });
    WordCollector(bake, *this).collect();

    // The parts of the late lessons' words exist only now.
    for (Lesson& lesson : lessons) bake.attempt(lesson.where, [&] { course::chooseWrongPieces(*this, lesson); });
}

bool Course::isName(const std::string& word) const {
    // Compares only what stands before the first apostrophe, so the possessive of a cast name is a
    // name too. Without an apostrophe the whole word is compared.
    return cast.contains(word.substr(0, word.find('\'')));
}

std::string Course::key(const std::string& printed) const {
    const bool keepsCase = isName(printed) || printed == "OK" || printed == "I" || printed.starts_with("I'");
    return keepsCase ? printed : lower(printed);
}

// Picks the meaning that the word's card shows. The pointer leads into the course's own meanings
// and holds only while they are unchanged.
const Meaning* Course::cardMeaning(const std::string& word) const {
    const auto meanings = this->meanings.find(word);
    if (meanings == this->meanings.end()) return nullptr;
    const auto picture = pictures.find(word);
    const auto translation = translations.find(word);
    for (const Meaning& meaning : meanings->second)
        if (picture != pictures.end() ? holds(meaning.pictures, picture->second)
                                      : translation != translations.end() && meaning.translation == translation->second)
            return &meaning;
    return nullptr;
}

// A word without listed meanings fits every story. One with meanings fits only if its card shows
// one of them and that meaning names the lesson: with lessons 4 and 9 it fits in 9 but not in 10.
bool Course::cardFitsStory(const std::string& word, const Lesson& lesson) const {
    if (!meanings.contains(word)) return true;
    const Meaning* shown = cardMeaning(word);
    return shown && shown->lessons.contains(lesson.number);
}

bool Course::isSightWord(const std::string& word) const {
    return std::any_of(lessons.begin(), lessons.end(), [&](const Lesson& lesson) { return holds(lesson.sight, word); });
}

bool Course::isDecodable(const std::string& word, int lesson) const {
    // The pronunciation is tested first, so firstLesson() is asked only about words that have one.
    // The others are never decodable.
    return !phonics.dictionary.phonesOf(word).empty() && phonics.firstLesson(word) <= lesson;
}

// Counts every occurrence, not every different word: 34 decodable words out of 40 give 0.85. A
// lesson without words gives 0 rather than a division by zero.
double Course::decodableShare(const Lesson& lesson) const {
    int words = 0, decodable = 0;
    for (const Page& page : lesson.pages)
        for (const std::string& word : page.words) {
            ++words;
            decodable += isDecodable(key(word), lesson.number);
        }
    return words == 0 ? 0 : double(decodable) / words;
}

Words Course::storyWords(const Lesson& lesson, int half) const {
    Words seen, result;
    for (size_t i = 0; i < lesson.pages.size(); ++i)
        for (const std::string& printed : lesson.pages[i].words) {
            const std::string word = key(printed);
            if (holds(seen, word)) continue;
            // Recorded before the half is tested, so a word from the first half is not taken as
            // new in the second. Half 0 asks for both.
            seen.push_back(word);
            if (half == 0 || half == (i < lesson.pages.size() / 2 ? 1 : 2)) result.push_back(word);
        }
    return result;
}

Split Course::splitOf(const std::string& word) const {
    // Words from parts return here, so their first piece is never exchanged for a capital.
    if (builtFromParts.contains(word)) return *phonics.parts(word);
    Split split = phonics.sounds(word);
    std::string& first = split.pieces.front();
    if (isName(word) && !split.irregular.front()) {
        // A single letter becomes its capital; a longer piece takes the name's own letters and a
        // suffix, so "ch" becomes "Ch_big". If the phonics have no such piece, the small one
        // stays.
        const std::string capital = word.substr(0, first.size()) + (first.size() > 1 ? "_big" : "");
        if (phonics.find(capital)) first = capital;
    }
    return split;
}

} // namespace blorvy::bake
