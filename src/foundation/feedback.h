#pragma once

#include <string_view>

/// The questionnaire after a game is switched off: it never shows and never holds a game up, so scenes need not call
/// it. Its test of what counts as a game is in use.
namespace blorvy::Feedback {

inline void Show() {}
inline void Draw() {}
inline void Hide() {}
constexpr bool IsWorking() {
    return false;
}
constexpr bool FeedbackNeeded() {
    return false;
}

/// Whether entering this module counts as playing a game.
bool CountsAsModule(std::string_view module);

} // namespace blorvy::Feedback
