#pragma once

#include "games/words/bump/ball.h"

#include <array>

namespace blorvy::bump {

/// The modes in which the game is played, by their numbers.
enum class Level { Capital = 1, LowerCase, Phoneme, WordBuilding, Rhyme, WordRecognition };

/// A short bob of something that was hit or named.
struct Bob {
    float since = -9;

    void start();
    float offset() const;
};

/// Everything that stands or flies in the bump-and-bounce scene. It moves and draws itself and knows no rules.
/// The middle of the screen is x = 0, the walls stand at about -1 and 1, and y runs up from the ground to about 3.
struct Playfield {
    static constexpr float kPlatformTop = 0.55f, mStartWBGapSize = 2;
    static constexpr int kKnocksToBreak = 8;
    static constexpr std::array kTargetX{-0.6f, 0.f, 0.6f};

    struct Target {
        std::string item; ///< "" for an empty one
        TexturePtr picture;
        std::string rime; ///< in a rhyme game
        Bob bob;
    };
    struct Marker {
        std::string letter; ///< "" beyond the ends of the alphabet
        float x;
        Bob bob;
    };
    struct Airship {
        Vec2 position{0};
        float direction = 1; ///< and speed
        bool visible = false;
        BallLogic3D ball;
    };
    /// What the child did in the last GUI pass.
    struct Taps {
        std::optional<int> blimp;
        std::optional<Vec2> steer;
    };

    explicit Playfield(Level mode);

    const Level level;
    const bool mGapGame;
    bool hasAlphabet() const { return level <= Level::LowerCase; }
    float restHeight() const;

    BallLogic3D mainBall;
    BallLogic3D* mBall = &mainBall; ///< the one in play
    Bob ballBob;

    // Blimps.
    std::array<Airship, 3> blimps;
    bool blimpsHidden = false; ///< while the score board joins a word's sounds
    void launchBlimp(int index, const std::string& item);
    void releaseBall(int index);
    void InitialHideBlimps();

    // Targets, and the poles beside them.
    std::array<Target, 3> targets;
    std::array<Bob, 4> poles;
    /// A move that is asked for during another follows it.
    void ShowTargets() { moveTargets(1); }
    void HideTargets() { moveTargets(-1); }
    /// 0 to 2 over that target; 3 to 6 at the pole of that number less 3.
    int GetHitIndex() const;
    void JiggleTarget(int hitIndex);
    /// Writes the rhyme word out for some seconds, unless one is being shown.
    void StartRhymeCrossFade(int target);

    // The gap between the platforms, with the alphabet or the word under it.
    float mGapsize = 0; ///< in ball radii
    float gapMiddle = 0;
    std::array<Marker, 4> markers{{{"", -0.8f}, {"", -0.4f}, {"", 0.4f}, {"", 0.8f}}};
    std::string word, links;
    int partsPlaced = 0;
    /// Shows the word up to that part, and opens the gap under the part.
    void showWord(const std::string& spelling, const std::string& partOfLetter, int part);

    // The crate.
    int crateKnocks = kKnocksToBreak;
    /// Axis 0 is across and 1 upright; `side` is -1 or 1.
    void MoveCrate(int axis, float side);

    void sparkle(Vec2 place);
    void update();
    /// From the GUI pass (playfield_drawing.cpp).
    Taps draw() const;

private:
    float letterX(float index) const;
    float targetTop() const;
    void moveTargets(int direction);
    void UpdateTargets();
    void UpdateGap();
    void flyBlimps();

    void drawTarget(int index, Taps& taps) const;
    void drawRhyme(int index, Rect room) const;
    void drawPlatforms() const;
    void drawAlphabet(Taps& taps) const;
    void drawWord() const;
    void drawBlimps(Taps& taps) const;
    void drawCrate(bool front) const;
    void drawSparkle() const;

    bool mBlimpsLeaving = false;
    float mTargetY = -0.6f;
    int mTargetMove = 0, mNextTargetMove = 0;
    std::array<float, 2> mPlatformEdges{0, 0};
    std::array<Bob, 2> mCrateWobble;
    Vec2 mCrateSide{0};
    float mCrateBrokenFor = 9;
    int mRhymeFadeIndex = -1;
    float mRhymeFadeTimer = 0;
    Vec2 mSparklePlace{0};
    float mSparkleSince = -9;
};

} // namespace blorvy::bump
