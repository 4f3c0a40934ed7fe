/*
 * Moves the learner to another lesson, after a finished lesson or an assessment, and takes in the
 * server's answer about mastered words. After a finished lesson, its work is cleared, the next
 * lesson's book half and first mode are chosen and stored in Prefs, and the scene changes last,
 * once this state is complete. A learner who has finished the last lesson is logged out instead.
 */
#include "curriculum/curriculum.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/calls.h"
#include "foundation/basics.h"
#include "profile/answer_count.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/content_loader.h"
#include "server/login_state.h"
#include "server/replies.h"
#include "server/session.h"
#include "server/state.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace blorvy {
namespace {

constexpr int kPagesInBook = 8;

void graduate() {
    const int beyond = server::kLastLesson + 1;
    log::info("Lesson = {}, quitting...", beyond);
    Prefs::SetInt("lvl_actual", beyond);
    Prefs::SetInt(fmt::format("lvl_{}_mode", beyond), Curriculum::eSgcPictureWalk);
    // Tells the start screen who has outgrown the lessons; LoginState::RefreshPuxData shows that
    // learner one grade higher. The id is noted before the log-out.
    LoginState::lessonNotSupported = true;
    LoginState::lessonNotSupportedPuxId = PlayerData::GetPuxID();
    Duvazuz::SendNormalLogOut(true);
}

void clearWorkOf(int lesson) {
    Prefs::SetString("ltestl1l2", "");
    Curriculum::SetWorkbookData(0);
    Prefs::SetInt("sbre", 0);
    Prefs::SetString("lcrec", "0.0");
    Prefs::SetInt("lstbooknum", 0);
    Prefs::SetInt("lstbookpage", 1);
    ActivityBoardFlags::boardType = 0;
    StorySelectionFlags::storySelect = false;
    PlayerData::DebugClearProgress(lesson, false);
}

/// Every word has been played, and none of them is learned.
bool isPastWordRecognition(const DataSet& lesson) {
    // An empty word list counts as past, since no word speaks against it.
    for (const std::string& word : lesson.WordsWordRecognition) {
        if (Prefs::GetString("curriculum.wordrecognition." + word).empty()) return false;
        if (Curriculum::storedRecord("wordrecognition", word).IsLearned(Curriculum::eWordRecognition)) return false;
    }
    return true;
}

int enterFirstMode(int lesson) {
    const DataSet& data = Curriculum::GetDataSet(lesson);
    // The check may return another mode than the one asked for, so the tests below look at its
    // result.
    const int mode = PuxMain::CheckModeValidity(lesson, data.mIsReinforcementLesson ? Curriculum::eWordRecognition
                                                                                    : Curriculum::ePhoneme);
    if (mode == Curriculum::ePhoneme && !PlayerData::needLetterSounds()) {
        // A learner who needs no letter sounds skips this mode, and a true answer is entered for
        // it in its place.
        AnswerCount::GetInstance().AddAnswer(lesson, Curriculum::ePhoneme, true);
        return Curriculum::vocabularyModeEnabled ? Curriculum::eL2Vocabulary : Curriculum::eWordBuilding;
    }
    if (mode == Curriculum::eWordRecognition && data.mIsReinforcementLesson && isPastWordRecognition(data))
        return PuxMain::CheckModeValidity(lesson, Curriculum::eSentenceBuilding);
    return mode;
}

} // namespace

void Duvazuz::ChangeLessonLearned() {
    // Must come before enterFirstMode, whose answer for the skipped phoneme mode would otherwise
    // be wiped.
    AnswerCount::GetInstance().Reset();
    const int finished = PlayerData::Get("lessonLevel").toInt();
    if (finished >= server::kLastLesson) return graduate();
    clearWorkOf(finished);

    const int lesson = finished + 1;
    const int half = Curriculum::GetDataSet(lesson).mIsReinforcementLesson ? 2 : 1;
    Curriculum::bookHalf = half;
    // The page at the end of the half: 1 * 8 / 2 = 4 for a normal lesson, 2 * 8 / 2 = 8 for a
    // reinforcement lesson.
    Prefs::SetInt("targetPage", half * kPagesInBook / 2);
    Prefs::SetInt("targetPageNum", kPagesInBook);
    Prefs::SetInt(fmt::format("bookhalf.{}", lesson), half);
    PuxMain::SetLesson(lesson);
    const int mode = enterFirstMode(lesson);
    calls::resetVocabExam();
    Prefs::SetInt(fmt::format("lvl_{}_mode", lesson), mode);
    AB::SetAssetBundle(lesson);
    Common::ChangeScene("movie_lesson_intro");
}

void Duvazuz::ChangeLessonAfterAssessment() {
    const int lesson = text::toInt(PlayerData::Get("assesscomplet").toText()).value_or(1);
    // Lesson 0 is entered below but not stored as the learner's level. Text that is not a number
    // counts as lesson 1.
    if (lesson != 0 && lesson != PlayerData::Get("lessonLevel").toInt()) PlayerData::Set("lessonLevel", lesson);
    PuxMain::SetLesson(lesson);
    AB::SetAssetBundle(lesson);
    Common::ChangeScene("ActivityBoard");
}

void Duvazuz::SetCurAnimScene() {
    Prefs::SetString("curanimscene", scene::name());
    SaveAssetNow();
}

void server::GotMastered(const wire::Json* answer) {
    // Without a usable answer the words are loaded by PlayerData itself.
    if (!answer || wire::integerMember(*answer, "status") != 0 || !answer->contains("words"))
        return PlayerData::loadMasteredWords();
    // The server lists the words that are not yet mastered; entries that are not text are passed
    // over.
    PlayerData::Words nonMastered;
    for (const wire::Json& word : answer->at("words"))
        if (word.is_string()) nonMastered.push_back(word.get<std::string>());
    PlayerData::gotMasteredWords(nonMastered);
    PlayerData::HFWLesson.clear();
    PlayerData::initHFWTargets();
    ActivityBoardFlags::HFWenabled = true;
    calls::refreshHFW();
}

} // namespace blorvy
