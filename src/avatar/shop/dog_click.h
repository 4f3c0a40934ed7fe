#pragma once

#include "engine/node.h"

#include <optional>

namespace blorvy {

/// Lets the child pet the learner's dog, in every scene that shows it: a tap gets a trick, a swipe upwards a backflip.
/// Only a sitting, idle dog reacts.
class DogClick final : public Component {
public:
    /// Scenes clear it while they need the dog for themselves. It is set again when the scene ends.
    static inline bool clickAllowed = true;

    void start() override;
    void update() override;

private:
    bool isUnderPointer() const;
    void perform(std::string_view trick);

    /// Where the press began, if on the dog.
    std::optional<Vec2> mHelperPos;
};

} // namespace blorvy
