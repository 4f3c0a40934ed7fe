#pragma once

#include "engine/math.h"

#include <string_view>

/// The game's one way to ask, for `onGui`. Each dims the screen and takes every touch from buttons asked later, so call
/// it before the scene's own buttons or disable those. The text is an English key of `Locale::Get`.
namespace blorvy {

enum class YesNo { Undecided, Yes, No };

/// The kit's question (`ui::question`), with its buttons "yes" and "no", around `middle`. Plays no sound.
YesNo askYesNo(std::string_view question, float middle = kScreenHeight / 2);

/// A notice such as "Logging out". With `offerExit` it has a "logout" button, and gives true when that is tapped.
bool showNotice(std::string_view notice, bool offerExit = false);

} // namespace blorvy
