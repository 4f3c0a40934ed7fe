#pragma once

#include "engine/component.h"

namespace blorvy {

/// Turns a contestant's head from left to right along a row of the story, over whatever else the figure does.
class ReadingHead final : public Component {
public:
    void StartReadingLine(float duration);
    /// Goes on slowly from that point: 0 is the row's start, 1 its end.
    void LookAt(float pos);
    void Reset();

private:
    void sweep(float from, float speed);
};

} // namespace blorvy
