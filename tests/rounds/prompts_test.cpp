/*
 * Checks the prompt lists that GameFlow gives for a puzzle: introduction, instruction, reminder,
 * hints and praise. The fixture builds the puzzle by hand; a test then makes a GameFlow for a
 * game, lesson and mode and compares its list, joined into one line, with the expected text. Item
 * clips stand in angle brackets, so that line shows which word or part is spoken between the fixed
 * prompts. Hints also depend on how often the same GameFlow was asked before.
 */
#include "rounds/game_flow.h"
#include "support/small_course.h"

namespace blorvy {
namespace {

using testing::ElementsAre;

/// A puzzle whose current target is built by hand. A clip is named after its item, in angle brackets.
class Prompts : public test::LearnerTest {
protected:
    static RoundItem item(const std::string& name) {
        return std::make_shared<PhonemeObject>(name, name, "<" + name + ">");
    }

    // The lesson begun here is fixed at 3; the one under test reaches GameFlow through its
    // constructor. Parts are split at blanks, and index counts them from 0.
    void ask(int mode, const std::string& word, const std::string& parts = "", int index = 0, const char* wrong = "b") {
        begin(3);
        for (const char* piece : {"es", "'s", "ed"}) DataSet::Phonemes[piece].PostFixGfx = piece;
        puzzle.type = mode;
        puzzle.currentTarget = std::make_shared<TargetObject>(Word::letterByLetter(word), word, word, "<" + word + ">",
                                                              "<lang>", "<long>", 1, 0);
        for (const std::string& part : text::words(parts)) puzzle.currentTarget->phonemes.push_back(item(part));
        puzzle.target = {puzzle.currentTarget};
        puzzle.currentPhonemeIdx = index;
        puzzle.wrongAnswer = item(wrong);
    }

    // Lower case makes the comparison ignore capitals, so the clip of Pat reads <pat>.
    static std::string joined(const PromptList& list) { return text::lower(text::join(list, " | ")); }

