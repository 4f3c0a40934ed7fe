#pragma once

#include "bake/teaching/topics.h"

#include <nlohmann/json.hpp>

namespace blorvy::bake::teaching {

using Json = nlohmann::ordered_json;

/// Makes the pieces that the lesson pages' data are built of, and bakes the clips and pictures that they name.
class PageData {
public:
    explicit PageData(Bake& bake);

    /// Errors are reported against this.
    Where where;

    /// The path by which a page asks for the English sound, or for the sentence in the learner's language.
    std::string clip(const std::string& speech);
    std::string clip(const Sentence& sentence);
    /// {text, lit, clip, picture}
    Json word(const Term& term);
    /// The same with `pieces`, each {lit, clip}, if the word can be sounded out.
    Json blendedWord(const Term& term);

    // Questions: {ask, cue, choices, answer}. A cue or a choice is shown as its picture or else as its text.

    Json findLetter(const std::string& letter);
    Json findSound(const Topic& topic);
    /// Which of three pictures begins, or ends, with the topic's letter.
    Json findByLetter(const Topic& letter, size_t card);
    /// The first of the words is the answer.
    Json findWord(const std::vector<Term>& words);
    Json findPicture(const std::vector<Term>& words);
    Json findPartner(const Topic& topic, size_t card);

    void write(const std::string& name, const Json& data);

    const Topics& topics;

private:
    Json printed(const std::string& text, const std::string& speech);

    Bake& mBake;
    const Course& mCourse;
    std::map<std::string, std::string> mClips, mPictures;
};

/// The item at `first` and the next ones round the list that read differently, three at most.
std::vector<Term> threeFrom(const std::vector<Term>& terms, size_t first);

} // namespace blorvy::bake::teaching
