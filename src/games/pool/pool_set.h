#pragma once

#include "engine/node.h"
#include "games/pool/floating_letter.h"

namespace blorvy {

/// What one board shows.
struct BoardFace {
    std::string text; ///< what it stands for
    TexturePtr picture{};
    /// In place of a picture: the model of a raised letter.
    std::string letterModel{};

    /// A letter, a sound or a part of a word, by its name in the phoneme table.
    static BoardFace ofSound(const std::string& name, bool capital = false);
    static BoardFace ofWord(const std::string& word);
    static BoardFace ofLetterShape(const std::string& letter, bool capital);
};

/// The swimming pool with its camera, its water, the diving board, the coach's figure, the dog and the floating boards.
/// It knows no rules, so any game can be played in it:
///
///     PoolSet& set = PoolSet::build();
///     addGameHud({.coachFigure = &set.coachFigure()});
///     Avatar::GetPux("PuxBase").add<MyDiver>(set);
class PoolSet final : public Component {
public:
    /// The main camera is the node "Camera".
    static PoolSet& build();

    Node& coachFigure() const { return *mCoach; }
    /// "PuxBase", "startpoint", "JumpReference" and so on.
    Node& landmark(std::string_view name) const { return node().require(name); }

    // The camera glides between two views.
    /// Of the figures at the far end.
    void SwimmingOut() { mView = 0; }
    /// Of the diving board and all the choices.
    void Bouncing() { mView = 1; }

    float divingBoardSpeed = 1.5f;
    void bounceDivingBoard();
    void splashAt(Vec3 position);
    void ringsAt(Vec3 position);
    void cheer();

    /// Sinks the boards that are left, and floats these, up to four, in this order of places.
    void floatBoards(const std::vector<BoardFace>& faces);
    /// Also those that are sinking or flying.
    std::vector<FloatingLetter*> FloatingLetters() const;
    /// The first board afloat that stands for this text.
    FloatingLetter* boardOf(const std::string& text) const;
    void sinkBoards(const FloatingLetter* except = nullptr);
    void untagBoards();
    void removeBoards();
    void HideLetters();
    void ShowLetters();

    void onCreate() override;
    void update() override;
    /// Hides the boards from "OnWeldingStart" to "OnWeldingEnd".
    void onMessage(const Message& message) override;

private:
    void moveCamera(float fraction);
    void moveWater();

    Handle<Node> mCamera, mCoach, mWater, mGlints, CameraNodes[2];
    int mView = 0;
    Vec3 mAimPosition{0};
    Quat mAimRotation = kNoRotation;
    std::vector<Handle<FloatingLetter>> mBoards;
};

} // namespace blorvy
