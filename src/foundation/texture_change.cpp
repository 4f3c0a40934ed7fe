/*
 * Steps through the pictures as time passes and writes the current one into the node's material,
 * or puts the resting one back when talking stops. Without a node or pictures an update does
 * nothing, so both must be given first.
 */
#include "foundation/texture_change.h"

#include "engine/clock.h"
#include "foundation/assets.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr size_t kRestPicture = 1;

} // namespace

void TextureChange::SetGameObject(Node* object, int materialIndex) {
    mGO = object;
    mMaterialIndex = materialIndex;
    paused = false;
}

void TextureChange::AddTexture(std::string_view path) {
    mTextures.push_back(AB::Load<Texture>(path));
}

void TextureChange::Reset() {
    mTextures.clear();
    paused = false;
}

void TextureChange::StopTalking() {
    if (paused) return;
    paused = true;
    show(kRestPicture);
}

void TextureChange::update() {
    if (!mGO || mTextures.empty()) return;
    if (paused) {
        // `SetPaused` changes no picture itself. Time left over from talking shows that the
        // resting picture is still due.
        if (mTime > 0) show(kRestPicture);
        mTime = 0;
        return;
    }
    mTime += Time::delta();
    if (mTime <= mChangeTime) return;
    // Keeps the overshoot: at 0.3 s a picture, 0.32 leaves 0.02 for the next.
    mTime -= mChangeTime;
    mIndexHelper = (mIndexHelper + 1) % mTextures.size();
    show(mIndexHelper);
}

void TextureChange::show(size_t picture) {
    if (!mGO || mGO->materials.empty() || mTextures.empty() || mMaterialIndex < 0) return;
    Material& material = mGO->materials[std::min<size_t>(mMaterialIndex, mGO->materials.size() - 1)];
    material.texture = mTextures[std::min(picture, mTextures.size() - 1)];
}

} // namespace blorvy
