#pragma once

#include "engine/component.h"

#include <string>

namespace blorvy {

/// Plays a book's story video when its node is sent "GetClicked", if `RewardRoomFlags::playMovieEnabled` allows it. The
/// scene needs a `Teaching`.
class playMP4 final : public Component {
public:
    /// A story folder; the current lesson's when empty.
    std::string mMovieName;

    void GetClicked(int id);
    void PlayMovie(const std::string& name);
    void OnMovieEnd() { state = State::AfterPlay; }

    void update() override;
    void onMessage(const Message& message) override;
    void onDestroy() override;

private:
    enum class State { Idle, Play, AfterPlay };

    void playFullScreen();
    void chargeRewardTime();

    State state = State::Idle;
    State lastState = State::Idle; ///< as last logged
    std::string fileName;
    long long before = 0;
};

} // namespace blorvy
