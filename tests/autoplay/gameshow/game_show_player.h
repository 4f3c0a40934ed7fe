#pragma once

#include "autoplay/frame/child.h"

namespace blorvy::autoplay {

/// Whether the thinking music plays, during which an answer can be tapped.
bool isAnswerAwaited(const Child& child);
/// Where to tap to answer the question that was just asked: one place, or for a count several. The child knows the
/// story as one who listened would.
std::vector<Vec2> answerTaps(const Child& child, bool rightly);

} // namespace blorvy::autoplay
