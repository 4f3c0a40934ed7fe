#pragma once

#include "flow/hook.h"
#include "profile/qz_event.h"

#include <cstdint>
#include <string>

namespace blorvy {

/// All that the learner's model asks of the server session and the score board. The activity board's reward state is
/// `ActivityBoardFlags`, and the calls into the board are in `flow/calls.h`.
struct LearnerHooks {
    using Text = const std::string&;

    /// Asks for the profile to be saved shortly.
    static inline Hook<void()> SaveAsset;
    /// Queues a learning event: a `QZevent` code and its texts. Call it through `SendReport`.
    static inline Hook<void(int type, Text, Text, Text, Text)> report;
    /// Whole seconds of the session's clock.
    static inline Hook<std::int64_t()> GetNewTimeStamp;
    /// The session holds a login token.
    static inline Hook<bool()> hasToken;
    /// The e-mail address of the account that is signed in.
    static inline Hook<std::string()> email;
    /// Moves the learner on from a learned lesson and changes scene.
    static inline Hook<void()> ChangeLessonLearned;
    /// Empties the start screen's learner list and clears the session's `loginOK`.
    static inline Hook<void()> forgetLogin;
    /// Shows an item's progress in a mode on the score board, when there is one.
    static inline Hook<void(Text item, Text mode)> showProgress;

    static void SendReport(int type, Text arg = "", Text arg2 = "", Text arg3 = "", Text arg4 = "") {
        report(type, arg, arg2, arg3, arg4);
    }
};

} // namespace blorvy
