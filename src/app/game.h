#pragma once

#include <string>

namespace blorvy {

/// The whole game, set up to open its first scene at the next step. There is one at a time; its end is the program's
/// orderly end.
class Game {
public:
    /// `serverUrl` is the account server's root for this run.
    explicit Game(const std::string& serverUrl);
    Game(const Game&) = delete;
    ~Game();
};

/// Lists every area's scenes; the first is the one that opens.
void addAllScenes();
/// Connects the calls that lower layers make into higher ones.
void connectAllHooks();

} // namespace blorvy
