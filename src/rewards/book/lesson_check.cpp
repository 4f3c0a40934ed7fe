#include "rewards/book/reward_book.h"

#include "assessment/remediation.h"
#include "curriculum/curriculum.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "foundation/basics.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/session.h"
#include "stories/recording/mic_recorder.h"

#include <algorithm>
#include <utility>

namespace blorvy {
namespace {

constexpr float kListPatience = 10, kClosingGlimpse = 0.5f;

bool mayRecord() {
    return PuxMain::GetLesson() >= 3 && PlayerData::selectedPuxData && PlayerData::selectedPuxData->recordingEnabled;
}

} // namespace

void RRBook::waitForChildToRead() {
    if (const auto tap = tapOnPage()) highlightWordAt(*tap);
    if (sayRead == Prompt::NotGiven) {
        SetCamera(kPageView, 1);
        // Once reminded, the child knows the way: from then on the flashing button is reminder enough.
        if (mActPage == 1)
            Say("bookuserread1");
        else if (!std::exchange(remindedToRead, true))
            Say("bookuserread2");
        flashCount = 0;
        sayRead = Prompt::Given;
    } else if (sayRead == Prompt::Answered) {
        sayRead = Prompt::NotGiven;
        enter(State_StartPlay);
    }
}

void RRBook::askQuestion() {
    const std::optional<Ask> ask = GetAsk(PuxMain::GetLesson(), mActPage);
    mTargetWord = ask ? ask->targets.front() : chooseTarget();
    mHasTargetList = ask && !ask->clip.empty();
    if (mTargetWord.empty()) {
        log::warning("Page {} of the book has no word to ask for", mActPage);
        turnPageEnabled = true;
        return;
    }
    if (mHasTargetList) {
        cQuestions = ask->targets;
        question = ask->clip;
        questionPath = "sfx/";
    } else {
        question = Word::isName(mTargetWord)        ? "general-instruction-name"
                   : Common::IsNumeric(mTargetWord) ? "find_the_number"
                                                    : "general-instruction-word";
        questionPath = "sfx/coach/";
        questionTarget = mTargetWord;
        mSayTarget = true;
    }
    mBook.mSfxPlayer.PlaySfx(question, questionPath);
}

/// For a page that the question table leaves out: a word that the lesson practises, or else one that the course knows.
std::string RRBook::chooseTarget() {
    const DataSet::List& practised = DataSet::ofLesson(PuxMain::GetLesson()).WordsWordRecognition;
    std::vector<std::string> all, ofLesson, ofCourse;
    for (const NWord& word : pageWords()) {
        if (word.isPunctuation()) continue;
        all.push_back(word.mWord);
        if (word.mWord.size() >= 2 && std::count(practised.begin(), practised.end(), word.mWord) > 0)
            ofLesson.push_back(word.mWord);
        if (DataSet::Words.contains(word.mWord)) ofCourse.push_back(word.mWord);
    }
    if (!ofLesson.empty()) return Random::pick(ofLesson);
    if (!ofCourse.empty()) return Random::pick(ofCourse);
    return all.empty() ? "" : all.front();
}

void RRBook::judge(const std::string& tapped) {
    const auto isTapped = [&](const std::string& target) { return text::lower(target) == text::lower(tapped); };
    std::string target = mTargetWord;
    bool isRight = isTapped(target);
    if (mHasTargetList) {
        const auto found = std::find_if(cQuestions.begin(), cQuestions.end(), isTapped);
        isRight = found != cQuestions.end();
        if (isRight) {
            target = *found;
            cQuestions.erase(found);
        }
    }
    Duvazuz::SendReport(QZevent::EVENT_GOTCONTENT, fmt::format("PAGE_{}_{}", mActPage, target), isRight ? "1" : "0",
                        tapped);
    if (!isRight) return;
    clearQuestion();
    turnPageEnabled = true;
}

void RRBook::finishCheck() {
    Prefs::SetString("lcrec", "0.0");
    if (mayRecord() && MicRecorder::HasMicrophone()) {
        log::info("The lesson check of lesson {} is done; the child reads the story aloud next", PuxMain::GetLesson());
        return Common::ChangeScene("Recording_fgc");
    }
    log::info("The lesson check of lesson {} is done and recorded", PuxMain::GetLesson());
    Curriculum::The->Increase("", "lessoncheck");
    Remediation::AskForList();
    enter(State_WaitForList, kListPatience);
}

void RRBook::waitForList() {
    if (Remediation::listArrived || countDown()) enter(State_ListDone, kClosingGlimpse);
}

void RRBook::CheckAndClose() {
    CloseBook();
    if (!RewardRoomFlags::isLessoncheck) return;
    Prefs::SetString("lcrec", "0.0");
    if (mayRecord()) return Common::ChangeScene("Recording_fgc");
    Curriculum::The->Increase("");
    enter(State_ListDone);
}

} // namespace blorvy
