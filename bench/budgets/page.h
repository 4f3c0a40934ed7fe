#pragma once

#include <nlohmann/json_fwd.hpp>

namespace blorvy::bench {

/// Plays the film that opens a lesson in a real window until its page has shown for a while, and reads the memory of
/// the process and of the browser that it starts (the proportional share, in MB, at its peak): "game_alone" before the
/// browser starts, and while the page shows "game_with_page" for the game's process alone and "with_page" for the game
/// and all the browser's processes ("processes" of them, the game's included). Shares of libraries change with what
/// else runs on the computer; "browser_own" is what the browser's processes map that no other process does.
/// "game_alone_once" and "with_page_once" are the same peaks with each page of memory counted once, which does not
/// depend on what else runs (0 where the system does not tell it).
nlohmann::ordered_json measurePage();

} // namespace blorvy::bench
