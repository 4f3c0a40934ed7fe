/*
 * Keeps the server's practice list in the profile and answers lookups about sounds and words from
 * content tables. A reply is checked, extended by lesson and progress and written as JSON under
 * one key; the lookups do not touch that list.
 */
#include "assessment/remediation.h"

#include "curriculum/dataset.h"
#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/json_record.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <nlohmann/json.hpp>

namespace blorvy {
namespace {

using Json = nlohmann::ordered_json;

const std::string kListKey = "ltremediation";

/// Sounds, lesson and exercise; empty for a sound that is not listed.
TableRow rowOf(const std::string& phoneme) {
    for (const TableRow& row : readTable("remediation_sounds"))
        if (listHolds(text::words(row.front()), phoneme)) return row;
    return {};
}

} // namespace

// The flag is raised and the old list cleared before parsing, so a bad reply still ends the wait
// and leaves no outdated list behind.
void Remediation::OnRemediationList(Text result) {
    log::warning("OnRemediationList({})", result);
    listArrived = true;
    Prefs::SetString(kListKey, "");
    Json list = json_record::parse(result);
    if (list.is_discarded()) return;
    if (!list.is_object() || !list.value("phonemes", Json()).is_array() || !list.contains("vocabs") ||
        !list.contains("words"))
        return Common::LogError("The remediation list lacks its phonemes, vocabs or words");

    Json progress;
    // Progress gets a zero per item, so 3 phonemes give [0,0,0]; vocabs or words that are no array
    // count as empty.
    for (const char* kind : {"phonemes", "vocabs", "words"})
        progress[kind] = std::vector<int>(list[kind].is_array() ? list[kind].size() : 0);
    list["lesson"] = PuxMain::GetLesson();
    list["progress"] = std::move(progress);
    log::info("The remediation list is stored: {}", list.dump());
    json_record::write(kListKey, list);
}

bool Remediation::isVowel(Text letters) {
    return text::contains("aeiou", letters);
}

std::string Remediation::GetTeaching(Text phoneme) {
    return fieldOf(rowOf(phoneme), 2);
}

int Remediation::GetLesson(Text phoneme) {
    return text::toInt(fieldOf(rowOf(phoneme), 1)).value_or(-1);
}

// The table is asked first, so its entry wins over one in danceWords() for the same word.
std::string Remediation::GetSong(Text word) {
    for (const TableRow& row : readTable("remediation_songs"))
        if (row.front() == word) return fieldOf(row, 1);
    const auto song = DataSet::danceWords().find(word);
    return song == DataSet::danceWords().end() ? "" : song->second;
}

} // namespace blorvy
