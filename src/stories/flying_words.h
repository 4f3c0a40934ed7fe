#pragma once

#include "coach/sfx_player.h"
#include "foundation/my_icon.h"

#include <vector>

namespace blorvy {

/// A picture that grows, flies and shrinks again; without a picture, a sound that waits for its time.
struct SniffedWord {
    std::optional<MyIcon> mIcon;
    float mTime = 0; ///< from 0 at take-off to 1
    float mTimescale = 0, mDelay = 0;
    Vec3 mStartPos{0}, mEndPos{0};
    Vec3 mDiff{0}; ///< how far it swings off the straight line
    Vec2 mSize{0};
    std::string mSfx, mAudioPath; ///< the sound still to be played
    float mSin = 0;
    int mWordNdx = -1;
    bool mIsSorted = false, mVisible = true;

    Vec3 position() const { return glm::mix(mStartPos, mEndPos, mTime) + mSin * mDiff; }
    void Execute(float dt);
    void RenderIt() const;
};

/// The words and letters that fly out of the backpack, each with its sound. Call `Execute` and `RenderIt` in each step.
class SniffedWordManager {
public:
    /// The size counts twice, as the picture's factor and as its scale in mid-flight: with 3, a picture 256 units wide
    /// grows to 2.3 world units.
    void Init(float timeScale, float diffScale, float sizeX, float sizeY, bool withSound = true);
    /// "" is no picture, or no sound. The reward book is told when a picture with a `wordIndex` from 0 up arrives.
    void AddIcon(float delay, Vec3 start, Vec3 end, const std::string& picture, const std::string& sound,
                 const std::string& soundFolder, int wordIndex, bool visible);
    /// Gives the entries that it has not yet timed, shortest delay first, the delays `start`, `start + step` and so
    /// on. One that waits 99999 s or more is left waiting.
    void CompressDelay(float start, float step);
    void Execute(float dt);
    void RenderIt() const;
    bool IsEmpty() const { return mIcons.empty(); }
    void Clear() { mIcons.clear(); }

    std::vector<SniffedWord> mIcons;
    SfxPlayer mSfxPlayer;

private:
    float mTimeScale = 0, mDiffScale = 0;
    Vec2 mSize{0};
    bool mWithSound = false;
};

} // namespace blorvy
