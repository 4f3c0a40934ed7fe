#pragma once

#include <vector>

namespace blorvy {

/// Picks indices 0 to size - 1 at random, shunning those picked lately. Every pick of an empty picker is 0.
class WRnd {
public:
    explicit WRnd(int size = 0, float power = 2) { Init(size, power); }

    /// Refills and shuffles. A higher power favours the long unpicked more.
    void Init(int size, float power = 2);

    /// Any index but the one picked last.
    int Generate();
    /// One of the `maxElements` that have waited longest.
    int Generate(int maxElements);
    int Get() { return Generate(); }
    int Get(int maxElements) { return Generate(maxElements); }
    /// Like dealing cards: every index once, then the first of them again, then a new round.
    int Pop();

    int Size() const { return static_cast<int>(Values.size()); }
    /// The index picked last.
    int Last() const { return Values.empty() ? 0 : Values.back(); }
    void Clear() { Values.clear(); }

    /// From `min` up to but not including `max`; `min` when they are equal.
    static int Range(int min, int max);

    std::vector<int> Values; ///< least recently picked first; erase an entry to rule it out
    float Pow = 2;
    int Limit = 0; ///< how many entries are left in the round of `Pop`
};

} // namespace blorvy
