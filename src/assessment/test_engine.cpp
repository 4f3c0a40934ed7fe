/*
 * Picks a starting section for the kind of test, judges the current section after each answer and
 * follows its links up or down until a lesson is found. The caller records an answer with
 * SetSectionState(), asks GetSectionState() for the result and calls SetNextDataset() on
 * NextSection. GetSectionState() leaves its verdict in mSectionState, which the bucket check may
 * overrule and SetNextDataset() uses to choose the link. mFirst marks the starting section, and
 * comparing mCurrent with it tells whether the test has risen or fallen back.
 */
#include "assessment/test_engine.h"

#include "curriculum/tables.h"
#include "engine/text.h"
#include "profile/player_data.h"
#include "profile/prefs.h"

#include <algorithm>
#include <stdexcept>

namespace blorvy {
namespace {

using Engine = AssessmentQuestManager;

// Both are shares of all questions in the section: of 5 questions, 4 right pass, and 2 wrong end a
// pre-level section early.
constexpr float kPassShare = 0.8f, kGiveUpShare = 0.4f;

// By level index.
constexpr std::array lessonends{0, 1, 2, 12, 20, 28, 31, 39, 42, 46, 50, 58, 66, 69};
/// The end-of-year test takes the halves of levels 3 and 9 together.
constexpr std::array kEndOfYearLessonEnds{0, 1, 2, 20, 20, 28, 31, 39, 42, 46, 58, 58, 66, 69};
constexpr std::array cAssessLevelToID{"L1R1initial",  "L1R1initial",  "L2R1initial",  "L3aR1initial",  "L3bP1R1initial",
                                      "L4R1initial",  "L5R1initial",  "L6R1initial",  "L7R1initial",   "L8P1R1initial",
                                      "L9aR1initial", "L9bR1initial", "L10R1initial", "L11P1R1initial"};
/// From level index 5 on, a level test starts like any other.
constexpr std::array leveltestIDs{"L1R1leveltest", "L1R1leveltest", "L2R1leveltest", "L3aR1levletest", "L3bleveltest"};
// The last level index with an entry in leveltestIDs, and the last whose first part asks for
// letters or sounds.
constexpr int kLevel3b = 4;

// Has no entries for the second halves of levels 3 and 9, so its positions are not level indexes.
// chooseEndOfYearStart() finds the position by the section's assessLevel.
constexpr std::array eoyIDs{"L1R1initial",   "L1R1initial",  "L2R1initial",  "L3aR1initial",
                            "L4R1initial",   "L5R1initial",  "L6R1initial",  "L7R1initial",
                            "L8P1R1initial", "L9aR1initial", "L10R1initial", "L11P1R1initial"};
/// The level index at which the placement starts, by the parent's rating of the child's reading.
constexpr std::array kPlacementStarts{1, 1, 3, 4, 8, 10};

template <class Table>
auto nearestEntry(const Table& table, int index) {
    // An index outside the table takes the first or last entry, so callers may pass level - 1 or
    // level + 1 unchecked. The table must not be empty.
    return table[std::clamp(index, 0, static_cast<int>(table.size()) - 1)];
}

template <class Table>
int levelOfLesson(const Table& ends, int lesson) {
    // Finds the first level whose last lesson is not below this one: in lessonends, lesson 15
    // passes 12 and stops at 20, index 4. A lesson after the last end gives the table's size, one
    // past its indexes. Where an end occurs twice the first index wins, so lesson 15 gives 3 in
    // the end-of-year table.
    return static_cast<int>(std::ranges::lower_bound(ends, lesson) - ends.begin());
}

void storeWeakLetters(const std::array<std::string, 3>& lists) {
    // weakLetters() splits this form again, so no entry may contain a colon. Two missed capitals
    // and nothing else give "M^K::".
    Prefs::SetString("assesssletterbucket", lists[0] + ":" + lists[1] + ":" + lists[2]);
}

bool reachesPassMark(const StatisticObject& counts) {
    return static_cast<float>(counts.good) / static_cast<float>(counts.all) >= kPassShare;
}

} // namespace

std::array<std::string, 3> weakLetters() {
    auto lists = text::split(Prefs::GetString("assesssletterbucket"), ':');
    // Fills up with empty lists, so that the three indexes exist even when fewer parts were
    // stored.
    lists.resize(3);
    return {lists[0], lists[1], lists[2]};
}

Engine::AssessmentQuestManager(GameType type) : mGameType(type), mDataSets(Section::readAll()) {
    const int lesson = Prefs::GetInt("lvl_actual");
    // Both pointers, like those from find(), point into mDataSets, so the vector must not grow or
    // be replaced while they are in use.
    mFirst = mCurrent = &GetDataSet(chooseStart(lesson));
    if (type != eLessonTest) LoadGameState();
    mIsSecLevelTest = type == eLevelTest && lesson == Prefs::GetInt("lastlvlcheckbucketlesson");
    // Only a repeated level test without a run under way goes further: it takes over the answers
    // left by the first test and saves them as its own run.
    if (!mIsSecLevelTest || !Prefs::GetString("assessall").empty()) return;
    LoadSavedGameState();
    SaveGameState();
}

std::string Engine::chooseStart(int lesson) {
    const int level = levelOfLesson(lessonends, lesson);
    switch (mGameType) {
    case eAssessment: {
        const int rating = PlayerData::selectedPuxData ? PlayerData::selectedPuxData->readingSelfAssessment : 1;
        return cAssessLevelToID[nearestEntry(kPlacementStarts, rating)];
    }
    case eLevelTest: return level <= kLevel3b ? leveltestIDs[level] : nearestEntry(cAssessLevelToID, level);
    // Starts one level above the learner's: lesson 20 is level index 4, so entry 5, "L4R1initial",
    // opens the test.
    case ePreLevelTest: return nearestEntry(cAssessLevelToID, level + 1);
    // Starts one level below. For a learner at level index 5 that is the second half of level 3,
    // entered by a section of its own instead of the table's.
    case eBtS: return level - 1 == kLevel3b ? "L3bP2R1initial" : nearestEntry(cAssessLevelToID, level - 1);
    case eEoY: return chooseEndOfYearStart(lesson);
    case eLessonTest: break;
    }
    return cAssessLevelToID.front();
}

std::string Engine::chooseEndOfYearStart(int lesson) {
    // Needed beyond this choice: afterFail() lets a test that started lower continue until it
    // reaches this level.
    mPuxCurrentAssesslevel = levelOfLesson(kEndOfYearLessonEnds, lesson);
    const auto own = std::ranges::find_if(
        eoyIDs, [this](const char* name) { return GetDataSet(name).assessLevel >= mPuxCurrentAssesslevel; });
    // The stored start level can only lower the start. If no section reaches the learner's level,
    // own is the end of the array, which nearestEntry() brings back to the last entry.
    return nearestEntry(eoyIDs, std::min(static_cast<int>(own - eoyIDs.begin()), Prefs::GetInt("eoystartlevel")));
}

AssessmentDataSet* Engine::find(const std::string& name) {
    const auto section = std::ranges::find(mDataSets, name, &Section::name);
    return section == mDataSets.end() ? nullptr : &*section;
}

AssessmentDataSet& Engine::GetDataSet(const std::string& name) {
    if (Section* section = find(name)) return *section;
    throw std::runtime_error("There is no test section \"" + name + "\"");
}

std::string Engine::getCurrentModeName() const {
    constexpr std::array kModes{"capital", "lowercase", "phoneme"};
    const auto list = weakLetterList();
    return list ? kModes[*list] : "wordrecognition";
}

std::optional<size_t> Engine::weakLetterList() const {
    if (assesslevel() > kLevel3b || !mCurrent->getIsFirstpart()) return std::nullopt;
    // Level indexes 0 and 1 give list 0, capitals; 2 gives list 1, lower-case letters; 3 and 4
    // give list 2, sounds.
    return std::clamp(assesslevel(), 1, 3) - 1;
}

void Engine::SetSectionState(bool goodanswer) {
    // In a lesson test a wrong answer is not entered in the section.
    if (goodanswer || !isLessonTest()) mCurrent->OnTargetClick(goodanswer);
    const auto list = weakLetterList();
    if (goodanswer || !list || !(checksBuckets() || mGameType == eEoY)) return;
    auto lists = weakLetters();
    lists[*list] += (lists[*list].empty() ? "" : "^") + mCurrent->currentTarget();
    storeWeakLetters(lists);
}

bool Engine::isBelowStart() const {
    // Pairs compare by level first and by part only within a level: from a start at (4, 2),
    // section (4, 1) is below and (5, 1) is not.
    return std::pair(assesslevel(), mCurrent->part) < std::pair(mFirst->assessLevel, mFirst->part);
}

const std::string& Engine::wrongLink() const {
    return isBelowStart() ? mCurrent->nextWrongDatasetBackId(linkType()) : mCurrent->nextWrongDatasetId(linkType());
}

bool Engine::staysOnLevel(const std::string& link) {
    const Section* next = find(link);
    return mCurrent->isSecRound || !next || next->assessLevel == assesslevel();
}

std::string Engine::skipAnswered(std::string name) {
    // Stops at the first section with open questions or at a name that find() does not know, which
    // the caller has to check. Complete sections must not link in a circle, or the loop would not
    // end.
    for (const Section* section = find(name); section && section->allanswered(); section = find(name))
        name = section->nextGoodDatasetId(eLevelTest);
    return name;
}

Engine::Verdict Engine::judge() const {
    const StatisticObject counts = mCurrent->getStatistic();
    if (counts.answered == counts.all) return reachesPassMark(counts) ? Verdict::Passed : Verdict::Failed;
    // Before the last answer only a pre-level test can be decided: 2 wrong of 5 reach 0.4 and fail
    // it with questions still open.
    const bool isHopeless = static_cast<float>(counts.wrong) / static_cast<float>(counts.all) >= kGiveUpShare;
    return isPreLevelTest() && isHopeless ? Verdict::Failed : Verdict::Open;
}

Engine::Result Engine::GetSectionState() {
    // Saving before judging stores the latest answer whichever way the method returns.
    SaveGameState();
    mSectionState = judge();
    if (mSectionState == Verdict::Open) return Result::NextQuestion;
    const bool sameNext = checksBuckets() && staysOnLevel(wrongLink());
    // Has to run before the verdict is read below, as it may rewrite mSectionState.
    const bool mayRetry = !checksBuckets() || judgeByBuckets(sameNext);
    return mSectionState == Verdict::Passed ? afterPass(sameNext) : afterFail(mayRetry);
}

/// Lets the buckets, and on the starting level its other parts, overrule the verdict. False when a fail is final.
bool Engine::judgeByBuckets(bool sameNext) {
    // Where the section has buckets, their finding replaces the share of right answers.
    if (const BucketCheck check = setBucet(*mCurrent); check != BucketCheck::NoBuckets)
        mSectionState = check == BucketCheck::Sound ? Verdict::Passed : Verdict::Failed;
    const bool failed = mSectionState != Verdict::Passed;
    if (isBelowStart() || assesslevel() != mFirst->assessLevel) return true;
    if ((sameNext && !mCurrent->isSecRound && failed) || mCurrent->parts == 1) return true;
    // On a starting level with several parts, a part that ends failed counts as passed until the
    // last, so that the later parts are still asked; then getLevelState() judges them together. If
    // part 1 of two was weak and part 2 passes, the level fails and the method returns false,
    // because the weakness lies in another part than the one a retry would repeat.
    mSectionState = !mCurrent->lastpart() || getLevelState() ? Verdict::Passed : Verdict::Failed;
    return !mCurrent->lastpart() || failed;
}

Engine::Result Engine::afterPass(bool sameNext) {
    mHandOff = mCurrent->onPass;
    std::string next = mCurrent->nextGoodDatasetId(mGameType);
    if (mIsSecLevelTest) next = skipAnswered(next);
    // Passing the first round forgives the letters missed in it, so they lead to no letter bucket.
    if (const auto list = weakLetterList(); list && firsttry()) {
        auto lists = weakLetters();
        lists[*list].clear();
        storeWeakLetters(lists);
    }
    if (!find(next) || (isLevelTest() && mCurrent->lastpart())) return Result::Finished;
    if (isPlacingUpwards() && !mCurrent->isSecRound && sameNext) {
        mCurrent->reset();
        SaveGameState();
    }
    // A test that has fallen back is looking for a section the learner can pass, so such a pass
    // ends it with that section's onPass as the hand-off.
    const bool foundLevel = (isInitialAssess() || isBtS()) && isBelowStart();
    return foundLevel ? Result::Stopped : Result::NextSection;
}

Engine::Result Engine::afterFail(bool mayRetry) {
    mHandOff = mCurrent->onFail;
    const std::string next = mIsSecLevelTest ? skipAnswered(mCurrent->nextWrongDatasetId(eLevelTest)) : wrongLink();
    const bool hasSecondRound = !mCurrent->isSecRound && staysOnLevel(next);
    const bool onStartLevel = assesslevel() == mFirst->assessLevel;
    const bool onStartPart = onStartLevel && mCurrent->part == mFirst->part;
    // A fail leads on to a permitted second round, or further while the test is below its start.
    // It also does so on the starting part and, for back to school, on the whole starting level,
    // because the learner's lesson may lie lower.
    const bool goesOn = (hasSecondRound && mayRetry) || isBelowStart() || (onStartLevel && isBtS()) ||
                        (onStartPart && !(mGameType == eEoY && mCurrent->lastpart()));
    if (!goesOn) {
        // An end-of-year test that started early goes on past failed sections until it reaches the
        // learner's own level.
        const bool isBelowOwnLevel = mGameType == eEoY && assesslevel() < mPuxCurrentAssesslevel;
        return isBelowOwnLevel && find(next) ? Result::NextSection : Result::Stopped;
    }
    if (isPlacingUpwards() && hasSecondRound) {
        mCurrent->reset();
        SaveGameState();
    }
    const bool isDeadEnd =
        !find(wrongLink()) || (mIsSecLevelTest && (!find(next) || !find(skipAnswered(mCurrent->name))));
    return isDeadEnd ? Result::Stopped : Result::NextSection;
}

void Engine::SetNextDataset() {
    if (mSectionState == Verdict::Open) return;
    std::string next = mCurrent->nextGoodDatasetId(mGameType);
    if (mSectionState == Verdict::Failed)
        next = assesslevel() < mFirst->assessLevel ? mCurrent->nextWrongDatasetBackId(linkType())
                                                   : mCurrent->nextWrongDatasetId(linkType());
    // GetDataSet() throws on a link that ends the test, so this step belongs after a NextSection
    // result.
    mCurrent = &GetDataSet(mIsSecLevelTest ? skipAnswered(next) : next);
    // A repeat keeps the answers of the first test, which lets skipAnswered() pass over complete
    // sections. Other tests ask the section afresh.
    if (!mIsSecLevelTest) mCurrent->reset();
    SaveGameState();
}

Engine::BucketCheck Engine::setBucet(const Section& section) {
    if (section.buckets.empty()) return BucketCheck::NoBuckets;
    const Section* linked = find(section.linkedSection);
    // The linked section's answers come first, so the entries of buckets are counted from the
    // start of that section.
    const std::string answers = (linked ? linked->answerstring() : "") + section.answerstring();

    struct Tally {
        int id, good = 0, total = 0;
    };
    std::vector<Tally> tallies;
    for (size_t i = 0; i < std::min(answers.size(), section.buckets.size()); ++i)
        for (const int id : section.buckets[i]) {
            auto tally = std::ranges::find(tallies, id, &Tally::id);
            // insert() may move the elements, so the iterator it returns has to replace the old
            // one.
            if (tally == tallies.end()) tally = tallies.insert(tally, {id});
            // A '1' is right, a '0' stays out of the total, and any other mark counts as wrong.
            tally->good += answers[i] == '1';
            tally->total += answers[i] != '0';
        }

    BucketCheck check = BucketCheck::Sound;
    for (const auto& [id, good, total] : tallies) {
        // One miss is allowed: 2 right of 3 is sound, while 1 of 3 or 3 of 5 is weak. A skill with
        // another total is not judged, and id 0 is skipped.
        const bool isWeak = id != 0 && (total == 3 || total == 5) && total - good > 1;
        if (!isWeak) continue;
        check = BucketCheck::Weak;
        if (!listHolds(mNeddBucket, id)) mNeddBucket.push_back(id);
    }
    return check;
}

bool Engine::getLevelState() {
    bool passed = true;
    // Carries on after a weak section, because setBucet() also collects the weak skills of those
    // that follow.
    for (const Section& section : mDataSets) {
        if (section.assessLevel != assesslevel() || !section.allanswered()) continue;
        if (isPlacingUpwards() ? !reachesPassMark(section.getStatistic()) : setBucet(section) == BucketCheck::Weak)
            passed = false;
    }
    return passed;
}

std::string Engine::getSimilar(const std::string& phonem) {
    constexpr std::string_view kPairs = "MNmnKCkcvb";
    const size_t at = phonem.size() == 1 ? kPairs.find(phonem) : kPairs.npos;
    // The partners in kPairs differ in the last bit of their index, so ^ 1 swaps them: C at 5
    // gives K at 4, and v at 8 gives b at 9.
    return at == kPairs.npos ? "" : std::string(1, kPairs[at ^ 1]);
}

} // namespace blorvy
