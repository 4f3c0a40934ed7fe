#pragma once

#include "curriculum/curriculum_data.h"
#include "curriculum/dataset.h"
#include "profile/l1l2_progress.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace blorvy {

/// The lesson being played: its targets, the progress on each of its items, and the rules that lead on from it.
///
/// A scene that needs it adds a `CurriculumHolder` (curriculum_holder.h) before its own components, and then talks to
/// `Curriculum::The`. A `mode` given as text is a mode name (see `PuxMain`); an item is a letter, a sound or a word,
/// and for the story the lesson's number. Forms without a mode take `Mode`.
class Curriculum {
public:
    using Text = const std::string&;
    using Words = std::vector<std::string>;
    using ItemTable = std::map<std::string, CurriculumData>;

    static constexpr int eCapital = 1, eLowerCase = 2, ePhoneme = 3, eWordBuilding = 4, eRhyme = 5,
                         eWordRecognition = 6, eSentenceBuilding = 7, eL2Vocabulary = 8, eL2Exam = 9, eWorkbook = 10,
                         eSgcPictureWalk = 11, eSgcWordMatching = 12, eSgcWarmUp = 12, eSgcBookReading = 13,
                         eSgcStorybot = 14, eSgcRecording = 15, eSgcShowtime = 16, eLessonTest = 17, eLevelTest = 18,
                         eStoryGameShow = 19, ePreLevelTest = 22, eMAXMODE = 23;

    /// Right answers in a row that finish an item. Vocabulary takes as many as word recognition.
    static constexpr int eCapitalLettersMaxProgress = 3, eLowerCaseLettersMaxProgress = 3, ePhonemesMaxProgress = 3,
                         eWordBuildingMaxProgress = 1, eRhymeMaxProgress = 1, eWordRecognitionMaxProgress = 2,
                         eStoryMaxProgress = 1, eVocabularyExamMaxProgress = 1;

    /// The first lesson of each level.
    static constexpr std::array levelbounds{0, 1, 2, 3, 21, 29, 32, 40, 43, 47, 59, 67, 70, 74, 78, 82, 86, 90, 94, 98};
    static constexpr std::array modelist_1stgrade{3, 4, 6, 7, 4, 5, 6, 7};
    static constexpr std::array modelist_1stgrade_vocab{3, 8, 4, 6, 9, 7, 8, 4, 5, 6, 9, 7};
    static constexpr std::array halfmodes{8, 4, 6, 9, 7}; ///< played in both book halves
    static constexpr int LETTERS_PER_SUBLESSON = 3;
    static constexpr bool sublessonsEnabled = true;
    static inline const std::string CAPITAL_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static inline const std::string LOWERCASE_LETTERS = "abcdefghijklmnopqrstuvwxyz";

    /// Null until the first `Start`; then it outlives the scene that started it.
    static inline Curriculum* The = nullptr;
    static inline int bookHalf = 1;                   ///< 1 or 2; most queries refresh it from "bookhalf." + lesson
    static inline bool FreePlay = false;              ///< the last answer of `CheckFreePlay`
    static inline bool vocabularyModeEnabled = false; ///< the learner's language is not English
    static inline bool workbookEnabled = false;
    static inline bool workbookEnabledOriginal = false; ///< as it was at sign-in
    static inline Words wordsSeen;                      ///< names that the learner has been introduced to
    static inline std::string currentSGSLetter;         ///< the letter whose game show is due

    int Lesson = 0;
    std::string Mode;
    int SubLesson = -1; ///< these three as `SetSubLesson` last saw them
    std::string SubLessonModes;
    int SubLessonModeIndex = 0;
    /// The lesson's record with this round's targets (`Right`) and wrong answers (`Distractors`).
    DataSet CurrentDataSet;

    ItemTable hCurriculumCapitalLetters, hCurriculumLowerCaseLetters, hCurriculumPhonemes, hCurriculumWordsBuilding,
        hCurriculumWordsRhyme, hCurriculumWordsRecognition, hCurriculumWordsVocabulary, hCurriculumWordsVocabularyExam,
        hCurriculumStory;
    /// Records changed since `Store`, each as mode name, "." and item.
    std::set<std::string> hChanges;

    // The course's content (content.cpp)

