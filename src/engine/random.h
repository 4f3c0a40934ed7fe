#pragma once

#include <cstdint>
#include <string>
#include <utility>

/// The one random source of the game, so that a run with the same seed and input repeats exactly. Not for secrets.
namespace blorvy::Random {

void seed(std::uint64_t seed);

/// From `min` up to but not including `max`; `min` when the range is empty.
int range(int min, int max);
/// From `min` to `max`.
float range(float min, float max);
/// From 0 to 1.
float value();

template <class List>
void shuffle(List& list) {
    using std::swap;
    for (int i = static_cast<int>(list.size()) - 1; i > 0; --i) swap(list[i], list[range(0, i + 1)]);
}

/// One item of a list that is not empty.
template <class List>
auto pick(const List& list) {
    return list[range(0, static_cast<int>(std::size(list)))];
}

} // namespace blorvy::Random
