#pragma once

namespace blorvy {

/// "Rewardroom", "movie_award" and "movie_RewardRoomGetDVD".
void addRewardScenes();
/// Lets the page viewer and the flying words reach the reward book.
void connectRewardBook();

} // namespace blorvy
