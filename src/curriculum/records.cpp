/*
 * Moves item records between the in-memory tables and the text kept in the profile. Restore fills
 * the tables for the current lesson, changes are noted in hChanges as "mode.item", and
 * SaveCurriculumData writes just those records back. Store does the same and then forgets the
 * list. GetAllCurriculumData goes round the tables and reads the profile itself.
 */
#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "profile/learner_hooks.h"
#include "profile/prefs.h"

namespace blorvy {
namespace {

/// Steps and mastery are written straight to the profile, past the tables. A table's older copy must not undo them.
void takeOverSteps(CurriculumData& record, const CurriculumData& stored) {
    using D = CurriculumData;
    // A step set in either copy stays set.
    for (const auto step : {&D::workbook, &D::lessontest, &D::leveltest, &D::preleveltest, &D::gameshow})
        record.*step = record.*step || stored.*step;
    // Mastery is taken from the profile as it stands, so it can also go from true back to false.
    for (const auto mastery : {&D::masteredonce, &D::masteredtwice, &D::mastered}) record.*mastery = stored.*mastery;
}

} // namespace

Curriculum::ItemTable* Curriculum::itemTable(Text mode) {
    if (mode == "story") return &hCurriculumStory;
    const ItemMode* known = itemMode(mode);
    return known ? &(this->*known->table) : nullptr;
}

CurriculumData Curriculum::storedRecord(Text mode, Text item, bool flagsPatch) {
    CurriculumData record;
    record.Init(item, text::words(Prefs::GetString(progressKey(mode, item))), flagsPatch);
    return record;
}

void Curriculum::SaveCurriculumData() {
    // While the bucket level is anything but -1 nothing is written.
    if (hChanges.empty() || BucketData::getLevel() != -1) return;
    for (const std::string& change : hChanges) {
        // Splits at the first dot, so "phoneme.sh" gives "phoneme" and "sh". An item may contain a
        // dot, a mode name may not.
        const std::size_t dot = change.find('.');
        const std::string mode = change.substr(0, dot), item = change.substr(dot + 1);
        ItemTable* table = itemTable(mode);
        if (!table || !table->contains(item)) continue;
        CurriculumData& record = table->at(item);
        takeOverSteps(record, storedRecord(mode, item));
        Prefs::SetString(progressKey(mode, item), record.Dump());
    }
    LearnerHooks::SaveAsset();
}

void Curriculum::Store() {
    SaveCurriculumData();
    hChanges.clear();
}

void Curriculum::Restore() {
    const DataSet& lesson = GetDataSet(Lesson);
    const auto restore = [this](Text mode, Text item) { (*itemTable(mode))[item] = storedRecord(mode, item); };

    // An alphabet lesson loads only the mode whose number equals the lesson number; other lessons
    // load the modes without letters.
    for (const ItemMode& mode : itemModes())
        if (isAlphabetLesson(Lesson) ? mode.number == Lesson : !mode.hasLetters())
            for (const auto& item : lesson.*mode.items) restore(mode.name, item);
    // Taught phonemes get an entry only if the profile already has a record for them.
    if (!isAlphabetLesson(Lesson))
        for (const auto& phoneme : DataSet::taughtPhonemes)
            if (!Prefs::GetString(progressKey("phoneme", phoneme)).empty()) restore("phoneme", phoneme);
    restore("story", std::to_string(Lesson));
}

std::vector<CurriculumData> Curriculum::GetAllCurriculumData(int lesson, int mode, bool flagsPatch) {
    std::vector<CurriculumData> records;
    const ItemMode* asked = itemMode(mode);
    if (!asked) return records;
    // Letters are read under the lesson's own letter mode, whichever wordless mode was asked for.
    if (isAlphabetLesson(lesson) && !asked->hasWords()) {
        for (const char letter : alphabetOf(lesson))
            records.push_back(storedRecord(letterModeOf(lesson), std::string(1, letter), flagsPatch));
    } else if (!asked->hasLetters()) {
        for (const auto& item : GetDataSet(lesson).*asked->items)
            records.push_back(storedRecord(asked->name, item, flagsPatch));
    }
    return records;
}

} // namespace blorvy
