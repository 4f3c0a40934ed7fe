// What the coach says after a right answer, a won target and the last round.

#include "coach/coach.h"
#include "curriculum/qz_consts.h"
#include "engine/random.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "rounds/wording.h"

namespace blorvy {
namespace {

using namespace rounds;

// Turns the number of hints into a clip name. The level kGaveUp has its own small set, so a child
// who was shown the answer does not hear the usual praise.
std::string praise(int hintsNeeded) {
    constexpr std::array kAfterGivingUp{"Coachrev58", "Coachrev64", "TM_1_19_3"};
    if (hintsNeeded == GameFlow::kGaveUp) return Random::pick(kAfterGivingUp);

    // A copy, because the filter below would otherwise remove numbers from the shared list for
    // good.
    std::vector<int> numbers(Coach::PraiseList.begin(), Coach::PraiseList.end());
    const auto isForBoys = [](int number) { return number == 60 || number == 61; };
    // Clips 60 and 61 stay in the draw when the preference is 1. The list must hold other numbers
    // as well, since the pick is made from what remains.
    if (Prefs::GetInt("PuxSex") != 1) std::erase_if(numbers, isForBoys);
    return "Coachrev" + std::to_string(Random::pick(numbers));
}

// A name is recognised before a number, and anything that is neither counts as a word.
const char* wonClipFor(Key word) {
    if (Word::isName(word)) return "won-name";
    return Word::isNumber(word) ? "won-number" : "won-word";
}

} // namespace

PromptList GameFlow::getCorrectAnswer(Puzzle puzzle) {
    // Read before the reset on the next line, as the praise depends on how much help was needed.
    const int hintsNeeded = scaffoldingLevel;
    // A warm-up keeps its hint level through right answers; in a game each right answer starts
    // again from zero.
    if (!isWarmingUp()) scaffoldingLevel = 0;
    if (!puzzle.currentTarget) return {};
    const TargetObject& target = *puzzle.currentTarget;
    if (player_mode == Curriculum::eRhyme) return {puzzle.part(1).sfx, target.sfx};
    if (player_mode != Curriculum::eWordBuilding) return {praise(hintsNeeded)};
    // A word is praised when its last part is placed: with three parts, index 2 gives 3 and
    // passes. Earlier parts return an empty list.
    if (puzzle.currentPhonemeIdx + 1 != std::ssize(target.phonemes)) return {};

    PromptList list;
    if (player_lesson == kPossessiveLesson && grapheme(puzzle.part(1).data) == "'s") list = {target.sfx, "Mwords_gift"};
    if (player_lesson == kContractionLesson && target.dataWord && target.dataWord->isContraction())
        list = {"@finish_contraction"};
    // The praise comes before the bubble with the finished word, and both follow any extra for a
    // possessive or contraction.
    return list + PromptList{praise(hintsNeeded), "@bubbleshort:" + target.data};
}

// Wraps what is shown for the won target between the actionComing and actionEnd commands. Modes
// with nothing to show return the jump alone, without that pair.
PromptList GameFlow::getWinSound(Puzzle puzzle) const {
    if (!puzzle.currentTarget) return {};
    const TargetObject& target = *puzzle.currentTarget;
    // FOUR_SQUARE gets no jump, so there the list can be empty.
    const PromptList jump = game == QZ_Consts::FOUR_SQUARE ? PromptList{} : PromptList{"@snowboard_megajump"};
    PromptList show;
    if (isLetterMode(player_mode) || player_mode == Curriculum::ePhoneme)
        show = {"@rocket:" + target.gfx};
    else if (player_mode == Curriculum::eL2Exam)
        show = {wonClipFor(target.data), target.sfx, "pause", "pause", "pause", "pause"};
    else if (puzzle.asksForParts() || isMatchingMode(player_mode) || player_mode == Curriculum::eL2Vocabulary)
        show = {"pause", "@rocket:" + target.gfx};
    else
        return jump;
    return jump + PromptList{"@actionComing:"} + show + PromptList{"@actionEnd:"};
}

// Clears the hint level, then picks the closing words. Warm-ups leave before the coin is
// considered and so never earn one here.
PromptList GameFlow::getGameEnd(bool addcoin) {
    scaffoldingLevel = 0;
    if (isWarmingUp()) return getWarmUpEnd();
    // The coin is added when the queue reaches the command, after the clip in front of it, not
    // when this list is made.
    const PromptList coin = addcoin ? PromptList{"times_up_clockbeat", "@coins:1"} : PromptList{};
    if (mDifficulty == eFreePlay) return coin + PromptList{"GAME-TIME-COACH-1.2"};
    // The mode is tested first so that UpdateCurriculum() is not called outside the exam. If it
    // returns false, the ordinary ending below is used.
    if (player_mode == Curriculum::eL2Exam && PlayerData::UpdateCurriculum())
        return coin + PromptList{"Coach_Exam_2", "Coach_Exam_3"};
    return coin +
           PromptList{"CWTR_Pickups_09_21_09 48", "CWTR_Pickups_09_21_09 " + std::to_string(WRnd::Range(49, 55))};
}

// Compares by enum order, so modes outside eCapital to eWordBuilding end their warm-up silently.
PromptList GameFlow::getWarmUpEnd() const {
    if (!hasWarmUps() || player_mode < Curriculum::eCapital || player_mode > Curriculum::eWordBuilding) return {};
    return {"GAME-TIME-COACH-1.2"};
}

// Speaks the points and, after a run of right answers, the bonus and the total. Three points with
// five in a row give "Cnumbers_3", then "@score:5" and "Cnumbers_8".
PromptList GameFlow::getScore(int point, bool allinrow, bool fiveinrow) const {
    if (game != QZ_Consts::FOUR_SQUARE && game != QZ_Consts::SNOWBOARD && game != QZ_Consts::BIKING) return {};
    const auto number = [](int value) { return "Cnumbers_" + std::to_string(value); };
    // Below one point the word "no" takes the place of a number clip.
    const PromptList earned{"you_earned", point >= 1 ? number(point) : "cwords_no", "points"};
    if (!allinrow && !fiveinrow) return earned;

    // All in a row outranks five in a row when both are set, so the bonuses do not add up.
    const int bonus = allinrow ? 10 : 5;
    const char* reason = allinrow                    ? "TM_CW_Pickups_09_29_09_5"
                         : isLetterMode(player_mode) ? "TM_CW_Pickups_09_29_09 4a"
                                                     : "TM_CW_Pickups_09_29_09_4";
    // The score command carries the bonus alone, while the spoken number is the total.
    return earned + PromptList{reason, "for_a_grand_total_of", "@score:" + std::to_string(bonus), number(point + bonus),
                               "points"};
}

} // namespace blorvy
