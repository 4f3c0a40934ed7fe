/*
 * Holds a finished course to its rules and reports each breach through the bake, with the place it
 * concerns. The entry point at the end gives each lesson that has a story and pages to a checker
 * of its own, then runs the checks that span the course: word list, piece codes, high-frequency
 * words. The course itself is only read, and a broken rule does not stop the rules after it, so
 * one bake can show many errors. The checks count on lessons standing at the index of their number
 * and on a course whose words and pieces have been gathered.
 */
#include "bake/course/stages.h"
#include "bake/text.h"

#include <fmt/format.h>

namespace blorvy::bake::course {
namespace {

constexpr size_t kLongestPage = 180; ///< characters that fit the text box
constexpr size_t kMostPieces = 10;   ///< a word's links have one digit per letter
constexpr size_t kFewestReviewWords = 3;
constexpr size_t kFewestVocabularyWords = 3; ///< the vocabulary game offers three pictures at a time
constexpr size_t kFewestEarlyHighFrequencyWords = 5;
// An exclusive bound: the supply of early words is counted in the lessons up to 12.
constexpr int kFirstHighFrequencyLesson = 13;

// Made for one lesson and one call of run(). It holds references only, so the bake, the course and
// the lesson must outlive it.
class LessonCheck {
public:
    LessonCheck(Bake& bake, const Course& course, const Lesson& lesson)
        : mBake(bake), mCourse(course), mLesson(lesson) {}

    // No check reads what another one found, so the order shapes only the order of the errors.
    // Some checks do pass over a word in silence because another one already names it; take out a
    // check here and such a word may go unreported.
    void run() {
        checkTaught(at("title"), wordsOf(mLesson.title));
        for (const Page& page : mLesson.pages) {
            checkPage(page);
            checkTaught(page);
        }
        checkCounts();
        checkSounds();
        checkList("sight", mLesson.sight);
        checkList("build", mLesson.build);
        checkList("read", mLesson.read);
        checkList("vocabulary", mLesson.vocabulary);
        // A reinforcement lesson need not bring new words in both halves or five words to read,
        // but it must review high-frequency words.
        if (mLesson.isReinforcement())
            checkReinforcement();
        else
            checkHalves();
        // The films say each word to build, rhyme and read, and then its meaning to a learner of another language.
        for (const std::string& word : mLesson.build) {
            checkBuilt(word);
            checkTranslated("build", word);
        }
        for (const RhymeGroup& group : mLesson.rhymes) {
            checkRhymes(group);
            for (const std::string& word : group.words) checkTranslated("rhymes", word);
        }
        for (const std::string& word : mLesson.vocabulary) {
            require(mCourse.pictures.contains(word), at("vocabulary"), "\"{}\" has no picture", word);
            checkTranslated("vocabulary", word);
        }
        checkVocabularyPictures();
        for (const std::string& word : mLesson.read) checkTranslated("read", word);
    }

private:
    // The complaint is formatted only when the rule is broken, but its arguments are evaluated at
    // every call, so they must be valid expressions even when the rule holds. The caller carries
    // on after an error.
    template <class... Values>
    void require(bool holds, const Where& where, fmt::format_string<Values...> complaint, Values&&... values) {
        if (!holds) mBake.error(where, fmt::format(complaint, std::forward<Values>(values)...));
    }

    Where at(const std::string& key) const { return mLesson.whereIs(key); }

