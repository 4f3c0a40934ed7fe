/*
 * Keeps the learner's place in the curriculum, the bucket state, coins and clothes, mostly as thin
 * access to profile keys through `Prefs`. Lesson and mode belong together: the current lesson
 * picks the key under which its mode is stored, and a mode is fitted to the lesson before it is
 * saved. One table translates between mode numbers and names. Coins, clothes and the entered
 * module also have static copies, which are reset when the learner's lifetime ends.
 */
#include "profile/pux_main.h"

#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "flow/calls.h"
#include "flow/demo_mark.h"
#include "flow/lifetime.h"
#include "foundation/common.h"
#include "foundation/feedback.h"
#include "profile/catalog.h"
#include "profile/learner_hooks.h"
#include "profile/player_data.h"
#include "profile/prefs.h"

#include <fmt/core.h>

#include <algorithm>

namespace blorvy {
namespace {

using C = Curriculum;

struct ModeName {
    int number;
    const char* name;
    const char* displayName;
};

constexpr ModeName kModes[] = {{C::eCapital, "capital", "Uppercase letters"},
                               {C::eLowerCase, "lowercase", "Lowercase letters"},
                               {C::ePhoneme, "phoneme", "Letter sounds"},
                               {C::eWordBuilding, "wordbuilding", "Word building"},
                               {C::eRhyme, "rhyme", "Rhyming"},
                               {C::eWordRecognition, "wordrecognition", "Word matching"},
                               {C::eSentenceBuilding, "story", "Story building"},
                               {C::eL2Vocabulary, "vocabulary", "Vocabulary"},
                               {C::eL2Exam, "vocabularyexam", "Vocabulary Exam"},
                               {C::eWorkbook, "workbook", "Guided practice"},
                               {C::eSgcPictureWalk, "picturewalk", ""},
                               {C::eLessonTest, "lessoncheck", "Lesson check"},
                               {C::eLevelTest, "levelcheck", "Level check"},
                               {C::eStoryGameShow, "storygameshow", "Story Game Show"},
                               {C::ePreLevelTest, "prelevelcheck", "Pre-level check"}};

// An unknown number gets empty strings rather than null pointers, so callers can turn either name
// into a `std::string` without a check.
ModeName namesOf(int mode) {
    const auto row = std::ranges::find(kModes, mode, &ModeName::number);
    return row == std::end(kModes) ? ModeName{mode, "", ""} : *row;
}

// Gives each lesson a key of its own: the mode of lesson 7 is kept under "lvl_7_mode".
std::string modeKey(int lesson) {
    return fmt::format("lvl_{}_mode", lesson);
}

/// Keeps the letter modes in the alphabet lessons and out of the others.
int modeOfLessonKind(int lesson, int mode) {
    if (lesson == 0) return 0;
    // From lesson 3 on, a mode below `ePhoneme` is raised to it.
    if (lesson >= 3) return std::max(mode, C::ePhoneme);
    // In lessons 1 and 2 the phoneme mode becomes the lesson's own number, and a lower mode is
    // raised to that number: lesson 2 with mode 0 gives 2.
    return mode == C::ePhoneme ? lesson : std::max(mode, lesson);
}

std::vector<int> modesOfBook(const DataSet& lesson) {
    if (lesson.mIsReinforcementLesson) {
        // Word recognition needs words of its own, so a reinforcement lesson without them keeps
        // story building alone.
        if (lesson.WordsWordRecognition.empty()) return {C::eSentenceBuilding};
        return {C::eWordRecognition, C::eSentenceBuilding};
    }
    // This is a local list, so the flags below can strike modes out for one lesson; the remaining
    // ones keep their order.
    std::vector<int> modes = firstGradeModes();
    if (lesson.Flags & DataSet::eNoPhonemes) std::erase(modes, C::ePhoneme);
    if (lesson.Flags & DataSet::eNoRhyming) std::erase(modes, C::eRhyme);
    return modes;
}

// The module goes too: the next learner's first report must not close a module that another child entered.
const ResetAtEndOf kReset{Lifetime::Learner, [] {
                              PuxMain::Module.clear();
                              PuxMain::mCoinNum = 0;
                              PuxMain::mPuxName.clear();
                              PuxMain::mShowPuxName = true;
                              // -1 means not read yet and makes `AddDefaultSet` fetch "PuxSex"
                              // again. The two clothes lists must be empty as well, or the next
                              // learner would keep the previous outfit instead of getting a
                              // default one.
                              PuxMain::mSex = -1;
                              PuxMain::mClothesOnPux.clear();
                              PuxMain::mPuxClothes.clear();
                          }};

} // namespace

int PuxMain::GetLesson() {
    return Prefs::GetInt("lvl_actual");
}

bool PuxMain::SetLesson(int lesson) {
    // A negative lesson is refused before anything is written.
    return lesson >= 0 && Prefs::SetInt("lvl_actual", lesson);
}

int PuxMain::GetMode(const std::string& name) {
    const auto row = std::ranges::find(kModes, name, &ModeName::name);
    // `SaveLessonMode` relies on this -1 to refuse a name that is not in the table.
    return row == std::end(kModes) ? -1 : row->number;
}

std::string PuxMain::GetMode(int mode) {
    return namesOf(mode).name;
}

int PuxMain::CheckModeValidity(int lesson, int mode) {
    const DataSet& record = C::GetDataSet(lesson);
    mode = modeOfLessonKind(lesson, mode);
    // The mode has already been fitted to the kind of lesson, so one that was just raised to
    // `ePhoneme` is also replaced here when the lesson has no sounds.
    if (mode == C::ePhoneme && record.PhonemeArray.empty())
        mode = C::vocabularyModeEnabled ? C::eL2Vocabulary : C::eWordBuilding;
    else if (mode == C::eWordBuilding && !C::IsModeInThisHalf("wordbuilding"))
        mode = C::bookHalf == 1 ? C::eWordRecognition : C::eRhyme;
    // The rhyme check comes last because the step above can itself choose rhyming. Word building
    // outside its half becomes `eRhyme` when `bookHalf` is not 1, and without rhyme roots that
    // becomes word recognition.
    return mode == C::eRhyme && record.RhymeRoots.empty() ? C::eWordRecognition : mode;
}

std::string PuxMain::CheckModeValidity(int lesson, const std::string& mode) {
    // An unknown name enters as -1 and is fitted to the lesson like a low mode, whereas
    // `SaveLessonMode` refuses it.
    return GetMode(CheckModeValidity(lesson, GetMode(mode)));
}

bool PuxMain::SaveLessonMode(int lesson, int mode) {
    // The lesson is stored before the mode is looked at, so a call that then returns false for its
    // mode may already have moved the learner.
    SetLesson(lesson);
    if (mode < 0) {
        Common::Log(fmt::format("SaveLessonMode() failed! - lesson : {} mode : {}", lesson, mode));
        return false;
    }
    // What is stored is the fitted mode, which can differ from the one asked for; the log line
    // shows the stored one.
    const int valid = CheckModeValidity(lesson, mode);
    Common::Log(fmt::format("SaveLessonMode() succeeded - lesson : {} mode : {}", lesson, valid));
    return Prefs::SetInt(modeKey(lesson), valid);
}

bool PuxMain::SaveLessonMode(int lesson, const std::string& mode) {
    return SaveLessonMode(lesson, GetMode(mode));
}

int PuxMain::GetModeI() {
    return Prefs::GetInt(modeKey(GetLesson()));
}

std::string PuxMain::GetModeS() {
    return GetMode(GetModeI());
}

std::string PuxMain::GetActualLessonModeString(int lesson) {
    return GetMode(Prefs::GetInt(modeKey(lesson)));
}

int PuxMain::GetActualLessonModeInt(int lesson) {
    // Lower stored modes, including the 0 read from a value that is no number, are lifted to
    // `ePhoneme`; the string variant above gives the name of the stored mode unchanged.
    return std::max(Prefs::GetInt(modeKey(lesson)), C::ePhoneme);
}

std::string PuxMain::GetModeDisplayName() {
    return isPastLowerCaseAlphabet() ? "Simple Word Building" : namesOf(GetModeI()).displayName;
}

std::vector<int> PuxMain::getModeList(int lesson) {
    // An alphabet lesson has one mode, numbered like the lesson itself, which agrees with
    // `modeOfLessonKind`.
    if (isAlphabetLesson(lesson)) return {lesson};
    if (!DataSet::isLessonFGC(lesson)) return {};

    std::vector<int> modes = modesOfBook(C::GetDataSet(lesson));
    if (learnerHasWorkbook()) modes.push_back(C::eWorkbook);
    modes.push_back(C::eLessonTest);
    // The asked lesson decides, not the current one: the placement asks for the lesson it is about to place in.
    if (C::IsThisStoryGameShowLesson(lesson)) {
        // The game show takes precedence: a lesson that has one gets no level check, even if it
        // also ends a level.
        modes.push_back(C::eStoryGameShow);
    } else if (LastLessonInThisLevel(lesson)) {
        modes.push_back(C::eLevelTest);
        // The last first-grade lesson gets the level check without a pre-level check after it.
        if (lesson != DataSet::maxLessonLevel1stgrd) modes.push_back(C::ePreLevelTest);
    }
    return modes;
}

bool PuxMain::LastLessonInThisLevel(int lesson) {
    // The levels differ in length, so their last lessons are listed: one runs from 13 to 20,
    // another only from 29 to 31.
    return holds(std::array{1, 2, 12, 20, 28, 31, 39, 42, 46, 50, 58, 66, 69}, lesson);
}

bool PuxMain::CheckRewardTime(const std::string& lastMode, const std::string& nextMode) {
    // Reward time falls due on leaving word building or story building for a different, named
    // mode, from lesson 3 on. Going from "story" to "story" or to an empty name does not count.
    const bool isDue = GetLesson() > 2 && (lastMode == "wordbuilding" || lastMode == "story") && nextMode != lastMode &&
                       !nextMode.empty();
    if (isDue) calls::addRewardTime();
    return isDue;
}

void PuxMain::SetRewardTime(int milliseconds) {
    Prefs::SetInt("rewardTime", milliseconds);
}

int PuxMain::GetRewardTime() {
    return Prefs::GetInt("rewardTime");
}

void PuxMain::SetBucketLevel(int level) {
    Prefs::SetInt("bucketLevel", level);
}

int PuxMain::GetBucketLevel() {
    return Prefs::GetInt("bucketLevel");
}

void PuxMain::SetBucketGame(int game) {
    Prefs::SetInt("bucketGame", game);
}

int PuxMain::GetBucketGame() {
    return Prefs::GetInt("bucketGame");
}

void PuxMain::SetBucketDataSet(int dataset) {
    Prefs::SetInt("bucketDataset", dataset);
}

int PuxMain::GetBucketDataSet() {
    return Prefs::GetInt("bucketDataset");
}

void PuxMain::SetBucketTransitionLevel(int lesson) {
    Prefs::SetInt("bucketTransitionLesson", lesson);
}

int PuxMain::GetBucketTransitionLevel() {
    return Prefs::GetInt("bucketTransitionLesson");
}

void PuxMain::SetBucketList(const std::vector<int>& ids) {
    // `SetIntArray` refuses an empty list and leaves the old one stored, so the key is deleted to
    // make the bucket list really empty.
    if (!Prefs::SetIntArray("bucketList", ids)) Prefs::DeleteKey("bucketList");
}

std::vector<int> PuxMain::GetBucketList() {
    return Prefs::GetIntArray("bucketList");
}

void PuxMain::SetBucketWords(const std::string& words) {
    Prefs::SetString("bucketWords", words);
}

std::string PuxMain::GetBucketWords() {
    return Prefs::GetString("bucketWords");
}

void PuxMain::EntersModule(const std::string& module) {
    Common::LogWarning("-------------- EntersModule(" + module + ")");
    // Counting comes before the early return, so entering the same game again still raises the
    // counter although no report is sent.
    if (Feedback::CountsAsModule(module)) ++PlayerData::gameCounter;
    if (module.empty() || module == Module) return;

    // The exit report must go out before `Module` is overwritten and before `exited` is cleared,
    // since it needs the old name and the flag that tells "QUIT" from "COMPLETED". With no earlier
    // module there is nothing to close.
    if (!Module.empty())
        LearnerHooks::SendReport(QZevent::EVENT_EXITSMODULE, Module, LoaderSceneFlags::exited ? "QUIT" : "COMPLETED");
    Module = module;
    LearnerHooks::SendReport(QZevent::EVENT_ENTERSMODULE, module);
    LoaderSceneFlags::exited = false;
}

bool PuxMain::AddCoin(int coins) {
    mCoinNum = Prefs::GetInt("Coins");
    // A negative stored count is treated as 0, so -5 plus 3 gives 3. Spending passes a negative
    // amount: 10 coins less 12 would be -2, so the call returns false and the stored count stays.
    const int total = std::max(mCoinNum, 0) + coins;
    if (total < 0) return false;
    SetCoin(total);
    if (coins > 0) Common::PlaySFX("effects/Coin_Collect_01");
    return true;
}

void PuxMain::SetCoin(int coins) {
    mCoinNum = coins;
    Prefs::SetInt("Coins", coins);
}

std::string PuxMain::GetPuxName() {
    return Prefs::GetString("PuxName");
}

void PuxMain::SetPuxName(const std::string& name) {
    Prefs::SetString("PuxName", name);
}

std::vector<int> PuxMain::defaultOutfit(int sex) {
    std::vector<int> ids;
    // Garments that the catalogue does not list are skipped, so the outfit may have fewer than two
    // pieces.
    for (const char* key : sex == 1 ? std::array{"tshirt01", "pants01"} : std::array{"trikoball", "skirtwhite"})
        if (const auto found = Catalog::catalogIds.find(key); found != Catalog::catalogIds.end())
            ids.push_back(found->second);
    return ids;
}

void PuxMain::AddDefaultSet() {
    // The catalogue has to be filled first, because `defaultOutfit` finds its ids there.
    if (Catalog::CATALOG.empty()) Catalog::AddCatalogItems();
    if (mSex == -1) mSex = Prefs::GetInt("PuxSex");
    // Both lists must be empty, so a learner who owns clothes but wears none is not dressed again.
    if (mClothesOnPux.empty() && mPuxClothes.empty()) mClothesOnPux = mPuxClothes = defaultOutfit(mSex);
    Prefs::SetIntArray("PuxClothes", mClothesOnPux);
    Prefs::SetIntArray("Inventory", mPuxClothes);
}

bool PuxMain::GetDemoMode() {
    // A mark in either the login's email or the avatar's name is enough.
    return hasDemoMark(LearnerHooks::email()) || hasDemoMark(GetPuxName());
}

} // namespace blorvy