    /// Publishes a fresh `The` with the stored lesson and mode, their progress and their targets.
    static void Start();
    /// Loads the lessons, sounds and words into `DataSet`, unless that has been done. Cheap to call again.
    static void AddDataSets();
    /// Forgets the content, so that the next use reads the content folder again.
    static void unloadContent();
    /// The file of the first table without which the course cannot run that is missing, damaged or empty. A profile
    /// read without it would lose what the table describes, so it must be neither played nor saved.
    static std::optional<std::string> unusableTable();
    /// An empty record for a lesson that does not exist.
    static const DataSet& GetDataSet(int lesson);
    static int levelOf(int lesson);
    /// The word list; the profile stores a word as its place in it.
    static const Words& GetAllWords();
    /// The sounds in the order of their table.
    static inline std::vector<Phoneme> MultiLetters;
    static inline Words properNames;
    /// A character of one of the books. Case matters.
    static bool IsProperName(Text word);
    /// Whether the games of the current mode show the word's picture: the word-building and rhyme games leave it out
    /// where it shows another meaning than the one that the lesson's story uses.
    bool ShowsWordPicture(Text word) const;

    // Targets and wrong answers (targets.cpp, distractors.cpp)

    /// Chooses up to four items that are not done; in a learned mode, random ones.
    void SetCurrentDataSet();
    static DataSet& GetCurrentDataSet();
    /// The mode is already learned, so this is a replay.
    bool CheckFreePlay();
    /// The round has exactly four targets.
    bool IsWordWedgeMode() const;
    /// Fair wrong answers for a letter or sound, for a word, or in word building and rhyme for its sound `index`.
    Words GetValidDistractors(Text target, int index = 0) const;

    enum DistractorType {
        DISTRACTOR_TYPE_CONSONANTS,
        DISTRACTOR_TYPE_VOWELS,
        DISTRACTOR_TYPE_LS_CONSONANTS,
        DISTRACTOR_TYPE_LS_VOWELS,
        DISTRACTOR_TYPE_DOUBLE_LETTERS,
        DISTRACTOR_TYPE_SILENT_E,
        DISTRACTOR_TYPE_CONSONANT_DIGRAPHS,
        DISTRACTOR_TYPE_VOWEL_DIGRAPHS,
        DISTRACTOR_TYPE_RCONTROLLED,
        DISTRACTOR_TYPE_LETTER_COMBINATIONS,
        DISTRACTOR_TYPE_FIRST_SYLLABLES,
        DISTRACTOR_TYPE_SECOND_SYLLABLES,
        DISTRACTOR_TYPE_PREFIXES,
        DISTRACTOR_TYPE_SUFFIXES,
        DISTRACTOR_TYPE_COMPOUND_WORDS,
        DISTRACTOR_TYPE_ROOT_WORDS,
        DISTRACTOR_TYPE_CAPITAL_CONSONANTS,
        DISTRACTOR_TYPE_CAPITAL_VOWELS
    };
    /// By `DistractorType`.
    static const std::vector<Words>& DistractorSets();
    /// The set of that type holds it. Always false for type 0.
    static bool IsType(int type, Text piece);
    /// The two are the same or sound alike.
    static bool IsSimilar(Text phoneme, Text other);

    // Kinds of sounds and words (word_classes.cpp). What the tables do not hold is of no kind.

    static bool IsModeValid(int mode);
    /// Knows only modes 1 to 9 and 19, and gives 1 for the rest; `PuxMain::GetMode` knows all.
    static int GetModeInt(Text mode);
    static int GetPhonemeLength(Text phoneme);              ///< letters that write it
    static std::string GetPhonemeDisplayName(Text phoneme); ///< how it is written
    static std::string GetPhonemeSfxName(Text phoneme);     ///< the name of its clip
    static bool IsVowel(Text letter);                       ///< lower case only
    static bool IsRControlled(Text phoneme);
    static bool IsPhoneme(Text phoneme);
    static int getWordBuildingSteps() { return 1; }
    static bool getRhymingSpeedUp() { return true; }
    /// -1: no quiz is mandatory.
    static int isMandatoryQuiz(int /*level*/, Text /*letter*/) { return -1; }

    bool IsLessonWord(Text word) const; ///< one of the lesson's word-building words
    bool IsLessonDecodableWord(Text word) const { return IsLessonWord(word) && IsDecodable(word); }
    bool IsNotYetDecodable(Text word) const;
    bool IsSightWord(Text word) const; ///< in this lesson
    bool IsDecodable(Text word) const { return !IsSightWord(word) && !IsNotYetDecodable(word); }
    bool IsExceptional(Text word) const { return !IsDecodable(word); }
    bool IsPreview(Text word) const { return IsExceptional(word) && !IsRealSightWord(word); }
    static bool IsRealSightWord(Text word); ///< in every lesson
    /// A word taught as a sight word, in this lesson or any other: it is said whole and never sounded out.
    static bool IsSaidWhole(Text word);
    static bool IsContraction(Text word);
    static bool IsPossessive(Text word);
    static bool IsSuffixPlus(Text word);
    static bool IsSuffixMinus(Text word);
    static bool IsCompound(Text word);

