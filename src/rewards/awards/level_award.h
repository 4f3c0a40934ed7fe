#pragma once

namespace blorvy {

/// Fills the scene "movie_RewardRoomGetDVD": the pux is applauded with the story's book and disc and goes on to the
/// reward room; after a graduation it gets the cup with its level's badge, and goes back to the activity board.
void playLevelAward();

} // namespace blorvy
