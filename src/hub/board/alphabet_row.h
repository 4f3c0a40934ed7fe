#pragma once

#include <deque>

namespace blorvy::hub {

/// Stands in for the way through the lesson when the alphabet is not played in groups: a mark for each letter that is
/// complete, and a burst of stars for each that has become so since the last visit.
class AlphabetRow {
public:
    void read(int lesson);
    void draw();

private:
    std::deque<int> mRecentlyLearnedLetters;
    float mBurstTime = -2;
};

} // namespace blorvy::hub
