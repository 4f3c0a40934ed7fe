#include "rewards/book/page_surface.h"

#include "engine/draw.h"
#include "engine/scene.h"
#include "foundation/palette.h"
#include "stories/viewer/book_viewer.h"

#include <utility>

namespace blorvy {
namespace {

const Vec3 mBasePos{0, 15, 0};
/// The part of text space that the page shows, y upwards. The book's model has the same proportions.
constexpr Rect kShown{-0.26f, -0.30f, 0.52f, 0.62f};
constexpr float kPixelsPerUnit = 1400;

TexturePtr pageImage(std::string name) {
    return Texture::renderTarget(std::move(name), roundToInt(kShown.width * kPixelsPerUnit),
                                 roundToInt(kShown.height * kPixelsPerUnit));
}

/// All that can make a page look different from one step to the next.
std::vector<float> lookOf(BookV& viewer) {
    std::vector<float> look{BookV::showBackground ? 1.f : 0.f};
    for (const NWord& word : viewer.GetActNT().mWords)
        look.insert(look.end(), {static_cast<float>(word.mFlag), word.mDY, word.mActScale});
    return look;
}

} // namespace

void PageSurface::attach(Node& bookModel) {
    mPlain = bookModel.require("page_plane");
    mPage = bookModel.require("page");
    mLeaf = bookModel.require("leaf");
    mTargetA = pageImage("book page");
    mTargetB = pageImage("next book page");
    mLeaf->forEachMaterial([this](Material& face) { face.texture = mTargetA; }, "page");

    mCamera = scene::create("text camera").add<Camera>();
    mCamera->node().localPosition = mBasePos + Vec3(kShown.center(), 0);
    mCamera->orthographic = true;
    mCamera->orthographicSize = kShown.height / 2;
    mCamera->layerMask = 1u << kLayer;
    mCamera->backgroundTop = mCamera->backgroundBottom = ui::kPaper;
    endTurn();
}

void PageSurface::draw(BookV& viewer, bool isOpen) {
    // The image keeps, and filming it costs as much as the room: a page at rest is left alone.
    std::vector<float> look = lookOf(viewer);
    if (!isOpen) mFilmedLook.clear();
    mCamera->enabled = isOpen && (look != mFilmedLook || mSparkle);
    if (!mCamera->enabled) return;
    mFilmedLook = mSparkle ? std::vector<float>() : std::move(look);

    // The flying words draw on the same kit's layer, and belong in the room.
    const int roomLayer = std::exchange(BookV::mDrawLayer, kLayer);
    viewer.RenderText(compose(mBasePos));
    BookV::mDrawLayer = roomLayer;
}

assets::DrawnInto PageSurface::filmed() const {
    return assets::DrawnInto(kPixelsPerUnit * MyIcon::kWorldPerUnit, mTargetA->size());
}

std::optional<Vec3> PageSurface::locate(Vec2 screenPosition) const {
    const Camera* camera = Camera::main();
    if (!camera) return {};
    const auto hit = hitPlane(camera->screenRay(screenPosition), mPlain->position(), mPlain->up());
    return hit ? std::optional(mPlain->toLocal(*hit)) : std::nullopt;
}

Vec3 PageSurface::toWorld(Vec2 textPoint) const {
    return mPlain->toWorld(Text2Page({textPoint, 0}));
}

void PageSurface::sparkle(const NWord& word) {
    mSparkle = burst(mBasePos + Vec3((word.mX0 + word.mX1) / 2, (word.mY0 + word.mY1) / 2, 1.1f),
                     {.count = 14,
                      .life = 0.6f,
                      .size = 0.016f,
                      .speed = 0.2f,
                      .gravity = {0, -0.2f, 0},
                      .colors = {ui::kSun, ui::kPink, ui::kWater},
                      .layer = kLayer});
}

void PageSurface::filmInto(const TexturePtr& target) {
    if (mCamera->target != target) mFilmedLook.clear();
    mCamera->target = mPage->materials.at(0).texture = target;
}

void PageSurface::beginTurn() {
    mLeaf->setActive(true);
    filmInto(mTargetB);
}

void PageSurface::dropOldImage() {
    filmInto(mTargetA);
}

void PageSurface::endTurn() {
    dropOldImage();
    mLeaf->setActive(false);
}

} // namespace blorvy
