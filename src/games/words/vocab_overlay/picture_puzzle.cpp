#include "games/words/vocab_overlay/picture_puzzle.h"

#include "engine/assets.h"
#include "engine/input.h"
#include "engine/random.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "games/words/vocab_overlay/design_space.h"
#include "games/words/vocab_overlay/machine.h"

#include <algorithm>

namespace blorvy::vocab {
namespace {

Rect pictureRect() {
    return Machine::kDisplay.fitted({1, 1});
}

/// The part of the picture that holds a piece with its knobs, from 0 to 1.
Rect partOf(int cell) {
    constexpr float kThird = 1.f / 3, kKnob = 0.08f;
    return Rect{GetCol(cell) * kThird, GetRow(cell) * kThird, kThird + kKnob, kThird + kKnob}.intersected({0, 0, 1, 1});
}

Rect homeOf(int cell) {
    const Rect picture = pictureRect(), part = partOf(cell);
    return {picture.x + part.x * picture.width, picture.y + part.y * picture.height, part.width * picture.width,
            part.height * picture.height};
}

Vec2 startSlot(int slot) {
    constexpr float kColumns[] = {135, 256, 380}, kRows[] = {235, 392, 526};
    return {GetX(kColumns[GetCol(slot)]) + 16, kRows[GetRow(slot)]};
}

} // namespace

Image CreateUsingMaskAlpha(const Image& diffuse, const Image& mask) {
    Image piece(diffuse.width, diffuse.height, {255, 255, 255, 255});
    piece.draw(diffuse, 0, 0);
    for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width; ++x)
            piece.pixels[y * piece.width + x].a =
                mask.at(x * mask.width / piece.width, y * mask.height / piece.height).a;
    return piece;
}

PicturePuzzle::PicturePuzzle(const std::string& word, const std::vector<int>& looseCells)
    : wordPicture(Common::getWordTexture(word, true)) {
    if (!wordPicture)
        wordPicture =
            font::picture(word, {.size = 130, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true}, {192, 192});
    std::vector<int> slots{1, 2, 3, 4, 5, 6, 7, 8};
    Random::shuffle(slots);
    for (const int cell : looseCells) {
        const TexturePtr mask = assets::texture("gfx/puzzle_" + std::to_string(cell + 1));
        const auto cut = [picture = wordPicture, mask] {
            return CreateUsingMaskAlpha(picture->image(), mask ? mask->image() : Image());
        };
        const Vec2 corner = startSlot(slots[mPieces.size() % slots.size()]);
        mPieces.push_back({cell,
                           mask,
                           std::make_shared<Texture>("piece " + std::to_string(cell + 1), wordPicture->size(), cut),
                           {corner.x, corner.y, homeOf(cell).width, homeOf(cell).height}});
    }
}

int PicturePuzzle::piecesHome() const {
    return static_cast<int>(std::count_if(mPieces.begin(), mPieces.end(), [](const Piece& p) { return !p.loose; }));
}

bool PicturePuzzle::update() {
    const Vec2 pointer = input::position();
    if (input::pressed()) {
        mHeld.reset();
        for (size_t i = 0; i < mPieces.size(); ++i)
            if (mPieces[i].loose && mPieces[i].rect.inset(-10).contains(pointer)) mHeld = i;
        if (mHeld) mGrip = pointer - mPieces[*mHeld].rect.center();
    }
    if (!mHeld) return false;

    Piece& piece = mPieces[*mHeld];
    const Vec2 center = glm::clamp(pointer - mGrip, Vec2(30), kScreen.size() - 30.f);
    piece.rect = Rect::around(center, piece.rect.size());
    if (input::held() && !input::released()) return false;
    mHeld.reset();
    piece.loose = !homeOf(piece.cell).contains(pointer) && !homeOf(piece.cell).contains(center);
    return !piece.loose;
}

void PicturePuzzle::drawPicture() const {
    gui::fill(pictureRect(), kWhite);
    gui::picture(pictureRect(), wordPicture);
    for (size_t i = 0; i < mPieces.size(); ++i) {
        const Piece& piece = mPieces[i];
        if (!piece.loose) continue;
        gui::picturePart(homeOf(piece.cell), piece.mask, partOf(piece.cell), mHeld == i ? ui::kSun : ui::kPurple);
    }
}

void PicturePuzzle::drawPieces() const {
    for (const Piece& piece : mPieces) {
        if (!piece.loose) continue;
        ui::glow(piece.rect.scaled(1.9f));
        for (const Vec2 rim : {Vec2(-3, 0), Vec2(3, 0), Vec2(0, -3), Vec2(0, 5)})
            gui::picturePart(piece.rect.moved(rim.x, rim.y), piece.mask, partOf(piece.cell), ui::kPurple);
        gui::picturePart(piece.rect, piece.picture, partOf(piece.cell));
    }
}

} // namespace blorvy::vocab
