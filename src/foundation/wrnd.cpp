/*
 * Keeps the indices in order of last use: a pick is drawn with a bias set by `Pow` and then moved
 * to the back, where it waits again.
 */
#include "foundation/wrnd.h"

#include "engine/random.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace blorvy {

void WRnd::Init(int size, float power) {
    Pow = power;
    Values.resize(std::max(size, 0));
    std::iota(Values.begin(), Values.end(), 0);
    Random::shuffle(Values);
    Limit = size;
}

int WRnd::Generate() {
    return Generate(Size() - 1);
}

int WRnd::Generate(int maxElements) {
    if (Values.empty()) return 0;
    const double bias = std::pow(Random::range(0, 65536) / 65536.0, Pow);
    // With `Pow` 2 and 8 entries a draw of 0.5 becomes 0.25, so place 2 is taken.
    const int place = std::min(static_cast<int>(bias * std::clamp(maxElements, 0, Size())), Size() - 1);
    std::rotate(Values.begin() + place, Values.begin() + place + 1, Values.end());
    return Values.back();
}

int WRnd::Pop() {
    const int index = Generate(Limit);
    if (--Limit < 0) Limit = Size();
    return index;
}

int WRnd::Range(int min, int max) {
    return Random::range(min, max);
}

} // namespace blorvy
