#pragma once

#include "engine/node.h"
#include "foundation/my_icon.h"
#include "letters/strokes/tracing.h"

namespace blorvy {

/// A letter as the alphabet scene shows it.
struct FullLetter {
    MyIcon mSprite, mCenterLine;
    DLetter mLetter;
    std::string mSfx; ///< the clip of its name

    /// `aLetter` is in lower case either way.
    void Create(const std::string& aLetter, bool aLower);
};

/// A balloon letter in the scene, whose shape goes from limp to full.
class MorphLetter {
public:
    MorphLetter(const std::string& aLetter, Vec3 aPos, bool aCapital, float aScale);
    MorphLetter(const MorphLetter&) = delete;
    ~MorphLetter();

    /// From 0 to 1; beyond those it keeps their shapes.
    void Morph(float aTime);
    void Hide() { mLetterBase->setActive(false); }
    void Unhide() { mLetterBase->setActive(true); }
    bool IsHided() const { return !mLetterBase->isActiveSelf(); }
    const Node& node() const { return *mLetterBase; }

private:
    Handle<Node> mLetterBase, mShape;
    MeshPtr mBegin, mEnd;
};

} // namespace blorvy
