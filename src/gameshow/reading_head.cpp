/*
 * Plays one clip as an additive layer over the figure's other animation, with start time and speed
 * chosen by the caller.
 */
#include "gameshow/reading_head.h"

#include "engine/animation.h"
#include "engine/node.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr const char* kSweep = "read_up_lefttoright";
constexpr int kLayer = 10;
constexpr float kShortestRow = 0.5f, kLingeringSpeed = 0.1f;

} // namespace

void ReadingHead::StartReadingLine(float duration) {
    // A clip of 2 seconds with a duration of 4 runs at speed 0.5; the lower bound keeps a duration
    // of zero from dividing by zero.
    sweep(0, node().animation()[kSweep].length() / std::max(duration, kShortestRow));
}

void ReadingHead::LookAt(float pos) {
    sweep(pos, kLingeringSpeed);
}

void ReadingHead::Reset() {
    node().animation()[kSweep].enabled = false;
}

void ReadingHead::sweep(float from, float speed) {
    AnimationState& readingAnim = node().animation()[kSweep];
    readingAnim.layer = kLayer;
    readingAnim.additive = readingAnim.enabled = true;
    readingAnim.weight = 1;
    readingAnim.time = from * readingAnim.length();
    readingAnim.speed = speed;
}

} // namespace blorvy
