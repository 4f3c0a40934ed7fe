/*
 * Moves the learner through the modes of a lesson and on to the next lesson. UpdateCurriculum
 * turns the current mode into a demand, checks the stored records of its items and, if all are
 * done, lets moveOn pick the next entry from the table in PlayerData::modes. Entries of that table
 * carry the book half, while stored modes do not, so withHalf and withoutHalf must be applied at
 * each crossing. C::bookHalf is shared state that has to be right before any of this runs.
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

namespace blorvy {
namespace {

using C = Curriculum;
using Words = std::vector<std::string>;

/// Added to a mode of the second book half.
constexpr int kSecondHalf = 100;

// In half 2, mode 7 becomes entry 107, and withoutHalf(107) gives 7 again.
int withHalf(int mode) {
    return C::bookHalf == 2 ? mode + kSecondHalf : mode;
}

int withoutHalf(int entry) {
    return entry > kSecondHalf ? entry - kSecondHalf : entry;
}

void storeMode(int lesson, int mode) {
    Prefs::SetInt(fmt::format("lvl_{}_mode", lesson), mode);
}

// The table is built on first use. A lesson outside it gets a static empty list, so the reference
// stays valid, but refilling the table invalidates references into it.
const std::vector<int>& modesOf(int lesson) {
    static const std::vector<int> none;
    if (PlayerData::modes.empty()) PlayerData::FillModesArray();
    return lesson >= 0 && lesson < std::ssize(PlayerData::modes) ? PlayerData::modes[lesson] : none;
}

/// The steps from the workbook on are never left by way of this list, so it may name checks that a lesson lacks.
std::vector<int> phonicsModes(int lesson) {
    const bool endsLevel = PuxMain::LastLessonInThisLevel(lesson);
    const bool learnerAtHalfLevel = PuxMain::GetLesson() == 12 || PuxMain::GetLesson() == 50;
    if (C::GetDataSet(lesson).mIsReinforcementLesson) {
        if (endsLevel) return {106, 107, 110, 117};
        if (learnerAtHalfLevel) return {106, 107, 110, 117, 118};
        return {106, 107, 110, 117, 118, 122};
    }
    std::vector<int> list{3, 4, 6, 7, 104, 105, 106, 107, 110, 117};
    // This order is not numeric: 8 comes before 4, and 108 before 104. moveOn therefore steps by
    // position and compares sizes only when the mode is not in the list.
    if (C::vocabularyModeEnabled) list = {3, 8, 4, 6, 9, 7, 108, 104, 105, 106, 109, 107, 110, 117};
    if (endsLevel || learnerAtHalfLevel) list.insert(list.end(), {118, 122});
    if (C::IsThisStoryGameShowLesson(lesson)) list.push_back(C::eStoryGameShow);
    return list;
}

/// A mode, and the items that must be done before the learner leaves it.
struct Demand {
    // May differ from the learner's own mode. Records are looked up under this one, and moveOn
    // continues from it. An empty item list counts as done.
    int mode = 0;
    Words items;
};

Demand wordDemand(const DataSet& lesson, int mode) {
    if (mode == C::eWordBuilding && C::bookHalf == 2) C::autoMasterWords();
    // The result of itemMode is dereferenced unchecked, so pass only modes that it knows.
    return {mode, wordsOfHalf(lesson, *itemMode(mode), C::bookHalf)};
}

Demand phonemeDemand(const DataSet& lesson) {
    // When the sounds are not needed, the demand is for the first word mode instead, and the
    // learner passes over that mode too if all its items are already learned.
    if (PlayerData::needLetterSounds()) return {C::ePhoneme, lesson.PhonemeArray};
    // The sounds have no records in a word mode, so a lesson that has any waits here for the mode transition.
    Demand demand = wordDemand(lesson, C::vocabularyModeEnabled ? C::eL2Vocabulary : C::eWordBuilding);
    demand.items.insert(demand.items.begin(), lesson.PhonemeArray.begin(), lesson.PhonemeArray.end());
    return demand;
}

Demand rhymeDemand(const DataSet& lesson) {
    Demand demand{C::eRhyme};
    // The first half demands nothing here, so rhyming is finished there at once. In the second
    // half, empty words and those starting with "_" are left out.
    if (C::bookHalf == 2)
        for (const auto& word : lesson.WordsAltRhyme)
            if (!word.empty() && !word.starts_with('_')) demand.items.push_back(word);
    return demand;
}

/// Nothing for a step that only its own scene can end.
std::optional<Demand> phonicsDemand(const DataSet& lesson, int mode) {
    // A mode too low for a phonics lesson is corrected in storage as well, and the learner is
    // treated as being at the sounds.
    if (mode < C::ePhoneme) storeMode(lesson.lesson, C::ePhoneme);
    if (mode <= C::ePhoneme) return phonemeDemand(lesson);

    switch (mode) {
    case C::eRhyme: return rhymeDemand(lesson);
    case C::eWordBuilding:
    case C::eWordRecognition: return wordDemand(lesson, mode);
    // Without vocabulary, these two count as the finished mode that comes before them.
    case C::eL2Exam: return C::vocabularyModeEnabled ? wordDemand(lesson, mode) : Demand{C::eWordRecognition};
    case C::eL2Vocabulary:
        if (C::vocabularyModeEnabled) return wordDemand(lesson, mode);
        // The exchange sets the half to 1 and yields the old one. Coming from half 2, moveOn then
        // looks for sentence building of half 1 and goes on to the first entry of half 2; coming
        // from half 1, it continues after the sounds.
        return Demand{std::exchange(C::bookHalf, 1) == 2 ? C::eSentenceBuilding : C::ePhoneme};
    case C::eSentenceBuilding:
    case C::eWorkbook:
    case C::eLessonTest:
    case C::eLevelTest:
    case C::eStoryGameShow:
    case C::ePreLevelTest: return std::nullopt;
    // A mode not named above has no items and so counts as finished, which keeps the learner from
    // getting stuck in it.
    default: return Demand{mode};
    }
}

std::optional<Demand> alphabetDemand(int lesson, int mode) {
    // In the two alphabet lessons the mode has the lesson's number. A different mode up to the
    // lesson test is corrected, both in storage and for the checks below.
    if (mode != lesson && mode <= C::eLessonTest) storeMode(lesson, mode = lesson);
    // Only modes beyond the lesson test can still differ here. A valid one waits for its own
    // scene, and an invalid one counts as finished.
    if (mode != lesson) return C::IsModeValid(mode) ? std::nullopt : std::optional(Demand{mode});
    if (C::GetSublesson() > 7) return std::nullopt;
    Demand demand{mode};
    for (const char letter : alphabetOf(lesson)) demand.items.emplace_back(1, letter);
    return demand;
}

void moveOn(int lesson, int mode) {
    const std::vector<int>& list = modesOf(lesson);
    if (list.empty()) return;

    int next = withHalf(mode);
    // A mode missing from the list goes to the first larger entry by list order, or stays as it is
    // when there is none. The last entry leads to the next lesson.
    if (const auto current = std::ranges::find(list, next); current == list.end()) {
        const auto bigger = std::ranges::find_if(list, [next](int entry) { return entry > next; });
        if (bigger != list.end()) next = *bigger;
    } else if (current + 1 != list.end()) {
        next = *(current + 1);
    } else {
        ++lesson;
        if (modesOf(lesson).empty()) Common::Log("No more lessons!");
        next = modesOf(lesson).empty() ? C::ePhoneme : modesOf(lesson).front();
    }
    Common::Log(fmt::format("CHANGE TO: lesson = {} mode = {}", lesson, withoutHalf(next)));
    // The entry is split here: 104 becomes book half 2 and stored mode 4.
    placeInBookHalf(next > kSecondHalf ? 2 : 1);
    PuxMain::SetLesson(lesson);
    // The mode is written after the lesson, because a lesson change that arrives at changeLesson
    // resets the mode to 0.
    storeMode(lesson, withoutHalf(next));
}

void keepOnlyMastery(const std::string& phoneme) {
    constexpr auto kMastery =
        CurriculumData::FLAG_MASTEREDONCE | CurriculumData::FLAG_MASTEREDTWICE | CurriculumData::FLAG_MASTERED;
    CurriculumData record = C::storedRecord("phoneme", phoneme);
    // Drops the flags that do not record mastery, along with the progress. If none are left, the
    // record is deleted and not saved empty.
    record.SetFlags(record.GetFlags() & kMastery);
    record.Progress = 0;
    if (record.GetFlags() != 0)
        record.Save("phoneme");
    else
        PlayerData::DeleteKey(progressKey("phoneme", phoneme));
}

} // namespace

void PlayerData::FillModesArray() {
    // The index is the lesson number: lesson 0 has no modes, and 1 and 2 have one each. The loop
    // must start at 3 for its lists to land at their index.
    modes = {{}, {C::eCapital}, {C::eLowerCase}};
    for (int lesson = 3; lesson <= DataSet::maxLessonLevel1stgrd; ++lesson) modes.push_back(phonicsModes(lesson));
}

bool PlayerData::UpdateCurriculum() {
    const int lesson = PuxMain::GetLesson();
    const int mode = withoutHalf(PuxMain::GetModeI());
    const DataSet& record = C::GetDataSet(lesson);
    if (lesson == 0 || !DataSet::DataSets.contains(lesson)) {
        Common::LogWarning("No DataSet!"); // every new learner starts in lesson 0
        return false;
    }

    const auto demand = isAlphabetLesson(lesson) ? alphabetDemand(lesson, mode) : phonicsDemand(record, mode);
    // No demand means that the step's own scene has to end it. That differs from a demand without
    // items, which all_of takes as done.
    if (!demand) return false;
    const bool isDone = std::ranges::all_of(demand->items, [&](const std::string& item) {
        const CurriculumData progress = C::storedRecord(PuxMain::GetMode(demand->mode), item);
        return isAlphabetLesson(lesson) ? progress.IsLetterDone() : progress.IsLearned(demand->mode);
    });
    if (isDone) moveOn(lesson, demand->mode);
    return isDone;
}

void PlayerData::ValidateLessonMode(bool setFirstMode) {
    const int lesson = PuxMain::GetLesson();
    const std::vector<int>& list = modesOf(lesson);
    const int current = withHalf(PuxMain::GetModeI());
    // The first entry is the choice on request and also when no entry is larger than the current
    // one. A lesson without a list keeps its mode.
    int choice = list.empty() ? current : list.front();
    const auto next = std::ranges::find_if(list, [current](int entry) { return entry > current; });
    if (!setFirstMode && next != list.end()) choice = *next;
    storeMode(lesson, withoutHalf(choice));
}

void PlayerData::FixLessonAndMode() {
    constexpr int kMaxMoves = 11;
    FillModesArray();
    // Must precede UpdateCurriculum, which reads the half. The division drops the remainder: of 9
    // pages, page 4 is in half 1 and page 5 in half 2.
    C::bookHalf = Prefs::GetInt("targetPage") > Prefs::GetInt("targetPageNum") / 2 ? 2 : 1;
    // Passes over modes that are already finished. The limit is needed because moveOn can leave
    // the mode unchanged, and the loop would then not end.
    for (int moves = 0; moves < kMaxMoves && UpdateCurriculum();) ++moves;
}

bool PlayerData::IsWBWDone(const std::string& word) {
    const CurriculumData record = C::storedRecord("wordbuilding", word, false);
    return record.Progress >= 1 || record.earned4;
}

int PlayerData::GetLessonProgress(const std::string& mode, int half) {
    const int number = PuxMain::GetMode(mode);
    // Sentence building in half 2 gives 100 plus its number. A mode outside the range counts as 0,
    // leaving just the 0 or 100 of the half.
    return (half - 1) * kSecondHalf + (number >= C::eCapital && number <= C::eSentenceBuilding ? number : 0);
}

void PlayerData::SaveLessonProgress() {
    Prefs::SetInt(fmt::format("lessonprogress.{}", PuxMain::GetLesson()),
                  GetLessonProgress(C::The ? C::The->Mode : "", C::bookHalf));
}

void PlayerData::DebugClearProgress(int lesson, bool resetPhonemes) {
    Common::Log(fmt::format("DebugClearProgress({}, {})", lesson, resetPhonemes ? "True" : "False"));
    // Otherwise the end of the scene would write the old records back.
    if (C::The) C::The->Store();

    const DataSet& record = C::GetDataSet(lesson);
    // The letters of both alphabet lessons are cleared whichever lesson is given.
    for (const int alphabetLesson : {1, 2})
        for (const char letter : alphabetOf(alphabetLesson))
            DeleteKey(progressKey(letterModeOf(alphabetLesson), std::string(1, letter)));
    for (const auto& phoneme : record.PhonemeArray) {
        if (resetPhonemes)
            DeleteKey(progressKey("phoneme", phoneme));
        else
            keepOnlyMastery(phoneme);
    }
    for (const ItemMode& mode : itemModes())
        if (mode.hasWords())
            for (const auto& word : record.*mode.items) DeleteKey(progressKey(mode.name, word));

    // Stories, story game shows and workbooks are cleared for all lessons up to this maximum, not
    // just the given one.
    for (int any = 0; any <= DataSet::maxLessonLevel1stgrd; ++any) {
        DeleteKey(progressKey("story", std::to_string(any)));
        for (const char* step : {"storygameshow", "workbook"}) DeleteKey(stepKey(step, any));
    }
    // A level may hold two level checks, and they share their flags.
    for (const char* step : {"lessoncheck", "levelcheck", "prelevelcheck"}) DeleteKey(stepKey(step, lesson));
}

bool PlayerData::isAllDone() {
    return Prefs::GetInt("alldone") == DataSet::maxLessonLevel;
}

bool PlayerData::needLetterSounds(int lesson) {
    // A negative number stands for the learner's current lesson.
    if (lesson < 0) lesson = PuxMain::GetLesson();
    if (C::GetDataSet(lesson).Flags & DataSet::eNoPhonemes) return false;
    // The placement result can spare the sounds only in lessons 3 to 20.
    if (lesson < 3 || lesson > 20) return true;

    // The placement's result is pairs of a lesson and the mode reached in it.
    const Words placement = text::split(Prefs::GetString("initassessed"), '^');
    for (std::size_t i = 0; i + 1 < placement.size(); i += 2) {
        const auto tested = text::toInt(placement[i]), mode = text::toInt(placement[i + 1]);
        // One tested lesson of the same level, with a mode beyond the sounds, is enough. Pairs
        // that are not numbers are passed over, and so is a last entry without a partner.
        if (tested && mode && C::levelOf(*tested) == C::levelOf(lesson) && *mode > C::ePhoneme) return false;
    }
    return true;
}

} // namespace blorvy