    void checkPage(const Page& page) {
        const std::string& text = page.text;
        // Closing quotation marks are skipped, so a page that ends in !" is judged by its
        // exclamation mark. A text that is empty or all quotation marks gives npos, which must be
        // tested before text[last] is read.
        const size_t last = text.find_last_not_of('"');
        require(last != std::string::npos && std::string_view(".!?").find(text[last]) != std::string_view::npos,
                page.where, "a page ends in . ! or ?");
        // The parameter is an unsigned char because std::isalpha is undefined for negative values,
        // which a plain char can hold. Digits fail, so numbers must be written as words.
        const bool isPlain = std::all_of(text.begin(), text.end(), [](unsigned char c) {
            return std::isalpha(c) || std::string_view(" .,!?:\"'-").find(char(c)) != std::string_view::npos;
        });
        require(isPlain, page.where, "a page holds only letters and . , ! ? : \" ' -");
        require(std::count(text.begin(), text.end(), '"') % 2 == 0, page.where, "a quotation is not closed");
        // size() counts bytes, which equals characters for the plain text demanded above. 180
        // still fits and 181 does not.
        require(text.size() <= kLongestPage, page.where, "the text does not fit on the page");
        // A remark needs both its clip and its English text, or neither. The complaint says "no"
        // when the clip is what is absent, and "a" when the text is.
        for (const auto& [remark, name] : {std::pair{&page.question, "question"}, std::pair{&page.comment, "comment"}})
            require(remark->clip.empty() == remark->english.empty(), page.where, "books.tsv gives this page {} {}",
                    remark->clip.empty() ? "no" : "a", name);
        // Without a spoken question a page must have exactly one target, so a page with none fails
        // here too.
        require(page.targets.size() == 1 || !page.question.clip.empty(), page.where,
                "only a spoken question can ask for two words");
        for (const std::string& target : page.targets)
            require(std::any_of(page.words.begin(), page.words.end(),
                                [&](auto& word) { return lower(word) == lower(target); }),
                    page.where, "the target \"{}\" is not a word of the page", target);
        // One recording serves both, so the page must begin with the words of the title. Case is
        // ignored, and the page may go on after them.
        if (page.clip == mLesson.titleClip)
            require(lower(text).starts_with(lower(mLesson.title)), page.where,
                    "this page shares its clip with the title");
    }

    // Looks from the first lesson up to and including this one: for lesson 5, the indexes 0 to 5.
    // This needs lessons to be stored at the index of their number.
    bool isSightWordByNow(const std::string& word) const {
        return std::any_of(mCourse.lessons.begin(), mCourse.lessons.begin() + mLesson.number + 1,
                           [&](const Lesson& earlier) { return holds(earlier.sight, word); });
    }

    /// Whether the child can read the word here: it can be sounded out, or it is a sight word that was taught, maybe
    /// with a taught ending ("comes") or shortened with another word ("doesn't").
    bool isReadable(const std::string& word) const {
        if (mCourse.isDecodable(word, mLesson.number) || isSightWordByNow(word)) return true;
        // A part of a longer word must be known as a whole word; the guard keeps an empty part
        // from counting as known.
        const auto isKnown = [&](const std::string& part) {
            return !part.empty() && (mCourse.isDecodable(part, mLesson.number) || isSightWordByNow(part));
        };
        // A contraction is settled here for good: the lesson must have reached contractions and
        // both full words must be known, and no ending is tried. "won't" and "don't" are left out,
        // so they are judged as whole words above or by the endings below.
        if (const Words full = longForm(word); !full.empty() && word != "won't" && word != "don't")
            return mLesson.number >= kContractionLesson && isKnown(full[0]) && isKnown(full[1]);
        // For "comes", a taught suffix "s" leaves "come", which must be a sight word by now. The
        // size test demands at least one letter before the ending. Only sight words are accepted
        // as the stem.
        for (const Piece& ending : mCourse.phonics.pieces())
            if ((ending.family == "suffix" || ending.name == "ing") && ending.lesson <= mLesson.number &&
                word.size() > ending.spelling.size() && word.ends_with(ending.spelling) &&
                isSightWordByNow(word.substr(0, word.size() - ending.spelling.size())))
                return true;
        return false;
    }

    /// The pieces of the word that are not taught by this lesson.
    Words untaughtIn(const std::string& word) const {
        const Split& split = mCourse.phonics.sounds(word);
        Words untaught;
        // The order of the test matters: an irregular piece counts as untaught without being
        // looked up, and only the others are searched for their lesson.
        for (size_t i = 0; i < split.pieces.size(); ++i)
            if (split.irregular[i] || mCourse.phonics.find(split.pieces[i])->lesson > mLesson.number)
                addOnce(untaught, split.pieces[i]);
        if (!longForm(word).empty() && mLesson.number < kContractionLesson) untaught.push_back("the apostrophe");
        return untaught;
    }

