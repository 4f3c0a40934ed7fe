#pragma once

#include "engine/component.h"

#include <string>

namespace blorvy {

/// The thin strip at the top of every scene that names the lesson and mode and shows the state of the connection.
class LessonModeDisplay final : public Component {
public:
    /// The level of the item that an end-of-year test is asking, or "".
    static inline std::string assesslevel;

    void update() override;
    void onGui() override;

private:
    std::string text;
    float delay = 0;
    int mVisit = -1;
};

} // namespace blorvy
