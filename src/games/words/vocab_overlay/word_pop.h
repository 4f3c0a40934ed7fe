#pragma once

#include "engine/component.h"

namespace blorvy {

/// The reward scene "wordpop": runs the vocabulary overlay under the reward clock, and leaves when it stops.
class wordpop final : public Component {
public:
    void start() override;
    void update() override;
    void onGui() override;
};

} // namespace blorvy
