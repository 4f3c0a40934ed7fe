#pragma once

#include "engine/math.h"

#include <string>
#include <string_view>

/// The game's one way to ask, for `onGui`. Each dims the screen and takes every touch from buttons asked later, so call
/// it before the scene's own buttons or disable those. The text is an English key of `Locale::Get`.
namespace blorvy {

enum class YesNo { Undecided, Yes, No };

/// The kit's question (`ui::question`), with its buttons "yes" and "no", around `middle`. A child who cannot read
/// yet hears it: once it shows, `clip` (a full path, as "sfx/rb_to_ab_q") is said after what the coach or a queued
/// sound is saying.
YesNo askYesNo(std::string_view question, const std::string& clip, float middle = kScreenHeight / 2);

/// The kit's notice (`ui::notice`), with its button "ok", said as a question is: true when it is tapped.
bool tell(std::string_view notice, const std::string& clip);

/// A notice such as "Logging out". With `offerExit` it has a "logout" button, and gives true when that is tapped.
bool showNotice(std::string_view notice, bool offerExit = false);

} // namespace blorvy
