/*
 * Plays the assessment engine with scripted or random answers and checks where it starts, how many
 * questions it asks, what level it reports and what it saves. A run goes through answer(), which
 * handles one question, and finish(), which repeats it until the engine reports Stopped or
 * Finished. Engines share state through Prefs and PlayerData, so a test sets the lesson, rating
 * and saved strings before it constructs an Engine. The remaining tests check the section data by
 * itself and the stored remediation list.
 */
#include "assessment/remediation.h"
#include "assessment/test_engine.h"
#include "engine/random.h"
#include "foundation/basics.h"
#include "support/log_capture.h"
#include "support/small_course.h"

#include <set>

namespace blorvy::test {
namespace {

using Engine = AssessmentQuestManager;
using Result = Engine::Result;
using testing::ElementsAre;
using testing::IsEmpty;

class Assessment : public LearnerTest {
protected:
    // Both the loop limit and the value finish() returns when a run never ends. The longest
    // scripted run takes 104 questions, so 1000 leaves ample room.
    static constexpr int kTooMany = 1000;

    static Result answer(Engine& test, bool right) {
        // Targets are added before the answer is recorded, and the state is read once into result.
        // Only NextSection moves to another dataset; after any other result the engine stays where
        // it is.
        test.AddTargets();
        test.SetSectionState(right);
        const Result result = test.GetSectionState();
        if (result == Result::NextSection) test.SetNextDataset();
        return result;
    }

    /// Plays to the end, and gives the number of questions.
    static int finish(Engine& test, const std::function<bool(int question)>& isRight) {
        // Counting from 1 gives isRight the question's ordinal and makes the return value include
        // the final question. Callers read the level after reset(), so those results have to
        // survive it.
        for (int asked = 1; asked < kTooMany; ++asked) {
            const Result result = answer(test, isRight(asked));
            if (result != Result::Stopped && result != Result::Finished) continue;
            test.reset();
            return asked;
        }
        return kTooMany;
    }

