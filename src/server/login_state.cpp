/*
 * Steers the start screen through static state: the screen on show, its message and the learners
 * to choose from. The account's full list is kept in learners, and RefreshPuxData derives from it
 * the sorted selection puxes, into which puxIndex points. Whenever learners or the class changes,
 * that selection has to be rebuilt.
 */
#include "server/login_state.h"

#include "engine/preferences.h"
#include "engine/text.h"
#include "profile/player_data.h"

#include <algorithm>

namespace blorvy {

void LoginState::reset() {
    restart();
    ClearPuxData();
    classIndex = 0;
    lastErrorCode.clear();
    urlScheme.clear();
    noChildren = lessonNotSupported = cameFromAssessment = false;
    lessonNotSupportedPuxId = -1;
}

// Learners and class index survive this; reset clears them as well.
void LoginState::restart(std::string text) {
    State = Screen::Init;
    message = std::move(text);
    waitingTime = -1;
    puxIndex = 0;
    offset = 0;
    eulaFetch.reset();
}

void LoginState::OnPuxSelect() {
    const auto& classes = PlayerData::teacherClasses;
    if (classes.empty()) {
        State = Screen::PuxSelect;
        // An account without classes shows all its learners at once.
        RefreshPuxData(-1);
    } else if (State == Screen::PuxSelect && classIndex < std::ssize(classes)) {
        // A class is already open, so its list is renewed in place instead of sending the teacher
        // back to the class choice.
        RefreshPuxData(classes[classIndex].id);
    } else {
        State = Screen::ClassSelect;
        offset = 0;
    }
    waitingTime = -1;
    message.clear();
}

void LoginState::OnEulaMsg(const std::string& url) {
    waitingTime = -1;
    State = Screen::EulaMessage;
    message.clear();
    // Replies are limited to 256 * 1024 = 262144 bytes.
    eulaFetch = http::send({.url = url, .maxReplyBytes = 256 << 10});
}

void LoginState::ClearPuxData() {
    learners.clear();
    puxes.clear();
}

void LoginState::RefreshPuxData(int classId) {
    puxes.clear();
    // Each learner is copied on purpose: raising the grade in the original would add another one
    // with every refresh.
    for (PuxData learner : learners) {
        if (classId != -1 && learner.classId != classId) continue;
        if (learner.avatarID == lessonNotSupportedPuxId) ++learner.grade;
        puxes.push_back(std::move(learner));
    }
    // Learners with equal first names, ignoring case, keep the server's order.
    std::stable_sort(puxes.begin(), puxes.end(), [](const PuxData& a, const PuxData& b) {
        return text::upper(a.firstName) < text::upper(b.firstName);
    });
    // The child's own choice holds, even while the account signs in again. Without one, siblings share the device:
    // the one who played last is chosen, not whoever comes first in the alphabet.
    const std::string lastUsed = text::lower(DevicePrefs::getString("LastUsedPuxName"));
    puxIndex = 0;
    if (!selectWhere([](const PuxData& learner) { return learner.avatarID == tappedLearner; }))
        selectWhere([&](const PuxData& learner) { return text::lower(learner.name) == lastUsed; });
}

bool LoginState::selectWhere(const std::function<bool(const PuxData&)>& wanted) {
    const auto found = std::ranges::find_if(puxes, wanted);
    if (found == puxes.end()) return false;
    puxIndex = static_cast<int>(found - puxes.begin());
    return true;
}

// Looks at the whole account, not at puxes, so it also answers for a class that is not on show.
bool LoginState::IsClassEmpty(int classId) {
    return std::none_of(learners.begin(), learners.end(),
                        [classId](const PuxData& learner) { return classId == -1 || learner.classId == classId; });
}

} // namespace blorvy