    // Words are compared by their key but reported as printed, so that the error shows the text as
    // the page has it.
    void checkTaught(const Where& where, const Words& words) {
        for (const std::string& printed : words) {
            const std::string word = mCourse.key(printed);
            // A word without a pronunciation cannot be split into sounds. For story words the word
            // collector has already reported that gap, so it is passed over here.
            if (mCourse.phonics.dictionary.phonesOf(word).empty() || isReadable(word)) continue;
            mBake.error(where, fmt::format("\"{}\" is neither taught as a sight word nor read with what lesson {} has "
                                           "taught: {}",
                                           printed, mLesson.number, join(untaughtIn(word), " ")));
        }
    }

    // Targets are checked on top of the page's words because the child is asked for them by name,
    // and the error should say so.
    void checkTaught(const Page& page) {
        checkTaught(page.where, page.words);
        for (const std::string& target : page.targets)
            if (!mCourse.phonics.dictionary.phonesOf(mCourse.key(target)).empty())
                require(isReadable(mCourse.key(target)), page.where,
                        "the lesson check asks for \"{}\", which is neither a sight word nor sounded out by lesson {}",
                        target, mLesson.number);
    }

    void checkCounts() {
        int words[2] = {0, 0};
        // The comparison gives index 0 or 1. With an odd number of pages the middle one belongs to
        // the second half: of 5 pages, 0 and 1 are the first half and 2 to 4 the second.
        // Course::storyWords divides the pages in the same way, and the two must stay in step.
        for (size_t i = 0; i < mLesson.pages.size(); ++i)
            words[i >= mLesson.pages.size() / 2] += int(mLesson.pages[i].words.size());
        for (int half : {0, 1})
            require(words[half] == mLesson.halfWords[half], mLesson.where, "half {} has {} words and must have {}",
                    half + 1, words[half], mLesson.halfWords[half]);

        // Only for the complaint: each hard word is named once, while the share below counts every
        // occurrence. A hard word printed ten times therefore weighs ten times but is listed once.
        Words hard = mCourse.storyWords(mLesson);
        std::erase_if(hard, [&](const std::string& word) { return mCourse.isDecodable(word, mLesson.number); });
        // Lessons up to 8 need 75 % and later ones 80 %. A story of 100 words with 78 decodable
        // ones passes in lesson 8 and fails in lesson 9.
        const double share = mCourse.decodableShare(mLesson), least = mLesson.number < 9 ? 0.75 : 0.8;
        require(share >= least, mLesson.where, "only {:.1f} % of the words can be sounded out; these cannot: {}",
                100 * share, join(hard, " "));
    }

    void checkSounds() {
        for (const std::string& name : mLesson.teaches)
            if (const Piece* piece = mCourse.phonics.find(name))
                require(name.size() == 1 || (piece->code >= 128 && piece->code <= 255), piece->where,
                        "\"{}\" is taught, so it needs a code from 128 to 255", name);
        for (const std::string& entry : mLesson.teaching)
            require(entry.find("/Teaching") != std::string::npos || entry.find("/Interactive") != std::string::npos,
                    at("teaching"), "\"{}\" is neither folder/Teaching nor folder/Interactive", entry);
    }

    // Each word must occur in the story, in the form that Course::key gives it. A word that is
    // listed twice breaks the second rule at both of its places.
    void checkList(const std::string& key, const Words& words) {
        const Words story = mCourse.storyWords(mLesson);
        for (const std::string& word : words) {
            require(holds(story, word), at(key), "\"{}\" is missing from the story", word);
            require(std::count(words.begin(), words.end(), word) == 1, at(key), "\"{}\" is listed twice", word);
        }
    }

    void checkReinforcement() {
        require(mLesson.teaches.empty() && mLesson.rhymes.empty(), mLesson.where,
                "a reinforcement lesson teaches no sound and has no rhymes");
        // Counts words to read that are on the high-frequency list, which also holds the sight
        // words of all lessons.
        const size_t targets = std::count_if(mLesson.read.begin(), mLesson.read.end(),
                                             [&](auto& word) { return holds(mCourse.highFrequency, word); });
        require(targets >= kFewestReviewWords, at("read"), "a reinforcement lesson needs {} high-frequency words",
                kFewestReviewWords);
    }

