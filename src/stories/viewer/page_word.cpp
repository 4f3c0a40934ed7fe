/*
 * Looks up the sound behind a split letter and runs a word's timed effects, which count down in
 * `Execute` and end at rest.
 */
#include "stories/viewer/page_word.h"

#include "curriculum/dataset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace blorvy {

const Phoneme* NWord::phoneme() const {
    const auto entry = DataSet::Words.find(mRealWord);
    if (entry == DataSet::Words.end()) return nullptr;
    const Word& word = entry->second;
    if (mLinkIndex < 0 || mLinkIndex >= std::ssize(word.Links)) return nullptr;
    // `Links` holds one digit for each letter: with "0012", letters 0 and 1 both lead to piece 0
    // and letter 3 to piece 2.
    const int piece = word.Links[mLinkIndex] - '0';
    if (piece < 0 || piece >= std::ssize(word.Phonemes)) return nullptr;
    const auto found = DataSet::Phonemes.find(word.Phonemes[piece]);
    return found == DataSet::Phonemes.end() ? nullptr : &found->second;
}

std::string NWord::GetRealPhoneme() const {
    const Phoneme* sound = phoneme();
    return sound ? sound->Name : mWord;
}

int NWord::GetPhonemeLength() const {
    const Phoneme* sound = phoneme();
    return static_cast<int>((sound ? sound->PostFixGfx : mWord).size());
}

void NWord::Execute(float dt) {
    constexpr float pi = std::numbers::pi_v<float>;
    if (mIgnoreHighlight > 0) {
        mIgnoreHighlight -= dt;
        mFlag &= ~NWord_Flag_Highlight;
    }
    if (mDance > 0) {
        mDance = std::max(0.f, mDance - dt);
        // Makes four bounces in the second, which shrink with `mDance`. The added 1 keeps the
        // offset from going below 0, and it ends at exactly 0.
        mDY = (std::sin(mDance * pi * 8) + 1) * mDance * 0.01f;
    }
    if (mScaleTime > 0) {
        mScaleActTime += dt;
        if (mScaleActTime >= mScaleTime) mScaleTime = 0;
        // Half a sine wave: a scale of 0.3 over 0.3 seconds peaks at 1.3 after 0.15 seconds.
        mActScale = mScaleTime > 0 ? mScale * std::sin(mScaleActTime * pi / mScaleTime) + 1 : 1;
    }
}

void NWord::ScaleEffect(float scale, float seconds) {
    mScale = scale;
    mScaleTime = seconds;
    mActScale = 1;
    mScaleActTime = 0;
}

} // namespace blorvy
