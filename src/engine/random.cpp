#include "engine/random.h"

#include <random>

namespace blorvy::Random {
namespace {

// The generator's output is fixed by the standard; the library's distributions are not, so they are not used.
std::mt19937_64 gGenerator;

} // namespace

void seed(std::uint64_t seed) {
    gGenerator.seed(seed);
}

int range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(std::int64_t{max} - min);
    return static_cast<int>(min + static_cast<std::int64_t>(gGenerator() % span));
}

float range(float min, float max) {
    return min + (max - min) * value();
}

float value() {
    return static_cast<float>(gGenerator() >> 40) / static_cast<float>(1 << 24);
}

} // namespace blorvy::Random
