#pragma once

#include "engine/texture.h"

namespace blorvy::vocab {

/// The picture laid on white, with the mask's outline.
Image CreateUsingMaskAlpha(const Image& diffuse, const Image& mask);

/// A word's picture on the machine's display, with some of its nine jigsaw pieces lying about to be dragged home.
class PicturePuzzle {
public:
    /// A word without a picture gets blank pieces on a white display.
    PicturePuzzle(const std::string& word, const std::vector<int>& looseCells);

    /// Follows the pointer. True on the step in which a piece is put home.
    bool update();
    int piecesHome() const;
    bool isSolved() const { return piecesHome() == std::ssize(mPieces); }

    void drawPicture() const;
    void drawPieces() const;

private:
    struct Piece {
        int cell;
        TexturePtr mask, picture;
        Rect rect;
        bool loose = true;
    };

    TexturePtr wordPicture;
    std::vector<Piece> mPieces;
    std::optional<size_t> mHeld;
    Vec2 mGrip{0};
};

} // namespace blorvy::vocab
