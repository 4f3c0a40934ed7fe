// The ladder of hints after a wrong part in word building.

#include "engine/text.h"
#include "rounds/wording.h"

namespace blorvy::rounds {
namespace {

/// From this lesson on the whole word is sounded out, instead of one letter being painted.
constexpr int kFirstWholeWordLesson = 29;

// Builds the prompts for one wrong answer. `WordPart` supplies the facts about the wanted part and
// its word, `ofLevel` picks the kind of hint, and the other methods assemble lists of clip names,
// sounds and "@" commands without playing anything.
class PartHints : WordPart {
public:
    // `mWrong` is bound by dereferencing `wrongAnswer`, so a wrong answer must be set before this
    // runs. The puzzle is held by reference too and has to outlive the object.
    PartHints(const PuzzleObject& puzzle, int lesson)
        : WordPart(puzzle, lesson), mPuzzle(puzzle), mWrong(*puzzle.wrongAnswer), mLesson(lesson) {}

    // Levels 1, 2, 4 and 6 are spoken and 3 and 5 are demonstrations; from 7 on the list is empty.
    // Level 6 also ends with a command, which must stay behind the spoken prompts because the
    // queue is played in order.
    PromptList ofLevel(int level) const {
        if (level == 3 || level == 5) return demonstration(level);
        if (level > 6) return {};
        const PromptList hint = spokenHint(level);
        return level == 6 ? hint + PromptList{"@NextPhoneme:"} : hint;
    }

private:
    // The order of the tests matters: the prefix and suffix lessons override plural and
    // possessive, and these override the general ladder. In that ladder, an ordinary part that is
    // neither star nor easy gets the position hint at level 1, and again at level 2 unless the
    // wrong choice was a star item.
    PromptList spokenHint(int level) const {
        if (mLesson == kPrefixLesson) return prefixHint();
        if (isSuffixLesson(mLesson)) return suffixHint(index == 1 || (level == 1 && isSingularSuffix(mWrong.data)));
        if (plural) return pluralHint(level);
        if (possessive) return possessiveHint(level);
        switch (level) {
        case 1: return star || easy ? findThePart() : positionHint();
        case 2: return star || easy || isStar(mWrong.data) ? comparison(false) : positionHint();
        case 4: return comparison(isStarName(mWrong.data));
        default: return {giveAwayClip()};
        }
    }

    /// The name ends with the letter that it starts with, so the child has to tell the two cases apart.
    bool needsCapital() const { return inName && first && text::lower(word.name()).front() == word.name().back(); }
    const char* needLetterClip() const { return needsCapital() ? "scaff_capital" : "New_Scaff_lettersounds_3"; }
    /// "We need the letter that makes the sound", or the letters, or the part that says.
    const char* needClip() const {
        if (isWordPart(part.data)) return "part_need_says";
        return isOneLetter(part.data) ? needLetterClip() : "New_Scaff_lettersounds_6";
    }

    const char* giveAwayClip() const {
        if (star) return starName ? "name_scaff_final" : "tmcw_09_26_09 78";
        return part.data.size() > 1 ? "New_Scaff_lettersounds_10" : "New_Scaff_lettersounds_9";
    }

    PromptList findThePart() const {
        if (star) return {starName ? "general-instruction-name" : "general-instruction-word", part.sfx};
        if (isWordPart(part.data)) return {"part_find_says", part.sfx};
        if (!isOneLetter(part.data)) return {"general-instruction-multiletters", part.sfx};
        return {needsCapital() ? "scaff_capital_2" : "DataSet_Coach_8_27_09 37", part.sfx};
    }

    PromptList comparison(bool sayWrongTwice) const {
        PromptList list{isStar(mWrong.data) ? thatWordClip(mWrong.data.substr(1)) : thatSoundClip(mWrong.data),
                        mWrong.sfx};
        // Only level 4 can ask for this, when the wrong choice is a star name; its sound is then
        // heard twice before the wanted one.
        if (sayWrongTwice) list.push_back(mWrong.sfx);
        if (star) return list + PromptList{starName ? "general-instruction-name" : "new_scaff_wordmatch_1", part.sfx};
        return list + PromptList{needClip(), part.sfx};
    }

