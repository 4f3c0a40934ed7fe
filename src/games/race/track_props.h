#pragma once

#include "engine/node.h"

namespace blorvy {

/// Holds one model, which it makes on first use, out of sight below the ground.
class TrackProp {
public:
    void Setup(Vec3 position) { model().localPosition = position + mOffset; }
    void SetActive(bool active) { model().setActive(active); }
    bool GetActive() { return model().isActiveSelf(); }
    Vec3 GetPosition() { return model().localPosition; }

protected:
    TrackProp(const char* modelName, Vec3 offset) : mModelName(modelName), mOffset(offset) {}

private:
    Node& model();

    const char* mModelName;
    Vec3 mOffset;
    Handle<Node> mRampObject;
};

struct Ramp final : TrackProp {
    Ramp() : TrackProp("race/snow_ramp1", Vec3(0)) {}
};

struct FinishLineObject final : TrackProp {
    FinishLineObject() : TrackProp("Finish/finish", {0, 3, 0}) {}
};

} // namespace blorvy
