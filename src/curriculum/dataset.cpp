/*
 * Turns the textual lesson records into `DataSet` entries and answers questions about lessons,
 * words and phonemes from the process-wide tables. `addDataSet` splits the lists, derives the
 * rhyme groups and high-frequency words from them, and files the result under its lesson number.
 * The lesson queries then go through `ofLesson`, which gives an empty record for an unknown
 * number, while the word and phoneme getters share a lookup that logs what it misses. The tables
 * are static and have no locking here, and `highFrequencyWords` has to be filled before the first
 * lesson is added.
 */
#include "curriculum/dataset.h"

#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/text.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

using List = DataSet::List;

/// For each second-grade lesson, its place in the second-grade sequence.
constexpr std::array sgcmixer{70, 71, 72, 91, 82, 87, 84, 92, 73, 74, 75, 93, 86, 88,
                              89, 94, 76, 77, 78, 95, 90, 85, 83, 96, 79, 80, 81, 97};

// Splitting an empty text gives one empty entry, so the empty case is handled apart to get a list
// with no entries.
List listOf(const std::string& entries) {
    return entries.empty() ? List{} : text::split(entries, ' ');
}

std::set<std::string> setOf(const std::string& entries) {
    const List list = listOf(entries);
    return {list.begin(), list.end()};
}

// Accepts commas as well as blanks: "cat, dog" becomes "cat", "dog". An empty text is not handled
// apart as in `listOf`.
List storyListOf(const std::string& entries) {
    return text::split(text::replace(entries, ", ", " "), ' ');
}

// An entry with an underscore opens a group and the words after it join that group: "_at cat hat
// _an man" gives `_at` cat and hat, and `_an` man. Words before the first root are dropped. The
// pointer stays valid while groups are added, because a map does not move its elements.
void groupRhymes(DataSet& record) {
    List* group = nullptr;
    for (const auto& entry : DataSet::mIsFastRhyming ? record.WordsAltRhyme : record.WordsRhyme) {
        if (entry.starts_with('_')) {
            record.RhymeRoots.push_back(entry);
            group = &record.RhymeGroups[entry];
            group->clear();
        } else if (group && !entry.empty()) {
            group->push_back(entry);
        }
    }
}

// Runs on the base list, so the result does not depend on the later replacement of
// `WordsWordRecognition`. `try_emplace` keeps the lesson that was added first, so lessons must be
// added in ascending order for `HFWlessons` to name the lowest one.
void collectHighFrequencyWords(DataSet& record) {
    for (const auto& word : record.WordsWordRecognitionBase) {
        if (listHolds(record.WordsHFW, word) || !listHolds(DataSet::highFrequencyWords, word)) continue;
        record.WordsHFW.push_back(word);
        DataSet::HFWlessons.try_emplace(word, record.lesson);
    }
}

// The returned reference points into the table or to a static empty record, so it outlives the
// call.
template <class Record>
const Record& entryOf(const std::map<std::string, Record>& table, const std::string& key, const char* tableName) {
    static const Record none;
    if (const auto found = table.find(key); found != table.end()) return found->second;
    log::error("The {} table lacks \"{}\"", tableName, key);
    return none;
}

// Has no upper limit of its own; the lesson must be in the table instead. An unloaded lesson
// therefore fails the three second-grade queries below.
bool isLoadedSecondGrade(int lesson) {
    return lesson >= DataSet::firstLessonLevel2ndgrd && DataSet::DataSets.contains(lesson);
}

} // namespace

// Defined outside the class because `DataSet` is still incomplete inside its own body, where the
// other tables are defined inline.
std::map<int, DataSet> DataSet::DataSets;

DataSet& DataSet::addDataSet(const LessonSource& source) {
    DataSet record;
    record.lesson = source.index;
    record.Flags = source.flags;
    record.CurriculumLevel = source.curriculumLevel;
    record.Wrong = text::split(source.wrong, ' ');
    record.PhonemeArray = listOf(source.phonemes);
    record.WordsWordBuilding = listOf(source.wordsWordBuilding);
    record.WordsRhyme = listOf(source.wordsRhyme);
    record.WordsAltRhyme = listOf(source.wordsAltRhyme);
    record.WordsWordRecognition = listOf(source.wordsWordRecognition);
    // Without a base list of its own, a lesson uses its recognition words as the base.
    record.WordsWordRecognitionBase = text::split(
        source.wordsWordRecognitionBase.empty() ? source.wordsWordRecognition : source.wordsWordRecognitionBase, ' ');
    record.WordsVocabulary = record.WordsVocabularyExam = listOf(source.wordsVocab);
    record.WordsBlueWord = listOf(source.wordsBlueWord);
    record.WordsBlimp = listOf(source.wordsBlimp);
    record.WordsNotYetDecodable = setOf(source.wordsNotYetDecodable);
    record.WordsSightWord = setOf(source.wordsSightWord);
    record.StoryName = source.story;
    record.StoryNewSounds = storyListOf(source.storyNewSounds);
    record.StoryNewWords = storyListOf(source.storyNewWords);
    record.StoryProperNames = storyListOf(source.storyProperNames);
    record.StorySightWords = storyListOf(source.storySightWords);
    record.TeachingLessons = text::words(source.teachingLessons);
    groupRhymes(record);
    // Must precede `setReinforcementLesson`, which copies `WordsHFW`.
    collectHighFrequencyWords(record);
    record.mIsReinforcementLesson = listHolds(mReinforcementLessons, source.index);
    if (record.mIsReinforcementLesson) record.setReinforcementLesson();
    // Adding a lesson number again replaces its record. The returned reference is to the stored
    // entry, so changes through it reach the table.
    return DataSets[source.index] = std::move(record);
}

