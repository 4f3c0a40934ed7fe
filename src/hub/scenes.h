#pragma once

namespace blorvy {

/// The activity board, the lesson list and the films between activities.
void addHubScenes();
/// Connects the calls that lower layers make to the reward clock and the films' sound player.
void connectHub();

} // namespace blorvy
