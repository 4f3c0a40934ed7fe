// The profile text holds the progress of the current lesson only, and of its words only those of the current mode. A
// record is "[index flags percent]".

#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace blorvy {
namespace {

using C = Curriculum;
using Flags = CurriculumData;

// The value plus 1 is the list's number in the profile text, and for the two alphabets also the
// lesson. storeRecord indexes a table by it too, so the order must stay.
enum ItemType { eBlobCapitalLetter, eBlobLetter, eBlobPhoneme, eBlobWord, eBlobStory, eBlobMAX_TYPE };

constexpr int kLetterCount = 26;
constexpr int kFirstPatternCode = 128; ///< the code of the first sound that is no single letter

// Letters of either case get 0 to 25 and the other sounds follow from 26: code 130 gives 130 - 128
// + 26 = 28.
std::optional<int> GetPhonemeIndex(const std::string& name) {
    const auto row = std::ranges::find(C::MultiLetters, name, &Phoneme::Name);
    if (row == C::MultiLetters.end()) return std::nullopt;
    if (row->Ascii >= 'A' && row->Ascii <= 'Z') return row->Ascii - 'A';
    if (row->Ascii >= 'a' && row->Ascii <= 'z') return row->Ascii - 'a';
    if (const int code = row->Ascii & 0xFF; code >= kFirstPatternCode) return code - kFirstPatternCode + kLetterCount;
    return std::nullopt;
}

// The way back from GetPhonemeIndex, with letters looked up by their lower-case code: 2 gives the
// row of 'c', and 28 the row of code 130. The caller has already ruled out negative indexes.
std::optional<std::string> GetPhonemeFromIndex(int index) {
    if (index > 0xFF) return std::nullopt;
    const int code = index < kLetterCount ? 'a' + index : index - kLetterCount + kFirstPatternCode;
    const auto row = std::ranges::find(C::MultiLetters, code, &Phoneme::Ascii);
    return row == C::MultiLetters.end() ? std::nullopt : std::optional(row->Name);
}

// Searches from the end, so a word listed twice gets its last index. For a word at 2 and 7 in a
// list of 10, rend - last is 8, and the result is 7.
std::optional<int> GetWordIndex(const std::string& word) {
    const auto& words = C::GetAllWords();
    const auto last = std::find(words.rbegin(), words.rend(), word);
    return last == words.rend() ? std::nullopt : std::optional<int>(words.rend() - last - 1);
}

// Turns a count into the percentage that is stored: two of three for a letter gives 66, and one
// for word recognition gives 75. Results above 100 are cut by the caller.
int DumpProgress(int mode, int count) {
    switch (mode) {
    case C::eCapital:
    case C::eLowerCase:
    case C::ePhoneme: return count * 100 / 3;
    case C::eWordBuilding: return count * 20;
    case C::eRhyme:
    case C::eSentenceBuilding: return count * 100;
    case C::eWordRecognition: return count < 1 ? 0 : 50 + count * 25;
    default: return 0; // the vocabulary modes keep their count in flags
    }
}

// In the vocabulary mode the flags build up, so a count of 3 sets all three; in the rhyme mode a
// count sets just one of them.
std::uint32_t flagsOfCount(int mode, int count) {
    if (mode == C::eL2Vocabulary)
        return (count >= 1 ? Flags::FLAG_STEP8FIRST : 0) | (count >= 2 ? Flags::FLAG_STEP8SECOND : 0) |
               (count == 3 ? Flags::FLAG_EARNED8 : 0);
    if (mode == C::eRhyme)
        return (count == 1 ? Flags::FLAG_STEP5FIRST : 0) | (count == 2 ? Flags::FLAG_STEP5SECOND : 0) |
               (count == 3 ? Flags::FLAG_EARNED5 : 0);
    return mode == C::eL2Exam && count == 3 ? Flags::FLAG_EARNED9 : 0;
}

// Turns stored flags and a percentage back into a count. Some modes come back coarser than they
// were written: a word-building count of 3 is stored as 60 and read as 1, and the rhyme mode gives
// only 0 or 1.
int GetProgress(int mode, std::uint32_t flags, int percent) {
    const auto has = [flags](std::uint32_t bits) { return (flags & bits) != 0; };
    const auto rounded = [](double value) { return static_cast<int>(std::lrint(value)); };
    switch (mode) {
    case C::eCapital:
    // Rounding makes up for the division in DumpProgress: 66 * 3 / 100 is 1.98 and must become 2,
    // not 1.
    case C::eLowerCase: return has(Flags::FLAG_EARNED) ? 3 : rounded(percent * 3 / 100.0);
    case C::ePhoneme: return rounded(percent * 3 / 100.0);
    case C::eWordBuilding: return rounded(std::min(percent, 20) / 20.0);
    case C::eRhyme: return has(Flags::FLAG_EARNED5 | Flags::FLAG_STEP5FIRST | Flags::FLAG_STEP5SECOND);
    // The floor of 50 makes a stored 0 count as no progress instead of a negative number.
    case C::eWordRecognition: return rounded((std::max(percent, 50) - 50) / 25.0);
    case C::eSentenceBuilding: return percent / 100;
    case C::eL2Vocabulary:
        if (has(Flags::FLAG_EARNED8)) return 3;
        return has(Flags::FLAG_STEP8SECOND) ? 2 : has(Flags::FLAG_STEP8FIRST);
    case C::eL2Exam: return has(Flags::FLAG_EARNED9);
    default:
        return mode >= C::eSgcPictureWalk && mode <= C::eSgcShowtime && (has(Flags::FLAG_EARNED) || percent == 100);
    }
}

std::string DumpCDBraced(int mode, const std::string& item, std::optional<int> index) {
    const CurriculumData record = C::storedRecord(PuxMain::GetMode(mode), item);
    // Limiting the count first keeps the multiplications in DumpProgress small, whatever was
    // stored.
    const int count = std::clamp(record.Progress, 0, 100);
    const std::uint32_t flags = record.GetFlags() | flagsOfCount(mode, count);
    const int percent = std::min(DumpProgress(mode, count), 100);
    // Tested before the index, so an unknown item without progress raises no warning.
    if (flags == 0 && percent == 0) return "";
    if (!index) {
        Common::LogWarning("\"" + item + "\" is not in the course's tables, so its progress is not saved");
        return "";
    }
    // A percentage of 0 is left out, and storeRecord reads the missing field as 0.
    return percent == 0 ? fmt::format("[{} {}]", *index, flags) : fmt::format("[{} {} {}]", *index, flags, percent);
}

// The lesson number doubles as the mode number here, and the letter's place in the alphabet is its
// index.
std::string dumpLetters(int lesson) {
    std::string records;
    for (int i = 0; i < kLetterCount; ++i) records += DumpCDBraced(lesson, alphabetOf(lesson).substr(i, 1), i);
    return records;
}

std::string dumpPhonemes(const DataSet& lesson) {
    std::string records;
    for (const auto& phoneme : lesson.PhonemeArray)
        records += DumpCDBraced(C::ePhoneme, phoneme, GetPhonemeIndex(phoneme));
    // Sounds taught outside this lesson follow, except those already written above, so none of
    // them is written a second time.
    for (const auto& phoneme : DataSet::taughtPhonemes)
        if (!holds(lesson.PhonemeArray, phoneme))
            records += DumpCDBraced(C::ePhoneme, phoneme, GetPhonemeIndex(phoneme));
    return records;
}

// A mode that is unknown or has no words gives no records.
std::string dumpWords(const DataSet& lesson, int modeNumber) {
    std::string records;
    if (const ItemMode* mode = itemMode(modeNumber); mode && mode->hasWords())
        for (const auto& word : lesson.*mode->items) records += DumpCDBraced(modeNumber, word, GetWordIndex(word));
    return records;
}

// Expects an index of 0 or more and checks the upper bound itself. A story has no table: its index
// is the lesson number, and that number as text is its name.
std::optional<std::string> itemAt(int type, int index) {
    switch (type) {
    case eBlobCapitalLetter:
    case eBlobLetter:
        if (index >= kLetterCount) return std::nullopt;
        return alphabetOf(type + 1).substr(index, 1);
    case eBlobPhoneme: return GetPhonemeFromIndex(index);
    case eBlobWord:
        if (index >= std::ssize(C::GetAllWords())) return std::nullopt;
        return C::GetAllWords()[index];
    default: return std::to_string(index);
    }
}

// Writes one record into the preferences as flags and count. For lower-case letters, the fields "4
// 0 66" store "0 2" for the fifth letter, since 66 percent stands for two of three.
void storeRecord(int type, int index, const std::vector<std::string>& fields) {
    const auto item = itemAt(type, index);
    if (!item) return Common::LogError(fmt::format("index out of range! : {} in progress list {}", index, type + 1));

    // A missing field is 0 without a message, a damaged one is logged and becomes 0, and a
    // negative one is raised to 0.
    const auto number = [&](std::size_t position) {
        const auto value = position < fields.size() ? text::toInt(fields[position]) : 0;
        if (!value) Common::LogError("The stored progress on \"" + *item + "\" has a damaged field");
        return std::max(value.value_or(0), 0);
    };
    // In the order of ItemType. The text does not say which mode its words belong to, so they go
    // to the current one.
    const int modeOfType[] = {C::eCapital, C::eLowerCase, C::ePhoneme, PuxMain::GetModeI(), C::eSentenceBuilding};
    const int mode = modeOfType[type];
    // When the current mode has no words, word records are kept under "word", apart from that
    // mode's own progress.
    const bool isStrayWord = type == eBlobWord && !(itemMode(mode) && itemMode(mode)->hasWords());
    const int flags = number(1);
    Prefs::SetString(progressKey(isStrayWord ? "word" : PuxMain::GetMode(mode), *item),
                     fmt::format("{} {}", flags, GetProgress(mode, flags, std::min(number(2), 100))));
}

void readRecords(int type, const IOList& list) {
    for (const IOList& record : list.items) {
        if (record.items.size() != 1) continue;
        const auto fields = text::split(record.head(), ' ');
        const auto index = text::toInt(fields.front());
        // An unreadable index loses just its record, but a negative one ends the whole list.
        if (!index)
            Common::LogError("A progress record of the profile has no index and is skipped");
        else if (*index < 0)
            return;
        else
            storeRecord(type, *index, fields);
    }
}

} // namespace