const DataSet& DataSet::ofLesson(int lesson) {
    static const DataSet none;
    const auto found = DataSets.find(lesson);
    return found == DataSets.end() ? none : found->second;
}

// The rhyme groups are already built, so they survive the clearing of `WordsAltRhyme`.
DataSet DataSet::workingCopy() const {
    DataSet copy = *this;
    copy.lesson = 0;
    for (List* list :
         {&copy.Right, &copy.Distractors, &copy.WordsAltRhyme, &copy.WordsWordRecognitionBase, &copy.WordsBlimp})
        list->clear();
    copy.RhymeRoot = copy.StoryName = copy.StoryWords = "";
    return copy;
}

void DataSet::setReinforcementLesson() {
    Flags |= eRFLesson;
    WordsWordRecognition = WordsHFW;
}

// Text before the first "#" is skipped. "#a b#c#d#e" has four pages: 1 and 2 form the first half,
// 3 and 4 the second. Needs `WordsWordBuilding` to be filled.
void DataSet::convertstorywords(const std::string& storyWords) {
    StoryAllWords.clear();
    const List pages = text::split(storyWords, '#');
    // An odd count gives the second half the extra page: of five pages, 1 and 2 against 3 to 5.
    // With a single page `half` is 0, so only `eNoWB2` can be set.
    const std::size_t last = pages.size() - 1, half = last / 2;
    bool hasWordToBuild = false;
    for (std::size_t page = 1; page <= last; ++page) {
        for (const auto& word : text::split(pages[page], ' ')) {
            hasWordToBuild |= listHolds(WordsWordBuilding, word);
            if (!listHolds(StoryAllWords, word)) StoryAllWords.push_back(word);
        }
        if (page != half && page != last) continue;
        // Flags are only added here, so a second call with another text does not take back an
        // earlier one.
        if (!hasWordToBuild) Flags |= page == half ? eNoWB1 : eNoWB2;
        hasWordToBuild = false;
    }
}

// Read on the first call and kept. When a word has several rows, the last one wins.
const std::map<std::string, std::string>& DataSet::danceWords() {
    static std::map<std::string, std::string> songs;
    if (songs.empty())
        for (const auto& row : readTable("dance_words")) songs[row[0]] = fieldOf(row, 1);
    return songs;
}

// Tests `eBucketLesson`; the `eRFLesson` flag belongs to the lessons in `mReinforcementLessons`,
// which are all first-grade numbers.
bool DataSet::isLessonSGCReinforcement(int lesson) {
    return isLoadedSecondGrade(lesson) && (ofLesson(lesson).Flags & eBucketLesson);
}

// Fiction is whatever loaded second-grade lesson lacks the science flag, bucket lessons included.
bool DataSet::isLessonSGCFiction(int lesson) {
    return isLoadedSecondGrade(lesson) && !isLessonSGCScience(lesson);
}

bool DataSet::isLessonSGCScience(int lesson) {
    return isLoadedSecondGrade(lesson) && (ofLesson(lesson).Flags & eSgcScience);
}

bool DataSet::isLessoninBucketMode(int lesson) {
    return isLessonSGCReinforcement(lesson) || (PuxMain::GetBucketLevel() != -1 && !PuxMain::GetBucketList().empty());
}

// Lesson 73 is the fourth entry of the table and has place 91; in reverse, 91 is found at index 3
// and gives 73.
int DataSet::getSgcLevelIdx(int lesson, bool reverse) {
    if (!isLessonSGC(lesson)) return lesson;
    if (!reverse) return sgcmixer[lesson - firstLessonLevel2ndgrd];
    // The table must hold each number from 70 to 97 exactly once. A missing one would be searched
    // to the end and come out as 98.
    return firstLessonLevel2ndgrd +
           static_cast<int>(std::find(sgcmixer.begin(), sgcmixer.end(), lesson) - sgcmixer.begin());
}

// Judges the place, not the lesson number: places 70, 71, 72, 74 and 75 belong to lessons 70, 71,
// 72, 79 and 80.
bool DataSet::isLessonVCCV(int lesson) {
    const int place = getSgcLevelIdx(lesson);
    return place >= 70 && place <= 75 && place != 73;
}

Word DataSet::getWord(const std::string& word) {
    const auto found = Words.find(word);
    return found == Words.end() ? Word::letterByLetter(word) : found->second;
}

int DataSet::GetPhonemeNum(const std::string& word) {
    return static_cast<int>(entryOf(Words, word, "word").Phonemes.size());
}

// `index` counts from 0. An unknown word is logged twice, once for the table and once for the
// phoneme.
std::string DataSet::GetPhoneme(const std::string& word, int index) {
    const List& pieces = entryOf(Words, word, "word").Phonemes;
    if (index >= 0 && index < std::ssize(pieces)) return pieces[index];
    log::error("\"{}\" has no phoneme {}", word, index);
    return "";
}

std::string DataSet::GetPostFixGfx(const std::string& phoneme) {
    return entryOf(Phonemes, phoneme, "phoneme").PostFixGfx;
}

std::string DataSet::GetPostFixSfx(const std::string& phoneme) {
    return entryOf(Phonemes, phoneme, "phoneme").PostFixSfx;
}

// The map is ordered by lesson number, so the first hit is the lowest lesson. Mode 6 searches the
// list after its replacement, which in a reinforcement lesson means the high-frequency words only.
int DataSet::findLesson(const std::string& word, int mode) {
    if (mode != 4 && mode != 6) return -1;
    for (const auto& [number, record] : DataSets)
        if (listHolds(mode == 4 ? record.WordsWordBuilding : record.WordsWordRecognition, word)) return number;
    return -1;
}

} // namespace blorvy
