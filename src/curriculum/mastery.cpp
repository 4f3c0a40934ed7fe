/*
 * Follows how well the learner knows each taught sound and credits words whose sounds are all
 * mastered. A sound climbs through `masteredonce` and `masteredtwice` to `mastered`, and every
 * change is saved under "phoneme". If the locale setting is off, sounds read as not mastered and
 * `SetMastered` changes nothing, though stored flags remain.
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "profile/learner_hooks.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

bool isCounted(const std::string& phoneme) {
    return LocaleSettings::autoPopulatingMasteredLetterSounds && holds(DataSet::taughtPhonemes, phoneme);
}

} // namespace

std::vector<CurriculumData> Curriculum::GetAllPhonemes() {
    AddDataSets();
    std::vector<CurriculumData> records;
    for (const auto& phoneme : DataSet::taughtPhonemes) records.push_back(storedRecord("phoneme", phoneme));
    return records;
}

bool Curriculum::IsMastered(Text phoneme) {
    return isCounted(phoneme) && storedRecord("phoneme", phoneme).mastered;
}

// Three right answers with a `scaffLevel` of at most 1 master a sound: the first sets
// `masteredonce`, the second `masteredtwice`, the third `mastered`. A wrong one in between starts
// the count again, while a right one at a higher level neither helps nor harms.
bool Curriculum::SetMastered(Text phoneme, Text, int scaffLevel, bool solution) {
    if (!isCounted(phoneme)) return false;
    CurriculumData record = storedRecord("phoneme", phoneme);
    // Remembered so that the report goes out only when the sound becomes mastered, not at each
    // later answer.
    const bool wasMastered = record.mastered;
    if (!solution) {
        // `mastered` itself is left as it is: a sound once mastered is not lost through a mistake.
        record.masteredonce = record.masteredtwice = false;
    } else if (scaffLevel <= 1) {
        // Tested from the highest flag down, so that one answer moves the sound by one step only.
        if (record.masteredtwice)
            record.mastered = true;
        else if (record.masteredonce)
            record.masteredtwice = true;
        else
            record.masteredonce = true;
    }
    record.Save("phoneme");
    if (record.mastered && !wasMastered) LearnerHooks::SendReport(QZevent::EVENT_INFO, "MASTEREDPHONEME_" + phoneme);
    return record.mastered;
}

void Curriculum::ResetMasteredPhonemes() {
    for (CurriculumData& record : GetAllPhonemes()) {
        // Records with nothing to clear are not saved again.
        if (!record.mastered && !record.masteredonce && !record.masteredtwice) continue;
        record.mastered = record.masteredonce = record.masteredtwice = false;
        record.Save("phoneme");
    }
}

void Curriculum::autoMasterWords() {
    // While sounds are not counted none is mastered, so only a word without sounds qualifies.
    const auto isKnown = [](Text phoneme) { return IsMastered(text::lower(phoneme)); };
    for (const auto& word : GetDataSet(PuxMain::GetLesson()).WordsWordBuilding) {
        // Words already done are passed over, so they are neither saved nor reported again.
        if (PlayerData::IsWBWDone(word) || !std::ranges::all_of(DataSet::getWord(word).Phonemes, isKnown)) continue;
        CurriculumData record = storedRecord("wordbuilding", word);
        record.earned4 = record.rewarded4 = record.trophied4 = record.actboarded4 = true;
        record.Save("wordbuilding");
        // The running curriculum holds its own copy of the record, which would otherwise stay out
        // of date. The `contains` test keeps `[]` from adding a word that is not in its table.
        if (The && The->hCurriculumWordsBuilding.contains(word)) The->hCurriculumWordsBuilding[word] = record;
        LearnerHooks::SendReport(QZevent::EVENT_MASTEREDCONTENT, word, "automastered");
    }
}

} // namespace blorvy
