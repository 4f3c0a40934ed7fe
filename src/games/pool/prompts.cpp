/*
 * Chooses the coach's cues from the rows of the prompt table, which is read once on construction.
 * find() goes from the top and returns the cues of the first row that fits, so a special row must
 * stand above a general one. The two lookups at the end need no table of prompts and go straight
 * to the phonemes.
 */
#include "games/pool/prompts.h"

#include "curriculum/dataset.h"
#include "curriculum/tables.h"
#include "engine/text.h"

#include <algorithm>

namespace blorvy {
namespace {

// These are positions in a row, so their order must match the table's columns.
enum Column { kTables, kModes, kSteps, kTraits, kCues };

bool lists(const std::string& field, std::string_view value) {
    return field == "*" || listHolds(text::words(field), value);
}

// All the listed traits must fit: "first !free" wants "first" held and "free" absent. An empty
// field demands nothing.
bool hasTraits(const std::string& field, const PoolPrompts::Traits& traits) {
    return std::ranges::all_of(text::words(field), [&](const std::string& trait) {
        return trait == "*" || (trait.starts_with('!') ? !traits.contains(trait.substr(1)) : traits.contains(trait));
    });
}

std::string fieldOfPhoneme(const std::string& phoneme, std::string Phoneme::*field) {
    const auto known = DataSet::Phonemes.find(phoneme);
    return known == DataSet::Phonemes.end() ? phoneme : known->second.*field;
}

} // namespace

PoolPrompts::PoolPrompts() : mRows(readTable("pool_prompts")) {}

std::vector<std::string> PoolPrompts::find(std::string_view table, const std::string& mode, int step,
                                           const Traits& traits) const {
    for (const TableRow& row : mRows) {
        if (!lists(fieldOf(row, kTables), table) || !lists(fieldOf(row, kModes), mode) ||
            !lists(fieldOf(row, kSteps), std::to_string(step)) || !hasTraits(fieldOf(row, kTraits), traits))
            continue;
        auto cues = text::words(fieldOf(row, kCues), '|');
        for (std::string& cue : cues) cue = text::trim(cue);
        return cues;
    }
    return {};
}

std::string soundNameOf(const std::string& phoneme) {
    return fieldOfPhoneme(phoneme, &Phoneme::PostFixSfx);
}

std::string spellingOf(const std::string& phoneme) {
    return fieldOfPhoneme(phoneme, &Phoneme::PostFixGfx);
}

} // namespace blorvy
