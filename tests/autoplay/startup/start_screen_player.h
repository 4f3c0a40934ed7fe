#pragma once

#include "autoplay/frame/child.h"

namespace blorvy::autoplay {

/// Queues the gestures that replace what the sign-in form's fields hold and press its button.
void typeSignIn(Child& child, const std::string& email, const std::string& password);

} // namespace blorvy::autoplay