    PuzzleObject puzzle;
};

TEST_F(Prompts, IntroductionsFollowGameAndMode) {
    // One puzzle serves all rows, so the differences come from game, lesson and mode alone. In the
    // dogrun row the rhyme part at_2 is put on the board as at, while its clip keeps the full
    // name.
    const std::tuple<const char*, int, int, std::string> cases[] = {
        {"LetterPool", 1, 1,
         "cwtr_pickups_09_21_09 27 | cwtr_pickups_09_21_09 81 | new_scaff_letters_1 | cch_pickups_10_07_09_1 | "
         "@flashclock: | clock_intro_letters"},
        {"racecars", 61, 4,
         "wordbuildingintrospecial | dr_inst_lettersound_2 | new_scaff_wordbuilding_14 | cch_pickups_10_07_09_1 | "
         "@flashclock: | clock_intro_words"},
        {"biking", 5, 9,
         "vocab_modul_exam_1 | coach_exam_1 | cch_pickups_10_07_09_1 | @flashclock: | clock_intro_words"},
        {"foursquare", 5, 12, "cch_pickups_10_07_09_1 | @flashclock:"},
        {"dogrun", 5, 5,
         "modec_12_7_1 | modec_11_20_09 1 | @extra_volume:1 | @display_visible:0 | pause300 | "
         "@rhyme_ending_scoreboard:at_2:at | <at_2> | @extra_volume:0 | pause300 | @display_visible:1 | "
         "new_scaff_rhyming_2_new | cch_pickups_10_07_09_1 | @flashclock: | clock_intro_words"},
    };
    ask(5, "cat", "c at_2");
    for (const auto& [game, lesson, mode, said] : cases)
        EXPECT_EQ(joined(GameFlow(game, lesson, mode).getIntroduction(puzzle)), said) << game;
}

TEST_F(Prompts, WordBuildingAsksForEachKindOfPart) {
    // The number before the expected text is the index of the part asked for: in cats, index 1
    // asks for the suffix s, and in undo, index 0 for the prefix un. The capital of Pat switches
    // to the prompts for a name.
    const std::tuple<int, const char*, const char*, int, std::string> cases[] = {
        {3, "cat", "c a t", 0, "coach_build_word | <cat> | cch_11_17_09 | <cat> | cch_11_17_10 | <c>"},
        {3, "Pat", "P a t", 0, "coach_build_name | <pat> | name_scaff_7 | <pat> | cch_11_17_10 | <p> | modec_1710_2"},
        {40, "ship", "sh i p", 0, "wb_2nd_word_1 | <ship> | general-instruction-first-multiletters | <ship>"},
        {40, "ship", "sh i p", 2, "general-instruction-last-sound | <ship>"},
        {59, "sunset", "*sun *set", 1, "general-instruction-word | <*set>"},
        {61, "cats", "*cat s", 1, "suffix_1_1 | <*cat> | suffix_2 | <*cat>"},
        {62, "jumped", "*jump ed", 1, "suffix_15 | <ed>"},
        {65, "undo", "un *do", 0, "wb_2nd_word_1 | <undo> | prefix_8 | <un>"},
        {69, "Pat's", "*Pat 's", 1, "c_possess_1"},
    };
    for (const auto& [lesson, word, parts, index, said] : cases) {
        ask(4, word, parts, index);
        EXPECT_EQ(joined(GameFlow("snowboard", lesson, 4).getInstruction(puzzle)), said) << word << index;
    }
}

TEST_F(Prompts, ASoundAskedByItsWordLeavesTheWordToItsOwnClip) {
    // The sentence is said in the learner's language; the word in it only in English.
    begin(3);
    // This target is built from a sound and its clip without a word, so the flute in the expected
    // prompt does not come from the puzzle.
    puzzle.currentTarget = std::make_shared<TargetObject>("u_e_oo", "u_e", "<u_e_oo>", 1, 0);
    EXPECT_EQ(joined(GameFlow("foursquare", 27, Curriculum::ePhoneme).getInstruction(puzzle)),
              "u_alt_instruct_1 | eeenglcwords_flute");
}

TEST_F(Prompts, HintsGrowWithEachMiss) {
    struct Case {
        int lesson, mode;
        const char *word, *parts;
        int index;
        const char* wrong;
        int misses;
        std::string hint;
    };
    // The hint depends on the misses, the lesson and the kind of mistake. For cat in lesson 10 the
    // third miss plays an @swf scene and the sixth moves on with @nextphoneme, whereas lesson 40
    // already shows the bubble on the third. Answering n for the N of Nan gets a prompt about
    // capitals.
    const Case cases[] = {
        {1, 1, "A", "", 0, "B", 1, "<b> | coach_find_the_letter | <a>"},
        {1, 1, "A", "", 0, "B", 8, "<b> | coach_find_the_letter | <a>"},
        {20, 3, "m", "", 0, "sh", 2, "new_scaff_lettersounds_2 | <sh> | new_scaff_lettersounds_3 | <m>"},
        {21, 3, "m", "", 0, "sh", 2, "new_scaff_lettersounds_5 | <sh> | dataset_coach_8_27_09 37 | <m>"},
        {5, 5, "rhyme_cat", "c at", 0, "b", 3, "@bubble:cat"},
        {21, 5, "rhyme_cat", "c at", 0, "sh", 7, "new_scaff_lettersounds_5 | <sh> | new_scaff_wordmatch_2 | @reset:"},
        {5, 6, "cat", "", 0, "Pat", 5, "dataset_coach_8_27_09 30 | <pat> | new_scaff_wordmatch_2 | @reset:"},
        {5, 8, "cat", "", 0, "map", 3, "vocab_modul_inst_1 | <lang> | @bubblep:cat"},
        {5, 9, "cat", "", 0, "map", 4, "vocab_modul_scaff_1 | <map> | vocab_modul_scaff_3 | <lang>"},
        {10, 4, "cat", "c a t", 1, "o", 3,
         "coach_cloud_hint | @swf:04_vowels/interactive^a^cat^scafflvl=3 | pause | dataset_coach_8_27_09 37 | <a>"},
        {10, 4, "cat", "c a t", 1, "o", 6, "new_scaff_lettersounds_9 | @nextphoneme:"},
        {10, 4, "Nan", "N a n", 0, "n", 1, "scaff_capital_2 | <n>"},
        {40, 4, "cat", "c a t", 1, "o", 1, "new_scaff_wordbuilding_6 | <cat> | new_scaff_wordbuilding_12 | <long>"},
        {40, 4, "cat", "c a t", 1, "o", 3, "@bubble:cat"},
        {61, 4, "cats", "*cat s", 1, "es", 1, "suffix_5 | suffix_es | suffix_6 | <*cat> | suffix_2 | <*cat> | <*cat>"},
        {62, 4, "jumps", "*jump s", 0, "ed", 1, "suffix_9 | <ed> | suffix_12 | <*jump>"},
        {62, 4, "jumps", "*jump s", 0, "ed", 2, "dataset_coach_8_27_09 31 | <ed> | new_scaff_wordmatch_1 | <*jump>"},
    };
    for (const Case& c : cases) {
        ask(c.mode, c.word, c.parts, c.index, c.wrong);
        // The flow counts the misses itself, so each row needs a new one. Of the hints it gives,
        // the last is compared.
        GameFlow flow("foursquare", c.lesson, c.mode);
        PromptList hint;
        for (int miss = 0; miss < c.misses; ++miss) hint = flow.getWrongAnswer(puzzle);
        EXPECT_EQ(joined(hint), "@pause:1 | " + c.hint + " | @pause:0") << c.word << " in lesson " << c.lesson;
    }
}

TEST_F(Prompts, ABlendIsAskedForAsTheFirstSoundsAndADigraphAsTheFirstSound) {
    // Both st and sh have two letters, but st is a blend of two sounds and takes the prompts
    // ending in _blend, while sh is one sound and takes the same prompts as the single c.
    const std::tuple<const char*, const char*, std::string, std::string, std::string> cases[] = {
        {"rhyme_star", "st ar", "coach_build_second_blend | <rhyme_star>",
         "cch_11_17_09_blend | <rhyme_star> | cch_11_17_10_blend | <st>", "coach_build_second_blend | <rhyme_star>"},
        {"rhyme_string", "str ing", "coach_build_second_blend | <rhyme_string>",
         "cch_11_17_09_blend | <rhyme_string> | cch_11_17_10_blend | <str>",
         "coach_build_second_blend | <rhyme_string>"},
        {"rhyme_ship", "sh ip", "coach_build_second_1 | <rhyme_ship>",
         "cch_11_17_09 | <rhyme_ship> | cch_11_17_10 | <sh>", "coach_build_second_1 | <rhyme_ship>"},
        {"rhyme_car", "c ar", "coach_build_second_1 | <rhyme_car>", "cch_11_17_09 | <rhyme_car> | cch_11_17_10 | <c>",
         "coach_build_second_1 | <rhyme_car>"},
    };
    for (const auto& [word, parts, asked, remindedOf, firstHint] : cases) {
        ask(Curriculum::eRhyme, word, parts);
        // One flow answers all three calls, and the wrong answer is its first miss, which just
        // repeats the instruction.
        GameFlow flow("dogrun", 40, Curriculum::eRhyme);
        EXPECT_EQ(joined(flow.getInstruction(puzzle)), asked) << word;
        EXPECT_EQ(joined(flow.getTimeOut(puzzle)), remindedOf) << word;
        EXPECT_EQ(joined(flow.getWrongAnswer(puzzle)), "@pause:1 | " + firstHint + " | @pause:0") << word;
    }
    // A wrong blend is said to be the sounds of its letters, before the sound that is needed.
    ask(Curriculum::eRhyme, "rhyme_car", "c ar", 0, "st");
    GameFlow flow("dogrun", 40, Curriculum::eRhyme);
    // This first hint is thrown away, because the wrong sound is not named until the second miss.
    flow.getWrongAnswer(puzzle);
    EXPECT_EQ(joined(flow.getWrongAnswer(puzzle)),
              "@pause:1 | new_scaff_lettersounds_5_blend | <st> | new_scaff_lettersounds_3 | <c> | @pause:0");
}

TEST_F(Prompts, OnlyTheLastPartOfAWordIsPraised) {
    GameFlow flow("foursquare", 3, 4);
    // Index 1 is the middle of three parts, so the list stays empty; index 2 completes the word.
    ask(4, "cat", "c a t", 1);
    EXPECT_THAT(flow.getCorrectAnswer(puzzle), ElementsAre());
    ask(4, "cat", "c a t", 2);
    EXPECT_THAT(flow.getCorrectAnswer(puzzle), ElementsAre(testing::StartsWith("Coachrev"), "@bubbleshort:cat"));
}

TEST_F(Prompts, TheMostPointsFollowGameModeAndDifficulty) {
    // Foursquare gives 9 points in mode 4 at difficulty 2, and 5 in mode 1 at difficulty 1.
    // Difficulties 7 and -1 both give 10, so a negative value must not lower the score.
    const std::tuple<const char*, int, int, int> cases[] = {{"foursquare", 4, 2, 9},
                                                            {"foursquare", 1, 1, 5},
                                                            {"letterpool", 4, 2, 10},
                                                            {"foursquare", 4, 7, 10},
                                                            {"foursquare", 1, -1, 10}};
    for (const auto& [game, mode, difficulty, most] : cases) {
        GameFlow flow(game, 3, mode);
        flow.setDifficulty(difficulty);
        EXPECT_EQ(flow.getMaxScore(), most) << game << " " << mode << " " << difficulty;
    }
}

} // namespace
} // namespace blorvy
