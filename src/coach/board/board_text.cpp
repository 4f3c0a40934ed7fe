/*
 * Lays a text out letter by letter and draws it, each letter with its own fade and, in the modes
 * with blanks, an underline that fades separately. The constructor fixes offsets, colours and
 * scale; after that reveal() and fadeOut() only change flags and fade phases. advanceFades() moves
 * the fades on, draw() shows their present alpha, and isGone() tells when the last of them has
 * ended. Offsets stay in font units, so placeOf() can place a letter at whatever scale its caller
 * passes.
 */
#include "coach/board/board_text.h"

#include "coach/letter_table.h"
#include "curriculum/curriculum.h"
#include "engine/gui.h"
#include "foundation/palette.h"

#include <algorithm>

namespace blorvy::board {
namespace {

using Phase = Fade::Phase;

/// Lets it fade from wherever it is; what has not yet appeared never does.
void endFade(Fade& fade) {
    if (fade.State == Phase::FadeInInit)
        fade.State = Phase::None;
    else if (fade.State != Phase::FadeOut && fade.State != Phase::None)
        fade.State = Phase::FadeOutInit;
}

bool hasBlanks(const std::string& mode) {
    return mode == "wordbuilding" || mode == "rhyme";
}

/// Short texts grow less than in proportion; long ones are fitted.
float scaleToFit(float width, float room) {
    constexpr float kNineLetters = 9 * FontK;
    // An empty text has no width to divide by. Half of nine letters' width, 216, gives lerp(0.5,
    // 2, 0.5) = 1.25 and so fills 0.625 of the room; the full 432 fills it exactly.
    if (width <= 0) return 1;
    const float share = width / kNineLetters;
    return lerp(share, 1 / share, share) * room / kNineLetters;
}

} // namespace

BoardText::BoardText(std::string spelling, std::string inMode, const Fade& fade, const Layout& layout)
    : text(std::move(spelling)), mode(std::move(inMode)) {
    for (size_t at = 0; at < text.size(); ++at) {
        const float letterWidth = GetLetterWidth(text[at]) * FontK;
        const auto underline = hasBlanks(mode) ? std::optional(fade) : std::nullopt;
        letters.push_back({text[at], GetLetterColor(text, at), width, letterWidth, fade, underline});
        width += letterWidth;
    }
    scale = scaleToFit(width, rect(layout).width);

    if (!Curriculum::IsSuffixMinus(text)) return;
    const auto pieces = DataSet::getWord(text).Phonemes;
    // The size test comes first: with fewer than two pieces, size() - 2 would wrap around.
    const bool rootEndsInY = (pieces.size() == 2 || pieces.size() == 3) && pieces[pieces.size() - 2].ends_with('y');
    wordType = rootEndsInY ? WordType::DropY : WordType::DropE;
    if (rootEndsInY && text.rfind('i') != text.npos) DropPhonemIdx = static_cast<int>(text.rfind('i'));
    if (!rootEndsInY && !pieces.empty()) mSilentEAt = static_cast<int>(pieces.front().size()) - 2;
}

Rect BoardText::rect(const Layout& layout) const {
    return isLetterMode(mode) ? layout.fullText() : layout.smallText();
}

Vec2 BoardText::placeOf(size_t letter, const Layout& layout, float atScale) const {
    const Letter& found = letters.at(letter);
    // Two letters of 48 each are 96 wide, so at scale 1 their centres lie 24 to the left and right
    // of the middle.
    return rect(layout).center() + Vec2((found.offset + found.width / 2 - width / 2) * atScale, 0);
}

void BoardText::reveal(int index) {
    if (!hasBlanks(mode)) return;
    const bool rhyme = mode == "rhyme";
    const auto rhymeForm = rhyme ? DataSet::Words.find("rhyme_" + text) : DataSet::Words.end();
    const std::string links = (rhymeForm != DataSet::Words.end() ? rhymeForm->second : DataSet::getWord(text)).Links;

    for (size_t at = 0; at < letters.size(); ++at) {
        Letter& letter = letters[at];
        // Each digit of Links is the number of a letter's sound; a letter beyond them counts as a
        // sound of its own.
        const int sound = at < links.size() ? links[at] - '0' : static_cast<int>(at);
        // In rhyme, index 0 leaves out sound 0 and index 1 lets it in (0 > -1); in word building,
        // index 2 shows sounds 0 and 1.
        letter.active = rhyme ? sound > -index : sound < index;
        if (letter.active) endFade(*letter.fadeUnderline);
    }
}

void BoardText::fadeOut() {
    for (Letter& letter : letters) {
        endFade(letter.fade);
        if (letter.fadeUnderline) endFade(*letter.fadeUnderline);
    }
}

bool BoardText::isGone() const {
    return std::all_of(letters.begin(), letters.end(), [](const Letter& letter) {
        // The fade of a hidden letter is not advanced, so its blank is asked instead.
        return letter.active ? letter.fade.State == Phase::None : letter.fadeUnderline->State == Phase::None;
    });
}

void BoardText::advanceFades() {
    for (Letter& letter : letters) {
        if (letter.active) letter.fade.Update();
        if (letter.fadeUnderline) letter.fadeUnderline->Update();
    }
}

void BoardText::draw(const Layout& layout) const {
    const bool unfinished = std::any_of(letters.begin(), letters.end(), [](const Letter& l) { return !l.active; });
    for (size_t at = 0; at < letters.size(); ++at) {
        const Letter& letter = letters[at];
        const Vec2 center = placeOf(at, layout, scale);
        // The changed letter reads "y" until the last blank is filled.
        const bool stillY = unfinished && static_cast<int>(at) == DropPhonemIdx;
        if (letter.active)
            drawLetter(stillY ? 'y' : letter.letter, center, scale, letter.color.withAlpha(letter.fade.Alpha));
        if (letter.fadeUnderline && letter.fadeUnderline->Alpha > 0) drawBlank(at, center);
    }
}

void BoardText::drawBlank(size_t at, Vec2 center) const {
    const Letter& letter = letters[at];
    const float alpha = letter.fadeUnderline->Alpha;
    // Once the letter before it is shown, this blank is an "e" instead of a line.
    if (static_cast<int>(at) == mSilentEAt && at > 0 && !letter.active && letters[at - 1].active)
        return drawLetter('e', center, scale, GetLetterColor('e').withAlpha(alpha));
    const Rect line = Rect::around(center + Vec2(0, 32 * scale), {0.8f * letter.width * scale, 4});
    gui::fill(line, ui::kInk.withAlpha(alpha), 2);
}

} // namespace blorvy::board
