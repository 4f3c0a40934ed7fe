/*
 * Turns answers into progress and completion flags. Increase and Decrease tally the answer, change
 * the item's row in the mode's table, note that row in hChanges and then call SaveCurriculumData,
 * which writes the noted rows; a change without the note would not be written. Three kinds of mode
 * are treated differently: item modes have a row for each item, the story has one row for each
 * lesson, and steps are flags in Prefs. SetDone and SetModeLearned finish items without an answer,
 * while fasttrackLesson saves its records directly.
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "foundation/common.h"
#include "profile/answer_count.h"
#include "profile/learner_hooks.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

using C = Curriculum;
using Text = Curriculum::Text;

// Looks up without inserting, so asking about an unknown item adds no row. Null means that the
// mode has no table or that the item has no row in it.
CurriculumData* findRecord(Curriculum& curriculum, Text mode, Text item) {
    C::ItemTable* table = curriculum.itemTable(mode);
    if (!table) return nullptr;
    const auto found = table->find(item);
    return found == table->end() ? nullptr : &found->second;
}

// Copies the current lesson's row from the profile into the table when it is absent, so that
// callers can change it in place.
CurriculumData& storyRecord(Curriculum& curriculum) {
    const std::string lesson = std::to_string(curriculum.Lesson);
    if (CurriculumData* record = findRecord(curriculum, "story", lesson)) return *record;
    return curriculum.hCurriculumStory[lesson] = C::storedRecord("story", lesson);
}

// Any mode that itemMode does not know, not just the story, gets the story's maximum of 1.
int maxProgressOf(Text mode) {
    return itemMode(mode) ? itemMode(mode)->maxProgress : C::eStoryMaxProgress;
}

void tally(bool right) {
    const int lesson = PuxMain::GetLesson();
    AnswerCount::GetInstance().AddAnswer(lesson, PuxMain::GetActualLessonModeInt(lesson), right);
}

/// Gives whether that finished the item.
bool countRightAnswer(Curriculum& curriculum, const ItemMode& mode, Text item, CurriculumData& record) {
    // Replaying a finished item leaves its count and flags alone and gives false, although
    // Increase has already tallied the answer.
    if (curriculum.IsDone(item, mode.name)) return false;
    ++record.Progress;
    // In vocabulary the first right answer (Progress 1) sets step8first and the next one
    // step8second. Count and flags must be updated before isDone judges the record below.
    if (mode.number == C::eL2Vocabulary) (record.Progress == 1 ? record.step8first : record.step8second) = true;
    record.*mode.earned = mode.isDone(record);
    curriculum.hChanges.insert(mode.name + ("." + item));
    Common::PlaySFX("ping", 0.25f);
    return record.*mode.earned;
}

bool countReading(Curriculum& curriculum) {
    // The story counts as done throughout the first book half, so only a reading in the second
    // half gets past this line.
    if (curriculum.IsDone("", "story")) return false;
    CurriculumData& record = storyRecord(curriculum);
    record.Progress = C::eStoryMaxProgress;
    record.Earned = true;
    curriculum.hChanges.insert(fmt::format("story.{}", curriculum.Lesson));
    return true;
}

// With a game show, only storygameshow can end the lesson, and only if the lesson is not the last
// of its level. Without one, lessoncheck ends a lesson inside a level; in a level's last lesson
// that falls to prelevelcheck, or to levelcheck when the lesson is maxLessonLevel1stgrd.
bool isLastStepOfLesson(Text step) {
    const bool endsLevel = PuxMain::LastLessonInThisLevel();
    const bool hasGameShow = C::IsThisStoryGameShowLesson();
    if (step == "lessoncheck") return !endsLevel && !hasGameShow;
    if (step == "storygameshow") return !endsLevel;
    if (step == "levelcheck")
        return !hasGameShow && (!endsLevel || PuxMain::GetLesson() == DataSet::maxLessonLevel1stgrd);
    return step == "prelevelcheck" && !hasGameShow;
}

/// The alphabet lessons look for their level checks in their story record, which, unlike a step flag, is saved.
void noteCheckInStory(int lesson, bool CurriculumData::*check) {
    if (!isAlphabetLesson(lesson)) return;
    CurriculumData record = C::storedRecord("story", std::to_string(lesson));
    record.*check = true;
    record.Save("story");
}

void passStep(int lesson, Text step) {
    Prefs::SetInt(stepKey(step, lesson), 1);
    if (isLastStepOfLesson(step)) Prefs::SetInt(lessonLearnedKey(lesson), 1);
    if (step == "levelcheck") {
        C::SetLevelCheckFinished();
        noteCheckInStory(lesson, &CurriculumData::leveltest);
    } else if (step == "prelevelcheck") {
        if (PuxMain::GetLesson() == 2) C::EndSublesson();
        C::SetPreLevelCheckFinished();
        noteCheckInStory(lesson, &CurriculumData::preleveltest);
    }
}

} // namespace

bool Curriculum::IsDone(Text item, Text mode) {
    // Not a pure query: refreshBookHalf also sets the shared bookHalf from the profile.
    return IsDone(item, mode, refreshBookHalf(Lesson));
}

bool Curriculum::IsDone(Text item, Text mode, int half) {
    if (const ItemMode* played = itemMode(mode)) {
        // An item without a loaded row is judged by its stored record, which is not added to the
        // table.
        const CurriculumData* record = findRecord(*this, mode, item);
        return played->isDone(record ? *record : storedRecord(mode, item, false));
    }
    if (mode == "story") return half == 1 || storyRecord(*this).Progress >= eStoryMaxProgress;
    return isStep(mode) && Prefs::GetInt(stepKey(mode, Lesson)) == 1;
}

bool Curriculum::Increase(Text item, Text mode) {
    tally(true);
    bool becameDone = false;
    if (const ItemMode* played = itemMode(mode)) {
        CurriculumData* record = findRecord(*this, mode, item);
        // Without a row the answer stays in the tally, but nothing is saved, reported or shown.
        if (!record) return false;
        becameDone = countRightAnswer(*this, *played, item, *record);
    } else if (mode == "story") {
        becameDone = countReading(*this);
    } else if (isStep(mode)) {
        passStep(Lesson, mode);
    }

    SaveCurriculumData();
    // MASTEREDCONTENT goes out only for the answer that finishes the item. Further right answers
    // to a finished item are reported as GOTCONTENT with "1".
    if (itemTable(mode) && mode != "vocabularyexam" && !item.empty()) {
        if (becameDone)
            LearnerHooks::SendReport(QZevent::EVENT_MASTEREDCONTENT, item);
        else
            LearnerHooks::SendReport(QZevent::EVENT_GOTCONTENT, item, "1");
    }
    LearnerHooks::SaveAsset();
    LearnerHooks::showProgress(item, mode);
    return becameDone;
}

void Curriculum::Decrease(Text item, Text mode) {
    Common::Log("Decrease(" + item + ")");
    tally(false);
    if (itemMode(mode)) {
        CurriculumData* record = findRecord(*this, mode, item);
        if (!record) return;
        // Only an unfinished item loses its run: with a maximum of 2, a wrong answer takes
        // Progress from 1 back to 0, while a finished item keeps its count.
        if (!IsDone(item, mode)) record->Progress = 0;
        hChanges.insert(mode + "." + item);
    }
    SaveCurriculumData();
    if (itemMode(mode) && !item.empty()) LearnerHooks::SendReport(QZevent::EVENT_GOTCONTENT, item, "0");
    LearnerHooks::showProgress(item, mode);
}

void Curriculum::SetDone(Text item, Text mode) {
    Common::Log(fmt::format("SetDone({}, {}), lesson = {}", item, mode, Lesson));
    const bool isStory = mode == "story";
    // Story rows are keyed by lesson number, so the caller's item is ignored and may be empty.
    const std::string key = isStory ? std::to_string(Lesson) : item;
    if (CurriculumData* record = findRecord(*this, mode, key)) {
        const int number = GetModeInt(mode);
        record->Progress = maxProgressOf(mode);
        record->SetEarned(number, true);
        record->SetRewarded(number, true);
        record->SetTrophied(number, true);
        record->SetFinished(number, true);
        if (!isStory || Lesson <= 2) record->SetLetterDone(true);
        hChanges.insert(mode + "." + key);
    }
    SaveCurriculumData();
}

void Curriculum::SetModeLearned(Text mode) {
    Common::Log(fmt::format("SetModeLearned({}), lesson = {}", mode, Lesson));
    const DataSet& lesson = GetDataSet(Lesson);
    const auto finishInThisHalf = [&](const Words& words) {
        for (const auto& word : words)
            if (IsWordInThisHalf(word)) SetDone(word, mode);
    };
    const ItemMode* played = itemMode(mode);
    // Rhyme words come from the lesson's groups and are checked against the book half one by one.
    // Other modes with words get a list already cut to the half; modes without words finish the
    // whole PhonemeArray in either half.
    if (mode == "rhyme") {
        for (const auto& [root, group] : lesson.RhymeGroups) finishInThisHalf(group);
    } else if (played) {
        const Words items =
            played->hasWords() ? wordsOfHalf(lesson, *played, refreshBookHalf(Lesson)) : lesson.PhonemeArray;
        for (const auto& item : items) SetDone(item, mode);
    } else if (isStep(mode) || (mode == "story" && bookHalf == 2)) {
        if (mode == "story") SetDone("", mode);
        Prefs::SetInt(stepKey(mode, Lesson), 1);
    }
}

float Curriculum::GetProgress(Text item, Text mode) {
    // A count of 1 against a maximum of 2 gives 0.5; 3 against 2 would give 1.5 and is cut to 1.
    const float share = static_cast<float>(GetProgressCount(item, mode)) / static_cast<float>(maxProgressOf(mode));
    return std::clamp(share, 0.f, 1.f);
}

int Curriculum::GetProgressCount(Text item, Text mode) {
    const CurriculumData* record = findRecord(*this, mode, item);
    if (!record) return 0;
    return mode == "story" ? storyRecord(*this).Progress : record->Progress;
}

void Curriculum::fasttrackLesson() {
    Common::LogWarning("********* fasttrackLesson()");
    const auto finish = [this](Text mode, Text word, auto setFlags) {
        // The loaded row is preferred to the stored copy, so that table and profile agree
        // afterwards. For a word without a row only the copy is changed and saved.
        CurriculumData stored = storedRecord(mode, word);
        CurriculumData* inTable = findRecord(*this, mode, word);
        CurriculumData& record = inTable ? *inTable : stored;
        setFlags(record);
        record.Save(mode);
    };
    const DataSet& lesson = GetDataSet(PuxMain::GetLesson());
    // Only flags are set here; Progress keeps its value.
    for (const auto& word : lesson.WordsWordBuilding)
        finish("wordbuilding", word,
               [](CurriculumData& r) { r.earned4 = r.rewarded4 = r.trophied4 = r.actboarded4 = true; });
    for (const auto& word : lesson.WordsWordRecognition)
        if (!IsNotYetDecodable(word))
            finish("wordrecognition", word,
                   [](CurriculumData& r) { r.Earned = r.Rewarded = r.Trophied = r.Actboarded = true; });
    SaveCurriculumData();
    LearnerHooks::SaveAsset();
}

} // namespace blorvy
