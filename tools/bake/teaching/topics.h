#pragma once

#include "bake/course/course.h"
#include "bake/speech/speech.h"

/// The sources in content/teaching (docs/teaching.md), from which both the lesson pages and the exercises are made.
namespace blorvy::bake::teaching {

/// A word, or a part of one.
struct Term {
    std::string text;
    std::string lit; ///< "1" for each letter of the pattern, else "0"
    std::string speech;
    bool isPart = false; ///< it has phones of its own
};

struct Card {
    enum class Kind { Word, Sum, Pair };

    Kind kind = Kind::Word;
    std::vector<Term> parts; ///< what is added up, or the first of a pair
    Term word;
};

struct Sentence {
    std::string english, spanish, korean; ///< Korean is shown, as a caption of the English voice
};

struct Topic {
    Where where;
    std::string pattern, sound; ///< either may be empty
    bool blends = false;
    Sentence explanation, link;
    std::vector<Card> cards;
};

class Topics {
public:
    explicit Topics(Bake& bake);

    /// "[sh]ip", "ing{ih1 ng}" or "ed/t/".
    Term term(const std::string& written) const;
    std::vector<Card> cards(const std::string& written) const;
    /// A composer line; empty for a word that is not pictured.
    std::string pictureLine(const std::string& word) const;

    /// By "folder" or "folder/item", in lower case.
    std::map<std::string, std::vector<Topic>> byKey;
    /// The first-sound topic of each letter, from a to z.
    std::vector<Topic> letters;

private:
    Topic topic(const Where& where, const std::string& rule, const std::string& pattern, const std::string& sound,
                const std::string& cards) const;
    void addLetter(const Line& line);

    Bake& mBake;
    const Course& mCourse;
    std::map<std::string, Words> mRules;
    std::map<std::string, std::string> mPictures;
};

/// The names of the pattern's letters, as speech.
std::string spelledOut(const std::string& pattern);

} // namespace blorvy::bake::teaching
