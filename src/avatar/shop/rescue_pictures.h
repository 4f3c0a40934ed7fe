#pragma once

#include "engine/node.h"

namespace blorvy {

class MoveCharacter;
class TextMesh;

/// The frame on the wall of the home that shows the rescued animals, one at a time. A tap brings it close.
class RescuePictures final : public Component {
public:
    /// The frame is close, and hides the shop's controls.
    static inline bool showFrame = false;
    /// Kept from one visit to the next.
    static inline int curFrame = -1;

    void UpdateFrame(int dir);
    void ShowFrame();
    void HideFrame();

    void onCreate() override { showFrame = false; }
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void setFrameShown(bool shown);

    std::vector<std::string> frames, animalNames;
    Handle<MoveCharacter> frameMover;
    Handle<Node> go;
    Handle<TextMesh> animalName;
};

} // namespace blorvy
