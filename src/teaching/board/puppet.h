#pragma once

#include "engine/gui.h"

namespace blorvy::teaching {

/// A picture with a pivot, which may ride on another.
struct ScreenPicture {
    TexturePtr mTex;
    Vec2 mPos{0};     ///< where the pivot goes
    Vec2 mHotSpot{0}; ///< the pivot
    float mRot = 0, mSize = 1;
    const ScreenPicture* mFather = nullptr;

    Vec2 size() const { return mTex ? mTex->size() : Vec2(0); }
    gui::Matrix GetMatrix() const;
    void Draw() const;
};

/// The coach as a cut-out puppet beside the board: it blinks, sways, points and moves its mouth.
class ScreenCoach {
public:
    /// `board` is the board's top left corner.
    explicit ScreenCoach(Vec2 board);
    ScreenCoach(const ScreenCoach&) = delete;

    int mMouthIndex = 0;

    void Update();
    void Draw() const;
    void PointHere();

private:
    enum class Pointing { Rest, Out, Back };

    void blink();
    void RefreshArmPosition();

    ScreenPicture mHead, mEyeBrows, mEyes, mEyesBg, mAntenna1, mAntenna2, mBody, mArm, mShadow;
    std::vector<ScreenPicture> mMouth, mEyelids;
    int mBlinkIndex = -1;
    float mBlinkTime = 10, mNextBlinkTime = 0, mSinAngle = 0;
    Pointing pointingState = Pointing::Rest;
    float pointingTime = 0;
};

} // namespace blorvy::teaching
