/*
 * Turns each draw call into one quad, textured or plain white, for the current step. The picture
 * draws choose a position, rotation and scale and hand them to drawAt, which multiplies the scale
 * by the size that Init computed. Relative draws add the translation of the shared icon matrix, so
 * that must be set before them.
 */
#include "foundation/my_icon.h"

#include "engine/camera.h"
#include "engine/draw.h"
#include "flow/lifetime.h"
#include "foundation/assets.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

// These values are static and would outlast the scene, so an origin or depth changed in one scene
// would shift the pictures of the next.
const ResetAtEndOf kReset{Lifetime::Scene, [] {
                              MyIcon::mIconMtx = Mat4(1);
                              BookDrawDepths::mDrawLayer = 0;
                              BookDrawDepths::mDrawOffsetBackground = -0.1f;
                              BookDrawDepths::mDrawOffsetBubble = -0.15f;
                              BookDrawDepths::mDrawOffsetFont = -0.2f;
                          }};

Vec3 origin() {
    return Vec3(MyIcon::mIconMtx[3]);
}

} // namespace

std::string MyRect::ToString() const {
    return fmt::format("[{}, {}, {}, {}]", mPX, mPY, mEX, mEY);
}

// A picture of 200 by 100 logical units with the factors 2 and 1 becomes 0.4 by 0.1 in the world.
// Without one, mWidth and mHeight keep their former values.
void MyIcon::Init(float factorX, float factorY, std::string_view path) {
    mTexture = path.empty() ? nullptr : AB::LoadType<Texture>(path);
    mColor = kWhite;
    mSize = {factorX, factorY};
    if (!mTexture) return;
    mWidth = mTexture->width();
    mHeight = mTexture->height();
    mSize *= mTexture->size() * kWorldPerUnit;
}

void MyIcon::drawAt(Vec3 position, Quat rotation, Vec2 scale) const {
    draw::quad(mTexture ? mTexture : Texture::white(), compose(position, rotation), mSize * scale, mColor,
               BookDrawDepths::mDrawLayer, sortOrder);
}

void MyIcon::Render(Vec3 position) const {
    drawAt(position, kNoRotation, {1, 1});
}

void MyIcon::Render(float x, float y, float z) {
    mPos = origin() + Vec3(x, y, z);
    Render(mPos);
}

void MyIcon::Render(Vec3 offset, float scaleX, float scaleY) const {
    drawAt(origin() + offset, kNoRotation, {scaleX, scaleY});
}

void MyIcon::Render2(Vec3 offset, float scaleX, float scaleY) const {
    drawAt(origin() + offset, euler(0, 180, 0), {scaleX, scaleY});
}

void MyIcon::RenderBillboard(Vec3 position, float scaleX, float scaleY) const {
    // The quad's +z points away from the camera, so the picture isn't mirrored.
    if (const Camera* camera = Camera::main())
        drawAt(position, lookRotation(position - camera->node().position()), {scaleX, scaleY});
}

void MyIcon::RenderRect(float x0, float x1, float y0, float y1, int colour) {
    static constexpr Color kColours[] = {{1, 0, 0, 1}, {0, 0.45f, 0.745f, 1}, kBlack, {0.627f, 0.705f, 0.745f, 1}};
    if (colour < 1 || colour > 4) return;
    const Vec3 centre = origin() + Vec3((x0 + x1) / 2, (y0 + y1) / 2, BookDrawDepths::mDrawOffsetBubble);
    draw::quad(Texture::white(), compose(centre), {x1 - x0, 12 * (y1 - y0)}, kColours[colour - 1],
               BookDrawDepths::mDrawLayer);
}

} // namespace blorvy