    PromptList positionHint() const {
        const auto clip = [](int number) { return "New_Scaff_wordbuilding_" + std::to_string(number); };
        if (needsCapital()) return {"scaff_capital_2", part.sfx, clip(11), word.sfxlong};
        // The clips come in threes, for the first, a middle and the last part.
        const int place = first ? 0 : last ? 2 : 1;
        const bool oneLetter = first ? part.data.size() == 1 : isOneLetter(part.data);
        // A last part of several letters gives clips 8 + 2 = 10 and 11 + 2 = 13; a one-letter
        // middle part gives 5 + 1 = 6 and 11 + 1 = 12. A part that is both first and last counts
        // as first.
        return {clip((oneLetter ? 5 : 8) + place), word.sfx, clip(11 + place), word.sfxlong};
    }

    // Levels 1 and 2 say the same list. Level 4 adds the finished word, and level 6 adds the clip
    // of the wanted ending: a grapheme "es" gives "suffix_es".
    PromptList pluralHint(int level) const {
        const PromptList tried = isStar(mWrong.data) ? PromptList{"adding", mWrong.sfx}
                                                     : PromptList{"suffix_5", "suffix_" + grapheme(mWrong.data)};
        const PromptList list = tried + PromptList{"suffix_6", root.sfx, "suffix_2", root.sfx, root.sfx};
        if (level == 4) return list + PromptList{"suffix_4", word.sfx};
        return level == 6 ? list + PromptList{"suffix_" + grapheme(part.data)} : list;
    }

    PromptList possessiveHint(int level) const {
        const PromptList list{"c_possess_3", mWrong.sfx, "c_possess_4", root.sfx, "c_possess_5"};
        return level == 4 ? list + PromptList{"c_possess_1"} : list;
    }

    // The level plays no part here, so in the prefix lesson each spoken hint has the same words
    // for the same pair of parts.
    PromptList prefixHint() const {
        if (first)
            return {isStar(mWrong.data) ? "dataset_coach_8_27_09 31" : "prefix_10", mWrong.sfx,
                    star ? "New_Scaff_wordmatch_1" : "prefix_12", part.sfx};
        // A root such as "turbs" is a part, not a word.
        return {isStar(mWrong.data)       ? "dataset_coach_8_27_09 31"
                : isWordPart(mWrong.data) ? "part_that_says"
                                          : "new_scaff_lettersounds_10",
                mWrong.sfx, isStar(part.data) ? "New_Scaff_wordmatch_1" : needClip(), part.sfx};
    }

    // `aboutEndings` is set when the second part is asked, or at level 1 when the wrong choice is
    // a singular suffix. Otherwise the two sounds are simply contrasted.
    PromptList suffixHint(bool aboutEndings) const {
        if (!aboutEndings) return {"dataset_coach_8_27_09 31", mWrong.sfx, "New_Scaff_wordmatch_1", part.sfx};
        return {isSingularSuffix(mWrong.data) ? "suffix_9" : "suffix_10", mWrong.sfx,
                isSingularSuffix(part.data) ? "suffix_13" : "suffix_12", part.sfx};
    }

    // A part that is not plural, easy or star gets the bubble alone, and one missing from
    // `DataSet::Phonemes` gets a spoken contrast. For an easy part in lesson 28 that is neither
    // plural nor possessive, level 3 gives the cloud hint, the "@swf:" command, a pause and the
    // request to find the part; level 5 leaves out the cloud hint.
    PromptList demonstration(int level) const {
        const std::string bubble = "@bubble:" + word.name();
        if (!plural && !easy && !star) return {bubble};
        if (!DataSet::Phonemes.contains(part.data))
            return {thatSoundClip(mWrong.data), mWrong.sfx, isWordPart(part.data) ? needClip() : needLetterClip(),
                    part.sfx};

        PromptList list = level == 3 ? PromptList{"coach_cloud_hint"} : PromptList{};
        list.push_back(mLesson >= kFirstWholeWordLesson || star
                           ? bubble
                           : "@swf:" + GameFlow::getnssparams(Curriculum::eWordBuilding, part.data, mPuzzle, level));
        list.push_back("pause");
        if (plural) return list + PromptList{"suffix_4", word.sfx};
        return list + (possessive ? PromptList{"c_possess_1"} : findThePart());
    }

    const PuzzleObject& mPuzzle;
    const PhonemeObject& mWrong;
    int mLesson;
};

} // namespace

PromptList wordPartHint(const PuzzleObject& puzzle, int lesson, int level) {
    return PartHints(puzzle, lesson).ofLevel(level);
}

} // namespace blorvy::rounds