    void checkHalves() {
        for (int half : {1, 2}) {
            // storyWords gives a word to the half where it first occurs. A word on the first and
            // the last page thus counts for half 1 only, and half 2 needs a list word that is new
            // there.
            const Words story = mCourse.storyWords(mLesson, half);
            for (const auto& [key, words] : {std::pair{"build", &mLesson.build}, std::pair{"read", &mLesson.read},
                                             std::pair{"vocabulary", &mLesson.vocabulary}})
                require(std::find_first_of(words->begin(), words->end(), story.begin(), story.end()) != words->end(),
                        at(key), "no \"{}\" word first occurs in half {}", key, half);
        }
        require(mLesson.read.size() >= 5, at("read"), "the words to read are too few to offer rivals");
    }

    /// The vocabulary game asks for a word by its picture, so each of its words needs a picture of its own.
    void checkVocabularyPictures() {
        if (mLesson.isReinforcement()) return;
        require(mLesson.vocabulary.size() >= kFewestVocabularyWords, at("vocabulary"),
                "the vocabulary game needs {} words with a picture", kFewestVocabularyWords);
        for (auto word = mLesson.vocabulary.begin(); word != mLesson.vocabulary.end(); ++word) {
            const auto picture = mCourse.pictures.find(*word);
            // run() has already reported a word without a picture, so it is not reported again.
            if (picture == mCourse.pictures.end()) continue;
            // Looks only at the words before this one, so each pair is compared once: for three
            // words, the second with the first, then the third with both.
            for (auto other = mLesson.vocabulary.begin(); other != word; ++other)
                require(!mCourse.pictures.contains(*other) || mCourse.pictures.at(*other) != picture->second,
                        at("vocabulary"), "\"{}\" and \"{}\" have one picture, so the game cannot tell them apart",
                        *other, *word);
        }
    }

    // Stricter than isReadable: being a sight word does not help, because the word has to be put
    // together from its sounds.
    void checkDecodable(const std::string& key, const std::string& word) {
        // Words that the collector turned away for want of a pronunciation are absent from
        // wordSources. They have been reported there and have no sounds to split.
        if (mCourse.isDecodable(word, mLesson.number) || !mCourse.wordSources.contains(word)) return;
        const Split& split = mCourse.phonics.sounds(word);
        Words untaught;
        for (size_t i = 0; i < split.pieces.size(); ++i)
            if (split.irregular[i] || mCourse.phonics.find(split.pieces[i])->lesson > mLesson.number)
                untaught.push_back(split.pieces[i]);
        mBake.error(at(key), fmt::format("\"{}\" has an untaught sound: {}", word, join(untaught, " ")));
    }

    void checkBuilt(const std::string& word) {
        if (!mCourse.wordSources.contains(word)) return;
        // A contraction is built from two whole words, which may be sight words.
        if (!mCourse.splitOf(word).contraction) checkDecodable("build", word);
        // splitOf returns a temporary, which lives through the loop because the range binds
        // directly to its member. Reaching the pieces through a function that returns a reference
        // would lose that.
        for (const std::string& name : mCourse.splitOf(word).pieces) {
            const Piece& piece = *mCourse.phonics.find(name);
            // A rival must not be alike and must belong to the same class of length: one letter
            // against one letter, or several against several. For a piece spelled "sh", a wrong
            // piece "t" does not count.
            const auto rivals =
                std::count_if(mLesson.wrong.begin(), mLesson.wrong.end(), [&](const std::string& wrong) {
                    const Piece& rival = *mCourse.phonics.find(wrong);
                    return !Phonics::areAlike(piece, rival) &&
                           (rival.spelling.size() > 1) == (piece.spelling.size() > 1);
                });
            require(rivals >= 2, at("build"), "\"{}\" of \"{}\" has no two rivals", name, word);
        }
    }

    // A single word rhymes with nothing. The count is taken after the Course has dropped the words
    // that it could not add to the rime, so an error there can lead to this one.
    void checkRhymes(const RhymeGroup& group) {
        require(group.words.size() >= 2, at("rhymes"), "\"_{}\" needs two words that rhyme", group.rime);
        for (const std::string& word : group.words) checkDecodable("rhymes", word);
    }

    // A missing row and a row with only one of the two languages filled in are treated alike.
    void checkTranslated(const std::string& key, const std::string& word) {
        const auto found = mCourse.translations.find(word);
        const bool isWhole =
            found != mCourse.translations.end() && !found->second.spanish.empty() && !found->second.korean.empty();
        require(isWhole, at(key), "\"{}\" has no Spanish and Korean clip: add it to course/translations.tsv", word);
    }

