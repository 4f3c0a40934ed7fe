#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "flow/resumable_films.h"
#include "foundation/basics.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/content_loader.h"
#include "server/session.h"
#include "startup/login.h"

#include <fmt/core.h>

#include <algorithm>

namespace blorvy {
namespace {

/// Values of the profile's "introstate".
constexpr int kChoosingDog = 10, kBeingPlaced = 20, kPastIntro = 30;
constexpr int kLastLetterLesson = 2, kLastSublesson = 8;

std::string assessment() {
    PoolFlags::IsAssessment = true;
    PoolFlags::IsBucket = false;
    return "assessment";
}

std::string backToSchoolAssessment(const std::string& drilldown) {
    if (drilldown == "0") Prefs::SetString("assesssletterbucket", "");
    PlayerData::Set("drilldown", "1");
    PoolFlags::IsBtS = true;
    return assessment();
}

/// In the alphabet lessons, those of the current group of letters only.
std::vector<CurriculumData> recordsInPlay(int lesson, int mode) {
    auto records = Curriculum::GetAllCurriculumData(lesson, mode);
    if (lesson > kLastLetterLesson) return records;
    const std::string steps = Curriculum::GetSublessonModes();
    std::erase_if(records, [&](const CurriculumData& record) {
        return record.Data.size() != 1 || Common::IsNumeric(record.Data) || !text::contains(steps, record.Data);
    });
    return records;
}

std::string whereLessonWasLeft(int lesson, int mode) {
    const auto records = recordsInPlay(lesson, mode);
    const auto all = [&](bool (CurriculumData::*flag)() const) {
        return std::all_of(records.begin(), records.end(), std::mem_fn(flag));
    };
    using Item = CurriculumData;
    if (lesson <= kLastLetterLesson) {
        const bool isGroupDone =
            all(&Item::IsWorkbook) && all(&Item::IsLessonTest) && all(&Item::IsTrophied) && all(&Item::IsGameShow);
        // The last letters end with the checks of the level (the capitals' with the check before the small letters
        // too), which are over before the film.
        const bool isLastGroup = Curriculum::GetSublesson() >= kLastSublesson;
        const bool areChecksOver = all(&Item::IsLevelTest) && (lesson != 1 || all(&Item::IsPreLevelTest));
        if (isGroupDone && !all(&Item::IsTransition) && (!isLastGroup || areChecksOver))
            return isLastGroup ? "movie_trans_from_lowercase_2" : "movie_trans_sublesson";
        // Painting takes a letter's own trophy away until the reward room gives it back (`IsPainted` would need the
        // trophy, and `IsTrophied` also counts the other modes' trophies, so that pair could never send anyone).
        const bool trophied = std::ranges::all_of(records, [](const Item& letter) { return letter.Trophied; });
        if (all(&Item::IsPainted2) && !trophied) return "Rewardroom";
    }
    // By the mode's own flags: the plain ones would also count the word-building reward that comes with every earned
    // letter, sound or word, and so never bring back an award that was cut short. The vocabulary exam has none.
    const auto inMode = [&](bool (CurriculumData::*flag)(int) const) {
        return std::ranges::all_of(records, [&](const Item& item) { return (item.*flag)(mode); });
    };
    if (mode != Curriculum::eL2Exam && inMode(&Item::IsLearned) && !inMode(&Item::IsRewardedIn)) return "movie_award";
    const std::string film = Prefs::GetString("curanimscene");
    return isResumableFilm(film) ? film : "ActivityBoard";
}

std::string sceneOfPlacedLearner(int lesson, int mode) {
    if (!PlayerData::Get("eoystartlevel").toText().empty()) {
        PoolFlags::IsEoY = true;
        return assessment();
    }
    if (const std::string drilldown = PlayerData::Get("drilldown").toText(); !drilldown.empty() && drilldown != "2")
        return backToSchoolAssessment(drilldown);
    AB::SetAssetBundle(lesson);
    return whereLessonWasLeft(lesson, mode);
}

std::string sceneOfNewLearner(int introState, int lesson) {
    AB::SetAssetBundle(introState >= kPastIntro ? lesson : 0);
    if (introState >= kPastIntro) return "ActivityBoard";
    if (introState == kChoosingDog) return "movie_select_dog";
    if (introState != kBeingPlaced && Prefs::GetInt("assessmentindex") < 1) return "movie_gameintro";
    return assessment();
}

} // namespace

void Login::LoadSceneOnLogin() {
    Duvazuz::EnableAFKCheck(true);
    const int storedLesson = Prefs::GetInt("lvl_actual");
    const int lesson = PlayerData::Get("lessonLevel").toInt();
    if (!PlayerData::tfData.contains("mode")) Common::LogWarning("NO mode in tfData!");
    const int storedMode = valueOr(PlayerData::tfData, "mode", 1).toInt();
    const int mode = Curriculum::IsModeValid(storedMode) ? storedMode : 0;
    Prefs::SetInt(fmt::format("lvl_{}_mode", lesson), mode);
    PuxMain::SetLesson(lesson);

    const int introState = PlayerData::Get("introstate").toInt();
    const bool isPlaced = introState >= kPastIntro && storedLesson != 0;
    Common::ChangeScene(isPlaced ? sceneOfPlacedLearner(lesson, mode) : sceneOfNewLearner(introState, lesson));
}

} // namespace blorvy
