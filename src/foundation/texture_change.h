#pragma once

#include "engine/node.h"

namespace blorvy {

/// Makes a character talk by cycling mouth pictures on one material of a node. Picture 1 is the mouth at rest.
class TextureChange final : public Component {
public:
    float mChangeTime = 0.3f; ///< seconds for each picture

    /// Also starts talking.
    void SetGameObject(Node* object, int materialIndex);
    void AddTexture(std::string_view path);
    /// Forgets the pictures and starts talking.
    void Reset();

    void StartTalking() { paused = false; }
    void StopTalking();
    bool GetPaused() const { return paused; }
    void SetPaused(bool isPaused) { paused = isPaused; }

    void update() override;

private:
    void show(size_t picture);

    Handle<Node> mGO;
    int mMaterialIndex = 0;
    std::vector<TexturePtr> mTextures;
    size_t mIndexHelper = 0;
    float mTime = 0;
    bool paused = false;
};

} // namespace blorvy
