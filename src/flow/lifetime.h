#pragma once

#include <functional>

namespace blorvy {

/// Who owns a piece of process-wide state, when it is not the process.
enum class Lifetime {
    Scene,  ///< ends after the old scene is destroyed and before the next is created
    Learner ///< ends at sign-out, and again before a profile is read
};

/// Registers a reset beside the state that it clears:
///
///     const ResetAtEndOf kReset{Lifetime::Learner, [] { Pool::IsAssessment = false; }};
///
/// Put it in a source file that also defines something in use, or the linker leaves it out.
struct ResetAtEndOf {
    ResetAtEndOf(Lifetime lifetime, std::function<void()> reset);
};

/// Runs the resets of that lifetime.
void endLifetime(Lifetime lifetime);

} // namespace blorvy
