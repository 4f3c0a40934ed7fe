/*
 * Keeps one list of reset callbacks for each lifetime and runs a list in order of registration
 * when its lifetime ends.
 */
#include "flow/lifetime.h"

#include "flow/flags.h"

#include <vector>

namespace blorvy {
namespace {

// Built on first use, so objects constructed during static initialisation elsewhere can already
// register.
std::vector<std::function<void()>>& resetsOf(Lifetime lifetime) {
    static std::vector<std::function<void()>> resets[2];
    return resets[static_cast<int>(lifetime)];
}

} // namespace

ResetAtEndOf::ResetAtEndOf(Lifetime lifetime, std::function<void()> reset) {
    resetsOf(lifetime).push_back(std::move(reset));
}

void endLifetime(Lifetime lifetime) {
    if (lifetime == Lifetime::Learner) resetLearnerFlags();
    for (const auto& reset : resetsOf(lifetime)) reset();
}

} // namespace blorvy
