#include "games/words/vocab_overlay/picture_puzzle.h"

#include "coach/subtitle.h"
#include "engine/assets.h"
#include "engine/input.h"
#include "engine/random.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "games/words/vocab_overlay/design_space.h"
#include "games/words/vocab_overlay/machine.h"

#include <algorithm>
#include <mutex>

namespace blorvy::vocab {
namespace {

/// Where the picture lies in the layout that the tables below were drawn for.
constexpr Vec2 kTablePicture{233, 707};

/// By cell: the hole that takes the piece home, the part of the picture that the piece shows (from 0 to 1, measured
/// from the bottom left) and the corner of the place where a loose piece may first lie.
struct CellPlace {
    Rect home, part;
    Vec2 start;
};
constexpr CellPlace kCells[] = {
    {{223, 697, 90, 90}, {0, 0.6406f, 0.3593f, 0.3593f}, {135, 235}},
    {{284, 697, 105, 98}, {0.2656f, 0.5938f, 0.4062f, 0.4062f}, {256, 235}},
    {{347, 697, 102, 104}, {0.5625f, 0.5704f, 0.4375f, 0.4296f}, {380, 235}},
    {{223, 757, 98, 98}, {0, 0.3203f, 0.3984f, 0.4f}, {135, 392}},
    {{290, 763, 93, 100}, {0.3125f, 0.28125f, 0.3437f, 0.4062f}, {256, 392}},
    {{352, 766, 97, 90}, {0.6093f, 0.3203f, 0.3906f, 0.375f}, {380, 392}},
    {{223, 825, 104, 98}, {0, 0, 0.4062f, 0.4062f}, {135, 526}},
    {{292, 832, 98, 92}, {0.3281f, 0, 0.3906f, 0.3593f}, {256, 526}},
    {{358, 826, 92, 98}, {0.6406f, 0, 0.3593f, 0.3906f}, {380, 526}},
};

Rect pictureRect() {
    return Machine::kDisplay.fitted({1, 1});
}

/// The part of the picture that a piece shows, measured from the top left as pictures are drawn.
Rect partOf(int cell) {
    const Rect part = kCells[cell].part;
    return {part.x, 1 - part.y - part.height, part.width, part.height};
}

/// The tables' holes, moved with the picture to where the machine shows it.
Rect homeOf(int cell) {
    return kCells[cell].home.moved(pictureRect().x - kTablePicture.x, pictureRect().y - kTablePicture.y);
}

Vec2 startSlot(int slot) {
    return kCells[slot].start;
}

} // namespace

Image CreateUsingMaskAlpha(const Image& diffuse, const Image& mask) {
    Image piece(diffuse.width, diffuse.height, {255, 255, 255, 255});
    piece.draw(diffuse, 0, 0);
    if (mask.width == 0 || mask.height == 0) return piece;
    for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width; ++x)
            piece.pixels[y * piece.width + x].a =
                mask.at(x * mask.width / piece.width, y * mask.height / piece.height).a;
    return piece;
}

PicturePuzzle::PicturePuzzle(const std::string& word, const std::vector<int>& looseCells)
    : wordPicture(Common::getWordTexture(word, true)) {
    // The first start slot stays free, and each piece has one of its own.
    std::vector<int> slots{1, 2, 3, 4, 5, 6, 7, 8};
    Random::shuffle(slots);
    // The pieces are cut on the thread of work ahead, beside the frame that first draws them, which cut all of them
    // itself, 3-4 ms each; the word's pixels are read once for all of them, by whichever cuts first.
    struct WordPixels {
        std::function<Image()> read;
        std::once_flag once;
        Image pixels;
    };
    const auto wordPixels = std::make_shared<WordPixels>(wordPicture ? wordPicture->pixelsElsewhere() : nullptr);
    for (const int cell : looseCells) {
        if (cell < 0 || cell >= std::ssize(kCells)) continue;
        const TexturePtr mask = assets::texture("gfx/puzzle_" + std::to_string(cell + 1));
        const std::string name = "piece " + std::to_string(cell + 1);
        const Vec2 size = wordPicture ? wordPicture->size() : Vec2(192);
        TexturePtr picture;
        // Without a picture of the word the pieces are blank, and can still be put home.
        if (auto maskPixels = mask ? mask->pixelsElsewhere() : nullptr;
            (!wordPicture || wordPixels->read) && (!mask || maskPixels)) {
            picture = Texture::madeAhead(name, size, [word = wordPixels, maskPixels = std::move(maskPixels)] {
                const Image shape = maskPixels ? maskPixels() : Image();
                if (!word->read) {
                    const Image blank(std::max(shape.width, 1), std::max(shape.height, 1), {255, 255, 255, 0});
                    return CreateUsingMaskAlpha(blank, shape);
                }
                std::call_once(word->once, [&] { word->pixels = word->read(); });
                return CreateUsingMaskAlpha(word->pixels, shape);
            });
        } else {
            picture = std::make_shared<Texture>(name, size, [wordPicture = wordPicture, mask] {
                const Image shape = mask ? mask->image() : Image();
                const Image blank(std::max(shape.width, 1), std::max(shape.height, 1), {255, 255, 255, 0});
                return CreateUsingMaskAlpha(wordPicture ? wordPicture->image() : blank, shape);
            });
        }
        const Vec2 corner = startSlot(slots[mPieces.size() % slots.size()]);
        mPieces.push_back({cell, mask, picture, {corner.x, corner.y, homeOf(cell).width, homeOf(cell).height}});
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
    Subtitle::keepClear(pictureRect());
    gui::fill(pictureRect(), kWhite);
    if (wordPicture) gui::picture(pictureRect(), wordPicture);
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
