#pragma once

#include "engine/draw.h"
#include "gameshow/question.h"

namespace blorvy {

class GameShow;
class QuizPlayer;

/// The studio's big screen: the page's words and picture, the names and points above it, and the answers to tap.
///
/// Board space is the unit square over the screen's face, y down. The face is the upright rectangle between the set's
/// markers "display_lefttop" and "display_rightbottom". The tiles' buttons are named "answer " and their label.
class SGSDisplay final : public Component {
public:
    /// Lays the rows out; the words' owner goes on moving them.
    void InitText(std::shared_ptr<std::vector<QWord>> pageWords);
    /// The picture is as wide as the face and stands on its lower edge: only the rectangle's height is used.
    void SetBackground(TexturePtr picture, Rect rect = {0, 0, 1, 1});
    void SetBackgroundHeight(float height) { bgHeight = height; }
    /// From a GUI pass: tints the areas in which a tap hits that answer.
    void DrawRects(const AnswerBoard& board, Color colour) const;

    /// From board space to the screen.
    Rect GetRect(Rect onBoard) const;
    /// From the screen to board space; none off the face.
    std::optional<Vec2> GetClickPos(Vec2 onScreen) const;
    /// Whether that point of the screen lies on the band of the face that holds the words.
    bool IsTextTapped(Vec2 onScreen) const;

    void start() override;
    void lateUpdate() override;
    void onGui() override;

private:
    Vec3 inWorld(Vec2 onBoard) const;
    void RenderBackground() const;
    void RenderText() const;
    void RenderNamesAndPoints();
    Rect tileRect(size_t index, size_t count) const;
    void ShowAnswerBoards(QuizPlayer& player);
    void showTile(QuizPlayer& player, AnswerBoard& tile, Rect rect);
    void tapWords(QuizPlayer& player, Vec2 onBoard);

    Handle<GameShow> gameShow;
    Handle<Node> display_lefttop, display_rightbottom;
    std::array<Handle<TextMesh>, 6> texts; ///< name and points of each contestant in turn
    TexturePtr pic;
    float bgHeight = 1;
    std::shared_ptr<std::vector<QWord>> words;
    std::vector<Rect> wordRects; ///< in board space, at rest
    float fontSize = 0;          ///< in board space
};

} // namespace blorvy