std::string PlayerData::DumpCurriculumBraced() {
    const int lesson = PuxMain::GetLesson();
    const DataSet& record = C::GetDataSet(lesson);

    // Lists that are not filled stay empty but are still written, so the text holds all five
    // numbers, such as "[1][2][3]" for the first three.
    std::string lists[eBlobMAX_TYPE];
    if (isAlphabetLesson(lesson)) lists[lesson == 1 ? eBlobCapitalLetter : eBlobLetter] = dumpLetters(lesson);
    // Sounds and words are written from lesson 3 on; the story record is written for every lesson.
    if (lesson >= 3) {
        lists[eBlobPhoneme] = dumpPhonemes(record);
        lists[eBlobWord] = dumpWords(record, PuxMain::GetModeI());
    }
    lists[eBlobStory] = DumpCDBraced(C::eSentenceBuilding, std::to_string(lesson), lesson);

    std::string content = fmt::format("[{}", CurriculumVersion);
    for (int type = 0; type < eBlobMAX_TYPE; ++type) content += fmt::format("[{}{}]", type + 1, lists[type]);
    return content + "]";
}

// The lesson and mode must be set before this runs, because the lesson decides whether anything is
// read and the mode decides where words are stored.
void PlayerData::ParseCurriculum(const IOList& content) {
    if (PuxMain::GetLesson() > DataSet::maxLessonLevel1stgrd) return;
    // Comes before the lists are read, since storeRecord turns indexes into names through the
    // course's tables.
    C::AddDataSets();
    // A list whose number is missing, damaged or outside 1 to 5 is ignored.
    for (const IOList& list : content.items)
        if (const int number = text::toInt(list.head()).value_or(0); number >= 1 && number <= eBlobMAX_TYPE)
            readRecords(number - 1, list);
}

} // namespace blorvy
