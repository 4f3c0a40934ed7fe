/*
 * Brings a learner's profile into a consistent state at sign-in, before play begins.
 * SetDataOnLogin settles language, lesson, mode, book half, outfit and sound in that order,
 * because later steps read what earlier ones wrote. finishReading restores the book half and game
 * time from a profile, and patchUserData repairs the position in the skill buckets. They share the
 * profile dictionary, the preferences and the global curriculum and language settings.
 */
#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "curriculum/qz_consts.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "foundation/locale.h"
#include "profile/catalog.h"
#include "profile/learner_hooks.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

#include <algorithm>

namespace blorvy {
namespace {

using C = Curriculum;

// Sign-in writes lesson and mode straight into the dictionary, so that no report goes out for them.

void placeInMode(int mode) {
    PlayerData::tfData["mode"] = mode;
}

// Goes back to the first book half but leaves the mode of the old lesson, so callers have to set
// or validate the mode afterwards.
void placeInLesson(int lesson) {
    PlayerData::tfData["lessonLevel"] = lesson;
    placeInBookHalf(1);
}

/// The target page is all that a saved profile says about the book half.
int savedBookHalf() {
    const auto page = valueOr(PlayerData::tfData, "targetPage").number();
    const auto pageCount = valueOr(PlayerData::tfData, "targetPageNum").number();
    // With 20 target pages, a target of page 10 means the first half and page 20 the second. When
    // either figure is missing, the first half is assumed.
    return page && pageCount && *page != *pageCount / 2 ? 2 : 1;
}

void startGameTime() {
    PlayerData::localTimeBase = LearnerHooks::GetNewTimeStamp();
    PlayerData::gameTimeBase = Prefs::GetInt("savedgametime");
}

void chooseLanguage(const PuxData& learner) {
    Common::Log("language = " + learner.language);
    // Judged by the learner's own language, not by the one the screens use: a Korean learner with
    // subtitles sees English texts and still gets vocabulary mode.
    C::vocabularyModeEnabled = learner.language != "en";
    LocaleSettings::ORIGINAL_LANGUAGE = learner.language;
    // Korean is English speech with subtitles.
    const bool isSubtitled = learner.language == "kr" && LocaleSettings::subtitlesEnabled;
    LocaleSettings::LANGUAGE = isSubtitled ? "en" : learner.language;
    // LANGUAGE must be set before this, as it selects the strings.
    Locale::GatherStrings(LocaleSettings::LANGUAGE);
    // The learner's own: a Korean learner's screens before the next sign-in are English with Korean captions.
    DevicePrefs::setString(LocaleSettings::LAST_LANGUAGE_KEY, learner.language);
}

/// A child who read the book to its end and then left would otherwise have to read it again.
void skipFinishedLessonCheck(const PuxData& learner) {
    if (PuxMain::GetModeI() != C::eLessonTest || learner.recordingEnabled) return;
    const int lesson = PuxMain::GetLesson();
    // The page last read counts only if it belongs to this lesson; otherwise nothing has been
    // read. With 20 target pages, 19 read pages leave the learner in the check and 20 move on.
    const int pagesRead = Prefs::GetInt("lstbooknum") == lesson ? Prefs::GetInt("lstbookpage") : 0;
    if (pagesRead < Prefs::GetInt("targetPageNum")) return;

    // The level test comes before the story game show, and both keep the lesson. Only without
    // either does the learner go on to the next lesson and its intro.
    if (PuxMain::LastLessonInThisLevel()) return placeInMode(C::eLevelTest);
    if (C::IsThisStoryGameShowLesson()) return placeInMode(C::eStoryGameShow);
    placeInLesson(lesson + 1);
    if (PlayerData::needLetterSounds())
        placeInMode(C::ePhoneme);
    else
        placeInMode(C::vocabularyModeEnabled ? C::eL2Vocabulary : C::eWordBuilding);
    Prefs::SetString("curanimscene", "movie_lesson_intro");
}

// An unknown lesson is logged and changes nothing.
void followTeacherTo(int lesson) {
    if (!DataSet::DataSets.contains(lesson))
        return Common::LogError(fmt::format("The teacher's lesson {} does not exist; the learner stays", lesson));

    // Read before placeInLesson overwrites it, since both reports need the old lesson.
    const int previous = PuxMain::GetLesson();
    LearnerHooks::SendReport(QZevent::EVENT_INFO, fmt::format("LESSONCHANGE_FROM_{}_TO_{}", previous, lesson));
    LearnerHooks::SendReport(QZevent::EVENT_CHANGEDLESSON, "", std::to_string(previous));
    placeInLesson(lesson);
    Prefs::SetInt("assesslevel", C::levelOf(lesson));
    // The bucket position and hits come from the place the learner is leaving.
    BucketData::clearBucketMode();
    BucketData::clearHits();
    // For a level above 3 the text stays, and upgradeOldProfile fills it in later if it is empty.
    if (C::levelOf(lesson) <= 3) Prefs::SetString("initassessed", "");
    // The teacher has placed the learner: a new one goes straight to the lesson, not to the placement test.
    Prefs::SetInt("introstate", std::max(Prefs::GetInt("introstate"), QZ_Consts::INTROSTATE_HOME));
    Common::LogWarning(fmt::format("******************* changelesson = {} targetPageNum = {}  targetPage = {} "
                                   "Curriculum.bookHalf = {}",
                                   lesson, Prefs::GetInt("targetPageNum"), Prefs::GetInt("targetPage"), C::bookHalf));
    // Comes last because the mode is still the one from the previous lesson.
    PlayerData::ValidateLessonMode(true);
}

// Profiles above level 3 get an assessment text if they have none. In an alphabet lesson saved
// with an older asset version, the lesson number is taken as the mode number, so lesson 2 would
// mean mode 2, "lowercase".
void upgradeOldProfile() {
    if (Prefs::GetInt("assesslevel") > 3 && Prefs::GetString("initassessed").empty())
        Prefs::SetString("initassessed", "3^6^13^6");
    const int lesson = PuxMain::GetLesson();
    if (isAlphabetLesson(lesson) && PlayerData::loadedAssetVersion < PlayerData::QZ_PLAYER_ASSET_VERSION)
        placeInMode(lesson);
}

// Falls back to the lesson check, or to the nearest mode the lesson can play, and starts it in the
// first book half.
void skipSwitchedOffWorkbook(const PuxData& learner) {
    if (PuxMain::GetModeI() != C::eWorkbook || learner.workbookEnabled || isPastLowerCaseAlphabet()) return;
    placeInMode(PuxMain::CheckModeValidity(PuxMain::GetLesson(), C::eLessonTest));
    placeInBookHalf(1);
}

// Needs the final lesson and mode, so it runs after the steps that can change them. A
// reinforcement lesson short of its last target page is moved to the second half before the half
// is derived.
void settleBookHalf() {
    const int lesson = PuxMain::GetLesson();
    if (C::GetDataSet(lesson).mIsReinforcementLesson && Prefs::GetInt("targetPage") < Prefs::GetInt("targetPageNum"))
        placeInBookHalf(2);
    C::bookHalf = savedBookHalf();
    Prefs::SetInt(fmt::format("bookhalf.{}", lesson), C::bookHalf);
    // Mode and half share one number: mode 4 is stored as 4 in the first half and as 104 in the
    // second.
    Prefs::SetInt(fmt::format("lessonprogress.{}", lesson), PuxMain::GetModeI() + 100 * (C::bookHalf - 1));
}

/// Takes off what the catalog no longer has, and dresses an avatar that is left with nothing on.
void checkOutfit() {
    // The loop below judges items by the catalog, so it has to be filled first.
    if (Catalog::CATALOG.empty()) Catalog::AddCatalogItems();
    for (Item& item : PlayerData::inventory)
        if (item.owner <= Item::OWNER_dog && !(item.active == 1 && Catalog::ItemExistsInCatalog(item.catId)))
            item.active = 0;

    if (Prefs::GetIntArray("PuxClothes").empty()) {
        const int sex = Prefs::GetInt("PuxSex");
        std::vector<int> outfit = PuxMain::defaultOutfit(sex);
        // The default outfit lists the top first; for a boy the bottom is put on first.
        if (sex == 1) std::ranges::reverse(outfit);
        for (const int id : outfit) {
            // An item already owned is put on again rather than added a second time.
            if (PlayerData::HasItem(id))
                PlayerData::SetActive(id, 1);
            else
                PlayerData::AddItem(id, 1, 1, Item::OWNER_pux);
        }
    }
    Prefs::SetInt("gotsex", 1);
}

// Settings are kept on the device per avatar. A stored volume of 80 becomes 0.8, and a missing one
// is full volume.
void loadAvatarSettings(const PuxData& learner) {
    const std::string avatar = std::to_string(PlayerData::GetPuxID());
    LocaleSettings::musicVolume = static_cast<float>(DevicePrefs::getInt(avatar + ".musicVolume", 100)) / 100;
    LocaleSettings::soundVolume = static_cast<float>(DevicePrefs::getInt(avatar + ".soundVolume", 100)) / 100;
    LocaleSettings::showSubtitles = false;
    if (!LocaleSettings::subtitlesEnabled) return;

    const bool isKorean = learner.language == "kr";
    const int show = DevicePrefs::getInt(avatar + ".showSubtitles", -1);
    // -1 means no choice was stored, and then Korean learners see subtitles and others do not. A
    // stored choice wins, with 1 as on.
    LocaleSettings::showSubtitles = show == -1 ? isKorean : show == 1;
    const std::string chosen = DevicePrefs::getString(avatar + ".subtitleLanguage");
    LocaleSettings::SUBTITLE_LANGUAGE = !chosen.empty() ? chosen : isKorean ? "kr" : "en";
}

// The bucket position is cleared first because clearBTSProps checks whether a bucket list remains.
void leaveBucketMode() {
    BucketData::clearBucketMode();
    PlayerData::clearBTSProps();
}

// Starts the current bucket over; its level and the list stay as they are.
void restartBucket() {
    BucketData::resetDatasetProgress();
    PuxMain::SetBucketGame(0);
}

/// The second grade's fixed runs of buckets do not belong in a stored list.
void removeFixedRun() {
    std::vector<int> list = PuxMain::GetBucketList();
    for (const auto& slot : BucketData::fixedslots) {
        const auto start = std::ranges::find(list, slot.front());
        const int length = static_cast<int>(slot.size());
        if (list.end() - start < length || !std::equal(slot.begin(), slot.end(), start)) continue;

        int level = PuxMain::GetBucketLevel();
        // Keeps the learner at the same bucket: with a run of three at positions 1 to 3, level 4
        // becomes 1. A level before the run is unchanged, and none falls below 0.
        if (level >= start - list.begin()) level = std::max(level - length, 0);
        list.erase(start, start + length);
        restartBucket();
        PuxMain::SetBucketList(list);
        PuxMain::SetBucketLevel(level);
        // Nothing is left to play when the run was at the end of the list or was the whole of it.
        if (level >= std::ssize(list)) leaveBucketMode();
        return;
    }
}

} // namespace

void PlayerData::patchUserData() {
    if (PuxMain::GetBucketLevel() >= 0 && !PuxMain::GetBucketList().empty()) {
        removeFixedRun();
        // Asked again because removeFixedRun may have emptied the list.
        if (!PuxMain::GetBucketList().empty()) {
            const BucketData* bucket = BucketData::getBucketByIndex();
            // A missing bucket or a game number past its last game cannot be resumed, so the
            // bucket starts over.
            if (!bucket || PuxMain::GetBucketGame() >= std::ssize(bucket->games)) restartBucket();
            if (BucketData::checkBucketList()) clearBTSProps();
        }
    }
    // Level and list belong together: a level without a list, or a list with level -1, ends bucket
    // mode.
    if ((PuxMain::GetBucketLevel() < 0) != PuxMain::GetBucketList().empty()) leaveBucketMode();
}

// Unless forced, this does nothing while "drilldown" is empty. The letter bucket text is kept as
// long as a bucket list exists.
void PlayerData::clearBTSProps(bool force) {
    if (!force && Prefs::GetString("drilldown").empty()) return;
    for (const char* key : {"assesslevelsave", "assesssettings", "assesslevelcheckstate", "drilldown"})
        Prefs::SetString(key, "");
    if (PuxMain::GetBucketList().empty()) Prefs::SetString("assesssletterbucket", "");
}

void PlayerData::finishReading() {
    // The stored targets belong to a book half: looking for those of the wrong half would replace them.
    C::bookHalf = savedBookHalf();
    HFWLesson.clear();
    if (PuxMain::GetLesson() <= DataSet::maxLessonLevel1stgrd) refreshHFWTargets();
    startGameTime();
}

// The order matters: the lesson check is skipped first so that a teacher's choice of lesson
// overrides its result, and the book half is settled only once lesson and mode are final.
void PlayerData::SetDataOnLogin() {
    // Without a selected profile, default settings are used together with the name already stored.
    const PuxData learner = selectedPuxData.value_or(PuxData{.name = GetPuxName()});
    C::AddDataSets();
    C::workbookEnabled = C::workbookEnabledOriginal = learner.workbookEnabled;
    chooseLanguage(learner);
    PuxMain::SetPuxName(learner.name);

    skipFinishedLessonCheck(learner);
    // 0 means that the teacher has not moved the learner.
    if (changedLesson != 0) followTeacherTo(changedLesson);
    C::PatchLetters();
    upgradeOldProfile();
    FixLessonAndMode();
    skipSwitchedOffWorkbook(learner);
    settleBookHalf();
    refreshHFWTargets();
    Common::LogWarning(fmt::format("lesson = {} mode = {}", PuxMain::GetLesson(), PuxMain::GetModeI()));

    checkOutfit();
    // Clears what an earlier learner may have left on the activity board and in the story
    // selection.
    ActivityBoardFlags::rewardTime = 0;
    ActivityBoardFlags::rewardTimeElapsed = false;
    ActivityBoardFlags::boardType = 0;
    StorySelectionFlags::storySelect = false;
    loadAvatarSettings(learner);
    gameCounter = 0;
    startGameTime(); // a new learner has no profile to read
}

// Lesson, mode, language and outfit are not touched here; only the book half is refreshed.
void PlayerData::SetDataOnOfflineLogin() {
    C::refreshBookHalf(PuxMain::GetLesson());
}

} // namespace blorvy
