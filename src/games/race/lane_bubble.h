#pragma once

#include "engine/node.h"

namespace blorvy {

/// Marks a bubble's tap collider.
struct bubbleclick final : Component {
    std::string str; ///< what the bubble was made for, or its lane's index
};

/// A bubble that holds a letter, a sound or a word.
class Bubble : public Component {
public:
    using Text = const std::string&;

    std::string mText, mMode, mRhymeWord, mBuildWord;

    void SayCoach(bool needToLocalize = true) const;
    /// Makes the score board's cloud explain this item.
    void SetCloud() const;
    /// Floats towards the camera for most of a second.
    void StartMoveSin() { mMoveSinAngle = 0; }
    void SetRot(float x, float y, float z) { node().localRotation = euler(x, y, z); }
    void SetParent(Node* parent) { node().setParent(parent); }

    void update() override;

protected:
    /// Takes the item, and gives its print. `word` is the one being built, if any.
    TexturePtr hold(Text word, Text item, Text mode);

    std::optional<float> mMoveSinAngle;
};

/// A bubble, 4.8 across, that shows one answer in front of everything else. Its node has a collider for taps.
class bubbleletternew final : public Bubble {
public:
    static constexpr float kSize = 4.8f;

    /// A new bubble for a lane index, 0 to 2, on a node named "DogrunBubble" and that index.
    static bubbleletternew& CreateBubbleLetter(Text word, Text item, Text mode, int index);

    /// Shows it there, and ends a float.
    void SetPos(Vec3 position);
    /// A bubble that comes back swells up again.
    void SetActive(bool active);

    void update() override;
    void lateUpdate() override;
    /// After the game, which moves it in its own late update.
    int order() const override { return 50; }

private:
    TexturePtr mPicture, mShell;
    float mAge = 0, mPhase = 0;
};

} // namespace blorvy
