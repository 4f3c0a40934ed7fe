/*
 * Checks how teaching text becomes an exercise that can be tapped through. ProcessDialogLib and
 * ProcessDialogList turn text into dialogs and words, and Exercise::create accepts or refuses the
 * resulting script. The Board fixture runs an accepted exercise in a spawned scene and finds its
 * buttons in the recorded frame. DataSet::DataSets and IA2::letterTeaching are shared statics, so
 * what one call leaves there is still set for the next.
 */
#include "curriculum/dataset.h"
#include "engine/input.h"
#include "profile/pux_main.h"
#include "support/engine_fixture.h"
#include "support/source_tables.h"
#include "teaching/board/exercise.h"
#include "teaching/board/lettering.h"
#include "teaching/interactive.h"
#include "teaching/level_names.h"

#include <gmock/gmock.h>

namespace blorvy::teaching {
namespace {

using namespace testing;

TEST(DialogLibrary, LeavesOutWhatItCannotRead) {
    const test::LogCapture logged;
    // The frame "soon" is no number and "nose" names no mouth, so the frames 0, 5 and 12 remain
    // but just two textures.
    const auto library =
        ProcessDialogLib("@\r\nhello\nx/y/hi.wav\n0\nCoach_mouth_E\nsoon\nCoach_mouth_A\n5\nCoach_mouth_S\n12\nnose");
    ASSERT_THAT(library, SizeIs(2));
    Dialog dialog = library[1];
    EXPECT_EQ(dialog.mSoundFile, "hi.wav");
    EXPECT_THAT(dialog.mCtrlFrames, ElementsAre(0, 5, 12));
    EXPECT_THAT(dialog.mTextureIndices, ElementsAre(2, 9));
    // Frame 5 is reached between 0.1 s and 0.2 s, and long after the last frame the index stays at
    // 2. That is past the end of the two texture indices, so the list index cannot be used there
    // unchecked.
    for (const auto& [time, index] : {std::pair{0.1f, 0}, {0.2f, 1}, {9.f, 2}}) {
        dialog.mTime = time;
        EXPECT_EQ(dialog.GetActualListIndex(), index) << time;
    }
}

TEST(DialogList, FindsKeywordsClipsAndWords) {
    const std::vector<Dialog> library = {{"hello"}, {"WS_CAT"}, {"CWS_DOG"}};
    // The bare TEACHINGLETTER and the INTERRUPTION line add no dialog. The ANIM line adds its two
    // names in reverse order, and PACTION loses its leading space and its argument.
    const char* list = "TEACHINGLETTER\nTEACHINGLETTER m\nhello\nCAT\nDOG\nINTERRUPTION hello\nANIM JIGGLE_LETTER "
                       "POINT_HERE\n PACTION 1\n@\nDOG\nING";
    const auto named = [](const char* name) { return Field(&Dialog::mDialogName, name); };
    const Script script = ProcessDialogList(list, library, 5);
    EXPECT_THAT(script.mDialogList, ElementsAre(named("hello"), named("WS_CAT"), named("POINT_HERE"),
                                                named("JIGGLE_LETTER"), named("PACTION")));
    // "ing" has no clip, so the clips are fewer than the words and the two lists cannot be walked
    // by one index.
    EXPECT_THAT(script.mWordList, ElementsAre(named("CWS_DOG")));
    EXPECT_THAT(script.wordList, ElementsAre("dog", "ing"));
    EXPECT_EQ(IA2::letterTeaching, "m");
    // The type decides which clips a word may name: CAT finds WS_CAT for type 5 but not for type
    // 2.
    EXPECT_THAT(ProcessDialogList(list, library, 2).mDialogList, Not(Contains(named("WS_CAT"))));
}

TEST(Lettering, MeasuresAnyText) {
    EXPECT_FLOAT_EQ(SetText("cat").letters[2].offset, 85.92f);
    EXPECT_FLOAT_EQ(SetText("7").width, 48);
    // Empty text has to give a scale of 0, not a division by its zero width.
    EXPECT_EQ(SetText("").scale, 0);
    EXPECT_NEAR(JiggleLetter({0, 0, 1000, 1000}, 1.f / 36).width, 855.625, 0.01);
}

TEST(TeachingTables, AnswerForListsMoviesAndLevels) {
    test::useSourceTables();
    EXPECT_EQ(IA2::FindLib("07_cvc_list_a1"), "07a_CVCe_LIB");
    EXPECT_EQ(IA2::FindType("07_CVC_LIST_teachingA"), "99");
    // One movie can be playable in one mode and not in another, so the answer depends on the pair.
    const std::tuple<const char*, const char*, bool> cases[] = {{"17_cvoa_teaching.mp4", "phoneme", true},
                                                                {"17_cvoa_teaching.mp4", "rhyme", false},
                                                                {"panvid.mp4", "story", true},
                                                                {"ml1_teaching.mp4", "vocabulary", false},
                                                                {"07_cvc_interactive_a1.mp4", "phoneme", false}};
    for (const auto& [movie, mode, plays] : cases)
        EXPECT_EQ(IA2::IsPlayable(movie, mode), plays) << movie << " " << mode;
    // The names keep the markup that follows them in the table, such as the closing option tag of
    // the first.
    ASSERT_THAT(LevelNames::names(), SizeIs(263));
    EXPECT_EQ(LevelNames::names().front(), "07_cvc/interactive^a1>07_cvc/interactive^a1</option>");
    EXPECT_EQ(LevelNames::names().back(), "47_aught/teach>");
}

using TeachingRun = test::EngineTest;

TEST_F(TeachingRun, AnEmptyTeachingListGivesAnEmptyRun) {
    // The data sets outlive a test, so they are put back at the end. The checks in the loop are
    // EXPECTs, which let a failing case still reach that line.
    const auto saved = DataSet::DataSets;
    const std::pair<const char*, bool> cases[] = {{"", false}, {"  ", false}, {"07_cvc/teaching_A.swf", true}};
    for (const auto& [entries, plays] : cases) {
        // Without this, each turn would add another data set with index 7.
        DataSet::DataSets.clear();
        EXPECT_EQ(DataSet::addDataSet({.index = 7, .teachingLessons = entries}).TeachingLessons.size(),
                  plays ? 1u : 0u);
        PuxMain::SetLesson(7);
        EXPECT_EQ(IA2::GetInteractiveName().size(), plays ? 1u : 0u) << "'" << entries << "'";
        auto& run = scene::spawn<IA2>();
        EXPECT_EQ(run.StartInteractive(), plays) << "'" << entries << "'";
        run.node().destroyNow();
    }
    DataSet::DataSets = saved;
}

// Runs one exercise under a scripted host. A test calls begin first, since offered and tap read
// the frame that its steps record.
class Board : public test::EngineTest {
protected:
    bool begin(int type, const char* list) {
        exercise = Exercise::create(type, ProcessDialogList(list, {{"WS_A"}, {"WS_B"}}, type));
        // A refused script gives null, and nothing is spawned for it.
        if (!exercise) return false;
        auto& host = scene::spawn<test::Scripted>();
        host.updating = [this] { exercise->update(); };
        host.drawing = [this] { exercise->draw(); };
        exercise->begin();
        // Lets a frame with the buttons be recorded before a test looks for them.
        engine::stepFor(0.2f);
        return true;
    }

