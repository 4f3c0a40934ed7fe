/*
 * Draws a puppet from flat pictures, each turned about its own pivot, some of them carried along
 * by the head. Update moves the blink, the arm and the sway on by the time since the last frame
 * and leaves the results in rotations and indices, which Draw only reads. A picture that rides on
 * the head keeps a pointer to it, so the coach has to stay where it was built.
 */
#include "teaching/board/puppet.h"

#include "engine/clock.h"
#include "engine/random.h"
#include "foundation/assets.h"
#include "teaching/board/dialog.h"

namespace blorvy::teaching {
namespace {

constexpr float kPointingAngle = -40, kPointingSpeed = 1.2f, kEyelidSeconds = 0.1f;

/// `corner` is the picture's top left, and `pivot` a fraction of its size.
ScreenPicture part(const std::string& name, Vec2 corner, const ScreenPicture* father = nullptr, Vec2 pivot = {0, 0}) {
    ScreenPicture picture{.mTex = AB::Load<Texture>("Interactive2/Coach_" + name), .mFather = father};
    picture.mHotSpot = pivot * picture.size();
    // Adding the pivot here cancels the shift in GetMatrix, so an unturned picture has its top
    // left at `corner`. With a father, `corner` counts from the father's top left.
    picture.mPos = corner + picture.mHotSpot;
    return picture;
}

} // namespace

gui::Matrix ScreenPicture::GetMatrix() const {
    const float angle = mRot * kPi / 180;
    const Vec2 x = mSize * Vec2(std::cos(angle), std::sin(angle)), y{-x.y, x.x};
    return {x, y, mPos - x * mHotSpot.x - y * mHotSpot.y};
}

void ScreenPicture::Draw() const {
    const gui::Scope scope;
    gui::setMatrix(mFather ? mFather->GetMatrix() * GetMatrix() : GetMatrix());
    gui::picture({0, 0, size().x, size().y}, mTex);
}

ScreenCoach::ScreenCoach(Vec2 board)
    : mHead(part("head", board + Vec2(39, 256), nullptr, {0.5f, 1})), mEyeBrows(part("eyebrows", {26, 8}, &mHead)),
      mEyes(part("eyes", {24, 25}, &mHead)), mEyesBg(part("eyes_bg", {18, 18}, &mHead)),
      mAntenna1(part("antenna2", {47, -70}, &mHead, {0, 1})), mAntenna2(part("antenna1", {-36, -92}, &mHead, {1, 1})),
      mBody(part("body", board + Vec2(35, 326))), mArm(part("arm", board + Vec2(99, 353), nullptr, {0.5f, 0})),
      mShadow(part("shadow", board + Vec2(41, 480))) {
    // The mouths have no father, so they stay still while the head sways.
    for (const std::string_view shape : mMouthNames)
        mMouth.push_back(part("mouth_" + std::string(shape), board + Vec2(71, 310)));
    for (const char* lid : {"eyelids_1", "eyelids_2", "eyelids_3"}) mEyelids.push_back(part(lid, {18, 18}, &mHead));
}

void ScreenCoach::Update() {
    blink();
    RefreshArmPosition();
    mSinAngle += 2 * Time::delta();
    const float sway = std::sin(mSinAngle);
    mAntenna1.mRot = 4 * sway;
    mAntenna2.mRot = -3 * sway;
    mArm.mRot = 2 * sway + kPointingAngle * pointingTime;
    mHead.mRot = 2 * sway;
}

void ScreenCoach::blink() {
    mBlinkTime += Time::delta();
    if (mBlinkTime <= mNextBlinkTime) return;
    // With a blink due at 3 s, a time of 3.15 s gives lid 1, and from about 3.3 s the index is
    // past the three lids and a new wait is drawn. The starting values 10 and 0 put the first call
    // past them at once.
    mBlinkIndex = static_cast<int>((mBlinkTime - mNextBlinkTime) / kEyelidSeconds);
    if (mBlinkIndex < std::ssize(mEyelids)) return;
    mBlinkIndex = -1;
    mBlinkTime = 0;
    mNextBlinkTime = 2 + 5 * Random::value();
}

void ScreenCoach::PointHere() {
    pointingTime = 0;
    pointingState = Pointing::Out;
}

void ScreenCoach::RefreshArmPosition() {
    // At 1.2 a second the arm needs about 0.83 s to go out and as long to return. Back and Rest
    // both aim at 0.
    pointingTime = moveTowards(pointingTime, pointingState == Pointing::Out ? 1 : 0, kPointingSpeed * Time::delta());
    if (pointingTime >= 1) pointingState = Pointing::Back;
}

void ScreenCoach::Draw() const {
    // Back to front: the head goes over the eyes and lids, the mouth and eyebrows over the head.
    for (const ScreenPicture* picture : {&mShadow, &mArm, &mBody, &mAntenna2, &mAntenna1, &mEyesBg, &mEyes})
        picture->Draw();
    if (mBlinkIndex >= 0) mEyelids[mBlinkIndex].Draw();
    mHead.Draw();
    if (mMouthIndex >= 0 && mMouthIndex < std::ssize(mMouth)) mMouth[mMouthIndex].Draw();
    mEyeBrows.Draw();
}

} // namespace blorvy::teaching
