/*
 * Turns the test engine's verdicts into states of the pool's state machine and, at the end, into
 * profile settings and a new scene. Each answer passes through answered(), which records it, asks
 * for a result and then goes on, moves to the next section or calls endTest(). From there an end
 * state, chosen by the kind of test, waits for the coach to fall silent before its handler passes
 * the course step, starts skill buckets or hands over a new lesson. The outcome stays in mTest,
 * where the closing methods read it after the last verdict.
 */
#include "assessment/section_flow.h"

#include "buckets/bucket_data.h"
#include "coach/coach.h"
#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "foundation/basics.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "profile/qz_event.h"
#include "server/content_loader.h"
#include "server/session.h"

#include <fmt/format.h>

#include <algorithm>

namespace blorvy {
namespace {

using Result = AssessmentQuestManager::Result;

/// The level indexes that have prompts of their own.
constexpr int kSoftSoundsLevel = 9, kEndingsLevel = 12, kApostropheLevel = 13;
constexpr int kLastLesson = DataSet::maxLessonLevel1stgrd;

Curriculum& course() {
    return *Curriculum::The;
}

/// Levels 3 and 9 are tested in halves: 0 and 1 are those of level 3, 2 and 3 those of level 9.
std::optional<int> halfOfLevel(int lesson) {
    // The index carries the level too, since index / 2 is 0 for level 3 and 1 for level 9. Lesson
    // 15 gives 1, lesson 55 gives 3, and lesson 30 lies in no range and gives nullopt.
    constexpr std::pair<int, int> kHalves[] = {{3, 12}, {13, 20}, {47, 50}, {51, 58}};
    for (int half = 0; half < std::ssize(kHalves); ++half)
        if (lesson >= kHalves[half].first && lesson <= kHalves[half].second) return half;
    return std::nullopt;
}

// Compares by half where both lessons lie in the same halved level, otherwise by curriculum level.
// Lessons 5 and 15 are halves 0 and 1 of level 3, so they differ in stage; lessons 5 and 55 belong
// to different halved levels and reach the second comparison.
bool isSameStage(int one, int other) {
    const auto first = halfOfLevel(one), second = halfOfLevel(other);
    if (first && second && *first / 2 == *second / 2) return first == second;
    return DataSet::ofLesson(one).CurriculumLevel == DataSet::ofLesson(other).CurriculumLevel;
}

/// Builds a bucket for each list of weak letters, and puts these in front.
std::vector<int> withLetterBuckets(std::vector<int> ids) {
    const auto lists = weakLetters();
    // Counting down while inserting at the front leaves the letter buckets in ascending order:
    // with lists 0 and 2 filled, ids starts with SB_CAPITAL, SB_CAPITAL + 2. The sum relies on
    // consecutive ids in the order of weakLetters().
    for (int list = 2; list >= 0; --list) {
        if (lists[list].empty()) continue;
        const int id = BucketData::SB_CAPITAL + list;
        ids.insert(ids.begin(), id);
        if (id == BucketData::SB_LETTERSOUNDS)
            BucketData::createLetterSoundBucket(lists[list]);
        else
            BucketData::createLetterBucket(id == BucketData::SB_CAPITAL, lists[list]);
    }
    return ids;
}

} // namespace

SectionFlow::SectionFlow(Pool& owner, AssessmentQuestManager::GameType type) : TestFlow(owner), mTest(type) {
    // Does nothing while the figure climbs or the coach talks, so the ending cuts off neither.
    on("levelcheckend", [this] {
        if (isSettled()) endLevelTest();
    });
    on("prelevelcheckend", [this] {
        if (isSettled()) endPreLevelTest();
    });
    on("feedback_bts", [this] {
        for (const char* clip : {"Cch_pool_30", "SIO-Assess-1C4", "Flea_pool_58", "Cch_pool_22", "Flea_pool_42"})
            coach().Say(clip);
        State.goTo("end_bts");
    });
    on("end_bts", [this] {
        if (!coach().IsTalking()) ExitBtS();
    });
    on("theendwait", [this] {
        if (!coach().IsTalking() && !board().MoneyAnim) recordHandOff();
    });
    on("theend", [this] { openNewLesson(); });
}

// Reads the current section instead of starting at zero, so a section taken up half answered shows
// its earlier score.
void SectionFlow::countLevel() {
    const StatisticObject counts = mTest.GetCurrentDataSet().getStatistic();
    RightAnswers = counts.good;
    WrongAnswers = counts.wrong;
    goal = counts.all;
}

void SectionFlow::ask() {
    const AssessmentDataSet& section = mTest.GetCurrentDataSet();
    // Part 2 uses clip 1. The first part of this level meets none of the conditions here and gets
    // the standard question.
    if (section.assessLevel == kSoftSoundsLevel && !section.getIsFirstpart())
        return coach().Say(fmt::format("new_assessment_level8_{}", section.part - 1));
    if (section.assessLevel == kEndingsLevel) {
        coach().Say("new_assessment_level10_" + pool.Target);
    } else if (section.assessLevel == kApostropheLevel) {
        // The clips are numbered from 1, five to a part and ten to a round: index 3 in part 2 of
        // the second round is 10 + 5 + 3 + 1 = 19.
        const int before = (section.isSecRound ? 10 : 0) + 5 * (section.part - 1);
        coach().Say(fmt::format("new_assessment_level11_{}", before + section.getTargetsindex() + 1));
    } else {
        return TestFlow::ask();
    }
    board().SetImage(pool.Target, 1, -1, 1);
}

void SectionFlow::answered(bool right) {
    // The answer must be recorded before GetSectionState() counts it. The log reads the finished
    // section, so it has to come before SetNextDataset() makes another one current.
    mTest.SetSectionState(right);
    const Result result = mTest.GetSectionState();
    if (result != Result::NextQuestion) {
        const StatisticObject counts = mTest.GetCurrentDataSet().getStatistic();
        log::info("The test section {} ends with {} right and {} wrong of {}{}", mTest.GetCurrentDataSet().name,
                  counts.good, counts.wrong, counts.all, result == Result::NextSection ? "" : "; the test is over");
    }
    switch (result) {
    case Result::NextQuestion: return State.goTo("waitingforcoach");
    case Result::NextSection: State.goTo("divinglevel"); return mTest.SetNextDataset();
    case Result::Stopped:
    case Result::Finished: return endTest();
    }
}

void SectionFlow::endTest() {
    // reset() is const and leaves the hand-off and the weak buckets in place for the closing
    // methods.
    mTest.reset();
    if (Pool::IsLevelCheck)
        State.goTo("levelcheckend");
    else if (Pool::IsPreLevelCheck)
        State.goTo("prelevelcheckend");
    else if (Pool::IsBtS || Pool::IsEoY)
        State.goTo("feedback_bts");
    else
        endPlacement();
    // Runs after endPlacement() has moved the course, so a placement stores the new lesson and the
    // other tests the lesson that still stands.
    Prefs::SetString("feedbacklesson", std::to_string(course().Lesson));
}

/// The child knows the lesson's sounds but not its words.
bool SectionFlow::startsInSecondMode() const {
    const int lesson = mTest.returnlessonlevel();
    return (lesson == 3 || lesson == 13) && mTest.returnlevel() == Curriculum::eWordRecognition;
}

// Writes a preference besides returning a mode. startsInSecondMode() judges the test's hand-off,
// not the argument, so the argument has to be the hand-off lesson, as in takeHandOff().
std::string SectionFlow::getModeFromLessonlevel(int lesson) const {
    if (lesson > kLastLesson) return "picturewalk";
    if (startsInSecondMode()) Prefs::SetInt("assesslevel", 4);
    return PuxMain::GetMode(PuxMain::getModeList(lesson).at(startsInSecondMode() ? 1 : 0));
}

void SectionFlow::takeHandOff() {
    Prefs::SetString("lcrec", "0.0"); // or the studio would take the new book's lines for recorded
    // The mode is derived from the lesson and saved under it, so the lesson is set first.
    course().Lesson = mTest.returnlessonlevel();
    mode() = getModeFromLessonlevel(course().Lesson);
    PuxMain::SaveLessonMode(course().Lesson, mode());
    log::info("The test places the learner in lesson {}, mode {}", course().Lesson, mode());
}

void SectionFlow::endPlacement() {
    Prefs::SetString("initassessed",
                     startsInSecondMode() ? fmt::format("{}^{}", mTest.returnlessonlevel(), mTest.returnlevel()) : "");
    takeHandOff();
    coach().Say("pause1sec", false);
    Duvazuz::SendReport(QZevent::EVENT_ASSESSED);
    State.goTo("theendwait");
}

void SectionFlow::recordHandOff() {
    const int lesson = course().Lesson;
    Prefs::SetInt("assessed", 1);
    Prefs::SetInt("asmlesson", lesson);
    // The maximum keeps a learner who is already further on from being set back.
    Prefs::SetInt("introstate", std::max(Prefs::GetInt("introstate"), QZ_Consts::INTROSTATE_HOME));
    // A learner who needs no letter sounds skips that mode. This can change what takeHandOff()
    // saved, hence the second SaveLessonMode().
    if (mode() == "phoneme" && !PlayerData::needLetterSounds())
        mode() = Curriculum::vocabularyModeEnabled ? "vocabulary" : "wordbuilding";
    PuxMain::SaveLessonMode(lesson, mode());
    Prefs::SetInt("LessonSelectScreen", lesson - 1);
    Prefs::SetInt("LessonSelectYOffset", 0);
    Duvazuz::SaveAssetNow();
    State.goTo("theend");
}

void SectionFlow::openNewLesson() {
    if (course().Lesson > kLastLesson) return signOutGraduate();
    State.reset("none");
    // If this stayed set, TestFlow::choose() could start a placement at the next visit to the
    // pool.
    Pool::IsAssessment = false;
    AB::SetAssetBundle(course().Lesson);
    Common::ChangeScene("movie_lesson_intro");
}

void SectionFlow::signOutGraduate() {
    log::info("Level 70, quitting: the learner has passed the last lesson and is signed out");
    State.reset("none");
    LoginFlags::cameFromAssessment = true;
    Duvazuz::ChangeLessonLearned();
}

void SectionFlow::passStep(const std::string& step) {
    mode() = step;
    course().Increase("", step);
}

void SectionFlow::startBuckets(const std::vector<int>& ids) {
    PuxMain::SetBucketList(ids);
    // Level, progress and game go back to the start, so that the new list begins with its first
    // bucket.
    BucketData::setLevel(0);
    BucketData::resetDatasetProgress();
    BucketData::setGame(0);
    State.reset("none");
    LoaderSceneFlags::mTargetScene = "ActivityBoard";
    scene::load("LoaderScene");
}

void SectionFlow::endLevelTest() {
    const int lesson = PlayerData::Get("lessonLevel").toInt();
    const std::vector<int> weak = withLetterBuckets(mTest.getBucket());
    // The stored lesson marks that the buckets were already given. Weak skills at lesson 28 store
    // 28 and start the buckets; the engine then takes the next level test there for the repeat,
    // and at its end the numbers match, so the learner passes on whatever is still weak.
    if (!weak.empty() && Prefs::GetInt("lastlvlcheckbucketlesson") != lesson) {
        Prefs::SetInt("lastlvlcheckbucketlesson", lesson);
        return startBuckets(weak);
    }
    Prefs::SetString("assesssletterbucket", "");
    // No repeat follows, and a copy that stayed would keep out that of a later level.
    Prefs::SetString("assessallsave", "");
    passStep("levelcheck");
    PuxMain::GetLesson() == kLastLesson ? signOutGraduate() : leave();
}

void SectionFlow::endPreLevelTest() {
    // From lesson 10, a finding of 11 is the normal step, while 12 moves the learner there at
    // once.
    if (mTest.returnlessonlevel() > PuxMain::GetLesson() + 1) {
        takeHandOff();
        return State.goTo("theend");
    }
    passStep("prelevelcheck");
    leave();
}

void SectionFlow::ExitBtS() {
    const int found = mTest.returnlessonlevel(), current = Prefs::GetInt("lvl_actual");
    if (startsInSecondMode()) Prefs::SetInt("assesslevel", 4);
    Prefs::SetString("eoystartlevel", "");
    Prefs::SetString("drilldown", "");
    // Letter buckets are built only when back to school found a lower lesson, since
    // withLetterBuckets() creates them as it lists them.
    std::vector<int> weak = Pool::IsBtS && found < current ? withLetterBuckets(mTest.getBucket()) : mTest.getBucket();

    if (found > current) {
        BucketData::clearBucketMode();
        takeHandOff();
        coach().Say("pause1sec", false);
        State.goTo("theendwait");
    } else if (isSameStage(found, current) || weak.empty()) {
        leave();
    } else {
        const std::vector<int> planned = PuxMain::GetBucketList();
        // Clamping keeps the iterator sum within the list. With planned buckets 7, 8, 9 and level
        // 1, the weak ones come first, then 8 and 9; 7 is dropped.
        const int reached = std::clamp(PuxMain::GetBucketLevel(), 0, static_cast<int>(planned.size()));
        weak.insert(weak.end(), planned.begin() + reached, planned.end());
        Prefs::SetString("btriggerer", "BTS");
        Prefs::SetString("drilldown", "2");
        startBuckets(weak);
    }
    // Reached from all three branches: after takeHandOff() it stores the new lesson, otherwise the
    // one the learner keeps.
    Prefs::SetInt("asmlesson", course().Lesson);
    Duvazuz::SendReport(QZevent::EVENT_ASSESSED);
}

} // namespace blorvy
