/*
 * Decides which buttons the board offers at the learner's place in the course. Tables of rules
 * pair an activity with a slot and two predicates, one for whether it is shown and one for whether
 * it is active. offersAt picks the table by board and walks it in order; in bucket mode the id of
 * the current game selects a single activity instead of the activity table. Some predicates also
 * read the board's static state, the learner's data or stored preferences, so the same place can
 * give other offers later.
 */
#include "hub/board/activities.h"

#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "engine/microphone.h"
#include "hub/activity_board.h"
#include "profile/player_data.h"
#include "profile/prefs.h"

#include <algorithm>
#include <span>

namespace blorvy::hub {
namespace {

using C = Curriculum;
using Board = activityboard;
using Place = const LessonPlace&;
using enum Activity::Entry;

constexpr int kLastLessonWithoutSightWords = 12;

// When a button is shown

bool always(Place) {
    return true;
}

bool isPractice(Place place) {
    constexpr int kOtherModes[] = {C::eSentenceBuilding, C::eWorkbook,      C::eLessonTest,
                                   C::eLevelTest,        C::eStoryGameShow, C::ePreLevelTest};
    // The range runs from the painting step to the pre-level check and depends on the order of
    // their values.
    const bool isOtherStep = place.step() >= LessonPlace::kPainting && place.step() <= LessonPlace::kPreLevelCheck;
    return !std::ranges::count(kOtherModes, place.mode_int) && !isOtherStep && !place.onlySGS;
}

/// The first lesson teaches the capital letters, and its pool shows one.
bool isCapitalsPractice(Place place) {
    return isPractice(place) && place.lesson == 1;
}

template <int mode, char step = -1>
bool isAt(Place place) {
    return place.mode_int == mode || place.step() == step;
}

template <char step>
bool isAtStep(Place place) {
    return place.step() == step;
}

bool isSightWordStory(Place place) {
    // Lesson 12 still has the story bot alone; from lesson 13 the dance and the blimp join it.
    return place.mode_int == C::eSentenceBuilding && place.lesson > kLastLessonWithoutSightWords;
}

bool isGameShow(Place place) {
    return place.mode_int == C::eStoryGameShow || place.onlySGS;
}

bool isRecording(Place place) {
    // Asked at every step, so the profile is read only for the book's step.
    if (place.mode_int != C::eLessonTest) return false;
    // A page counts only for this lesson's own book: page 9 stored for book 7 reads as 0 in lesson
    // 8, which falls short of a target of 5.
    const int pageRead = Prefs::GetInt("lstbooknum") == place.lesson ? Prefs::GetInt("lstbookpage") : 0;
    const bool mayRecord = PlayerData::selectedPuxData && PlayerData::selectedPuxData->recordingEnabled;
    return pageRead >= Prefs::GetInt("targetPageNum") && mayRecord && microphone::isPresent();
}

bool isBookCheck(Place place) {
    // The exact opposite of isRecording within this mode, so one of the two buttons takes slot 0
    // and never both.
    return place.mode_int == C::eLessonTest && !isRecording(place);
}

bool hasWordPop(Place place) {
    return C::vocabularyModeEnabled && place.lesson > 2;
}

// When it is active

bool PoolActivity(Place place) {
    // The level tests stay active even after the lesson is learned.
    return place.mode_int == C::eLevelTest || place.mode_int == C::ePreLevelTest || !place.mLessonLearned;
}

bool SnowBoardActivity(Place place) {
    return !place.mLessonLearned && place.mode_int != C::eL2Exam;
}

bool BounceActivity(Place place) {
    return SnowBoardActivity(place) && place.mode_int != C::eL2Vocabulary;
}

bool StoryBotActivity(Place place) {
    // Without a task the story bot opens in either mode, because the dance and the blimp both need
    // one.
    return !place.mLessonLearned && (Board::StoryMode == "normal" || !Board::HFWtask);
}

// The kind is a prefix, so the task "hfwdancewrong" counts as a dance too, and RefreshHFW keeps
// StoryMode at "blimp" for it. The task must be tested before its gmode is read.
bool isSightWordTask(Place place, std::string_view kind) {
    return !place.mLessonLearned && Board::StoryMode == "blimp" && !PlayerData::HFWLesson.empty() && Board::HFWtask &&
           Board::HFWtask->gmode.starts_with(kind);
}

bool HFWBlimpActivity(Place place) {
    return isSightWordTask(place, "hfwblimp");
}

bool HFWDanceActivity(Place place) {
    return isSightWordTask(place, "hfwdance");
}

bool SGSActivity(Place place) {
    // On the reward board this goes by the lesson, up to 2. Elsewhere it goes by onlySGS, so a
    // place that merely has the game show's mode shows the button inactive.
    return Board::boardType == Board::kRewards ? place.lesson <= 2 : place.onlySGS;
}

struct Rule {
    int slot;
    Activity activity;
    bool (*isShown)(Place);
    bool (*isActive)(Place); ///< null for a button that has no inactive look
};

// Shared by both tables, in slot 0 of the activities and slot 2 of the rewards.
constexpr Activity kGameShow{"game show", "gfx/sgs_n", "", Carousel};

// clang-format off
constexpr Rule kActivityBoard[] = {
    {0, {"pool", "gfx/pool_capital", "assessment", Practice}, isCapitalsPractice, PoolActivity},
    {0, {"pool", "gfx/pool", "assessment", Practice}, isPractice, PoolActivity},
    {1, {"bounce", "gfx/motion_n", "MotionReading"}, isPractice, BounceActivity},
    {2, {"snowboard", "gfx/snowboard", "Snowboard"}, isPractice, SnowBoardActivity},
    {3, {"dog run", "gfx/dogparkrace_n", "dogrun"}, isPractice, SnowBoardActivity},
    {4, {"four square", "gfx/foursquare_n", "foursquare"}, isPractice, SnowBoardActivity},
    {5, {"go-kart", "gfx/race_cars_n", "gokart_02"}, isPractice, SnowBoardActivity},
    {6, {"bike", "gfx/biking_n", "bicyclegame"}, isPractice, SnowBoardActivity},
    {0, {"story bot", "gfx/storybot", "movie_storybot_pump", Story}, isAt<C::eSentenceBuilding>, StoryBotActivity},
    {1, {"dance", "gfx/dance_n", "DanceStudio", WordDance}, isSightWordStory, HFWDanceActivity},
    {2, {"blimp", "gfx/blimp_n", "Blimp", Story}, isSightWordStory, HFWBlimpActivity},
    {0, {"alphabet bot", "gfx/alphabetbot_n", "draw_letter"}, isAtStep<LessonPlace::kPainting>, nullptr},
    {0, {"workbook", "gfx/activity_workbook_n", "Workbook"}, isAt<C::eWorkbook, LessonPlace::kWorkbook>, always},
    {0, kGameShow, isGameShow, SGSActivity},
    {0, {"pre-level check", "gfx/prelevelcheck_n", "assessment", Test},
        isAt<C::ePreLevelTest, LessonPlace::kPreLevelCheck>, PoolActivity},
    {0, {"level check", "gfx/levelcheck_n", "assessment", Test},
        isAt<C::eLevelTest, LessonPlace::kLevelCheck>, PoolActivity},
    {0, {"lesson check", "gfx/lessoncheck_n", "Rewardroom", BookCheck}, isBookCheck, nullptr},
    {0, {"recording", "gfx/record_n", "Recording_fgc"}, isRecording, nullptr},
    {0, {"letter check", "gfx/lessoncheck2_n", "assessment"}, isAtStep<LessonPlace::kLetterCheck>, nullptr},
};

constexpr Rule kRewardBoard[] = {
    {0, {"shop", "gfx/puxshop_n", "PuxHome"}, always, always},
    {1, {"reward room", "gfx/bookreading", "Rewardroom", RoomVisit}, always, always},
    {2, kGameShow, always, SGSActivity},
    {3, {"dance", "gfx/dance_n", "DanceStudio", FreeDance}, always, always},
    {4, {"word pop", "gfx/wordpop_n", "wordpop"}, hasWordPop, always},
};

constexpr Activity kBucketPool{"pool", "gfx/pool", "assessment", Bucket};

/// By the id of the bucket's game.
constexpr std::pair<std::string_view, Activity> kBucketGames[] = {
    {"502", kBucketPool}, {"503", kBucketPool}, {"509", kBucketPool}, {"513", kBucketPool}, {"514", kBucketPool},
    {"504", {"teaching", "gfx/teachinglesson", "Teaching", Plain, "Teaching lesson"}},
    {"507", {"pumping", "gfx/pumpinglesson", "Teaching", Plain, "Pumping lesson"}},
    {"508", {"interactive", "gfx/interactivelesson", "Teaching", Plain, "Interactive lesson"}},
    {"511", {"painting", "gfx/paintinglesson", "Paint", Plain, "Painting lesson"}},
    {"506", {"dance", "gfx/dance_n", "DanceStudio"}},
    {"510", {"word wall", "gfx/cleartheboard", "Cleartheboard"}},
};
// clang-format on

void bucketOffers(std::vector<Offer>& offers) {
    // With no current game, or an id that isn't in the table, nothing is offered.
    const BucketGameObject* game = BucketData::currentGame();
    for (const auto& [id, activity] : kBucketGames)
        if (game && game->id == id) return offers.push_back({.activity = activity});
}

void offersBy(std::span<const Rule> rules, Place place, bool busy, std::vector<Offer>& offers) {
    // In lesson 1 both pool rules hold, and the capitals row wins slot 0 by coming first, so it
    // must stay above the general one.
    for (const Rule& rule : rules) {
        // Of two buttons in one slot, the first is the one that a tap would reach.
        if (!rule.isShown(place) || std::ranges::count(offers, rule.slot, &Offer::slot)) continue;
        const bool isOpen = !rule.isActive || rule.isActive(place);
        // Busy clears the third value but not the fourth: an active workbook then gives false and
        // true. A rule without isActive, such as the lesson check, keeps true in both.
        offers.push_back({rule.slot, rule.activity, isOpen && !(busy && rule.isActive), isOpen});
    }
}

} // namespace

void offersAt(Place place, bool busy, std::vector<Offer>& offers) {
    // Slots left over from the last call would block the rules of this one.
    offers.clear();
    if (Board::boardType == Board::kStorySelection) return;
    if (Board::boardType == Board::kRewards) return offersBy(kRewardBoard, place, busy, offers);
    // Asked after the rewards, so that board keeps its own table in bucket mode too.
    if (place.isBucketMode) return bucketOffers(offers);
    offersBy(kActivityBoard, place, busy, offers);
}

} // namespace blorvy::hub
