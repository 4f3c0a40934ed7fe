/*
 * Plays the puppet's board exercises and the workbook in the running game and checks what is
 * shown, said and recorded. The exercise tests name their entries in one shared static string,
 * start the engine and play until its working flag falls. What the board showed is gathered frame
 * by frame, and what was said is read from the clips. The workbook tests prepare a learner's
 * progress beforehand and then follow the changes of scene, checking the stored progress on the
 * way.
 */
#include "autoplay/teaching/stage.h"
#include "curriculum/tables.h"
#include "engine/text.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "teaching/board/exercise.h"
#include "teaching/board/sound_out.h"

#include <gmock/gmock.h>

#include <set>

namespace blorvy::autoplay {
namespace {

using namespace testing;

// The engine clears this flag when the last entry has ended, so it must be asked only after a
// start that succeeded.
bool runIsOver() {
    return !IAFlags::IsWorking();
}

/// "11_BD_LIST_CH" is played by the entry "11_BD/Interactive_CH.swf".
std::string entryOf(const std::string& list) {
    return text::replace(list, "_LIST", "/Interactive") + ".swf";
}

/// The letters on the board, in the order in which they are drawn.
std::string boardText(const Child& child) {
    std::string letters;
    // Only items at the puppet board's own depth count, which keeps other text on the screen, such
    // as buttons, out of the result.
    for (const gui::Item& item : child.screen().items)
        if (item.depth == IA2::kGuiDepth) letters += item.text;
    return letters;
}

// Runs as a preparation step, before the scene is entered. Each letter is saved with both marks
// set, and only then is the level check counted, so that the lesson stands at the point where the
// workbook's steps follow.
void finishLowerCaseAlphabet() {
    Curriculum::Start();
    for (CurriculumData& letter : Curriculum::GetAllCurriculumData(2, Curriculum::ePhoneme)) {
        letter.SetLetterDone(true);
        letter.SetTransition(true);
        letter.Save("lowercase");
    }
    Curriculum::The->Increase("", "levelcheck");
}

TEST(Puppet, EveryExercisePlaysToItsEndAndBuildsItsWords) {
    autoplay::Run run(withPictures({.lesson = 2, .scene = "ActivityBoard", .language = "es", .shotEvery = 1e6f}));
    IA2& engine = openStage(run);
    // The texts that the board must show one after another for some of the lists. Half-built
    // stages count too: "cape" appears twice because "cape_" comes between. Lists that are not
    // named here are only checked for playing to their end and being heard.
    const std::map<std::string, std::vector<std::string>> shownInTurn = {
        {"08_CVCe_LIST_A", {"cap", "cape", "cape_", "cape", "can", "cane", "cane_", "cane"}},
        {"28_CW_LIST", {"sunflower", "cupcake", "snowman"}},
        {"30_SED_LIST", {"kick", "kicked", "paint", "painted"}},
        {"35_CON_LIST", {"I", "Iam", "Iam' ", "I'm", "do", "donot", "donot' ", "don't"}},
        {"36_POS_LIST", {"dogbone's", "dog's bone", "cathat's", "cat's hat"}},
        {"32_SDD_LIST", {"hoping", "hopping", "runing", "running"}},
        {"31_S2E_LIST", {"bakeing", "baking", "waveing", "waving"}},
        {"34_CLE_LIST", {"candle", "turtle"}}};
    int played = 0;
    for (const TableRow& row : readTable("teaching_lists")) {
        IA2::alternateTeachingVideos = entryOf(row[0]);
        ASSERT_TRUE(engine.StartInteractive());
        // Noted after the start, so that the check below counts only this exercise's clips; it
        // asks for at least three.
        const size_t heard = run.child().heard().size();
        std::vector<std::string> shown;
        ASSERT_TRUE(run.playUntil(
            [&] {
                const std::string letters = boardText(run.child());
                // Called at each step, so a text is kept only when it differs from the last one.
                // "cap", "cap", an empty board, "cape" gives "cap", "cape".
                if (!letters.empty() && (shown.empty() || shown.back() != letters)) shown.push_back(letters);
                return runIsOver();
            },
            120))
            << row[0];
        EXPECT_GT(run.child().heard().size(), heard + 2) << row[0];
        if (shownInTurn.contains(row[0])) {
            EXPECT_EQ(shown, shownInTurn.at(row[0]));
        }
        PuxMain::SetBucketDataSet(++played); // or the run would see a stall
    }
    EXPECT_THAT(run.clips(), IsSupersetOf({"interactive2_es/sounds/cws_fig", "interactive2_es/sounds/cws_rat"}));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Puppet, AfterTracingBThePuppetWaitsForAllThreePictures) {
    autoplay::Run run(withPictures({.lesson = 2, .scene = "draw_letter", .prepare = [] {
                                        Curriculum::Start();
                                        // Three right answers for each of the three letters,
                                        // stored before the scene loads, so that tracing starts
                                        // from a known state.
                                        for (const char* letter : {"a", "b", "c"})
                                            for (int answer = 0; answer < 3; ++answer)
                                                Curriculum::The->Increase(letter);
                                        Curriculum::The->SetRewarded();
                                        Curriculum::The->Store();
                                    }}));
    ASSERT_TRUE(run.playUntil([] { return IA2::mWorking; }));
    Child& child = run.child();
    std::set<std::string> mouths;
    std::set<float> letterSizes;
    // Watches without playing, so no picture is tapped while they appear. The sets keep each mouth
    // and each width once, so their sizes tell how many different ones were drawn: a still mouth
    // or letter would leave a single entry.
    ASSERT_TRUE(run.watchUntil([&] {
        for (const gui::Item& item : child.screen().items) {
            if (item.texture && text::contains(item.texture->name(), "coach_mouth_"))
                mouths.insert(item.texture->name());
            if (item.text == "b" && item.depth == IA2::kGuiDepth) letterSizes.insert(item.screenRect().width);
        }
        return child.buttons("board:").size() == 3;
    }));
    EXPECT_GT(mouths.size(), 5u);
    EXPECT_GT(letterSizes.size(), 5u) << "the letter jiggles";

    for (const char* word : {"board:bus", "board:bed", "board:ball"}) {
        // Eight idle seconds before each tap show that the puppet neither gives up nor goes on by
        // itself. It must still be working after the first and the second picture, and stop only
        // after the third.
        run.watch(8);
        ASSERT_TRUE(IA2::mWorking);
        ASSERT_TRUE(child.tapButton(word));
    }
    ASSERT_TRUE(run.watchUntil([] { return !IA2::mWorking; }, 15));
    EXPECT_TRUE(child.lastHeard("cws_ball"));
    EXPECT_TRUE(run.playUntil([] { return IAFlags::mWorking; }, 20)) << "the next letter is traced";
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Puppet, ARunPlaysAndReportsTheMoviesAmongItsEntries) {
    autoplay::Run run({.lesson = 3, .mode = 3, .scene = "ActivityBoard"});
    IA2& engine = openStage(run);
    // Entries are parted by spaces: one that does not exist, one movie, and one exercise given
    // twice. Only the movie is to be reported as watched, and the word from the repeated exercise
    // must be heard twice.
    IA2::alternateTeachingVideos =
        "nothing.swf 07_cvc/teaching_A.swf 07_cvc/Interactive_A1.swf 07_cvc/Interactive_A1.swf";
    ASSERT_TRUE(engine.StartInteractive());
    ASSERT_TRUE(run.playUntil(runIsOver, 300));
    EXPECT_THAT(watched(run), ElementsAre(HasSubstr("07_cvc/teaching_A.swf")));
    EXPECT_THAT(run.clips(), Contains("interactive2/sounds/cws_cap").Times(2));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Puppet, WithSoundingOutSwitchedOnAWordIsSaidSoundBySoundThenSlowlyThenWhole) {
    autoplay::Run run({.lesson = 32, .mode = 3, .scene = "ActivityBoard"});
    IA2& engine = openStage(run);
    // A static switch, which outlives this test's run and must therefore be set back below. The
    // check on the run is an EXPECT so that a failure still reaches that line.
    teaching::SoundOut::SOUNDOUT_ENABLED = true;
    IA2::alternateTeachingVideos = "07_cvc/Interactive_A1.swf 11_BD/Interactive_SH.swf";
    engine.StartInteractive();
    EXPECT_TRUE(run.playUntil(runIsOver, 300));
    teaching::SoundOut::SOUNDOUT_ENABLED = false;

    std::vector<std::string> said;
    // Drops the pauses and the folders, so "interactive2/sounds/cws_cap" becomes "cws_cap". The
    // words can then be compared as one sequence, whichever folder each sound came from.
    for (const std::string& clip : run.clips())
        if (!text::contains(clip, "pause")) said.push_back(clip.substr(clip.rfind('/') + 1));
    EXPECT_THAT(text::join(said, " "), AllOf(HasSubstr("c_a c_t mwords_cat_long mwords_cat"),
                                             HasSubstr("c_sh c_i c_p mwords_ship_long mwords_ship")));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Workbook, ItsSixStepsEndLessonTwo) {
    autoplay::Run run(
        withPictures({.lesson = 2, .scene = "ActivityBoard", .shotEvery = 15, .prepare = finishLowerCaseAlphabet}));
    ASSERT_TRUE(run.enterScene());
    const int coins = Prefs::GetInt("Coins");
    // The values of "l2seq" after each of the six visits to the workbook.
    for (const int reached : {5, 9, 13, 17, 21, 22}) {
        ASSERT_TRUE(run.playUntilScene("Workbook", 120));
        // The step is read while the next scene is loading: the page has then stored its result,
        // and the board has not yet begun to add to it.
        ASSERT_TRUE(run.playUntil(scene::isLoading));
        EXPECT_EQ(Prefs::GetInt("l2seq"), reached);
        if (reached == 9) {
            EXPECT_TRUE(run.child().lastHeard("page_workbook_done"));
            EXPECT_TRUE(run.child().lastHeard("cws_cat"));
        }
        ASSERT_TRUE(run.playUntilScene("ActivityBoard", 120));
    }
    EXPECT_EQ(Prefs::GetInt("Coins"), coins + 23);
    // Watched rather than played, so that the player does not tap the button before it is seen.
    EXPECT_TRUE(run.watchUntil([&] { return run.child().button("pre-level check").has_value(); }, 10));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Workbook, TakenUpAgainItSkipsTheDonePagesButRecordsAllLetters) {
    // Half of the answers are wrong here, so the pages must also come to their end through
    // mistakes.
    autoplay::Run run(withPictures({.lesson = 1, .scene = "Workbook", .accuracy = 0.5f, .prepare = [] {
                                        Curriculum::Start();
                                        for (const char* letter : {"A", "B", "C"}) Curriculum::The->Increase(letter);
                                        Curriculum::The->Store();
                                        // Stands for a visit that was broken off: some pages are
                                        // already done, while the three letters are still waiting
                                        // to be recorded.
                                        Curriculum::SetWorkbookData(3);
                                    }}));
    ASSERT_TRUE(run.enterScene());
    EXPECT_EQ(Curriculum::GetCurrentWorkbookLetters(), "ABC");
    ASSERT_TRUE(run.playUntil([&] { return !run.child().buttons("page:hear").empty(); }, 20));
    EXPECT_TRUE(run.child().button("page:hear C"));
    ASSERT_TRUE(run.play());
    // With all pages finished, both the letters and the page position are cleared, so the next
    // visit starts afresh.
    EXPECT_EQ(Curriculum::GetCurrentWorkbookLetters(), "");
    EXPECT_EQ(Curriculum::GetWorkbookData(), 0);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
