/*
 * Draws the quiz board on the set and turns taps on it into word and answer clicks. InitText()
 * measures the words into resting places in board space. lateUpdate() then draws picture and words
 * in the world through inWorld(), while onGui() draws the answers and reads taps in screen space
 * through GetRect() and GetClickPos(). Both mappings rest on the two marker nodes that start()
 * looks up.
 */
#include "gameshow/display.h"

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "foundation/answer_mark.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "gameshow/game_show.h"

#include <algorithm>
#include <fmt/core.h>

namespace blorvy {
namespace {

/// In board space, by the number of rows.
constexpr float kFontSizes[] = {0.075f, 0.07f, 0.063f, 0.056f, 0.045f};
constexpr float kTextBand = 0.297f, kWidestRow = 0.95f;
/// Words are measured at a size at which the font's rounding does not matter.
constexpr float kMeasuringSize = 64;
constexpr Color kHighlight = Color::hex(0xC4108F);
/// A finger is wider than a short word.
constexpr float kWordReach = 0.02f;

constexpr float kTileMargin = 15, kGoodFrameSeconds = 0.2f;
constexpr int kGoodFrames = 3;

// Width per unit of font size, so rows can be measured before their size is chosen: 2.5 ems at
// size 0.06 take 0.15 of the board.
float emsOf(std::string_view word) {
    return font::width(word, kMeasuringSize) / kMeasuringSize;
}

} // namespace

void SGSDisplay::start() {
    gameShow = node().get<GameShow>();
    display_lefttop = scene::find("display_lefttop");
    display_rightbottom = scene::find("display_rightbottom");
    pic = AB::Load<Texture>(Locale::GetGfxPath("gfx/sgs/qimg_logo"));

    for (size_t i = 0; i < texts.size(); ++i) {
        const bool isName = i % 2 == 0;
        // Even entries are names and odd ones points: 0 is "name1", 3 is "score2". A place the set
        // lacks leaves its handle empty.
        Node* place = scene::find(fmt::format("{}{}", isName ? "name" : "score", i / 2 + 1));
        if (!place) continue;
        TextMesh& label = place->add<TextMesh>();
        label.style = {.size = isName ? 0.5f : 0.85f, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true};
        label.box = {2, 1.1f};
        texts[i] = label;
    }
}

void SGSDisplay::InitText(std::shared_ptr<std::vector<QWord>> pageWords) {
    words = std::move(pageWords);
    // wordRects matches words index by index, and the drawing and tapping loops run over
    // wordRects, so clearing it first keeps them off a null or empty list. The owner may move
    // words but must not remove any without a new InitText().
    wordRects.clear();
    if (!words || words->empty()) return;

    // The last word's row gives the count, so no earlier word may have a higher row.
    const size_t rows = words->back().row + 1;
    const float blank = emsOf("n n") - emsOf("nn");
    // Starting one blank to the left puts each row's first word at 0.
    std::vector<float> lineWidths(rows, -blank);
    for (const QWord& word : *words) {
        wordRects.push_back({lineWidths[word.row] + blank, 0, emsOf(word.text), 0});
        lineWidths[word.row] = wordRects.back().right();
    }

    // The floor of 1 em keeps the division below from a zero or negative width.
    const float widest = std::max(*std::max_element(lineWidths.begin(), lineWidths.end()), 1.f);
    // Three rows allow 0.063, but a row of 19 ems forces 0.95 / 19 = 0.05. More than five rows use
    // the last size.
    fontSize = std::min(kFontSizes[std::min(rows, std::size(kFontSizes)) - 1], kWidestRow / widest);
    const float lineHeight = fontSize * font::kLineHeight, top = std::max((kTextBand - rows * lineHeight) / 2, 0.f);
    for (size_t i = 0; i < wordRects.size(); ++i) {
        const int row = (*words)[i].row;
        Rect& rect = wordRects[i];
        rect = {0.5f + (rect.x - lineWidths[row] / 2) * fontSize, top + row * lineHeight, rect.width * fontSize,
                lineHeight};
    }
}

void SGSDisplay::SetBackground(TexturePtr picture, Rect rect) {
    pic = std::move(picture);
    SetBackgroundHeight(rect.height);
}

void SGSDisplay::DrawRects(const AnswerBoard& board, Color colour) const {
    for (const Rect area : board.highlightrects) gui::fill(GetRect(area), colour);
}

Vec3 SGSDisplay::inWorld(Vec2 onBoard) const {
    const Vec3 from = display_lefttop->position(), across = display_rightbottom->position() - from;
    // x and z both follow the horizontal share, so the face may be turned about the upright axis.
    return from + Vec3(across.x * onBoard.x, across.y * onBoard.y, across.z * onBoard.x);
}

Rect SGSDisplay::GetRect(Rect onBoard) const {
    const Camera* camera = Camera::main();
    if (!camera || !display_lefttop || !display_rightbottom) return {};
    // Two projected corners stand for the whole face and everything between is linear, which is
    // exact only while the camera looks at it squarely.
    const Vec2 corner = camera->worldToScreen(display_lefttop->position());
    const Vec2 size = Vec2(camera->worldToScreen(display_rightbottom->position())) - corner;
    return {corner.x + onBoard.x * size.x, corner.y + onBoard.y * size.y, onBoard.width * size.x,
            onBoard.height * size.y};
}

std::optional<Vec2> SGSDisplay::GetClickPos(Vec2 onScreen) const {
    const Rect face = GetRect({0, 0, 1, 1});
    if (!face.contains(onScreen)) return std::nullopt;
    return (onScreen - face.position()) / face.size();
}

bool SGSDisplay::IsTextTapped(Vec2 onScreen) const {
    const auto onBoard = GetClickPos(onScreen);
    return onBoard && onBoard->y <= kTextBand;
}

void SGSDisplay::lateUpdate() {
    RenderNamesAndPoints();
    if (!display_lefttop || !display_rightbottom) return;
    RenderBackground();
    // The next page's words arrive a step before its picture.
    if (bgHeight < 1) RenderText();
}

void SGSDisplay::RenderBackground() const {
    if (!pic) return;
    draw::Quad quad;
    quad.texture = pic;
    // A height of 0.7 covers the face from 0.3 down to 1, which leaves the text band above it
    // free.
    quad.corners = {inWorld({0, 1 - bgHeight}), inWorld({1, 1 - bgHeight}), inWorld({1, 1}), inWorld({0, 1})};
    quad.sortOrder = -2;
    draw::quad(std::move(quad));
}

void SGSDisplay::RenderText() const {
    const float size = fontSize * glm::distance(inWorld({0, 0}), inWorld({0, 1}));
    for (size_t i = 0; i < wordRects.size(); ++i) {
        const QWord& word = (*words)[i];
        // word.y shifts a word by row heights from its resting place, which itself stays put.
        const Vec2 middle = wordRects[i].moved(0, word.y * wordRects[i].height).center();
        const TextStyle style{
            .size = size, .color = word.HLindex < 0 ? ui::kInk : kHighlight, .anchor = Anchor::MiddleCenter};
        draw::text(word.text, compose(inWorld(middle)), style, {}, 0, -1);
    }
}

void SGSDisplay::RenderNamesAndPoints() {
    for (int i = 0; gameShow && i < static_cast<int>(texts.size()); ++i)
        if (texts[i]) texts[i]->text = i % 2 ? std::to_string(gameShow->GetPoints(i / 2)) : gameShow->GetName(i / 2);
}

void SGSDisplay::onGui() {
    QuizPlayer* player = gameShow ? gameShow->quizPlayer.get() : nullptr;
    if (!player) return;
    // Behind the scene's own buttons and the pause board.
    gui::setDepth(2);
    ShowAnswerBoards(*player);
    if (Common::IsPaused() || !input::released() || gameShow->wasPaused()) return;
    const auto tapped = GetClickPos(input::position());
    if (!tapped) return;
    tapWords(*player, *tapped);
    for (AnswerBoard& region : player->answerTables)
        if (player->awaitsAnswer() && region.visible && region.enabled && region.contains(*tapped)) {
            answers::showMark(GetRect(region.rect).center(), region.isGood());
            // Leaving at the first hit gives the tap to one region where two overlap.
            return player->onMouseClick(region, GameShow::kChild);
        }
}

/// The tiles fill the lower half of the room above the face.
Rect SGSDisplay::tileRect(size_t index, size_t count) const {
    // Places 0 to 2 form the lower row, 3 and 4 the upper; two answers take the x of 3 and 4 but
    // stay in the lower row. With the face's top at 300 the tiles are 140 high and the rows start
    // at 150 and 10.
    const float height = std::max((GetRect({0, 0, 1, 1}).y - 20) / 2, 95.f), top = height + 10;
    if (count == 2) index += 3;
    if (index < 3) return {22 + 200 * index, top, 195, height};
    return {index == 3 ? 105 : 340, count == 2 ? top : top - height, 195, height};
}

void SGSDisplay::ShowAnswerBoards(QuizPlayer& player) {
    for (size_t index = 0; index < player.answerTables.size(); ++index) {
        AnswerBoard& board = player.answerTables[index];
        if (!board.visible) continue;
        if (board.isTile())
            showTile(player, board, tileRect(index, player.currentQuestion->answers.size()));
        else
            gui::picture(GetRect(board.rect), board.texture);
    }
}

void SGSDisplay::showTile(QuizPlayer& player, AnswerBoard& tile, Rect rect) {
    const bool takesTaps = tile.enabled && player.awaitsAnswer() && !Common::IsPaused();
    const Rect shown = takesTaps && gui::isPressed(rect) ? rect.moved(0, 4) : rect;
    const int frame = static_cast<int>(Time::now() / kGoodFrameSeconds) % kGoodFrames + 1;
    gui::picture(shown,
                 AB::Load<Texture>(tile.animating ? fmt::format("gfx/sgs/tile_good_{}", frame) : "gfx/sgs/tile"));
    gui::pictureFitted(shown.inset(kTileMargin).moved(0, -3), tile.texture);
    // The button takes the unmoved rect, so a pressed tile does not shift its own hit area.
    if (!takesTaps || !gui::button(rect, "answer " + tile.answer->text)) return;
    // In the corner, so that the tile's picture stays in view under it, the wrong one's too.
    answers::showMark(Vec2(rect.right() - 30, rect.y + 30), tile.isGood());
    // tile refers into the player's own list, so it is not read again once this call hands over
    // control.
    player.onMouseClick(tile, GameShow::kChild);
}

void SGSDisplay::tapWords(QuizPlayer& player, Vec2 onBoard) {
    // Resting places are tested, so a moving word is tapped where it belongs. One from 0.40 to
    // 0.46 takes taps from 0.38 to 0.48.
    for (size_t i = 0; i < wordRects.size(); ++i)
        if (wordRects[i].inset(-kWordReach).contains(onBoard)) player.ClickedOnWord((*words)[i]);
}

} // namespace blorvy
