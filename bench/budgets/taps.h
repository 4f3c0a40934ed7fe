#pragma once

#include <nlohmann/json_fwd.hpp>

namespace blorvy::bench {

/// Starts the real game in a window with an account of one learner, and times from a tap until the window shows what
/// it leads to, as a parent would see it: "log_in" from the sign-in form's Log in to the learner choice, "start" from
/// the learner choice's Start to the next screen, and "close" from the window's close to the end of the game's
/// process (s).
nlohmann::ordered_json measureTaps();

} // namespace blorvy::bench
