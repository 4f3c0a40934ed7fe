/*
 * Counts right and wrong answers by letter position and derives from them how far the check has
 * come.
 */
#include "profile/l1l2_progress.h"

#include <numeric>

namespace blorvy {
namespace {

int triesFor(const std::string& letters) {
    return 3 * static_cast<int>(letters.size());
}

} // namespace

void L1L2Progress::SetProgress(const std::string& target, bool correct) {
    auto& counts = correct ? right : wrong;
    // The second bound ignores letters beyond the three counters.
    for (std::size_t i = 0; i < targets.size() && i < counts.size(); ++i)
        if (targets.substr(i, 1) == target) ++counts[i];
}

int L1L2Progress::answers() const {
    return std::reduce(right.begin(), right.end()) + std::reduce(wrong.begin(), wrong.end());
}

bool L1L2Progress::IsLast() const {
    return !targets.empty() && answers() == triesFor(targets);
}

int L1L2Progress::GetSumProgress() const {
    // Integer division: three letters allow nine tries, so four answers give 9 / 4 = 2.
    return answers() == 0 ? 0 : triesFor(targets) / answers();
}

} // namespace blorvy
