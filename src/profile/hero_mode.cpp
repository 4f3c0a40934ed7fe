#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "profile/learner_hooks.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "profile/rescue_progress.h"

#include <fmt/core.h>

#include <algorithm>

namespace blorvy {
namespace {

using C = Curriculum;

constexpr int kLastLesson = DataSet::maxLessonLevel1stgrd;
constexpr int kMaxSteps = 100;

/// How long a mode usually takes, in seconds.
struct ModeTime {
    int mode, inPhonics, inAlphabet;
};

constexpr ModeTime kModeTimes[] = {
    {C::eCapital, 0, 314},          {C::eLowerCase, 0, 246},      {C::ePhoneme, 378, 0},
    {C::eWordBuilding, 780, 0},     {C::eRhyme, 212, 0},          {C::eWordRecognition, 587, 0},
    {C::eSentenceBuilding, 504, 0}, {C::eL2Vocabulary, 649, 0},   {C::eL2Exam, 169, 0},
    {C::eWorkbook, 575, 480},       {C::eSgcPictureWalk, 234, 0}, {C::eSgcWarmUp, 302, 0},
    {C::eLessonTest, 241, 335},     {C::eLevelTest, 335, 780},    {C::eStoryGameShow, 509, 509},
    {C::ePreLevelTest, 256, 374}};

int modeTime(int lesson, int mode) {
    if (isAlphabetLesson(lesson)) mode = valueOr(PlayerData::tfData, "lettermode").number().value_or(C::eCapital);
    const auto row = std::ranges::find(kModeTimes, mode, &ModeTime::mode);
    if (row == std::end(kModeTimes)) return 0;
    return isAlphabetLesson(lesson) ? row->inAlphabet : row->inPhonics;
}

HeroModeData following(HeroModeData at) {
    const auto inMode = [&at](int mode) { return HeroModeData{at.lesson, mode, at.half}; };
    switch (at.mode) {
    case C::ePhoneme: return inMode(C::eL2Vocabulary);
    case C::eL2Vocabulary: return inMode(C::eWordBuilding);
    case C::eWordBuilding: return inMode(at.half == 0 ? C::eWordRecognition : C::eRhyme);
    case C::eRhyme: return inMode(C::eWordRecognition);
    case C::eWordRecognition: return inMode(C::eL2Exam);
    case C::eL2Exam: return inMode(C::eSentenceBuilding);
    case C::eSentenceBuilding: return {at.lesson, at.half == 0 ? C::eWordBuilding : C::eWorkbook, 1};
    case C::eWorkbook: return inMode(C::eLessonTest);
    case C::eLessonTest: return inMode(C::eStoryGameShow);
    case C::eStoryGameShow: return inMode(C::eLevelTest);
    case C::eLevelTest: return inMode(C::ePreLevelTest);
    case C::ePreLevelTest: return {at.lesson + 1, C::ePhoneme, 0};
    default: return at;
    }
}

bool lacksMode(const HeroModeData& at) {
    const int flags = C::GetDataSet(at.lesson).Flags;
    const auto isFlagged = [flags](int bits) { return (flags & (bits | DataSet::eRFLesson)) != 0; };
    switch (at.mode) {
    case C::ePhoneme: return isFlagged(DataSet::eNoPhonemes);
    case C::eWordBuilding: return isFlagged(at.half == 0 ? DataSet::eNoWB1 : DataSet::eNoWB2);
    case C::eRhyme: return isFlagged(DataSet::eNoRhyming | DataSet::eNoAltRhyming);
    case C::eWordRecognition: return isFlagged(0);
    case C::eL2Vocabulary:
    case C::eL2Exam: return isFlagged(0) || !C::vocabularyModeEnabled;
    case C::eStoryGameShow: return C::IsStoryGameShowEnabled();
    default: return false;
    }
}

HeroModeData nextPlayed(HeroModeData at) {
    for (int moves = 0; moves < kMaxSteps && at.lesson <= kLastLesson; ++moves) {
        at = following(at);
        if (!lacksMode(at)) break;
    }
    return at;
}

bool isHeroStop(const HeroModeData& at) {
    if (at.mode == C::ePhoneme) return at.lesson < 3 || at.lesson > 20 || Prefs::GetInt("assesslevel") <= 3;
    return at.mode == C::eWordBuilding || at.mode == C::eRhyme || at.mode == C::eWordRecognition;
}

/// When and where a counter was restarted: game time, lesson, mode, half. Empty when it never was.
std::vector<int> counterOf(const std::string& name) {
    std::vector<int> fields;
    if (const std::string stored = Prefs::GetString("gt" + name); !stored.empty())
        for (const auto& field : text::split(stored, '^')) fields.push_back(text::toInt(field).value_or(0));
    return fields;
}

bool isBehindLearner(const HeroModeData& point) {
    if (point.lesson != PuxMain::GetLesson()) return point.lesson < PuxMain::GetLesson();
    const int index = PlayerData::getModeIdx(point.mode, point.half);
    return index != -1 && index < PlayerData::getModeIdx(-1, -1);
}

} // namespace

std::int64_t PlayerData::GetGameTime() {
    return gameTimeBase + (LearnerHooks::GetNewTimeStamp() - localTimeBase);
}

void PlayerData::GameTimeReset(const std::string& name) {
    Prefs::SetString("gt" + name, fmt::format("{}^{}^{}^{}", GetGameTime(), PuxMain::GetLesson(), PuxMain::GetModeI(),
                                              C::bookHalf - 1));
}

std::int64_t PlayerData::GameTimeElapsed(const std::string& name) {
    if (const auto counter = counterOf(name); !counter.empty() && GetGameTime() >= counter.front())
        return GetGameTime() - counter.front();
    GameTimeReset(name);
    return 0;
}

void PlayerData::rescueFinished() {
    Prefs::SetString("heromode", "");
    GameTimeReset("heroes");
}

bool PlayerData::IsHeroMode(int mode) {
    return (mode >= C::eCapital && mode <= C::eWordRecognition) || mode == C::eL2Vocabulary;
}

std::optional<HeroModeData> PlayerData::getRescueMode(int lesson, int mode, int half, double seconds) {
    if (lesson < 1 || lesson > kLastLesson) return std::nullopt;

    // Every step is taken to last as long as the first.
    const int stepTime = modeTime(lesson, mode);
    std::int64_t timeLeft = static_cast<std::int64_t>(seconds) + stepTime / 2;
    std::int64_t timeLeftAtStop = 0;
    std::optional<HeroModeData> stop;
    const auto isSettled = [&] { return timeLeft <= 0 && stop && static_cast<double>(timeLeftAtStop) <= seconds / 10; };

    HeroModeData at{lesson, mode, half};
    for (int steps = 0; steps < kMaxSteps && !isSettled(); ++steps) {
        timeLeft -= stepTime;
        if (isHeroStop(at)) {
            stop = at;
            timeLeftAtStop = timeLeft;
        }
        at = nextPlayed(at);
    }
    return stop;
}

void PlayerData::ABUIRefreshHero() {
    auto& point = ActivityBoardFlags::heromode;
    point.reset();
    const int lesson = PuxMain::GetLesson();
    if (lesson < 1 || lesson > kLastLesson || RescueProgress::getStatus() != RescueProgress::MODE_COSTUME) return;

    std::vector<int> counter = counterOf("heroes");
    if (counter.size() < 4 || counter[1] > lesson) {
        GameTimeReset("heroes");
        counter = counterOf("heroes");
    }
    const auto seconds = static_cast<double>(GetGameTime() + LocaleSettings::herosuittriggertime - counter[0]);
    point = getRescueMode(counter[1], counter[2], counter[3], seconds);

    if (point && isBehindLearner(*point)) point = HeroModeData{lesson, PuxMain::GetModeI(), C::bookHalf - 1};
    if (!point && lesson < kLastLesson) point = HeroModeData{lesson + 1, PuxMain::GetModeI(), C::bookHalf - 1};
    if (!point) return;
    point->show = true;
    Common::LogWarning("*********** heromode = " + point->ToString());
}

int PlayerData::getModeIdx(int mode, int half) {
    if (mode == -1) mode = PuxMain::GetModeI();
    if (half == -1) half = C::bookHalf - 1;
    const std::vector<int> list = getModeList(PuxMain::GetLesson());
    const int first = Common::indexOfi(list, mode);
    if (first == -1 || half != 1 || !holds(C::halfmodes, mode)) return first;

    const int firstStory = Common::indexOfi(list, C::eSentenceBuilding);
    const bool hasTwoHalves = Common::indexOfi(list, C::eSentenceBuilding, firstStory + 1) != -1;
    return hasTwoHalves ? Common::indexOfi(list, mode, firstStory + 1) : first;
}

std::vector<int> PlayerData::getModeList(int lesson) {
    if (!DataSet::isLessonFGC(lesson)) return {};
    if (lesson < 3) return {lesson};

    std::vector<int> list;
    if (C::GetDataSet(lesson).Flags & DataSet::eRFLesson) {
        list = {C::eSentenceBuilding};
    } else {
        for (const int mode : firstGradeModes()) {
            const int half = holds(list, C::eSentenceBuilding) ? 1 : 0;
            if (!lacksMode({lesson, mode, half})) list.push_back(mode);
        }
    }
    if (learnerHasWorkbook()) list.push_back(C::eWorkbook);
    list.push_back(C::eLessonTest);
    if (C::levelOf(lesson + 1) > C::levelOf(lesson)) {
        list.push_back(C::eLevelTest);
        if (lesson != kLastLesson) list.push_back(C::ePreLevelTest);
    }
    return list;
}

int PlayerData::countHeroSuits() {
    constexpr int kFirstSuit = 678, kLastSuit = 727;
    return static_cast<int>(std::ranges::count_if(
        inventory, [](const Item& item) { return item.catId >= kFirstSuit && item.catId <= kLastSuit; }));
}

} // namespace blorvy
