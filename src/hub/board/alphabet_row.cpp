/*
 * Marks the completed letters of the alphabet and lets stars burst for those completed since the
 * last reading. read() compares the curriculum with a remembered table and queues the new letters;
 * draw() paints the marks and works off the queue from the front. The table is shared by all rows,
 * while the queue and the burst time belong to one.
 */
#include "hub/board/alphabet_row.h"

#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "flow/lifetime.h"
#include "foundation/common.h"
#include "foundation/ui.h"

#include <utility>

namespace blorvy::hub {
namespace {

constexpr int kLetters = 26, kStars = 8;
constexpr float kBurstSeconds = 2.5f, kFlightSeconds = 1;

std::array<bool, kLetters> mLetterBuildComplete{};
bool mLetterBuildCompleteReady = false;

// Without the flag the next read() fills the table silently, so letters that the next learner
// finished long ago cause no bursts.
const ResetAtEndOf kReset{Lifetime::Learner, [] { mLetterBuildCompleteReady = false; }};

Rect markOf(int letter) {
    return {116 + 18 * letter, 926, 16, 8};
}

} // namespace

void AlphabetRow::read(int lesson) {
    if (lesson != 1 && lesson != 2) return;
    const std::string& alphabet = lesson == 1 ? Curriculum::CAPITAL_LETTERS : Curriculum::LOWERCASE_LETTERS;
    for (int i = 0; i < kLetters; ++i) {
        const bool isDone = Curriculum::The->IsDone(alphabet.substr(i, 1), lesson == 1 ? "capital" : "lowercase");
        if (isDone && !mLetterBuildComplete[i] && mLetterBuildCompleteReady)
            mRecentlyLearnedLetters.push_back(i);
        else
            mLetterBuildComplete[i] = isDone;
    }
    mLetterBuildCompleteReady = true;
}

void AlphabetRow::draw() {
    for (int i = 0; i < kLetters; ++i)
        if (mLetterBuildComplete[i]) gui::fill(markOf(i), ui::kGo, 4);
    // The time starts at -2 and runs only while a letter waits, which delays the first burst by
    // two seconds.
    if (mRecentlyLearnedLetters.empty() || (mBurstTime += Time::delta()) < 0) return;

    const int letter = mRecentlyLearnedLetters.front();
    if (!std::exchange(mLetterBuildComplete[letter], true) && !Common::IsSFXPlay())
        Common::PlaySFX("effects/jingle_short");
    const float flight = clamp01(mBurstTime / kFlightSeconds);
    for (int star = 0; star < kStars; ++star) {
        const Vec2 direction{std::cos(2 * kPi * star / kStars), std::sin(2 * kPi * star / kStars)};
        ui::icon(Rect::around(markOf(letter).center() + direction * 84.f * flight, {28, 28}), ui::Icon::Star,
                 ui::kSun.withAlpha(1 - flight));
    }
    // The stars have faded after 1 s, so 1.5 s of rest follow before the next letter.
    if (mBurstTime < kBurstSeconds) return;
    mRecentlyLearnedLetters.pop_front();
    mBurstTime = 0;
}

} // namespace blorvy::hub
