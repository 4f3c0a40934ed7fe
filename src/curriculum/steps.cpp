/*
 * Records which steps of a lesson are finished and keeps the counts of the running letter check.
 * Most setters load letters from the profile, set one flag and save them straight back, without
 * touching the in-memory tables. The word building after the lower-case alphabet is tracked apart
 * from the letters, through the stored number "l2seq". IsStoryGameShowEnabled has to run before
 * SetGameShowFinished, because it chooses the letter that the latter marks.
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/json_record.h"
#include "profile/learner_hooks.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace blorvy {
namespace {

using C = Curriculum;
using Json = nlohmann::ordered_json;

/// The values that "l2seq" takes, one for each step after the lower-case alphabet.
constexpr std::array kL2Sequence{0, 5, 9, 13, 17, 21, 22};
constexpr const char* kLetterCheckKey = "ltestl1l2";

// Works on fresh copies of the current group's letters, so each needs its own Save. When the group
// is empty, as during word building, nothing is marked.
void markSublesson(void (CurriculumData::*set)(bool)) {
    for (CurriculumData& letter : lettersOfSublesson()) {
        (letter.*set)(true);
        letter.Save(letterModeOf(PuxMain::GetLesson()));
    }
}

/// Only those that have been played.
void markLetters(const std::string& letters, bool CurriculumData::*flag) {
    const int lesson = PuxMain::GetLesson();
    if (!isAlphabetLesson(lesson)) return;
    for (const char name : letters) {
        const std::string item(1, name);
        if (Prefs::GetString(progressKey(letterModeOf(lesson), item)).empty()) continue;
        CurriculumData letter = C::storedRecord(letterModeOf(lesson), item, false);
        letter.*flag = true;
        letter.Save(letterModeOf(lesson));
    }
}

/// An older form of the record has the letters as one text. Anything but up to three letters gives "".
std::string readTargets(const Json& key) {
    std::string letters = key.is_string() ? key.get<std::string>() : "";
    if (key.is_object())
        for (const Json& target : key.value("targets", Json::array()))
            letters += target.is_string() ? target.get<std::string>() : "?";
    // One bad entry spoils the whole text: ["a", "b"] gives "ab", but ["a", 5] becomes "a?" and so
    // "".
    const bool isSound = letters.size() <= C::LETTERS_PER_SUBLESSON &&
                         std::ranges::all_of(letters, [](unsigned char c) { return std::isalpha(c) != 0; });
    return isSound ? letters : "";
}

std::array<int, 3> readCounts(const Json& list) {
    constexpr int kMaxCount = 1000;
    std::array<int, 3> counts{};
    // Missing or unreadable entries count as 0 and extra ones are ignored: [2, -1] gives 2, 0, 0.
    for (std::size_t i = 0; list.is_array() && i < list.size() && i < counts.size(); ++i)
        counts[i] = std::clamp(json_record::toInt(list[i]).value_or(0), 0, kMaxCount);
    return counts;
}

} // namespace

bool Curriculum::IsStoryGameShowEnabled() {
    currentSGSLetter.clear();
    const int lesson = PuxMain::GetLesson();
    if (!isAlphabetLesson(lesson)) return PuxMain::GetModeI() == eStoryGameShow;
    for (const char name : std::string_view(lesson == 1 ? "EJOTY" : "ejoty")) {
        const CurriculumData letter = storedRecord(letterModeOf(lesson), std::string(1, name));
        // Later letters overwrite earlier ones, so the last earned letter with an open game show
        // is chosen.
        if (letter.Earned && !letter.IsGameShow()) currentSGSLetter = letter.Data;
    }
    return !currentSGSLetter.empty();
}

void Curriculum::SetGameShowFinished() {
    Common::Log("SetGameShowFinished() currentSGSLetter = " + currentSGSLetter);
    // The chosen letter may lie outside the current group, so it is marked apart from the group.
    markLetters(currentSGSLetter, &CurriculumData::gameshow);
    markSublesson(&CurriculumData::SetGameShow);
    if (!The) Start();
    The->Increase("", "storygameshow");
}

std::string Curriculum::GetCurrentWorkbookLetters() {
    std::string open;
    for (const CurriculumData& letter : lettersOfSublesson())
        if (!letter.IsWorkbook()) open += letter.Data;
    return open;
}

void Curriculum::SetWorkBookFinished(Text letters) {
    Common::Log("SetWorkBookFinished(" + letters + ")");
    const int lesson = PuxMain::GetLesson();
    markLetters(letters, &CurriculumData::workbook);
    if (lesson >= 3) Prefs::SetInt(stepKey("workbook", lesson), 1);
    // The sublesson number is 9 only when the whole alphabet is passed, and -1 outside the
    // alphabet lessons, so what follows is skipped until then.
    if (GetSublesson() < 9) return;

    // With "l2seq" at 5 the index is 1 and the next value is 9. At 22 the index is 6 and there is
    // no next value, so the key goes and the lesson counts as learned.
    if (const int next = GetL2SeqIndex() + 1; next < std::ssize(kL2Sequence)) {
        Prefs::SetInt("l2seq", kL2Sequence[next]);
    } else {
        Prefs::DeleteKey("l2seq");
        Prefs::SetInt(lessonLearnedKey(lesson), 1);
    }
}

int Curriculum::GetL2SeqIndex() {
    // Rounds down to a value of the sequence: 7 lies between 5 and 9 and gives index 1. Raising
    // negative numbers to 0 keeps the index from becoming -1.
    const auto above = std::ranges::upper_bound(kL2Sequence, std::max(Prefs::GetInt("l2seq"), 0));
    return static_cast<int>(above - kL2Sequence.begin()) - 1;
}

void Curriculum::SetWorkbookData(int progress) {
    json_record::write("workbookdata", Json{{"progress", progress}});
    Prefs::SetInt("workbooklesson", PuxMain::GetLesson());
    LearnerHooks::SaveAsset();
}

int Curriculum::GetWorkbookData() {
    return json_record::toInt(json_record::read("workbookdata")["progress"]).value_or(0);
}

L1L2Progress Curriculum::GetL1L2Progress() {
    std::string letters;
    for (const CurriculumData& letter : lettersOfSublesson()) letters += letter.Data;

    Json record = json_record::read(kLetterCheckKey);
    const Json key = record["key"];
    const std::string targets = readTargets(key);
    // A record whose first letter is not that of the current group belongs to another group: with
    // "def" current, a stored "abc" is dropped and the check starts over.
    if (targets.empty() || !letters.starts_with(targets.front())) return {.targets = letters, .hasCount = true};
    L1L2Progress progress{.targets = targets, .hasCount = key.is_string() || key.contains("count")};
    progress.right = readCounts(record["ca"]);
    progress.wrong = readCounts(record["wa"]);
    return progress;
}

void Curriculum::SetL1L2Progress(const L1L2Progress& progress) {
    Json key{{"targets", Json::array()}};
    // Each letter is stored as a text, because a bare char would become a JSON number, which
    // readTargets turns into "?".
    for (const char letter : progress.targets) key["targets"].push_back(std::string(1, letter));
    if (progress.hasCount) key["count"] = progress.targets.size();
    json_record::write(kLetterCheckKey, Json{{"key", key}, {"ca", progress.right}, {"wa", progress.wrong}});
    LearnerHooks::SaveAsset();
}

bool Curriculum::IsLessonCheckCompleted(Text letters) {
    const L1L2Progress progress = GetL1L2Progress();
    // Three answers are needed for each target, right or wrong, so three targets need nine. The
    // targets must also appear in `letters` as one unbroken run.
    return !progress.targets.empty() && text::contains(letters, progress.targets) &&
           progress.answers() >= 3 * std::ssize(progress.targets);
}

void Curriculum::SetLessonCheckDone() {
    markSublesson(&CurriculumData::SetLessonTest);
    // Emptied so that the counts of this check do not carry over into the next.
    Prefs::SetString(kLetterCheckKey, "");
}

void Curriculum::SetLevelCheckFinished() {
    markSublesson(&CurriculumData::SetLevelTest);
}

void Curriculum::SetPreLevelCheckFinished() {
    markSublesson(&CurriculumData::SetPreLevelTest);
}

void Curriculum::EndSublesson() {
    markSublesson(&CurriculumData::SetLetterDone);
}

} // namespace blorvy