    /// About the skill bucket being played; all false outside bucket mode.
    static bool isBucket15();
    static bool isBucketPrefix();
    static bool isBucketSuffix();
    static bool isBucketPossessive();
    static bool isPrefixLesson() { return isBucketPrefix(); }
    static bool isSuffixLesson() { return isBucketSuffix(); }
    static bool isPossessiveLesson() { return isBucketPossessive(); }
    static bool isSuffix(Text piece);
    static bool isSuffixSGC(Text piece);
    static bool isPrefix(Text piece);
    static bool isSingularSuffix(Text piece);

    // The halves of the lesson's book (book_halves.cpp). A word belongs to the page on which it first stands.

    /// Sets `bookHalf` from the profile and gives it.
    static int refreshBookHalf(int lesson);
    /// Stores "targetPage", the last page of this half, and "targetPageNum", the last of the book.
    void CalculatePageNum();
    static int GetPageNum(Text word); ///< 0 when it is not in the book
    /// Both forms also store the target page.
    static bool IsWordInThisHalf(Text word);
    static bool IsWordInThisHalf(Text word, int half);
    /// Every word printed in that half, repeats included; half 3 is the whole book.
    static Words GetWordsInThisHalf(int half);
    static bool IsModeInThisHalf(Text mode, int half = bookHalf);

    // Storing progress (records.cpp). Nothing is written while a skill bucket is active.

    /// Writes the changed records to the profile and asks for a save.
    void SaveCurriculumData();
    /// `SaveCurriculumData`, after which they no longer count as changed.
    void Store();
    /// Reads the records of `Lesson` from the profile into the tables.
    void Restore();
    /// The table of a mode, or null for a mode without items.
    ItemTable* itemTable(Text mode);
    /// The record as the profile has it, fresh when it has none.
    static CurriculumData storedRecord(Text mode, Text item, bool flagsPatch = true);
    /// The stored records of a lesson's items in a mode. In lessons 1 and 2, modes 1 to 3 give the 26 letters.
    static std::vector<CurriculumData> GetAllCurriculumData(int lesson, int mode, bool flagsPatch = true);

    // Counting answers (counting.cpp)

    bool IsDone(Text item) { return IsDone(item, Mode); }
    bool IsDone(Text item, Text mode);
    bool IsDone(Text item, Text mode, int half);
    /// A right answer: counts, stores and reports it. True when it finished the item. In "workbook", "storygameshow"
    /// and the checks it passes that step, and the lesson when the step is its last.
    bool Increase(Text item) { return Increase(item, Mode); }
    bool Increase(Text item, Text mode);
    /// A wrong answer: an item that is not done starts again.
    void Decrease(Text item) { Decrease(item, Mode); }
    void Decrease(Text item, Text mode);
    /// Finishes an item with all its reward steps.
    void SetDone(Text item, Text mode);
    /// Finishes the mode's items of this book half, or passes the step.
    void SetModeLearned(Text mode);
    float GetProgress(Text item, Text mode); ///< 0 to 1
    int GetProgressCount(Text item) { return GetProgressCount(item, Mode); }
    int GetProgressCount(Text item, Text mode);
    /// Finishes the lesson's word-building and decodable word-recognition words, for a child who reads it already.
    void fasttrackLesson();

    // Mastery of sounds (mastery.cpp), counted only while `autoPopulatingMasteredLetterSounds` is on

    /// The stored record of every sound of the course.
    static std::vector<CurriculumData> GetAllPhonemes();
    static bool IsMastered(Text phoneme);
    /// Three right solutions in a row at scaffold level 0 or 1 master it. Gives whether it is mastered.
    static bool SetMastered(Text phoneme, Text word, int scaffLevel, bool solution);
    static void ResetMasteredPhonemes();
    /// Finishes and reports each of the lesson's word-building words whose sounds are all mastered.
    static void autoMasterWords();

    // The reward cycle (rewards.cpp): earned, rewarded, painted (letters only), trophied. The setters only mark their
    // records; the next `SaveCurriculumData` writes them.