    Bake& mBake;
    const Course& mCourse;
    const Lesson& mLesson;
};

void checkWords(Bake& bake, const Course& course) {
    for (const auto& [word, where] : course.wordSources) {
        if (word.find_first_of(".^#") != std::string::npos) bake.error(where, "\"" + word + "\" holds . ^ or #");
        // Only drilled words are split into pieces, so words that merely stand in a story may be
        // longer.
        if (course.drilled.contains(word) && course.splitOf(word).pieces.size() > kMostPieces)
            bake.error(where, "\"" + word + "\" has more than ten pieces");
    }
    // Saved profiles name a lesson's words by their line in the word list, so such a line must never move.
    const Words unreleased(course.wordList.begin() + course.releasedWords, course.wordList.end());
    Words missing;
    // Only words that first occur in a lesson file must be released; those that come from other
    // tables may wait. at() finds each word because the unreleased tail is made of collected
    // words, which have a source.
    for (const std::string& word : unreleased)
        if (course.wordSources.at(word).file.find("course/lessons/") != std::string::npos) missing.push_back(word);
    // One error names all the words in list order, ready to be appended as they stand.
    if (!missing.empty())
        bake.error(course.wordSources.at(missing.front()),
                   "append to course/released-words.txt: " + join(missing, " "));
}

// A code of 0 means that the piece has none, so any number of pieces may share it. Of two pieces
// with one code, the later is reported.
void checkCodes(Bake& bake, const Course& course) {
    std::set<int> taken;
    for (const Piece& piece : course.phonics.pieces())
        if (piece.code != 0 && !taken.insert(piece.code).second)
            bake.error(piece.where, fmt::format("the code {} is taken", piece.code));
}

void checkHighFrequencySupply(Bake& bake, const Course& course) {
    // A word that several lessons read counts once, so five different words are needed.
    Words early;
    for (int number = kFirstStoryLesson; number < kFirstHighFrequencyLesson; ++number)
        for (const std::string& word : course.lessons[number].read)
            if (holds(course.highFrequency, word)) addOnce(early, word);
    if (early.size() < kFewestEarlyHighFrequencyWords)
        bake.error({"course/high-frequency.txt"}, "lessons 3 to 12 must introduce five high-frequency words");
}

/// A line per book, for whoever edits the course.
std::string report(const Course& course) {
    std::string text;
    for (const Lesson& lesson : course.lessons) {
        if (!lesson.hasStory()) continue;
        // Keeps the words that the child meets before they are taught: neither decodable in this
        // lesson nor a sight word up to and including it. The bake does not fail for them here;
        // they appear as "previews".
        Words unannounced = course.storyWords(lesson);
        std::erase_if(unannounced, [&](const std::string& word) {
            return course.isDecodable(word, lesson.number) ||
                   std::any_of(course.lessons.begin(), course.lessons.begin() + lesson.number + 1,
                               [&](const Lesson& earlier) { return holds(earlier.sight, word); });
        });
        text += fmt::format("{:2} {:8}{:4.0f} % decodable{}{}\n", lesson.number, lesson.book,
                            100 * course.decodableShare(lesson),
                            unannounced.empty() ? "" : "; previews: ", join(unannounced, " "));
    }
    return text;
}

} // namespace

void check(Bake& bake, const Course& course) {
    // Each lesson has its own attempt, tied to the place of that lesson. A lesson without pages is
    // left out, as it would break nearly every rule.
    for (const Lesson& lesson : course.lessons)
        if (lesson.hasStory() && !lesson.pages.empty())
            bake.attempt(lesson.where, [&] { LessonCheck(bake, course, lesson).run(); });
    checkWords(bake, course);
    checkCodes(bake, course);
    checkHighFrequencySupply(bake, course);
    checkDrawnActions(bake, course);
    checkCards(bake, course);
    // Printed only when the course is asked for by name: every other bake stays quiet.
    if (holds(bake.settings().only, "course") && !bake.settings().quiet)
        fmt::print("{}{}", report(course), drawnActionsReport(course));
}

} // namespace blorvy::bake::course
