#pragma once

#include "engine/node.h"

namespace blorvy {

/// The name above a pux or a dog. `PuxMain::mShowPuxName` switches all labels at once.
class PuxName final : public Component {
public:
    enum class Owner { Pux, Dog };

    explicit PuxName(Owner kind = Owner::Pux) : owner(kind) {}

    Owner owner;
    /// When empty at the start, a pux's becomes the avatar's name and a dog's label is hidden.
    std::string ownerName;
    bool visible = true;
    bool mPuxNameEditable = false;
    /// Found below the label's own figure unless set before the start.
    Handle<Node> mPuxHead;
    /// Height above the head's origin, in the head's own units.
    float offsetY = 1.2f;

    void SetName(const std::string& name) { ownerName = name; }
    void SetVisible(bool isVisible) { visible = isVisible; }

    void start() override;
    void onGui() override;
};

} // namespace blorvy
