/*
 * Moves the course on after an activity: works out the next mode and scene, stores the mode and
 * loads the scene. When the current mode is learned, Transition asks Route if the bucket level is
 * -1, and otherwise advances the bucket. Route tries the following modes in turn and passes over
 * learned ones through skips, which also credits an answer, so the order of its checks matters. A
 * mode not yet learned, like a bucket that advances, leaves the default move: the board with an
 * empty mode.
 */
#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "foundation/basics.h"
#include "profile/answer_count.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

using C = Curriculum;

constexpr const char* kBoard = "ActivityBoard";
// A film is named after the mode that usually comes before it; these name it after the mode that it introduces.
constexpr const char* kFilmToWordBuilding = "movie_trans_from_phoneme";
constexpr const char* kFilmToRhyme = "movie_trans_from_wordbuilding";
constexpr const char* kFilmToRecognition = "movie_trans_from_rhyme";
constexpr const char* kFilmToStory = "movie_trans_from_wordrecognition";
constexpr const char* kFilmAfterStory = "movie_trans_from_story";

struct Move {
    std::string mode; ///< "" for no new one
    // An empty scene makes Transition keep Mode and save neither mode nor progress.
    std::string scene = kBoard;
};

/// Where each learned mode leads. A mode that is passed over is credited with one right answer.
class Route {
public:
    explicit Route(Curriculum& curriculum) : mCurriculum(curriculum) {}

    Move from(int mode) {
        switch (mode) {
        case C::eCapital:
        case C::eLowerCase: return fromLetters(mode);
        case C::ePhoneme: return fromPhoneme();
        case C::eL2Vocabulary: return fromVocabulary();
        case C::eWordBuilding: return fromWordBuilding();
        case C::eRhyme: return fromRhyme();
        case C::eWordRecognition: return fromRecognition();
        case C::eL2Exam: return toStory();
        case C::eSentenceBuilding: return fromStory();
        case C::eWorkbook: return {"lessoncheck"};
        case C::eLessonTest: return PuxMain::LastLessonInThisLevel() ? Move{"levelcheck"} : toGameShowOrStay();
        case C::eStoryGameShow: return {"storygameshow"};
        case C::eLevelTest: return {"prelevelcheck", "movie_graduation"};
        case C::ePreLevelTest: return isAlphabetLesson(mCurriculum.Lesson) ? Move{} : toGameShowOrStay();
        default: return {};
        }
    }

private:
    // A true result adds an answer, so call it at most once per mode in a transition, and just
    // where the mode is really passed over.
    bool skips(int mode) {
        if (!mCurriculum.IsModeLearned(PuxMain::GetMode(mode))) return false;
        AnswerCount::GetInstance().AddAnswer(PuxMain::GetLesson(), mode, true);
        return true;
    }

    static Move toStory(const char* scene = kFilmToStory) {
        // Happens even when the caller then replaces the mode, as fromVocabulary does for the
        // exam.
        PlayerData::refreshHFWTargets();
        return {"story", scene};
    }

    // Staying means the same mode again on the board.
    Move toGameShowOrStay() const { return {C::IsThisStoryGameShowLesson() ? "storygameshow" : mCurriculum.Mode}; }

    Move fromLetters(int mode) {
        constexpr int kLastGroup = 8;
        const int group = mCurriculum.SubLesson = C::GetSublesson();
        // After the capitals of group 8 both parts are empty, so Mode stays as it is. After group
        // 3 Mode is emptied and the sublesson film is the scene.
        if (mode == C::eCapital) return {"", group == kLastGroup ? "" : "movie_trans_sublesson"};
        return {"", group < kLastGroup ? "movie_trans_sublesson" : "movie_trans_from_lowercase_2"};
    }

    Move fromPhoneme() {
        if (C::vocabularyModeEnabled) return {"vocabulary"};
        // The half is tested first: in the second half word building follows even when it is
        // learned, and no answer is credited.
        if (C::bookHalf == 1 && skips(C::eWordBuilding)) return {"wordrecognition", kFilmToRecognition};
        return {"wordbuilding", kFilmToWordBuilding};
    }

    Move fromVocabulary() {
        if (!skips(C::eWordBuilding)) return {"wordbuilding"};
        // In the first half skips is not reached, so rhyme is neither offered nor credited.
        if (C::bookHalf == 2 && !skips(C::eRhyme)) return {"rhyme"};
        if (!skips(C::eWordRecognition)) return {"wordrecognition"};
        Move move = toStory(C::bookHalf == 2 ? kFilmToStory : kBoard);
        if (C::vocabularyModeEnabled) move.mode = "vocabularyexam";
        return move;
    }

    Move fromWordBuilding() {
        if (C::bookHalf == 2 && !skips(C::eRhyme)) return {"rhyme", kFilmToRhyme};
        // Recognition is not checked here, so it follows even when it is learned.
        return {"wordrecognition", kFilmToRecognition};
    }

    Move fromRhyme() {
        if (!skips(C::eWordRecognition)) return {"wordrecognition", kFilmToRecognition};
        return C::vocabularyModeEnabled ? Move{"vocabularyexam"} : toStory();
    }

    Move fromRecognition() const {
        // A reinforcement lesson has no vocabulary exam and goes straight to the story.
        const bool hasExam = C::vocabularyModeEnabled && !C::GetDataSet(mCurriculum.Lesson).mIsReinforcementLesson;
        return hasExam ? Move{"vocabularyexam"} : toStory();
    }

    Move fromStory() {
        if (C::bookHalf == 2) return {C::workbookEnabled ? "workbook" : "lessoncheck", kFilmAfterStory};

        // The lesson enters its second half here, so the checks below include rhyme without asking
        // for bookHalf.
        Prefs::SetInt(fmt::format("bookhalf.{}", mCurriculum.Lesson), 2);
        mCurriculum.CalculatePageNum(); // a saved profile knows its half by the target page alone
        if (C::vocabularyModeEnabled) return {"vocabulary", kFilmToWordBuilding};
        if (!skips(C::eWordBuilding)) return {"wordbuilding", kFilmToWordBuilding};
        if (!skips(C::eRhyme)) return {"rhyme", kFilmToRhyme};
        if (!skips(C::eWordRecognition)) return {"wordrecognition", kFilmToRhyme};
        return toStory();
    }

    Curriculum& mCurriculum;
};

} // namespace

void Curriculum::Transition(bool changeScene) {
    Move move;
    if (IsModeLearned()) {
        if (BucketData::getLevel() == -1) {
            move = Route(*this).from(PuxMain::GetMode(Mode));
        } else {
            BucketData::preAdvance();
            BucketData::advance();
        }
    }
    Common::Log(fmt::format("Curriculum.Transition from: {} to: {} Lesson: {} NextLevel: {}", Mode, move.mode, Lesson,
                            move.scene));
    if (!move.scene.empty()) {
        // Needs the old mode, so it runs before Mode changes. An empty move.mode empties Mode too.
        PuxMain::CheckRewardTime(Mode, move.mode);
        Mode = move.mode;
        PuxMain::SaveLessonMode(Lesson, Mode);
    }
    // A return to the board without a new mode does not save the progress.
    if (!move.mode.empty()) PlayerData::SaveLessonProgress();
    LoaderSceneFlags::skipBundleAndVideo = true;
    if (changeScene) Common::ChangeScene(move.scene);
}

} // namespace blorvy
