// How the coach asks for a target, and reminds the child of it.

#include "foundation/basics.h"
#include "rounds/wording.h"

namespace blorvy {
namespace {

using namespace rounds;

// Names the sound's clip after a lead-in that fits one letter or several. The result goes through
// generalize() in getInstruction.
PromptList soundInstruction(const TargetObject& target, int lesson) {
    // The long [u] of [u_e] is asked for by the word it sits in; the word is said in English for every learner.
    if (target.data == "u_e_oo") return {"u_alt_instruct_1", "eeenglcwords_flute"};
    // Both tests must hold: a late lesson still asks for a one-letter grapheme with the
    // single-letter clip, and a two-letter grapheme before MULTILETTERLEVEL gets that clip too.
    const bool several = lesson >= GameFlow::MULTILETTERLEVEL && grapheme(target.data).size() >= 2;
    return {several ? "general-instruction-multiletters" : "DataSet_Coach_8_27_09 6", target.sfx};
}

// Looks the word up without adding it. Null comes back when there is no curriculum, no table for
// the mode or no entry, so callers must test the pointer. It points into the table itself, and
// writing through it changes the stored record.
CurriculumData* recordOf(const std::string& mode, Key word) {
    Curriculum::ItemTable* table = Curriculum::The ? Curriculum::The->itemTable(mode) : nullptr;
    return table && table->contains(word) ? &table->at(word) : nullptr;
}

// Chooses between a short prompt for a practised word and a longer one worded for its first part.
// Asking also marks the record, so a call is not free of side effects although getInstruction is
// const.
PromptList rhymeInstruction(const TargetObject& target) {
    const std::string word = plainWord(target.name());
    CurriculumData* record = recordOf("rhyme", word);
    // Both flags are needed to count as practised; earned5 without step5second still gets the
    // longer wording.
    const bool practised = record && record->earned5 && record->step5second;
    if (record) record->step5first = true;
    if (practised) return {Word::isName(word) ? "short-instruction-name" : "New_Scaff_rhyming_1", target.sfx};
    // A target without parts gives an empty beginning, since front() on an empty list would be
    // undefined.
    const std::string beginning = target.phonemes.empty() ? "" : target.phonemes.front()->data;
    return {wordedFor(Word::isName(word) ? "name_scaff_1" : "Coach_Build_second_1", beginning), target.sfx};
}

// Puts the word's bubble, if one is due, ahead of the clip that asks for the word.
PromptList wordInstruction(const GameFlow& flow, const TargetObject& target) {
    PromptList list;
    CurriculumData* record = recordOf("wordrecognition", target.name());
    // The exchange has to stay last in the condition. It sets troubleshowed when all the tests
    // before it pass, so another mode or a target without dataWord does not use up the one check.
    // The flag is set even if checkTroubleWord then adds nothing.
    if (flow.player_mode == Curriculum::eWordRecognition && record && target.dataWord &&
        !std::exchange(record->troubleshowed, true))
        flow.checkTroubleWord(list, *target.dataWord, *record);
    return list + PromptList{findClipFor(target.name()), target.sfx};
}

const char* buildClip(bool isName) {
    return isName ? "coach_build_name" : "coach_build_word";
}

// Shared by the normal and the warm-up wording, so that an ending is asked for in the same way in
// both.
const char* endingClip(const WordPart& at) {
    return isSingularSuffix(at.part.data) ? "suffix_15" : "suffix_14";
}

const char* starClip(const WordPart& at) {
    return at.starName ? "general-instruction-name" : "general-instruction-word";
}

// Possessive is tested first and wins if both marks are set. The plural wording says the root
// twice, around the second clip, and does not say the ending itself.
PromptList endingInstruction(const WordPart& at) {
    if (at.possessive) return {"c_possess_1"};
    return {"suffix_1_1", at.root.sfx, "suffix_2", at.root.sfx};
}

/// The clips for the first, a middle and the last part of a word.
struct ByPlace {
    const char *first, *middle, *last;