    std::string offered() const {
        std::string names;
        for (const auto& button : gui::recordedFrame().buttons) names += button.name.substr(kBoardButton.size());
        return names;
    }

    // The letter's place in offered() serves as the index of its button, which holds while each
    // name is a single letter. A letter that is not offered gives npos, which is no button's
    // index.
    void tap(const std::string& name) {
        const Vec2 place = gui::recordedFrame().buttons.at(offered().find(name)).rect.center();
        input::feedPress(place);
        input::feedRelease(place);
        engine::stepFor(0.5f);
    }

    std::unique_ptr<Exercise> exercise;
};

TEST_F(Board, OffersOnlyLettersThatContinueAWord) {
    // The eight PACTIONs match the 3 + 3 + 2 letters of the three words.
    ASSERT_TRUE(begin(2, "PACTION\nPACTION\nPACTION\nPACTION\nPACTION\nPACTION\nPACTION\nPACTION\n@\nPIT\nTAP\nTO"));
    // PIT, TAP and TO start with p or t, and the shared t is offered once. After t come a or o,
    // and a then p finishes TAP. PIT and TO remain, so p and t return; t and o finish TO, which
    // leaves p alone.
    const std::pair<const char*, const char*> turns[] = {{"pt", "t"}, {"ao", "a"}, {"p", "p"},
                                                         {"pt", "t"}, {"o", "o"},  {"p", "p"}};
    for (const auto& [letters, picked] : turns) {
        ASSERT_EQ(offered(), letters);
        tap(picked);
    }
}

TEST_F(Board, TakesTapsAfterAGesture) {
    // One PACTION serves for both letters here: the exercise goes on after b and is over after a.
    ASSERT_TRUE(begin(11, "ANIM_POINT_HERE\nPACTION\n@\nA\nB"));
    tap("b");
    EXPECT_EQ(offered(), "a");
    EXPECT_FALSE(exercise->isOver());
    tap("a");
    EXPECT_TRUE(exercise->isOver());
}

TEST_F(Board, RefusesScriptsThatDoNotFit) {
    // In order: no step before the @, four words with repeats, no words, a word of seven letters,
    // words of unequal length, and a type of 99.
    const std::pair<int, const char*> cases[] = {{1, "@\nA"},
                                                 {1, "PACTION\n@\nA\nB\nA\nB"},
                                                 {2, "PACTION"},
                                                 {2, "PACTION\n@\nTOOLONG"},
                                                 {8, "PACTION\n@\nHOP\nP"},
                                                 {99, "PACTION\n@\nA\nB"}};
    for (const auto& [type, list] : cases) EXPECT_FALSE(begin(type, list)) << list;
    EXPECT_THAT(logged.warnings, SizeIs(std::size(cases)));
}

} // namespace
} // namespace blorvy::teaching
