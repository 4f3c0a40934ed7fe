#pragma once

#include "foundation/my_icon.h"

namespace blorvy {

/// A flat picture on the alphabet scene's drawing plane, which can fade into another, be dragged and fly home.
/// Positions are given in pixels of a canvas of 512 with y up, and kept in plane units.
class DrawPict {
public:
    static Vec2 toPlane(Vec2 pixel) { return (pixel - 256.f) * kPosMul + kPosCorr; }
    static Vec2 toPixels(Vec2 plane) { return (plane - kPosCorr) / kPosMul + 256.f; }

    DrawPict() = default;
    DrawPict(std::string_view picture, Vec2 pixel, float z, float size = 1);

    /// Of the pictures added afterwards. The hit rectangle stays that of the full size.
    void SetSize(float size) { mSize = size; }
    /// The first one is shown.
    void AddPicture(std::string_view name);
    /// These three ignore an index that names no picture.
    void SetActPicture(int index);
    /// In two thirds of a second, while `Render` is called. There is no fade back to picture 0.
    void FadeToPicture(int index);
    void SetColor(int index, Color color);
    int GetActPicture() const { return mActPicture; }
    /// Of the shown picture, in pixels.
    Vec2 pictureSize() const;

    void SetXY(Vec2 pixel) { mPos = Vec3(toPlane(pixel), mPos.z); }
    void SetZ(float z) { mPos.z = z; }
    Vec2 pixelPosition() const { return toPixels(mPos); }
    bool IsInRect(Vec2 pixel) const;

    bool IsDragged() const { return mDragDeltaPos.has_value(); }
    void StartDrag(Vec2 pixel) { mDragDeltaPos = Vec2(mPos) - toPlane(pixel); }
    void DoDrag(Vec2 pixel) { mPos = Vec3(toPlane(pixel) + mDragDeltaPos.value_or(Vec2(0)), mPos.z); }
    void StopDrag() { mDragDeltaPos.reset(); }
    /// One frame of a springy, curving flight; true on arrival.
    bool DoHoming(float aDt, Vec2 pixel, float pull, float spring, float damping);

    void Render();
    /// Without fading.
    void Render(float scale) const;

private:
    static constexpr float kPosMul = 0.00859375f;
    static inline const Vec2 kPosCorr{-0.082f, -0.244f};

    bool has(int index) const { return index >= 0 && index < std::ssize(mPictures); }

    std::vector<MyIcon> mPictures;
    Vec3 mPos{0};
    Vec2 mV{0};
    float mSize = 1, mFadeCnt = 0;
    int mActPicture = -1, mFadeTo = -1;
    std::optional<Vec2> mDragDeltaPos;
};

/// A picture that the brush turns from pale into colour.
struct TargetPicture {
    DrawPict mPictureBase;
    std::string mSfx; ///< its word
    bool painted = false;

    TargetPicture(const std::string& pale, const std::string& colored, std::string sfx, Vec2 bottomCenter, float z);
};

/// The tables of the alphabet scene.
struct drawPictInfo {
    struct Picture {
        std::string word;
        float letterScale;
        Vec2 letterShift; ///< of the letter beside the picture, in plane units with y up
    };
    struct Morph {
        Vec2 offset{0};
        bool needsHoseCover = false;
        float scale = 1;
    };

    /// One or two, each beginning with the letter's sound; none for what is no lower-case letter.
    static std::vector<Picture> pictures(const std::string& letter);
    static Morph morph(const std::string& letter, bool capital);
};

} // namespace blorvy
