/*
 * Runs a quiz over a group of letters on top of TestFlow. The constructor resumes or creates the
 * stored tally and turns it into a shuffled queue of open questions; countLevel() carries the
 * tally into the counters, nextQuestion() picks from the queue and answered() records the result.
 * Once the counters reach goal, the states nextlevel and levelcheckend lead to finish().
 */
#include "assessment/letter_check.h"

#include "coach/coach.h"
#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/pux_main.h"
#include "server/session.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr int kTimesAsked = 3;
constexpr size_t kChoices = 3;
constexpr int kMostShuffleDraws = 300;
constexpr std::string_view kSpareLetters = "ABCDEFGHIJKLMNOPQRSTUVWX";

// Stored progress is continued while it has fewer than three answers per letter and its letters
// still occur in the steps. Four letters with 11 answers resume; with 12 answers a new tally
// starts.
L1L2Progress resumeOrStart() {
    const std::string steps = Curriculum::GetSublessonModes();
    const L1L2Progress stored = Curriculum::GetL1L2Progress();
    const bool isUnfinished = stored.answers() < kTimesAsked * std::ssize(stored.targets);
    if (isUnfinished && text::contains(steps, stored.targets)) return stored;
    L1L2Progress fresh;
    for (const char step : steps)
        if (step < '0' || step > '9') fresh.addkey(step);
    return fresh;
}

/// No letter follows itself, except among the last two.
std::string shuffled(std::string open) {
    std::string order;
    // The cap ends the search when just copies of the last letter are left, such as three A after
    // an A; the remainder is then appended as it stands.
    for (int draw = 0; draw < kMostShuffleDraws && !open.empty(); ++draw) {
        const int at = Random::range(0, static_cast<int>(open.size()));
        if (order.ends_with(open[at]) && open.size() >= 3) continue;
        order += open[at];
        open.erase(at, 1);
    }
    return order + open;
}

// Looks one way, at the sounds listed for the target. A target without an entry rules out no
// choice.
bool soundsAlike(const std::string& target, const std::string& other) {
    const auto known = DataSet::Phonemes.find(target);
    return known != DataSet::Phonemes.end() && std::ranges::any_of(known->second.Similar, [&](const auto& similar) {
               return text::lower(similar) == text::lower(other);
           });
}

} // namespace

LetterCheck::LetterCheck(Pool& owner)
    : TestFlow(owner), mLesson(PuxMain::GetLesson()), lessonCheckProgress(resumeOrStart()) {
    const L1L2Progress& progress = lessonCheckProgress;
    // One copy goes in per open question: 1 right and 1 wrong answer leave 3 - 1 - 1 = 1. Without
    // the floor of 0, a negative count would become a huge length.
    for (size_t i = 0; i < std::min(progress.targets.size(), progress.right.size()); ++i)
        mLetters.append(std::max(kTimesAsked - progress.right[i] - progress.wrong[i], 0), progress.targets[i]);
    mLetters = shuffled(mLetters);

    on("nextlevel", [this] {
        if (RightAnswers >= goal * 4 / 5) coach().Say("cch_pool_1");
        coach().Say("cch_pool_22");
        State.goTo("levelcheckend");
    });
    on("levelcheckend", [this] {
        if (isSettled()) finish();
    });
}

// Earlier answers re-enter the counters because goal covers the whole check, not just the rest: 4
// letters make 12 even after a resume.
void LetterCheck::countLevel() {
    const L1L2Progress& progress = lessonCheckProgress;
    for (size_t i = 0; i < progress.right.size(); ++i) {
        RightAnswers += progress.right[i];
        WrongAnswers += progress.wrong[i];
        if (i >= progress.targets.size()) continue;
        for (int asked = 0; asked < std::min(progress.right[i] + progress.wrong[i], kTimesAsked); ++asked)
            pool.pastTargets.push_back(progress.targets.substr(i, 1));
    }
    goal = kTimesAsked * static_cast<int>(progress.targets.size());
}

TestFlow::Choices LetterCheck::nextQuestion() {
    const auto isOpen = [this](char letter) { return pool.PreviousTarget({letter}) < kTimesAsked; };
    // Starts at the current place in the queue and passes over letters already asked three times.
    // With nothing due it takes the first letter, so the queue must not be empty.
    const auto due =
        std::ranges::find_if(mLetters.begin() + std::min(LessonCheckIndex, mLetters.size()), mLetters.end(), isOpen);
    Choices choices{std::string(1, due == mLetters.end() ? mLetters.at(0) : *due)};
    std::string own = mLetters, spares(kSpareLetters);
    Random::shuffle(own);
    Random::shuffle(spares);
    // The target must already stand first, since candidates are compared with it. Repeated letters
    // in the queue drop out because a letter already chosen is refused.
    const auto add = [&](const std::string& letters) {
        for (const char name : letters)
            if (const std::string letter(1, name);
                choices.size() < kChoices && !listHolds(choices, letter) && !soundsAlike(choices.front(), letter))
                choices.push_back(letter);
    };
    add(own);
    if (choices.size() < kChoices) {
        Common::LogWarning("Too few, ADDING new distractors...");
        add(mLesson == 1 ? spares : text::lower(spares));
    }
    return choices;
}

void LetterCheck::answered(bool right) {
    ++LessonCheckIndex;
    lessonCheckProgress.SetProgress(pool.Target, right);
    // The last answer is not stored here; finish() stores it together with the done mark.
    if (RightAnswers + WrongAnswers >= goal) return State.goTo("nextlevel");
    Curriculum::SetL1L2Progress(lessonCheckProgress);
    if (right) coach().Praise();
    State.goTo("waitingforcoach");
}

void LetterCheck::finish() {
    log::info("The letter check of lesson {} is completed with {} right and {} wrong", mLesson, RightAnswers,
              WrongAnswers);
    Curriculum::SetL1L2Progress(lessonCheckProgress);
    Curriculum::SetLessonCheckDone();
    Duvazuz::SaveAssetNow();
    leave();
}

} // namespace blorvy
