// What the coach says before the first round.

#include "curriculum/qz_consts.h"
#include "engine/text.h"
#include "rounds/wording.h"

namespace blorvy {
namespace {

using namespace rounds;

// One row gives the opening of one mode: the greeting, then one of the two middle lines, then the
// goal.
struct Opening {
    // Compared with GameFlow::player_mode, so the numbers must stay in step with the Curriculum
    // modes.
    int mode;
    const char* greeting;
    // Taken for DOGRUN and RACECARS, the games getIntroduction treats as steered.
    const char* whenSteering;
    const char* otherwise;
    const char* goal;
};

// Used both in the table and for words built of parts, which bypass the table.
constexpr const char* kBuild = "CWTR_Pickups_09_21_09 34";
constexpr const char* kMatch = "CWTR_Pickups_09_21_09 36";
constexpr const char* kFindWord = "CWTR_Pickups_09_21_09 85";
// The rows that use kMatch hold the same clip in both middle columns, so steering makes no
// difference to them. A mode without a row gets no opening of its own.
constexpr Opening kOpenings[] = {
    {1, "CWTR_Pickups_09_21_09 27", "dr_inst_lettername", "CWTR_Pickups_09_21_09 81", "New_Scaff_letters_1"},
    {2, "CWTR_Pickups_09_21_09 28", "dr_inst_lettername", "CWTR_Pickups_09_21_09 81", "New_Scaff_letters_1"},
    {3, "CWTR_Pickups_09_21_09 30", "dr_inst_lettersound_1", "CWTR_Pickups_09_21_09 82", "New_Scaff_lettersounds_1"},
    {4, kBuild, "dr_inst_lettersound_2", "CWTR_Pickups_09_21_09 84", "New_Scaff_wordbuilding_14"},
    {6, kMatch, kFindWord, kFindWord, "New_Scaff_wordmatch_3"},
    {8, kMatch, kFindWord, kFindWord, "New_Scaff_wordmatch_3"},
    {9, kMatch, kFindWord, kFindWord, "New_Scaff_wordmatch_3"},
    {12, kMatch, kFindWord, kFindWord, "New_Scaff_wordmatch_3"},
};

// Presents the ending that the round's words share. The first target can speak for all of them,
// because a rhyme round draws its words from the group of a single root.
PromptList rhymeOpening(const PuzzleObject& puzzle, bool steering) {
    // The ending is the second part of the word, so a target with fewer than two parts has nothing
    // to present.
    if (puzzle.target.empty() || puzzle.target[0]->phonemes.size() < 2) return {};
    const PhonemeObject& ending = *puzzle.target[0]->phonemes[1];
    // Finds the letters to show: "_at" loses its underscore and gives "at", while "at_x" is cut at
    // the first underscore and also gives "at".
    const std::string letters =
        ending.data.starts_with('_') ? text::replace(ending.data, "_", "") : text::split(ending.data, '_')[0];
    // The commands come in pairs around the ending: extra_volume goes from 1 back to 0, and
    // display_visible from 0 back to 1. Steering swaps the order of the first pause and the
    // hiding, nothing else. An edit must keep both halves of a pair.
    return PromptList{"modec_12_7_1", "ModeC_11_20_09 1", "@extra_volume:1"} +
           (steering ? PromptList{"@display_visible:0", "pause300"} : PromptList{"pause300", "@display_visible:0"}) +
           PromptList{"@rhyme_ending_scoreboard:" + ending.gfx + ":" + letters,
                      ending.sfx,
                      "@extra_volume:0",
                      "pause300",
                      "@display_visible:1",
                      "New_Scaff_rhyming_2_new"};
}

// Rhymes and words built of parts are settled before the table is searched. An empty result is
// normal: getIntroduction still adds its common closing lines.
PromptList modeOpening(const GameFlow& flow, const PuzzleObject& puzzle, bool steering) {
    const int mode = flow.player_mode;
    if (mode == Curriculum::eRhyme) return rhymeOpening(puzzle, steering);
    if (mode == Curriculum::eSgcWarmUp && flow.game == QZ_Consts::FOUR_SQUARE) return {};
    // Changes the greeting alone; the middle line and the goal stay those of the mode.
    const bool special = mode == Curriculum::eWordBuilding && isWordBuildingSpecial(flow.player_lesson);
    // Syllables, roots and endings are parts of the word, not its sounds.
    if (mode == Curriculum::eWordBuilding && !puzzle.target.empty() && isBuiltOfParts(puzzle.target[0]->name()))
        return {special ? "wordbuildingintrospecial" : kBuild, steering ? "part_opening_steer" : "part_opening",
                "part_goal"};
    for (const Opening& row : kOpenings)
        if (row.mode == mode)
            return {special ? "wordbuildingintrospecial" : row.greeting, steering ? row.whenSteering : row.otherwise,
                    row.goal};
    return {};
}

// The flash command is sent for any mode, and a spoken line follows where the mode has one.
PromptList clockLines(int mode) {
    if (isLetterMode(mode)) return {"@flashclock:", "clock_intro_letters"};
    if (mode == Curriculum::ePhoneme) return {"@flashclock:", "clock_intro_lettersounds"};
    // Relies on the order of the enum: a mode added between eWordBuilding and eWordRecognition
    // would get the line about words too.
    if ((mode >= Curriculum::eWordBuilding && mode <= Curriculum::eWordRecognition) || isVocabularyMode(mode))
        return {"@flashclock:", "clock_intro_words"};
    return {"@flashclock:"};
}

/// A cloud for each letter that is still to be won, and then a look into each.
PromptList cloudTour(const PuzzleObject& puzzle, int mode) {
    // Collected side by side so that all the clouds are up before the first visit begins.
    PromptList clouds, visits;
    for (size_t i = 0; i < puzzle.target.size(); ++i) {
        const TargetObject& target = *puzzle.target[i];
        // Zero means the target has not been started; any progress leaves it out of both lists.
        if (target.progress != 0) continue;
        // The same reference labels the cloud and opens its visit. The queue splits a command at
        // colons and hands on the second piece, so a colon inside the reference would cut it
        // short.
        const std::string reference = GameFlow::getnssparams(mode, target.data, puzzle);
        clouds =
            clouds + PromptList{"@cloud:" + target.gfx + ":" + reference + ":" + target.data, "sfx/special/pop_01"};
        // With three unstarted targets the lines are CLOUDS-COACH-2, 3 and 4 in turn. A lone
        // target gets its own line, and that test must come first because it is also the last.
        const char* line = puzzle.target.size() == 1       ? "cloud-one"
                           : i + 1 == puzzle.target.size() ? "CLOUDS-COACH-4"
                           : i != 0                        ? "CLOUDS-COACH-3"
                                                           : "CLOUDS-COACH-2";
        visits = visits + PromptList{line, "@swf:" + reference, "pause"};
    }
    // The flag is queued even when no target needed a visit.
    return clouds + visits + PromptList{"@flag:warmuphalf"};
}

} // namespace

// Resets the hint level for any game, even where there is no movie to play.
PromptList GameFlow::getIntroMovie() {
    scaffoldingLevel = 0;
    if (game != QZ_Consts::FOUR_SQUARE) return {};
    return {"updateMovieCWintro", "updateMovieCWintro_part2", "updateMovieCWintro_part3"};
}

// Starts a round with the hint level at zero and puts the greeting together. It also remembers a
// warm-up, so the introduction of the game after it can announce the change.
PromptList GameFlow::getIntroduction(Puzzle puzzle) {
    scaffoldingLevel = 0;
    if (isWarmingUp()) {
        mIsLastRoundWarmup = true;
        return getWarmUpIntroduction(puzzle);
    }
    if (mDifficulty == eFreePlay) return {"Coach_Practice_Round", "cwtr_pickups_09_21_09 26_coins"};

    const bool steering = game == QZ_Consts::DOGRUN || game == QZ_Consts::RACECARS;
    PromptList list = modeOpening(*this, puzzle, steering);
    // The exchange reads and clears the flag in one step, so "Coach_Game_Time" is said once after
    // a warm-up and not again in the next game.
    if (std::exchange(mIsLastRoundWarmup, false)) list.insert(list.begin(), "Coach_Game_Time");
    // The exam's clips replace the list built so far instead of joining it. Steered games and
    // FOUR_SQUARE keep the ordinary opening in an exam.
    if (player_mode == Curriculum::eL2Exam && !steering && game != QZ_Consts::FOUR_SQUARE)
        list = {"Vocab_modul_exam_1", "Coach_Exam_1"};
    return generalize(list + PromptList{"Cch_Pickups_10_07_09_1"} + clockLines(player_mode));
}

// Letters and sounds begin with the cloud tour, word building with a single clip, and other modes
// go straight to the closing line.
PromptList GameFlow::getWarmUpIntroduction(Puzzle puzzle) {
    if (!hasWarmUps()) return {};
    scaffoldingLevel = 0;
    const bool hasClouds = isLetterMode(player_mode) || player_mode == Curriculum::ePhoneme;
    PromptList list = hasClouds ? cloudTour(puzzle, player_mode) : PromptList{};
    // With the warm-up switched off the tour still runs, but the lines about warming up and
    // skipping are left out.
    if (!puzzle.warmupEnabled) return list + PromptList{"pause300"};

    if (hasClouds) list = PromptList{"CLOUDS-COACH-1"} + list + PromptList{"warm-up-time"};
    if (player_mode == Curriculum::eWordBuilding) list = {"Word-building-warm-up-coach-1.3"};
    return list + PromptList{"coach-skip-button"};
}

} // namespace blorvy
