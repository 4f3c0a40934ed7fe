// The ladders of ever stronger hints after wrong answers. Word building has its own in word_part_hints.cpp.

#include "rounds/wording.h"

namespace blorvy {
namespace {

using namespace rounds;

// A miss at this level or above starts the ladder again at 1.
constexpr int kHighestLevel = 8;

/// A wrong answer, as the ladders see it.
struct Miss {
    // These are references into the puzzle, so a `Miss` must not outlive the call that builds it.
    const PuzzleObject& puzzle;
    const TargetObject& target;
    const PhonemeObject& wrong;
    int lesson, level;

    std::string interactive() const {
        return "@swf:" + GameFlow::getnssparams(puzzle.type, target.data, puzzle, level);
    }
    /// The wrong word in the learner's language.
    const std::string& wrongTranslated() const {
        // The wrong choice may be a mere sound or word part, which has no translation; its
        // ordinary clip is used then.
        const auto* word = dynamic_cast<const TargetObject*>(&wrong);
        return word ? word->sfxlang : wrong.sfx;
    }
};

// Levels 1 to 7 each have a hint and level 8 has none. Level 7 ends in "@reset:", and
// `getWrongAnswer` looks for exactly that as the last entry, so nothing may be added after it.
PromptList letterHint(const Miss& miss) {
    Key wrong = miss.wrong.sfx, right = miss.target.sfx;
    constexpr const char *kFind = "DataSet_Coach_8_27_09 34", *kThatIs = "DataSet_Coach_8_27_09 28";
    switch (miss.level) {
    case 1: return {wrong, kFind, right};
    case 2:
    case 4: return {kThatIs, wrong, "New_Scaff_letters_2", right};
    case 3: return {"coach_cloud_hint", miss.interactive(), "pause", kFind, right};
    case 5: return {"New_Scaff_general_1", right, miss.interactive(), "pause", kFind, right};
    case 6: return {"CLOUDS-COACH-1", "@warmupmode:4:New_Scaff_letters_4"};
    case 7: return {kThatIs, wrong, "New_Scaff_letters_5", "@reset:"};
    default: return {};
    }
}

PromptList soundHint(const Miss& miss) {
    Key wrong = miss.wrong.sfx, right = miss.target.sfx;
    const bool early = miss.lesson < GameFlow::MULTILETTERLEVEL;
    // Said before the sound that is asked for.
    const auto needed = [&](Key sound) {
        // The letters passed in only choose between the one-letter and the several-letter clip;
        // the wording is fitted to the target either way.
        return wordedFor(isOneLetter(sound) ? "DataSet_Coach_8_27_09 37" : "New_Scaff_lettersounds_6",
                         miss.target.data);
    };
    // Before `MULTILETTERLEVEL` one fixed clip will do. From then on the clip depends on the wrong
    // choice, which may be spelled with several letters.
    const std::string thatSound = early ? "New_Scaff_lettersounds_2" : thatSoundClip(miss.wrong.data);
    const char* find =
        early || isOneLetter(miss.target.data) ? "DataSet_Coach_8_27_09 37" : "general-instruction-multiletters";
    switch (miss.level) {
    case 1: return {wrong, needed(miss.wrong.data), right};
    case 2:
    case 4: return {thatSound, wrong, early ? "New_Scaff_lettersounds_3" : needed(miss.target.data), right};
    case 3: return {"coach_cloud_hint", miss.interactive(), "pause", find, right};
    case 5: return {"New_Scaff_lettersounds_7", right, miss.interactive(), "pause", find, right};
    case 6: return {"CLOUDS-COACH-1", "@warmupmode:New_Scaff_letters_4", right};
    case 7: return {thatSound, wrong, "New_Scaff_lettersounds_8", "@reset:"};
    default: return {};
    }
}

PromptList rhymeHint(const Miss& miss) {
    // A rhyme asks for a part and not the whole word. A wrong answer does not advance the index,
    // so this is still the part that was missed.
    const PhonemeObject& part = miss.puzzle.part(miss.puzzle.currentPhonemeIdx);
    const std::string word = plainWord(miss.target.data);
    // The clip must suit the number of letters in the part that was asked for.
    const std::string needed =
        wordedFor(isOneLetter(part.data) ? "New_Scaff_lettersounds_3" : "New_Scaff_lettersounds_6", part.data);
    switch (miss.level) {
    case 1:
        return {wordedFor(Word::isName(word) ? "name_scaff_1" : "Coach_Build_second_1", part.data), miss.target.sfx};
    case 2:
    case 4: return {thatSoundClip(miss.wrong.data), miss.wrong.sfx, needed, part.sfx};
    case 3:
    case 5: return {"@bubble:" + word};
    case 6: return {"CLOUDS-COACH-1", "@warmupmode:New_Scaff_letters_4", part.sfx};
    // Said of the letters that were chosen, so it must count them rather than those of the part that was asked.
    case 7: return {thatSoundClip(miss.wrong.data), miss.wrong.sfx, "new_scaff_wordmatch_2", "@reset:"};
    default: return {};
    }
}

// Right and wrong words are named by their translated clips here, whereas the choice of the
// phrases around them depends on the word itself.
PromptList vocabularyHint(const Miss& miss) {
    Key word = miss.target.data, wrong = miss.wrongTranslated(), right = miss.target.sfxlang;
    constexpr const char* kWordFor = "DataSet_Coach_8_27_09 31_2";
    const char* needed = Word::isName(word) ? "DataSet_Coach_8_27_09 17" : "New_Scaff_wordmatch_1_2";
    switch (miss.level) {
    case 1: return {findMeaningClipFor(word), right};
    case 2:
    case 4: return {thatWordClip(word, kWordFor), wrong, needed, right};
    case 3: return {findMeaningClipFor(word), right, "@bubblep:" + word};
    case 5: return {findMeaningClipFor(word), right, "@bubble:" + word};
    case 6: return {thatWordClip(miss.wrong.data, kWordFor), wrong, needed, right};
    case 7: return {thatWordClip(miss.wrong.data, kWordFor), wrong, "New_Scaff_wordmatch_2", "@reset:"};
    default: return {};
    }
}

/// A wrong word may have no clip, or after a "!" one that is a whole hint.
PromptList matchingHint(const Miss& miss) {
    Key word = miss.target.data, wrong = miss.wrong.sfx, right = miss.target.sfx;
    const bool isSayable = !wrong.empty() && !wrong.starts_with('!');
    // Left empty when the wrong word cannot be said, so that a phrase leading up to it is not
    // played with nothing after it.
    const PromptList thatIs = isSayable ? PromptList{thatWordClip(miss.wrong.data), wrong} : PromptList{};
    const PromptList needed{Word::isName(word) ? "DataSet_Coach_8_27_09 17" : "New_Scaff_wordmatch_1", right};
    switch (miss.level) {
    case 1: return {findClipFor(word), right};
    case 2:
        // The clip after the mark is the whole hint: "!abc" gives just "abc", without the phrase
        // naming the right word.
        if (wrong.starts_with('!')) return {wrong.substr(1)};
        // A wrong word without a clip is answered with "newia_tryagain", and the right word is
        // named in both cases.
        return (isSayable ? thatIs : PromptList{"newia_tryagain"}) + needed;
    case 3: return {findClipFor(word), right + "_long"};
    case 4: return {findClipFor(word), right, "@bubble:" + word};
    // This ladder is shorter than the others: it gives up at level 5, and the levels above it have
    // no hint.
    case 5: return thatIs + PromptList{"New_Scaff_wordmatch_2", "@reset:"};
    default: return {};
    }
}

// Picks the ladder by mode. A mode without one gives an empty list, which `getWrongAnswer` turns
// into the bare pair of pause commands. The exam has a single hint for every level.
PromptList hintFor(const Miss& miss, int mode) {
    switch (mode) {
    case Curriculum::eCapital:
    case Curriculum::eLowerCase: return letterHint(miss);
    case Curriculum::ePhoneme: return soundHint(miss);
    case Curriculum::eWordBuilding: return wordPartHint(miss.puzzle, miss.lesson, miss.level);
    case Curriculum::eRhyme: return rhymeHint(miss);
    case Curriculum::eWordRecognition:
    case Curriculum::eSgcWordMatching: return matchingHint(miss);
    case Curriculum::eL2Vocabulary: return vocabularyHint(miss);
    case Curriculum::eL2Exam:
        return {"vocab_modul_scaff_1", miss.wrongTranslated(), "vocab_modul_scaff_3", miss.target.sfxlang};
    default: return {};
    }
}

} // namespace

// Each call climbs one level, even when no hint comes out, so it must be called once for each
// wrong answer and not to preview a hint.
PromptList GameFlow::getWrongAnswer(Puzzle puzzle) {
    scaffoldingLevel = scaffoldingLevel >= kHighestLevel ? 1 : scaffoldingLevel + 1;
    PromptList hint;
    // Without a target or a recorded wrong answer there is nothing to compare, and the hint stays
    // empty. `QuestManager::score` records the answer before it calls this.
    if (puzzle.currentTarget && puzzle.wrongAnswer)
        hint =
            hintFor({puzzle, *puzzle.currentTarget, *puzzle.wrongAnswer, player_lesson, scaffoldingLevel}, player_mode);

    // The last entry is tested before the list is wrapped in the pause commands, which would hide
    // it. A level 7 hint ending in "@reset:" sets the level to 100, and the next miss then starts
    // again at 1.
    if (!hint.empty() && (hint.back() == "@reset:" || hint.back() == "@NextPhoneme:")) scaffoldingLevel = kGaveUp;
    // The exam does not climb: its level is put back to 0 after each miss.
    if (player_mode == Curriculum::eL2Exam) scaffoldingLevel = 0;
    return PromptList{"@pause:1"} + generalize(std::move(hint)) + PromptList{"@pause:0"};
}

} // namespace blorvy