    static bool always(int) { return true; }
    static bool never(int) { return false; }
};

TEST_F(Assessment, SectionsLinkOnlyToEachOtherAndHaveABucketForEachQuestion) {
    const auto sections = AssessmentDataSet::readAll();
    // The empty name with zero rows lets rows.at() accept a section whose linkedSection is empty.
    // It is also counted in the 54, which leaves 53 distinct section names; a duplicate name would
    // lower the total.
    std::map<std::string, size_t> rows{{"", 0}};
    for (const auto& section : sections) rows[section.name] = section.dataset.size();
    ASSERT_EQ(rows.size(), 54u);
    for (const auto& section : sections) {
        for (const auto* links :
             {&section.nextGoodDatasetIds, &section.nextWrongDatasetIds, &section.nextWrongDatasetBackIds})
            for (const auto& link : *links)
                EXPECT_TRUE(link.section == "end" || rows.contains(link.section)) << section.name;
        for (const auto& row : section.dataset)
            EXPECT_EQ(std::set(row.begin(), row.end()).size(), section.getTargetsNum());
        if (section.buckets.empty()) continue;
        // A section with buckets needs one for each of its own rows plus one for each row of its
        // linked section: 5 linked and 6 own rows would need 11.
        EXPECT_EQ(section.buckets.size(), rows.at(section.linkedSection) + section.dataset.size()) << section.name;
    }
}

TEST_F(Assessment, ASectionAsksEachRowOnceAndComesBackToAnUnansweredOne) {
    auto section = AssessmentDataSet::readAll().front();
    // This row is drawn but never passed to OnTargetClick, so it stays unanswered. The four later
    // draws must avoid it and each other, which gives five distinct entries, and only then does it
    // return.
    const std::string skipped = section.randomTargets().front();
    std::set asked{skipped};
    for (int i = 0; i < 4; ++i) {
        asked.insert(section.randomTargets().front());
        section.OnTargetClick(true);
    }
    EXPECT_THAT(asked, ElementsAre("D", "M", "S", "U", "V"));
    EXPECT_EQ(section.randomTargets().front(), skipped);
}

TEST_F(Assessment, StartsWhereTheLessonAndTheRatingSay) {
    const struct {
        Engine::GameType type;
        int lesson, setting;
        const char* section;
    } cases[] = {{Engine::eAssessment, 1, 0, "L1R1initial"},
                 {Engine::eAssessment, 1, 3, "L3bP1R1initial"},
                 {Engine::eAssessment, 1, 40, "L9aR1initial"},
                 {Engine::eLevelTest, 12, 0, "L3aR1levletest"},
                 {Engine::eLevelTest, 46, 0, "L8P1R1initial"},
                 {Engine::ePreLevelTest, 20, 0, "L4R1initial"},
                 {Engine::ePreLevelTest, 69, 0, "L11P1R1initial"},
                 {Engine::eBtS, 25, 0, "L3bP2R1initial"},
                 {Engine::eBtS, 12, 0, "L2R1initial"},
                 {Engine::eBtS, 13, 0, "L3aR1initial"},
                 {Engine::eEoY, 60, 1, "L1R1initial"},
                 {Engine::eEoY, 30, 5, "L5R1initial"},
                 {Engine::eEoY, 69, 12, "L11P1R1initial"}};
    for (const auto& [type, lesson, setting, section] : cases) {
        begin(lesson);
        // One setting feeds both the self-assessment and the stored start level, so a single table
        // serves all types. Both are written before the Engine exists because its current section
        // is read straight after construction.
        PlayerData::selectedPuxData->readingSelfAssessment = setting;
        Prefs::SetString("eoystartlevel", std::to_string(setting));
        EXPECT_EQ(Engine(type).GetCurrentDataSet().name, section) << type << " in lesson " << lesson;
    }
}

TEST_F(Assessment, ThePlacementFindsLessonAndMode) {
    const struct {
        // Questions up to rightUpTo are answered correctly and all later ones wrongly. With 4,
        // questions 1 to 4 are right, 5 to 15 are wrong, and the run ends at lesson 2, mode 2;
        // 1000 means every answer is right.
        int rightUpTo, questions, lesson, mode;
    } cases[] = {{0, 10, 1, 1}, {4, 15, 2, 2}, {10, 20, 3, 3}, {15, 25, 3, 6}, {1000, 104, 70, 6}};
    for (const auto& expected : cases) {
        Engine test(Engine::eAssessment);
        EXPECT_EQ(finish(test, [&](int question) { return question <= expected.rightUpTo; }), expected.questions);
        EXPECT_EQ(std::pair(test.returnlessonlevel(), test.returnlevel()), std::pair(expected.lesson, expected.mode));
        EXPECT_EQ(Prefs::GetString("assessall"), "");
    }
}

TEST_F(Assessment, APreLevelTestGivesUpAtTwoMissesInFive) {
    begin(28);
    Engine test(Engine::ePreLevelTest);
    EXPECT_EQ(finish(test, never), 2);
    EXPECT_EQ(test.returnlessonlevel(), 29);
}

TEST_F(Assessment, ALevelTestFindsWeakBucketsAndItsRepeatAsksOnlyWhatWasMissed) {
    begin(39);
    Engine failed(Engine::eLevelTest);
    EXPECT_EQ(finish(failed, never), 21);
    EXPECT_THAT(failed.getBucket(), ElementsAre(12, 16, 15, 17, 18, 14, 19));

    begin(2);
    // Clears what the failed run may have left, so the next engine starts without it.
    Prefs::SetString("assessallsave", "");
    Engine first(Engine::eLevelTest);
    EXPECT_EQ(finish(first, [](int question) { return question > 6; }), 26);
    // Questions 1 to 6 were missed, and the middle part holds six letters joined by five carets.
    // Setting the bucket lesson to the current lesson, 2, then makes the next level test ask 6
    // questions instead of 26.
    EXPECT_THAT(weakLetters(), ElementsAre("", testing::MatchesRegex("([a-z]\\^){5}[a-z]"), ""));
    Prefs::SetInt("lastlvlcheckbucketlesson", 2);
    Engine repeat(Engine::eLevelTest);
    EXPECT_EQ(finish(repeat, always), 6);
    EXPECT_EQ(Prefs::GetString("assessallsave"), "");
}

TEST_F(Assessment, NoRunOfRandomAnswersLoopsOrMeetsADeadLink) {
    Random::seed(7);
    for (const int lesson : {1, 2, 12, 20, 28, 31, 39, 42, 46, 50, 58, 66, 69}) {
        begin(lesson);
        for (int run = 0; run < 180; ++run) {
            // Halving first gives each type two consecutive runs, one with the bucket lesson set
            // and one with 0. Runs 0 and 1 use type 0, runs 2 and 3 type 1, and run 12 returns to
            // type 0.
            const auto type = static_cast<Engine::GameType>(run / 2 % 6);
            PlayerData::selectedPuxData->readingSelfAssessment = Random::range(0, 7);
            Prefs::SetString("eoystartlevel", std::to_string(Random::range(1, 13)));
            Prefs::SetInt("lastlvlcheckbucketlesson", run % 2 ? lesson : 0);
            const float accuracy = Random::range(0.3f, 1.f);
            Engine test(type);
            ASSERT_LT(finish(test, [&](int) { return Random::value() < accuracy; }), kTooMany) << type << " " << lesson;
            ASSERT_GE(test.returnlessonlevel(), 1);
        }
    }
}

TEST_F(Assessment, ASavedTestIsResumedOnlyByItsOwnKind) {
    begin(12);
    Engine left(Engine::eAssessment);
    // Only the seventh answer is wrong, and the run is left without reset(). The resumed section
    // shows 2 right and 1 wrong, which are answers six to eight; the first five belong to earlier
    // questions.
    for (int i = 0; i < 8; ++i) answer(left, i != 6);
    comeBackTomorrow();

    // Constructing another kind must neither resume the save nor destroy it, since the next engine
    // still picks it up. The level test afterwards does empty it.
    Engine other(Engine::eBtS);
    EXPECT_EQ(other.GetCurrentDataSet().getStatistic().answered, 0);
    const auto counts = Engine(Engine::eAssessment).GetCurrentDataSet().getStatistic();
    EXPECT_EQ(std::tuple(counts.good, counts.wrong, Prefs::GetInt("assesslevel")), std::tuple(2, 1, 2));
    Engine sharingItsKey(Engine::eLevelTest);
    EXPECT_EQ(Prefs::GetString("assessall"), "");
}

TEST_F(Assessment, ADamagedSaveStartsAfresh) {
    const LogCapture quiet;
    begin(39);
    // The saves are, in turn, cut off, an array, without a current section, pointing at "end",
    // holding a non-digit answer, and wrongly typed. Each must give the same five-question run.
    for (const char* saved : {R"({"gametype":2,"L6R1initial":"11)", "[2]", R"({"gametype":2,"L6R1initial":"11000"})",
                              R"({"gametype":2,"currentdataset":"end","L6R1initial":"11000"})",
                              R"({"gametype":2,"currentdataset":"L6R1initial","L6R1initial":"1x000"})",
                              R"({"gametype":{},"currentdataset":7})"}) {
        Prefs::SetString("assessall", saved);
        Engine test(Engine::eLevelTest);
        EXPECT_EQ(finish(test, always), 5) << saved;
    }
    // A repeat that finds nothing left to ask.
    Prefs::SetInt("lastlvlcheckbucketlesson", 39);
    Prefs::SetString("assessallsave", R"({"gametype":2,"L6R1initial":"11111"})");
    Engine repeat(Engine::eLevelTest);
    EXPECT_EQ(finish(repeat, always), 5);
}

TEST_F(Assessment, TheRemediationListIsStoredWithItsLessonAndProgress) {
    const LogCapture quiet;
    begin(12);
    // Decodes afresh on each call, so every check sees the latest stored value.
    const auto stored = [] { return Common::DecodeBase64(PlayerData::props.at("ltremediation").toText()); };
    Remediation::OnRemediationList(R"({"phonemes":["sh","ar"],"vocabs":3,"words":["the"]})");
    // Progress gets one zero per list entry, so two phonemes give [0,0]. The vocabs value is a
    // number, not a list, and gets an empty array.
    EXPECT_EQ(stored(), R"({"phonemes":["sh","ar"],"vocabs":3,"words":["the"],"lesson":12,)"
                        R"("progress":{"phonemes":[0,0],"vocabs":[],"words":[0]}})");
    // An unusable reply, or one whose lists are empty, replaces the list stored above with an
    // empty string instead of keeping it.
    for (const char* reply : {"", "<html>", "[]", R"({"phonemes":[],"words":[]})"}) {
        Remediation::OnRemediationList(reply);
        EXPECT_EQ(stored(), "") << reply;
    }
    EXPECT_EQ(std::pair(Remediation::GetLesson("ir"), Remediation::GetLesson("SH")), std::pair(42, -1));
    EXPECT_EQ(Remediation::GetTeaching("a_e"), "08_cvce/teaching^a");
    EXPECT_THAT(Remediation::GetTeaching("zz"), IsEmpty());
    EXPECT_EQ(Remediation::GetSong("ones"), "27_sw_one_two_three_01a");
    EXPECT_EQ(Remediation::GetSong("said"), "20_sw_said_01a");
    EXPECT_EQ(Remediation::GetSong("would"), "70_sw_would_01a");
}

} // namespace
} // namespace blorvy::test
