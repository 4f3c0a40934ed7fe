/*
 * Builds the items, targets and choices of a round, and filters the wrong answers that may stand
 * beside the targets. GetValidDistractors starts from all candidates and lets each target strike
 * out those that isTooAlike rejects, so the order of the rest is kept.
 */
#include "curriculum/round_items.h"

#include "curriculum/dataset.h"
#include "curriculum/tables.h"
#include "engine/text.h"

namespace blorvy {
namespace {

bool isTooAlike(const std::string& candidate, const std::string& target, bool inWord) {
    const std::string lowerCandidate = text::lower(candidate);
    if (lowerCandidate == text::lower(target)) return true;

    const auto& table = DataSet::Phonemes;
    const auto asked = table.find(target), offered = table.find(candidate);
    // A target without a phoneme row is compared by spelling alone.
    if (asked == table.end()) return false;
    if (offered != table.end() && offered->second.PostFixSfx == asked->second.PostFixSfx) return true;
    const auto& similar = asked->second.Similar;
    // Only the target's own list is read, so likeness need not work both ways. Inside words the
    // lower-case form counts too: "B" is rejected if the list holds "b".
    return listHolds(similar, candidate) || (inWord && listHolds(similar, lowerCandidate));
}

} // namespace

PhonemeObject::PhonemeObject(std::string data, std::string gfx, std::string sfx)
    : data(std::move(data)), gfx(std::move(gfx)), sfx(std::move(sfx)) {}

PhonemeObject::PhonemeObject(std::string data, int index, std::string gfx, std::string sfx)
    : data(std::move(data)), gfx(std::move(gfx)), sfx(std::move(sfx)), index(index) {}

TargetObject::TargetObject(std::string data, std::string gfx, std::string sfx, int maxprogress, int progress)
    : PhonemeObject(std::move(data), std::move(gfx), std::move(sfx)), maxprogress(maxprogress), progress(progress) {}

// The base part is built first and copies mWord, so the word can be moved into dataWord
// afterwards.
TargetObject::TargetObject(Word word, std::string gfx, std::string pic, std::string sfx, std::string sfxlang,
                           std::string sfxlong, int maxprogress, int progress)
    : PhonemeObject(word.mWord, std::move(gfx), std::move(sfx)), sfxlang(std::move(sfxlang)),
      sfxlong(std::move(sfxlong)), maxprogress(maxprogress), progress(progress), dataWord(std::move(word)) {
    this->pic = std::move(pic);
}

QuestManagerGameTarget::QuestManagerGameTarget(RoundItem data, bool solution)
    : Data(std::move(data)), RightSolution(solution) {
    // A null item passes both tests and leaves SfxUrl empty.
    if (const auto* target = dynamic_cast<const TargetObject*>(Data.get()))
        SfxUrl = target->sfxlang;
    else if (Data)
        SfxUrl = Data->sfx;
}

std::vector<std::string> GetValidDistractors(const std::vector<std::string>& candidates,
                                             const std::vector<std::string>& targets, int mode) {
    if (mode == 6) return candidates;
    if (mode < 1 || mode > 5) return {};
    std::vector<std::string> valid = candidates;
    // From modes 4 and 5 on, the candidates are judged as parts of words.
    for (const auto& target : targets)
        std::erase_if(valid, [&](const std::string& candidate) { return isTooAlike(candidate, target, mode >= 4); });
    return valid;
}

} // namespace blorvy
