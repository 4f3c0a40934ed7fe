#pragma once

#include "engine/component.h"

#include <string>

namespace blorvy {

/// Plays a kept take from the recording folder, in any scene.
class PlayRecording final : public Component {
public:
    using Action = std::function<void()>;

    /// `success` runs when the take has been played through, and at once for an empty path. `fail` runs at once when
    /// there is no such take or it is damaged.
    void Play(const std::string& path, const Action& success, const Action& fail);
};

} // namespace blorvy
