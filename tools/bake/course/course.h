#pragma once

#include "bake/composer/composer.h"
#include "bake/course/phonics.h"

namespace blorvy::bake {

constexpr int kFirstStoryLesson = 3;
constexpr int kLastLesson = 69;

/// A recorded line that belongs to a page. It is absent when `english` is empty.
struct Remark {
    Where where;
    std::string clip;
    std::string english;
    std::string spanish;
    std::string korean;
};

struct Page {
    Where where;
    std::string text;    ///< as printed, without any mark-up
    Words words;         ///< as printed, without punctuation
    std::string picture; ///< a line of the composer's language, for `Course::cast`
    std::string clip;    ///< the page read aloud, in the book's word folder
    Words targets;       ///< what the lesson check asks the child to tap
    Remark question;
    Remark comment; ///< by the pux
    bool offersChoice = false;
    std::string actions; ///< from actions.tsv; empty for the usual layout
    /// Actions that the line names and the picture does not draw, each with the reason ("unshown: hear because ...").
    std::map<std::string, std::string> unshown;
};

struct RhymeGroup {
    std::string rime; ///< "at"
    Words words;
};

struct Lesson {
    int number = 0;
    Where where; ///< its source file
    std::string book;
    std::string title;
    std::string titleClip;
    std::string cover; ///< a composer line
    std::vector<Page> pages;
    int halfWords[2] = {0, 0}; ///< running words that each half must have
    int statedWords = 0;       ///< what the script answers for the whole book

    Words teaches; ///< names of pieces
    Words sight;   ///< the sight words that it introduces
    Words teaching;
    std::vector<RhymeGroup> rhymes;
    // The words of the games. Lists that the source leaves out are chosen from the story.
    Words build;
    Words read;
    Words vocabulary;
    Words wrong;                       ///< pieces that are offered beside the right one
    std::map<std::string, Where> keys; ///< where each "key:" line stands

    bool hasStory() const { return number >= kFirstStoryLesson && number <= kLastLesson; }
    bool isReinforcement() const;
    Where whereIs(const std::string& key) const;
};

struct Translation {
    std::string spanish;
    std::string korean;

    bool operator==(const Translation&) const = default;
};

/// One meaning of a word that has several, from course/homographs.tsv.
struct Meaning {
    Where where;
    std::string name; ///< "spinning toy"
    Translation translation;
    Words pictures;        ///< the lines of the course's word pictures that show it
    std::set<int> lessons; ///< whose stories use the word so
};

/// The whole course, read from content/course (docs/course.md) with everything derived. Steps get the run's one copy
/// from `bake.shared<Course>()`. Bad sources are reported through the bake and left out.
class Course {
public:
    explicit Course(Bake& bake);

    /// A printed word as the tables spell it: lower case, except for names, "I" and "OK".
    std::string key(const std::string& printed) const;
    bool isName(const std::string& word) const;
    bool isSightWord(const std::string& word) const;
    /// Whether the sounds taught up to and in this lesson spell the word.
    bool isDecodable(const std::string& word, int lesson) const;
    /// The share of a book's running words that are decodable in its lesson, 0 to 1.
    double decodableShare(const Lesson& lesson) const;
    /// The distinct words that first occur in half 1 or 2 of a story, or in all of it for 0.
    Words storyWords(const Lesson& lesson, int half = 0) const;
    /// The pieces in which the games show the word.
    Split splitOf(const std::string& word) const;

    Phonics phonics;
    std::vector<Lesson> lessons; ///< 0 to 70, by number
    Cast cast;
    Words highFrequency;
    Words wordList; ///< every word, the released ones first and in their fixed order
    size_t releasedWords = 0;
    std::map<std::string, Where> wordSources; ///< where each word of the list is first used
    std::map<std::string, Where> rivals;      ///< wrong answers that are only said, and need not be real words
    std::set<std::string> drilled;            ///< the words that some game asks for
    std::set<std::string> builtFromParts;     ///< the words that are shown as roots, syllables and affixes
    std::map<std::string, Translation> translations;
    /// The course's own table of word pictures, as composer lines. Pictures that other tables add never change a
    /// lesson.
    std::map<std::string, std::string> pictures;
    std::map<std::string, std::vector<Meaning>> meanings; ///< of the words that have more than one

    /// The meaning that the word's card shows: that of its picture, or else that of its translation. Null for a word
    /// with one meaning, and for a card that shows none of the word's meanings.
    const Meaning* cardMeaning(const std::string& word) const;
    /// Whether the word's card means what the lesson's story means by it, so that the lesson's games may show it.
    bool cardFitsStory(const std::string& word, const Lesson& lesson) const;
};

} // namespace blorvy::bake
