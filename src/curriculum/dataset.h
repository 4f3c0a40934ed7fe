#pragma once

#include "curriculum/phoneme.h"
#include "curriculum/word.h"
#include "curriculum/word_families.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace blorvy {

/// One record of the "dataset" resource as it is written there: every list is a text of entries separated by blanks.
struct LessonSource {
    int index = 0;
    std::string phonemes{}, wrong{}, wordsWordBuilding{}, wordsRhyme{}, wordsAltRhyme{}, wordsWordRecognition{},
        wordsWordRecognitionBase{}, wordsNotYetDecodable{}, wordsSightWord{}, story{}, storyNewSounds{},
        storyNewWords{}, storyProperNames{}, storySightWords{}, wordsBlueWord{};
    int curriculumLevel = 0;
    int flags = 0;
    std::string teachingLessons{}, wordsVocab{}, wordsBlimp{};
};

/// What one lesson teaches, and the process-wide lesson, word and phoneme tables that the curriculum loads.
struct DataSet : WordFamilies {
    using List = std::vector<std::string>;

    static constexpr int eNoPhonemes = 1, ePhonemeReview = 2, eNoRhyming = 4, eNoWB1 = 8, eNoWB2 = 16,
                         eNoAltRhyming = 32, eSgcScience = 64, eRFLesson = 128, eBucketLesson = 256;
    static constexpr int maxLessonLevel1stgrd = 69, firstLessonLevel2ndgrd = 70, maxLessonLevel2ndgrd = 97,
                         maxLessonLevel = 97, NumberofLessons = 97;
    static constexpr std::array mReinforcementLessons{7, 8, 10, 11, 12, 14, 18, 20, 22, 24, 26, 28, 31, 33, 61, 68, 69};
    /// Rhyme groups come from the alternative rhyme list.
    static constexpr bool mIsFastRhyming = true;

    int lesson = 0;
    int Flags = 0;
    int CurriculumLevel = 0;
    List PhonemeArray;
    List Wrong;              ///< Distractor letters. One empty entry when there are none.
    List Right, Distractors; ///< Of the current mode; filled only in the curriculum's working copy.
    List WordsWordBuilding, WordsRhyme, WordsAltRhyme;
    List WordsWordRecognition; ///< In a reinforcement lesson, its high-frequency words.
    List WordsWordRecognitionBase;
    List WordsVocabulary, WordsVocabularyExam;
    std::set<std::string> WordsNotYetDecodable, WordsSightWord;
    List WordsBlueWord, WordsHFW;
    List RhymeRoots; ///< With their underscore: "_at".
    std::map<std::string, List> RhymeGroups;
    std::string RhymeRoot; ///< Set only in the working copy.
    std::string StoryName;
    std::string StoryWords; ///< The story's words in reading order, with "#" page markers; set by the loader.
    List StoryNewSounds, StoryNewWords, StoryProperNames, StorySightWords, StoryAllWords;
    List TeachingLessons, WordsBlimp;
    /// Words of its word-building and rhyme games whose picture shows another meaning than its story's.
    std::set<std::string> WordsOtherMeaning;
    bool mIsReinforcementLesson = false;

    /// The curriculum's current record: the word lists and flags, without `lesson`, `StoryName`, `StoryWords`,
    /// `WordsAltRhyme`, `WordsWordRecognitionBase` and `WordsBlimp`. Changing it leaves the table alone.
    DataSet workingCopy() const;
    void setReinforcementLesson();
    /// Rebuilds `StoryAllWords` and flags each book half that has no word-building word.
    void convertstorywords(const std::string& storyWords);

    static inline std::map<std::string, Phoneme> Phonemes;
    static inline std::map<std::string, Word> Words; ///< A rhyme form is keyed "rhyme_" + spelling.
    static std::map<int, DataSet> DataSets;
    static inline List taughtPhonemes, highFrequencyWords, priorityWords;
    static inline std::map<std::string, int> HFWlessons; ///< The first lesson that holds each high-frequency word.

    /// Builds a record, stores it in `DataSets` and returns it. Load `highFrequencyWords` first.
    static DataSet& addDataSet(const LessonSource& source);
    /// The lesson's record; an empty one when the table lacks it.
    static const DataSet& ofLesson(int lesson);
    /// Word to the name of the dog's song about it, such as "03_sw_for_01a".
    static const std::map<std::string, std::string>& danceWords();

    static bool isLessonFGC(int lesson) { return lesson >= 0 && lesson <= maxLessonLevel1stgrd; }
    static bool isLessonSGC(int lesson) { return lesson >= firstLessonLevel2ndgrd && lesson <= maxLessonLevel2ndgrd; }
    static bool isLessonSGCReinforcement(int lesson);
    static bool isLessonSGCFiction(int lesson);
    static bool isLessonSGCScience(int lesson);
    /// True for a second-grade bucket lesson, and for every lesson while a bucket list is being worked through.
    static bool isLessoninBucketMode(int lesson);
    /// A second-grade lesson's place in the second-grade sequence, or the reverse; other lessons are unchanged.
    static int getSgcLevelIdx(int lesson, bool reverse = false);
    static bool isLessonVCCV(int lesson);
    static bool isLessonWRPS(int) { return false; }

    /// The table's record, or a letter-by-letter one.
    static Word getWord(const std::string& word);
    // These four log a missing entry and answer 0 or "".
    static int GetPhonemeNum(const std::string& word);
    static std::string GetPhoneme(const std::string& word, int index);
    static std::string GetPostFixGfx(const std::string& phoneme);
    static std::string GetPostFixSfx(const std::string& phoneme);
    /// The first lesson that teaches the word in mode 4 or 6; -1 when none.
    static int findLesson(const std::string& word, int mode);
};

} // namespace blorvy
