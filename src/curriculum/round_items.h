#pragma once

#include "curriculum/word.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace blorvy {

struct PhonemeObject;
struct TargetObject;
/// Items are shared between a puzzle and the choices made from it, and "the same item" means the same pointer.
using RoundItem = std::shared_ptr<PhonemeObject>;
using RoundTarget = std::shared_ptr<TargetObject>;

/// A letter, a letter sound or one part of a word, as a game shows and says it.
struct PhonemeObject {
    std::string data; ///< The letter, sound name or word.
    std::string gfx;  ///< Its picture; two items with one picture count as the same answer.
    std::string sfx;  ///< Its clip.
    int index = 0;    ///< For a part of a word: its number, from the word's `Links`.
    std::vector<RoundItem> distractors;
    std::string pic; ///< For a word: the word itself.

    PhonemeObject() = default;
    PhonemeObject(std::string data, std::string gfx, std::string sfx);
    PhonemeObject(std::string data, int index, std::string gfx, std::string sfx);
    virtual ~PhonemeObject() = default;

    /// `data`, or the word's spelling when `data` is empty.
    virtual const std::string& name() const { return data; }
};

/// Something that the child is asked to find, with their progress on it.
struct TargetObject : PhonemeObject {
    std::string sfxlang; ///< The word's clip in the learner's language; empty for letters and sounds.
    std::string sfxlong;
    int maxprogress = 0;
    int progress = 0;
    std::optional<Word> dataWord;    ///< Word targets only.
    std::string wbmode;              ///< "easy" or "hard" in a bucket's word building.
    std::vector<RoundItem> phonemes; ///< Word building and rhyme: the parts of the word, in order.
    std::string rhymeroot;
    int realprogress = 0;

    /// A letter or a letter sound.
    TargetObject(std::string data, std::string gfx, std::string sfx, int maxprogress, int progress);
    /// A word.
    TargetObject(Word word, std::string gfx, std::string pic, std::string sfx, std::string sfxlang, std::string sfxlong,
                 int maxprogress, int progress);

    const std::string& name() const override { return data.empty() && dataWord ? dataWord->mWord : data; }
    bool finished() const { return progress >= maxprogress; }
};

/// One of the choices that a game offers.
struct QuestManagerGameTarget {
    RoundItem Data;
    bool RightSolution = false;
    RoundTarget TargetData; ///< The puzzle's current target when the choice was made.
    std::string SfxUrl;     ///< The echo after a pick: a target's `sfxlang`, any other item's `sfx`.

    QuestManagerGameTarget() = default;
    QuestManagerGameTarget(RoundItem data, bool solution);
};

/// The candidates that may stand beside all of `targets`, in order. In modes 1 to 5 that leaves out a target in another
/// letter case, whatever has its sound and its similar phonemes; mode 6 keeps all, every other mode none.
std::vector<std::string> GetValidDistractors(const std::vector<std::string>& candidates,
                                             const std::vector<std::string>& targets, int mode);

} // namespace blorvy