    // The first place is tested before the last, so a word of a single part gets the first clip.
    const char* of(const WordPart& at) const { return at.first ? first : at.last ? last : middle; }
};
constexpr ByPlace kEasyWord{"cch_11_17_09", "modeb_12_14_1", "cch_11_17_12"};
constexpr ByPlace kEasyName{"name_scaff_7", "name_scaff_8", "name_scaff_9"};
/// "The first part of", for a syllable or a root: they are more than one sound.
constexpr ByPlace kParts{"part_first_in", "part_next_in", "part_last_in"};
// These lead-ins and the ones for several letters are followed by the word's clip, not the part's.
constexpr ByPlace kOneLetter{"general-instruction-first-sound", "general-instruction-next-sound",
                             "general-instruction-last-sound"};
constexpr ByPlace kSeveralLetters{"general-instruction-first-multiletters", "general-instruction-next-multiletters",
                                  "general-instruction-last-multiletters"};

// The cases run from the most special to the plainest, and the first that fits returns: prefix and
// suffix lessons, plural or possessive endings, starred parts, easy parts, then the rest. Moving
// one changes which wording wins when a part has several marks.
PromptList partInstruction(const WordPart& at, int lesson) {
    const char* plainIntro = at.inName ? "wb_2nd_name_1" : "wb_2nd_word_1";
    // The whole word is introduced with its first part. Later parts get an empty list here, so the
    // branches below can add the opening without testing the place again.
    const auto opening = [&](const char* intro) { return at.first ? PromptList{intro, at.word.sfx} : PromptList{}; };

    // This block returns in every case, so in these lessons the plural, star and easy rules
    // further down do not apply.
    if (lesson == kPrefixLesson || isSuffixLesson(lesson)) {
        const bool prefixes = lesson == kPrefixLesson;
        PromptList list = opening(plainIntro);
        // As first is tested before last, a one-part word is introduced as a beginning, not as an
        // ending.
        if (at.first && prefixes)
            list.push_back(at.star ? "general-instruction-word" : "prefix_8");
        else if (at.first)
            list.push_back(at.star ? "New_Scaff_wordmatch_1" : "general-instruction-first-multiletters");
        else if (at.last && prefixes)
            list.push_back(at.star                    ? "general-instruction-word"
                           : isWordPart(at.part.data) ? "part_find_says"
                                                      : "general-instruction-multiletters");
        else if (at.last)
            list.push_back(endingClip(at));
        // A middle part matches none of the branches above, so its prompt is just its own clip.
        return list + PromptList{at.part.sfx};
    }
    // Has to precede the star and easy cases, because these endings are asked for through the root
    // even when the part is starred or easy.
    if (at.plural || at.possessive) return endingInstruction(at);
    if (at.star) {
        const char* easyIntro = at.inName ? "general-instruction-makename" : "general-instruction-makeword";
        return opening(at.easy ? easyIntro : plainIntro) + PromptList{starClip(at), at.part.sfx};
    }
    // A middle part of an easy word gives "part_next_in", the word, "part_says" and the part's
    // clip, with no opening.
    if (at.easy && isWordPart(at.part.data))
        return opening(buildClip(at.inName)) + PromptList{kParts.of(at), at.word.sfx, "part_says", at.part.sfx};
    if (at.easy)
        return opening(buildClip(at.inName)) +
               PromptList{(at.inName ? kEasyName : kEasyWord).of(at), at.word.sfx, "cch_11_17_10", at.part.sfx};
    // A leading apostrophe keeps a part such as "'s" with the one-letter clips, although it is two
    // characters long.
    const bool several = grapheme(at.part.data).size() >= 2 && !at.part.data.starts_with('\'');
    // Unlike the easy cases, this prompt ends with the word and leaves out the part's clip, so the
    // child has to work the part out.
    return opening(plainIntro) + PromptList{(several ? kSeveralLetters : kOneLetter).of(at), at.word.sfx};
}

// Picks the lead-in for one part in a warm-up; the caller adds the part's clip after it. The order
// of the tests decides, as a part can pass several of them.
const char* warmUpPartClip(const WordPart& at, int lesson) {
    Key part = at.part.data;
    if (!at.first && isSuffixLesson(lesson)) return endingClip(at);
    if (at.star) return starClip(at);
    // The length is taken from the raw data, so "t" and "'s" both count as one letter sound.
    // Standing before the prefix test, it also catches a one-letter prefix such as "a".
    if (part.size() == 1 || (part.size() == 2 && part[0] == '\'')) return "general-instruction-lettersound";
    if (lesson == kPrefixLesson && at.first) return "prefix_8";
    if (isWordPart(part)) return "part_find_says";
    return "general-instruction-multiletters";
}

// The warm-up names the part itself in all but the plural and possessive cases, where
// partInstruction may leave it to the child.
PromptList warmUpPartInstruction(const WordPart& at, int lesson) {
    PromptList list;
    // With the first part the word is shown in a bubble before it is said. The prompt queue runs
    // entries in order, so the bubble command must stay in front.
    if (at.first)
        list = {"@bubble:" + at.word.data,
                isWordBuildingSpecial(lesson) ? "general-instruction-makeword" : buildClip(at.inName), at.word.sfx};
    if (at.plural || at.possessive) return list + endingInstruction(at);
    return list + PromptList{warmUpPartClip(at, lesson), at.part.sfx};
}

// Joins the two wordings and adds the clip for names once per word, behind the first part's
// prompt.
PromptList buildingInstruction(const WordPart& at, int lesson, bool warmingUp) {
    PromptList list = warmingUp ? warmUpPartInstruction(at, lesson) : partInstruction(at, lesson);
    if (at.first && at.inName) list.push_back("Modec_1710_2");
    return list;
}

// Free play names a target in word building alone; the other modes get a general reminder of what
// to click, and an unlisted mode gets none.
PromptList freePlayReminder(const TargetObject& target, int mode, bool multiLetters) {
    if (isLetterMode(mode)) return {"Coach_Click_lettername"};
    if (mode == Curriculum::ePhoneme) return {multiLetters ? "Coach_Click_letters" : "Coach_Set_81 57"};
    if (mode == Curriculum::eWordBuilding) return {buildClip(Word::isName(target.name())), target.sfx};
    if (mode == Curriculum::eRhyme) return {"Coach_Click_letters"};
    if (isMatchingMode(mode) || isVocabularyMode(mode)) return {"Coach_Click_word"};
    return {};
}

} // namespace

// A word is new when the record shows no progress and the lesson lists it as not yet decodable.
// The list is touched in that case alone, and the result tells the caller whether it was.
bool GameFlow::checkTroubleWord(PromptList& list, const Word& word, const CurriculumData& record) const {
    const bool isNew =
        record.Progress == 0 && DataSet::ofLesson(player_lesson).WordsNotYetDecodable.contains(word.mWord);
    if (isNew) list.push_back("@bubble:" + word.mWord);
    return isNew;
}

// Also serves the reminders: getTimeOut and getWarmUpTimeOut fall back on it to repeat the
// question. Rhyme and vocabulary prompts are returned without generalize().
PromptList GameFlow::getInstruction(Puzzle puzzle) const {
    // Everything below dereferences the target, so a missing one is logged and answered with an
    // empty list.
    if (!puzzle.currentTarget) {
        Common::Log("3:getInstruction !puzzle.currentTarget");
        return {};
    }
    const TargetObject& target = *puzzle.currentTarget;
    switch (player_mode) {
    case Curriculum::eCapital:
    case Curriculum::eLowerCase: return generalize({"DataSet_Coach_8_27_09 5", target.sfx});
    case Curriculum::ePhoneme: return generalize(soundInstruction(target, player_lesson));
    case Curriculum::eWordBuilding:
        return generalize(buildingInstruction({puzzle, player_lesson}, player_lesson, isWarmingUp()));
    case Curriculum::eRhyme: return rhymeInstruction(target);
    case Curriculum::eWordRecognition:
    case Curriculum::eSgcWordMatching: return generalize(wordInstruction(*this, target));
    case Curriculum::eL2Vocabulary:
    case Curriculum::eL2Exam: return {"vocab_modul_inst_1", target.sfxlang};
    default: return {};
    }
}

// Warm-up is checked before the target, because most warm-up reminders need none. Free play comes
// next and overrides the wording of the mode.
PromptList GameFlow::getTimeOut(Puzzle puzzle) const {
    if (isWarmingUp()) return getWarmUpTimeOut(puzzle);
    if (!puzzle.currentTarget) return {};
    const TargetObject& target = *puzzle.currentTarget;
    const bool multiLetters = player_lesson >= MULTILETTERLEVEL;
    if (mDifficulty == eFreePlay) return freePlayReminder(target, player_mode, multiLetters);

    if (player_mode == Curriculum::ePhoneme)
        return generalize({multiLetters ? "general-instruction-multiletters" : "DataSet_Coach_8_27_09 6", target.sfx});
    if (player_mode == Curriculum::eRhyme) {
        // The reminder asks for the part the child is at. part() gives an empty object for an
        // index out of range, so no check is needed here.
        const PhonemeObject& part = puzzle.part(puzzle.currentPhonemeIdx);
        return {wordedFor(Word::isName(plainWord(target.data)) ? "name_scaff_7" : "Cch_11_17_09", part.data),
                target.sfx, wordedFor("Cch_11_17_10", part.data), part.sfx};
    }
    if (isMatchingMode(player_mode)) return generalize({findClipFor(target.data), target.sfx, target.sfxlong});
    // Whatever mode is left hears its original question again.
    return getInstruction(puzzle);
}

PromptList GameFlow::getWarmUpTimeOut(Puzzle puzzle) const {
    if (!hasWarmUps()) return {};
    if (isLetterMode(player_mode)) return {"TM_CW_Pickups_09_29_09 15"};
    if (player_mode == Curriculum::ePhoneme) return {"coach_jump_letter"};
    // isWarmingUp() still holds when getTimeOut leads here, so the repeated question comes in its
    // warm-up wording.
    if (player_mode == Curriculum::eWordBuilding) return getInstruction(puzzle);
    if (player_mode == Curriculum::eRhyme) return {"coach_jump_letters"};
    if (isMatchingMode(player_mode) || isVocabularyMode(player_mode)) return {"coach_jump_word"};
    return {};
}

} // namespace blorvy
