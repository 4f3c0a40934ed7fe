/*
 * Loads the tables of the course into the shared lists and maps of `DataSet` and `Curriculum`, and
 * answers questions from them. `AddDataSets` does this once, in a fixed order because later tables
 * build on earlier ones, and several of the getters call it first, so content is loaded on first
 * use. A bad record is logged and skipped, while the first table that is missing or empty is
 * remembered for `unusableTable`. `unloadContent` empties everything, after which the next use
 * loads again.
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "curriculum/table_records.h"
#include "engine/assets.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

#include <utility>

namespace blorvy {
namespace {

using Words = Curriculum::Words;

// Limits how many records are read, counted from the top of the table, bad ones included. It does
// not limit the lesson numbers in them, which `readLesson` checks.
constexpr std::size_t kMaxLessonRecords = 71;
constexpr std::string_view kRhymePrefix = "rhyme_";

/// Read by other areas, but as needed by every lesson as the course's own.
constexpr const char* kOtherNeededTables[] = {"tables/buckets", "tables/bucket_keywords", "tables/test_sections",
                                              "tables/story_folders", "tables/word_families"};

bool isLoaded = false, othersAreChecked = false;
Words wordCloud;
std::optional<std::string> unusable;

void noteUnusable(std::string_view resource) {
    // Only the first is kept, so the order of loading decides which table is named. The name is in
    // lower case: "HighFrequencyWords" becomes "highfrequencywords.txt".
    if (!unusable) unusable = text::lower(resource) + ".txt";
}

// A missing table and one with only blank lines look the same here: both give an empty list and
// are noted as unusable.
Words loadLines(const char* resource) {
    Words lines;
    for (const auto& line : text::lines(assets::findText(resource).value_or("")))
        if (std::string word = text::trim(line); !word.empty()) lines.push_back(std::move(word));
    if (lines.empty()) noteUnusable(resource);
    return lines;
}

/// Reads each record of a JSON list; one that `read` cannot make sense of is logged and skipped.
template <class Reader>
void loadRecords(const char* resource, const char* title, const char* item, Reader read, std::size_t limit = SIZE_MAX) {
    const auto records = TableRecords::read(assets::findText(resource).value_or(""));
    // A table that parses but holds no records is noted without a log entry, and the loop below
    // then does nothing.
    if (!records || records->empty()) noteUnusable(resource);
    if (!records) return Common::LogError(fmt::format("{} text file load error..", title));
    for (std::size_t i = 0; i < records->size() && i < limit; ++i) {
        // Caught for each record, so one bad row does not cost the rows after it. The readers rely
        // on this and throw to reject a row.
        try {
            read((*records)[i]);
        } catch (const std::exception& error) {
            // "invlid" is the log's own word, which those who read the logs search for.
            Common::LogError(fmt::format("invlid {} at #{}: {}", item, i, error.what()));
        }
    }
}

void readLesson(const TableRecord& record) {
    const auto list = [&](const char* key) { return record.text(key); };
    // For columns that a record may leave out, which then count as empty text.
    const auto ifText = [&](const char* key) { return record.hasText(key) ? list(key) : ""; };
    const int lesson = record.integer("lesson");
    // Checked before `addDataSet`, so a rejected number leaves no half-filled lesson behind.
    if (lesson < 0 || lesson > DataSet::maxLessonLevel) throw std::out_of_range("there is no such lesson");

    DataSet& added = DataSet::addDataSet({.index = lesson,
                                          .phonemes = list("phonemes"),
                                          .wrong = list("wrong"),
                                          .wordsWordBuilding = list("wordsWordBuilding"),
                                          .wordsRhyme = list("wordsRhyme"),
                                          .wordsAltRhyme = list("altwordsRhyme"),
                                          .wordsWordRecognition = list("wordsWordRecognition"),
                                          .wordsWordRecognitionBase = list("wordsWordRecognitionBase"),
                                          .wordsNotYetDecodable = list("wordsNotYetDecodable"),
                                          .wordsSightWord = list("wordsSightWord"),
                                          .story = ifText("story"),
                                          .storyNewSounds = list("storyNewSounds"),
                                          .storyNewWords = list("storyNewWords"),
                                          .storyProperNames = list("storyProperNames"),
                                          .storySightWords = list("storySightWords"),
                                          .wordsBlueWord = list("wordsBlueWord"),
                                          .curriculumLevel = Curriculum::levelOf(lesson),
                                          .flags = record.integer("flags"),
                                          .teachingLessons = list("teachingLessons"),
                                          .wordsVocab = list("wordsVocab"),
                                          .wordsBlimp = list("wordsBlimp")});
    // Set on the record just added, through the reference, since these two columns are not among
    // the values passed above.
    added.StoryWords = ifText("storywords");
    for (const std::string& word : text::words(ifText("wordsOtherMeaning"))) added.WordsOtherMeaning.insert(word);
}

void readPhoneme(const TableRecord& record) {
    Phoneme phoneme;
    phoneme.Name = record.text("name");
    phoneme.Ascii = record.integer("asc");
    // The defaults form a chain: without "gfx" the name is used, and without "sfx" whatever "gfx"
    // came to. A record with only the name "sh" uses "sh" for both.
    phoneme.PostFixGfx = record.textOr("gfx", phoneme.Name);
    phoneme.PostFixSfx = record.textOr("sfx", phoneme.PostFixGfx);
    phoneme.Similar = text::words(record.textOr("sim", ""));
    // The entry by name takes a copy and has to come first, because the next line moves the
    // phoneme away.
    DataSet::Phonemes.emplace(phoneme.Name, phoneme);
    Curriculum::MultiLetters.push_back(std::move(phoneme));
}

TroubleWord readTroubleWord(const TableRecord& record) {
    const std::string flags = record.textOr("flags", "000");
    // The size is tested first, as the three digits are read by position below. Further digits are
    // ignored.
    if (flags.size() < 3 || !Common::IsNumeric(flags)) throw std::invalid_argument("its flags are not three digits");
    TroubleWord row;
    row.Word = record.text("word");
    row.Phonemes = record.text("ph");
    row.Links = record.text("links");
    row.Modifiers = record.textOr("mod", "");
    // Each digit becomes its number: "010" marks a possessive that is neither a contraction nor a
    // real sight word.
    row.Contraction = flags[0] - '0';
    row.Possessive = flags[1] - '0';
    row.RealSightWord = flags[2] - '0';
    return row;
}

/// Replaces the letter-by-letter record of a listed word, or adds a rhyme form.
void addTroubleWord(const TroubleWord& row) {
    Word word;
    if (const auto listed = DataSet::Words.find(row.Word); listed != DataSet::Words.end()) {
        if (listed->second.Trouble) return; // the first row of a word holds
        word.mWord = row.Word;
        // The new record replaces the old one whole, so its place in the word list has to be
        // carried over.
        word.CloudIndex = listed->second.CloudIndex;
    } else if (text::contains(row.Word, kRhymePrefix)) {
        // The record is kept under the full "rhyme_cat" while its word is "cat", so it does not
        // displace the plain "cat". A second row for it finds the first already marked as
        // `Trouble` and is dropped.
        word.mWord = row.Word.substr(kRhymePrefix.size());
        word.Rhyme = 1;
    } else {
        return Common::LogError("Troubleword cannot be found in WordCloud" + row.Word);
    }
    word.Trouble = 1;
    word.Links = row.Links;
    word.Modifiers = row.Modifiers;
    // A leading "-" gives -1 and other modifiers give 1; without modifiers the type keeps its
    // default.
    if (!row.Modifiers.empty()) word.ModifierType = row.Modifiers.starts_with('-') ? -1 : 1;
    word.Contraction = row.Contraction;
    word.Possessive = row.Possessive;
    word.RealSightWord = row.RealSightWord;
    for (const auto& piece : text::split(row.Phonemes, ' ')) {
        const bool isExceptional = piece.starts_with('!');
        // Counts how often this phoneme's index occurs as a digit in `Links`. `Phonemes.size()` is
        // that index only because the piece is added after this line.
        const auto letters = std::ranges::count(row.Links, static_cast<char>('0' + word.Phonemes.size()));
        // One digit for each phoneme, 0 unless it is marked with "!". With links "0012" and
        // phonemes "sh !i p" the result is "010", and the second phoneme is stored as "i".
        word.ExceptionalLinks += static_cast<char>('0' + (isExceptional ? letters : 0));
        word.Phonemes.push_back(piece.substr(isExceptional ? 1 : 0));
    }
    DataSet::Words[row.Word] = std::move(word);
}

/// Each lesson picks out its high-frequency words as it is read, so these are loaded first.
void InitHighFrequencyWords() {
    DataSet::highFrequencyWords = loadLines("HighFrequencyWords");
    DataSet::priorityWords = loadLines("PriorityWords");
}

void InitMultiLetters() {
    loadRecords("multiletters", "Multiletters", "multiletter", readPhoneme);
}

void InitWordCloud() {
    wordCloud = loadLines("wordlist");
    if (wordCloud.empty()) Common::LogError("Wordcloud text file load error..");
    for (std::size_t i = 0; i < wordCloud.size(); ++i) {
        // A word listed twice is built anew and ends with the index of its last line.
        Word& word = DataSet::Words[wordCloud[i]] = Word::letterByLetter(wordCloud[i]);
        word.CloudIndex = static_cast<int>(i);
    }
}

// Needs the word list in place: a row whose word is not in it is refused unless it is a rhyme
// form.
void InitTroubleWords() {
    loadRecords("syllables", "Syllables", "syllables",
                [](const TableRecord& record) { addTroubleWord(readTroubleWord(record)); });
}

void gatherFromFirstGrade() {
    for (int lesson = 0; lesson <= DataSet::maxLessonLevel1stgrd; ++lesson) {
        const DataSet& record = DataSet::ofLesson(lesson);
        // Each phoneme is kept once, in lower case, in the order in which the lessons first teach
        // it.
        for (const auto& phoneme : record.PhonemeArray)
            if (!holds(DataSet::taughtPhonemes, text::lower(phoneme)))
                DataSet::taughtPhonemes.push_back(text::lower(phoneme));
        for (const auto& name : record.StoryProperNames)
            if (name != "-" && !Common::IsNumeric(name)) Curriculum::properNames.push_back(name);
    }
    // Used only when no lesson gives a name, so that the list is not left empty.
    if (Curriculum::properNames.empty())
        Curriculum::properNames = {"Pat", "Nan", "Sid", "Tim", "Meg", "Ben", "Gus", "Sam"};
}

} // namespace

void Curriculum::AddDataSets() {
    // Records that are already there, however they were added, also prevent loading.
    if (isLoaded || !DataSet::DataSets.empty()) return;
    // Set before the work, so a call made while loading returns at once. It stays set when a table
    // fails, which is then not tried again until `unloadContent`.
    isLoaded = true;
    InitHighFrequencyWords();
    loadRecords("dataset", "Dataset", "lesson", readLesson, kMaxLessonRecords);
    InitMultiLetters();
    InitWordCloud();
    InitTroubleWords();
    // Last, because it goes through the finished lessons.
    gatherFromFirstGrade();
}

std::optional<std::string> Curriculum::unusableTable() {
    // Comes first, so a fault in the course's own tables is named before one in the others.
    AddDataSets();
    // The flag is raised by the first call, so these tables are looked up only once for each
    // loading.
    if (!std::exchange(othersAreChecked, true))
        for (const char* table : kOtherNeededTables)
            if (text::trim(assets::findText(table).value_or("")).empty()) noteUnusable(table);
    return unusable;
}

void Curriculum::unloadContent() {
    isLoaded = othersAreChecked = false;
    // Without this a fault of the earlier content would still be named after a good one is loaded.
    unusable.reset();
    DataSet::DataSets.clear();
    DataSet::Phonemes.clear();
    DataSet::Words.clear();
    DataSet::HFWlessons.clear();
    MultiLetters.clear();
    // `gatherFromFirstGrade` only appends to its lists, so old entries would stay among the new
    // ones; left-over names would also keep the default names from being used.
    for (Words* list :
         {&DataSet::taughtPhonemes, &DataSet::highFrequencyWords, &DataSet::priorityWords, &wordCloud, &properNames})
        list->clear();
}

// Only word building and rhyme hold back a picture, and only for words that the lesson lists under
// another meaning.
bool Curriculum::ShowsWordPicture(Text word) const {
    return (Mode != "wordbuilding" && Mode != "rhyme") || !DataSet::ofLesson(Lesson).WordsOtherMeaning.contains(word);
}

const DataSet& Curriculum::GetDataSet(int lesson) {
    AddDataSets();
    return DataSet::ofLesson(lesson);
}

int Curriculum::levelOf(int lesson) {
    // Finds the first bound above the lesson and steps back one, so a lesson equal to a bound
    // belongs to the level that starts there. With bounds 0, 10 and 20, lesson 9 gives 0 and
    // lesson 10 gives 1. Numbers out of range count as the nearest lesson.
    const auto above = std::ranges::upper_bound(levelbounds, std::clamp(lesson, 0, DataSet::maxLessonLevel));
    return static_cast<int>(above - levelbounds.begin()) - 1;
}

// Gives the shared list itself, not a copy; `unloadContent` empties it under whoever holds the
// reference.
const Words& Curriculum::GetAllWords() {
    AddDataSets();
    return wordCloud;
}

bool Curriculum::IsProperName(Text word) {
    // Has to come before `properNames` is read, since this call loads the content that fills it.
    const DataSet& current = GetDataSet(PuxMain::GetLesson());
    return word != "-" && !Common::IsNumeric(word) &&
           (holds(properNames, word) || holds(current.StoryProperNames, word));
}

} // namespace blorvy
