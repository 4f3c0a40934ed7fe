#pragma once

#include "engine/http.h"
#include "flow/flags.h"
#include "profile/pux_data.h"

#include <functional>

namespace blorvy {

/// The part of the start screen that outlives its scene, through which the session steers it. `Login` derives from it.
struct LoginState : LoginFlags {
    enum class Screen {
        Init,
        Init2,
        Sync,
        StartScreen,
        CleverLoginWait,
        CleverOfflineLogin,
        EulaMessage,
        ClassSelect,
        ClassSelect2,
        PuxSelect
    };

    static inline Screen State = Screen::Init;
    static inline std::vector<PuxData> learners; ///< of the account, as the server listed them
    static inline std::vector<PuxData> puxes;    ///< those on show, sorted
    static inline int puxIndex = 0, classIndex = 0;
    /// The avatar id of the learner whom the child has tapped, until that learner starts or the account is left; a
    /// renewed list keeps that choice. -1 for none.
    static inline int tappedLearner = -1;
    static inline float offset = 0;       ///< by which the class list is scrolled
    static inline float waitingTime = -1; ///< since a learner was started; -1 when nothing is awaited
    static inline std::string lastErrorCode;
    static inline std::string urlScheme; ///< the school service's callback
    static inline bool noChildren = false;
    static inline int lessonNotSupportedPuxId = -1;
    static inline http::TransferPtr eulaFetch;

    /// As at the start of the program.
    static void reset();
    /// Back to the sign-in form, with that message.
    static void restart(std::string text = "");
    /// The account's learners are known: on to the class or the learner choice.
    static void OnPuxSelect();
    static void OnEulaMsg(const std::string& url);

    static void ClearPuxData();
    /// Shows one class, or everybody for -1, with the learner named "LastUsedPuxName" chosen when it is among them.
    static void RefreshPuxData(int classId);
    static bool IsClassEmpty(int classId);

private:
    /// Leaves the choice as it is, and gives false, when no learner on show is wanted.
    static bool selectWhere(const std::function<bool(const PuxData&)>& wanted);
};

} // namespace blorvy
