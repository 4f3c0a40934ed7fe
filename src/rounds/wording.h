#pragma once

#include "curriculum/curriculum.h"
#include "rounds/game_flow.h"

#include <algorithm>
#include <utility>

/// What the prompt lists' wording depends on: the kind of lesson, of word and of word part.
namespace blorvy::rounds {

using Key = const std::string&;

PromptList operator+(PromptList first, const PromptList& second);

constexpr bool isLetterMode(int mode) {
    return mode == Curriculum::eCapital || mode == Curriculum::eLowerCase;
}
constexpr bool isMatchingMode(int mode) {
    return mode == Curriculum::eWordRecognition || mode == Curriculum::eSgcWordMatching;
}
constexpr bool isVocabularyMode(int mode) {
    return mode == Curriculum::eL2Vocabulary || mode == Curriculum::eL2Exam;
}

constexpr bool isWordBuildingSpecial(int lesson) {
    return (lesson >= 59 && lesson <= 63) || lesson == 67 || lesson == 69;
}
constexpr bool isSuffixLesson(int lesson) {
    return lesson == 60 || (lesson >= 62 && lesson <= 64);
}
inline constexpr int kPluralLesson = 61, kPrefixLesson = 65, kContractionLesson = 67, kPossessiveLesson = 69;

/// An ending that adds one sound.
bool isSingularSuffix(Key part);
/// The letters that write a sound; "" for one that the table lacks.
std::string grapheme(Key phoneme);
bool isOneLetter(Key phoneme);
/// A part that is a whole word.
bool isStar(Key part);
bool isStarName(Key part);
/// A part that is said as more than one sound: a whole word, a root, a syllable, or a beginning or ending such as
/// "un" or "less". The coach calls it a part, never a sound.
bool isWordPart(Key part);

/// A beginning of two or three consonants that are each sounded, such as "cr" or "str", unlike "sh" or "ck": the
/// coach speaks of its sounds, never of one sound.
bool isBlend(Key phoneme);
/// For a blend, the clip that says the same of the sounds ("The first sounds in", "are"); otherwise `clip` itself.
std::string wordedFor(Key clip, Key phoneme);

/// A word that is built of parts rather than of sounds: the coach asks for its parts.
bool isBuiltOfParts(Key word);
/// A part, or a piece of more than one letter and sound, such as "ing", in a word that is built of parts.
bool isPartOf(Key piece, Key word);

/// "Find the name", "Find the number" or "Find the word".
std::string findClipFor(Key word);
/// "Find the word for", for a word asked in English by its meaning in the learner's language.
std::string findMeaningClipFor(Key word);
/// "That letter makes the sound", "Those letters make the sound", or for a part "That part says".
std::string thatSoundClip(Key phoneme);
/// "That is the name", or else the clip given.
std::string thatWordClip(Key word, Key otherwise = "DataSet_Coach_8_27_09 31");

/// The part of a word that the child is to find next.
struct WordPart {
    WordPart(const PuzzleObject& puzzle, int lesson);

    const TargetObject& word;
    const PhonemeObject& part;
    const PhonemeObject& root; ///< the word's first part
    int index;
    bool first, last;
    bool star, starName;
    bool inName;
    bool easy; ///< the early lessons name the sound to find
    bool plural, possessive;
};

/// The hint of that level, 1 to 6, for a wrong part in word building.
PromptList wordPartHint(const PuzzleObject& puzzle, int lesson, int level);

} // namespace blorvy::rounds
