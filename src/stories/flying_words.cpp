/*
 * Moves pictures along swinging paths and plays sounds on time. AddIcon queues entries with the
 * values of the last Init, and CompressDelay may space out their delays. Each Execute counts the
 * delays down, advances the flights, starts sounds, removes what has finished and then reports
 * arrived words. An entry waits while mDelay is above 0 and is over when mTime reaches 1.
 */
#include "stories/flying_words.h"

#include "engine/random.h"
#include "stories/hooks.h"

#include <algorithm>
#include <numbers>
#include <utility>

namespace blorvy {

void SniffedWord::Execute(float dt) {
    if (mDelay > 0) {
        mDelay -= dt;
        // Without a picture there is nothing to fly: the entry jumps to its end, so the manager
        // plays its sound and removes it in this same step.
        if (mDelay <= 0 && !mIcon) mTime = 1;
        return;
    }
    mTime = std::min(mTime + mTimescale * dt, 1.f);
    if (mTime == 1) return;
    // Quick at both ends, so that it lingers where it is largest.
    mSin = std::sin(std::numbers::pi_v<float> * mTime);
    // At either end mSin is 0 and this doubles the speed; in the middle it is 1 and adds nothing.
    // The sum may pass 1, hence the tests with >=.
    mTime += (1 - mSin) * (1 - mSin) * mTimescale * dt;
}

void SniffedWord::RenderIt() const {
    if (!mVisible || mDelay > 0 || mTime >= 1 || !mIcon) return;
    mIcon->RenderBillboard(position(), mSin * mSize.x, mSin * mSize.y);
}

void SniffedWordManager::Init(float timeScale, float diffScale, float sizeX, float sizeY, bool withSound) {
    mTimeScale = timeScale;
    mDiffScale = diffScale;
    mSize = {sizeX, sizeY};
    mWithSound = withSound;
}

void SniffedWordManager::AddIcon(float delay, Vec3 start, Vec3 end, const std::string& picture,
                                 const std::string& sound, const std::string& soundFolder, int wordIndex,
                                 bool visible) {
    SniffedWord& entry = mIcons.emplace_back();
    if (!picture.empty()) entry.mIcon.emplace().Init(mSize.x, mSize.y, picture);
    entry.mDelay = delay;
    entry.mTimescale = mTimeScale;
    entry.mStartPos = start;
    entry.mEndPos = end;
    entry.mSize = mSize;
    for (int axis = 0; axis < 3; ++axis) entry.mDiff[axis] = (Random::value() - 0.5f) * mDiffScale;
    entry.mWordNdx = wordIndex;
    entry.mVisible = visible;
    if (mWithSound) entry.mSfx = sound;
    entry.mAudioPath = soundFolder;
}

void SniffedWordManager::CompressDelay(float start, float step) {
    // An entry that is meant to wait for ever keeps its delay, and may still be timed by a later call.
    constexpr float kForEver = 99999;
    std::vector<SniffedWord*> untimed;
    for (SniffedWord& entry : mIcons)
        if (!entry.mIsSorted && entry.mDelay < kForEver) untimed.push_back(&entry);
    std::stable_sort(untimed.begin(), untimed.end(), [](auto* a, auto* b) { return a->mDelay < b->mDelay; });
    for (SniffedWord* entry : untimed) {
        entry->mIsSorted = true;
        // With start 1 and step 0.5 the entries get 1, 1.5, 2 and so on.
        entry->mDelay = std::exchange(start, start + step);
    }
}

void SniffedWordManager::Execute(float dt) {
    for (SniffedWord& entry : mIcons) {
        entry.Execute(dt);
        if (entry.mTime > 0 && !entry.mSfx.empty()) mSfxPlayer.PlaySfx(std::exchange(entry.mSfx, {}), entry.mAudioPath);
    }
    std::vector<int> arrived;
    for (const SniffedWord& entry : mIcons)
        if (entry.mTime >= 1 && entry.mIcon && entry.mWordNdx >= 0) arrived.insert(arrived.begin(), entry.mWordNdx);
    std::erase_if(mIcons, [](const SniffedWord& entry) { return entry.mTime >= 1; });
    // Called after the finished entries are gone, so the hook may add to mIcons or clear it
    // without upsetting a loop over it. The last one added is reported first.
    for (const int word : arrived) RewardBookHooks::WordHasArrived(word);
}

void SniffedWordManager::RenderIt() const {
    for (const SniffedWord& entry : mIcons) entry.RenderIt();
}

} // namespace blorvy