    Words GetEarned();      ///< and not yet rewarded
    Words GetAllRewarded(); ///< whatever followed
    Words GetRewarded() { return GetRewarded(Mode); }
    Words GetRewarded(Text mode); ///< and not yet trophied; letters: not yet painted
    Words GetPainted() { return GetPainted(Mode); }
    Words GetPainted(Text mode); ///< and not yet trophied
    Words GetAllFinished();
    Words GetTrophied(Text mode);
    bool IsTrophied(Text item, Text mode); ///< always true in the story and the checks
    bool IsFinished(Text item, Text mode);
    void SetRewarded(); ///< every earned item
    void SetRewarded(Text item) { SetRewarded(item, Mode); }
    void SetRewarded(Text item, Text mode);
    void SetFinished();
    void SetPainted(Text letter); ///< in either case
    void SetTrophied() { SetTrophied(Mode); }
    void SetTrophied(Text mode);

    // What is learned, and what comes next (learned.cpp, transition.cpp)

    /// In bucket mode: the bucket's game is done. A mode without a rule counts as learned.
    bool IsModeLearned() { return IsModeLearned(Mode); }
    bool IsModeLearned(Text mode);
    bool IsModeLearned(Text mode, int half);
    /// Every mode is learned, in the second book half.
    bool IsLessonLearned();
    /// The lesson is marked learned; for the current lesson it is enough that its current mode is.
    bool IsLessonLearned(int lesson);
    /// Every item of the mode has stored progress.
    static bool ModeLearned(int lesson, Text mode);
    static bool ModeLearned(int lesson, int mode);
    static bool IsThisStoryGameShowLesson();
    static bool IsThisStoryGameShowLesson(int lesson);

    /// When the mode is learned, stores the next one and opens the film that leads to it; otherwise opens the board.
    /// Afterwards `Mode` is the new mode, or "" when there is none.
    void Transition(bool changeScene = true);
    /// Changes this object only.
    void SetLessonMode(int lesson, Text mode);
    /// Stores `Lesson` and `Mode`, made valid, and reads their records. The argument counts only while `Lesson` is 0.
    void SetLesson(int lesson);

    // The alphabet lessons, played three letters at a time (sublessons.cpp, letter_patching.cpp)

    /// 0 (ABC) to 8 (YZ), 9 when the alphabet is through, -1 in other lessons.
    static int GetSublesson();
    /// One character for each step, such as "DEF0142": a letter's games, 0 alphabet book, 1 workbook, 2 game show,
    /// 3 level check, 4 lesson check, 5 pre-level check.
    static std::string GetSublessonModes();
    /// How many of those steps are done.
    static int GetSublessonModeIndex();
    static bool IsSublessonLearned();
    void SetSubLesson();
    /// The mode number of the current step; in other lessons and on a letter, the stored mode.
    static int GetLetterMode();
    /// Up to three letters that come next.
    static std::string GetNextLetters();
    /// A group of letters waits to be painted. Writes `ActivityBoardFlags::lettersToPaint`.
    static bool NeedToPaintLetters();
    /// `letter` is in the last three-letter block of `learned`.
    static bool IsInLastBlock(Text learned, Text letter);
    /// Makes the step flags of the earned letters agree with where the learner stands. Runs at sign-in.
    static void PatchLetters();
    static void DebugFillLetters();

    // The steps that end a lesson or a group of letters (steps.cpp)

    /// A game show is due. Sets `currentSGSLetter`.
    static bool IsStoryGameShowEnabled();
    static void SetGameShowFinished();
    /// The group's letters that the workbook has not yet practised.
    static std::string GetCurrentWorkbookLetters();
    static void SetWorkBookFinished(Text letters);
    /// Which of the workbook steps after the lower-case alphabet is due, from 0.
    static int GetL2SeqIndex();
    static void SetWorkbookData(int progress);
    static int GetWorkbookData();
    /// The stored letter check, or a fresh one when that is of other letters.
    static L1L2Progress GetL1L2Progress();
    static void SetL1L2Progress(const L1L2Progress& progress);
    /// The stored letter check is of letters among these, and all its questions are answered.
    static bool IsLessonCheckCompleted(Text letters);
    /// These four mark the letters of the current group.
    static void SetLessonCheckDone();
    static void SetLevelCheckFinished();
    static void SetPreLevelCheckFinished();
    static void EndSublesson(); ///< and so moves on to the next group

    // The story game show (game_show_tables.cpp)

    /// The quiz stories on offer now.
    static std::vector<int> GetSGSStories();
    /// The questions to ask, each a page ("9") or a page and one of its questions ("12_a").
    static Words GetSGSQuestions(int story);
    static Words GetSGSQuestions(int story, int boardType, int lesson, int sublesson);
};

} // namespace blorvy
