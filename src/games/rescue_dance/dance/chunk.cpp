/*
 * Moves one piece of lyrics through its states and draws it with an optional dancing flea. Init or
 * Init2 parks it just beyond the right edge, where IsVisible is false; MoveIn then puts it one
 * unit inside and starts the slide. Update does the moving and the waiting, while Draw only shows
 * the result, apart from breaking a long line once and turning the flea's pages.
 */
#include "games/rescue_dance/dance/chunk.h"

#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "foundation/text_writer.h"

namespace blorvy::dance {
namespace {

constexpr float kMiddle = kScreenWidth / 2;
constexpr float kSpeed = 8, kMargin = 14;
/// Without it a slide would only ever approach its end.
constexpr float kDrift = 5;

} // namespace

std::string without(std::string text, std::string_view characters) {
    std::erase_if(text, [&](char c) { return characters.find(c) != std::string_view::npos; });
    return text;
}

void FleaAnim::Draw(Rect rect) {
    if (anims.empty()) return;
    gui::picture(rect, anims[texIndex]);
    delay += Time::delta();
    if (delay <= 0.1f) return;
    delay = 0;
    texIndex = (texIndex + 1) % static_cast<int>(anims.size());
}

int Chunk::Init(Type atype, const std::string& s, int index) {
    if (atype == Type::Line) {
        Init2(atype, without(s, "|/_"));
    } else {
        Init2(atype, text::replace(without(s, ".?!'|/:,"), "_", " "));
        rect.width = 300;
        // This has to follow Init2, which makes every chunk visible. The marks are looked up in
        // the raw text, since str has lost most of them.
        visible = s.find_first_of("'|/`") != std::string::npos && s.find_first_of("()_") == std::string::npos;
    }
    idx = index;
    // Hidden words count too, so that the places stay in step with the song.
    return index + static_cast<int>(text::words(s).size());
}

void Chunk::Init2(Type t, std::string s) {
    type = t;
    str = std::move(s);
    state = State::Waiting;
    duration = t == Type::Word ? 0.5f : 4;
    visible = true;
    rect = {kScreenWidth, 0.3f * kScreenHeight, kScreenWidth, 130};
}

void Chunk::Update(float dt) {
    if (state == State::SlidingIn) {
        rect.x -= (rect.center().x - kMiddle + kDrift) * dt * kSpeed;
        if (rect.center().x <= kMiddle) state = State::Staying;
    }
    if (state == State::Staying) {
        duration -= dt;
        if (duration <= 0) state = State::SlidingOut;
    }
    if (state == State::SlidingOut) {
        // The distance is taken from the left edge, which moves away from the middle, so the chunk
        // speeds up as it leaves.
        rect.x -= (std::abs(kMiddle - rect.x) + kDrift) * dt * kSpeed;
        if (rect.right() <= 0) state = State::Gone;
    }
}

bool Chunk::IsVisible() const {
    return visible && rect.x < kScreenWidth && rect.right() > 0;
}

void Chunk::MoveIn() {
    state = State::SlidingIn;
    rect.x = kScreenWidth - 1;
}

void Chunk::Draw(TextStyle font) {
    if (!IsVisible()) return;
    // The font is the caller's copy, so the scaling does not build up from one call to the next.
    font.size *= TextWriter::GetFontScale() * (type == Type::Line ? 1 : 2);
    if (str.size() > 20) font.size *= 0.9f;
    // A long line is broken rather than made too small for a beginner.
    if (type == Type::Line && font::width(str, font.size, font.bold) > kScreenWidth - 2 * kMargin &&
        !text::contains(str, "\n"))
        str = Common::BreakLine(str, static_cast<int>(str.size()) / 2 - 2);
    if (fleaAnim)
        fleaAnim->Draw({rect.center().x + font::width(str, font.size, font.bold) / 2 + 14, rect.y - 30, 80, 150});
    font.outline = 5;
    font.outlineColor = {0.25f, 0.25f, 0.75f, 1};
    gui::label(rect.inset(kMargin, 0), str, font);
}

} // namespace blorvy::dance
