/*
 * Draws the pictures for learning letters as SVG text and hands them to the bake with
 * `addPicture`. Each letter of `readWrittenLetters` goes through `addLetter`, which turns its
 * strokes into paths with `pathOf`, paints them with `pen` and places them either in the overlay
 * or on a smaller sprite. The overlay pictures share one transform, so the cut-out sheet and the
 * arrows lie exactly on each other. A second pass reads the table of letters and words and makes
 * three pictures for each line.
 */
#include "bake/pictures/pictures.h"
#include "bake/letters/strokes.h"
#include "bake/text.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace blorvy::bake {
namespace {

using Stroke = WrittenLetter::Stroke;

/// The overlay shows the tables' square of 640 at 0.78 of its size.
constexpr Size kOverlay{500, 500};
// In the units of the stroke tables, so it shrinks with the letter: in the overlay, at a letter
// scale of 1, it is 48 * 500 / 640 = 37.5 wide.
constexpr float kPen = 48;

// Needs at least one point, which `readWrittenLetters` ensures. The step of 0.01 gives a stroke of
// a single point some length, so that its round caps draw a dot.
std::string pathOf(const Stroke& stroke) {
    std::string path = fmt::format("M{} {}h0.01", stroke[0].x, stroke[0].y);
    for (size_t i = 1; i + 1 < stroke.size(); ++i) {
        // The points sample a curve, so each gentle bend is rounded off.
        const glm::vec2 at = stroke[i], in = stroke[i - 1] - at, out = stroke[i + 1] - at;
        // Both directions lead away from the point, so a straight run gives -1 and a right angle
        // 0. Below -0.5 the line turns by less than 60 degrees: a turn of 45 (-0.71) is rounded,
        // one of 90 stays a corner.
        const bool gentle = glm::dot(glm::normalize(in), glm::normalize(out)) < -0.5f;
        // Half of the shorter side at most, so the curves of two neighbouring points cannot
        // overlap. With a reach of 0 the curve shrinks to the point itself.
        const float reach = gentle ? std::min(glm::length(in), glm::length(out)) / 2 : 0;
        const glm::vec2 from = at + glm::normalize(in) * reach, to = at + glm::normalize(out) * reach;
        path += fmt::format("L{} {}Q{} {} {} {}", from.x, from.y, at.x, at.y, to.x, to.y);
    }
    return path + fmt::format("L{} {}", stroke.back().x, stroke.back().y);
}

std::string pen(const std::string& path, std::string_view colour, float width, std::string_view more = "") {
    return fmt::format(R"(<path d="{}" fill="none" stroke="{}" stroke-width="{}" stroke-linecap="round" )"
                       R"(stroke-linejoin="round" {}/>)",
                       path, colour, width, more);
}

// Strokes and joins go into one path, so the letter is painted in one go. The arrows and the
// centre line leave the joins out.
std::string outline(const WrittenLetter& letter, std::string_view colour, float width) {
    std::string path;
    for (const auto* strokes : {&letter.strokes, &letter.joins})
        for (const Stroke& stroke : *strokes) path += pathOf(stroke);
    return pen(path, colour, width);
}

// Brings the centre of the tables' square, (320, 320), to that of the overlay, (250, 250). At
// scale 1, (320, 448) lands at (250, 350), since 128 * 0.78125 = 100.
std::string inOverlay(const WrittenLetter& letter, const std::string& elements) {
    return fmt::format(R"svg(<g transform="translate(250 250) scale({}) translate(-320 -320)">{}</g>)svg",
                       letter.scale * 500 / 640, elements);
}

/// A sheet of paper with the letter cut out, so that paint behind it fills just the letter.
std::string mask(const WrittenLetter& letter) {
    // White keeps and black cuts. The ink outline at the end is 12 wider than the cut and lies
    // under the same mask, so all that is left of it is a rim of 6 units around the hole.
    return R"(<mask id="cut"><rect width="500" height="500" fill="white"/>)" +
           inOverlay(letter, outline(letter, "black", kPen)) +
           R"svg(</mask><g mask="url(#cut)"><rect x="6" y="14" width="488" height="440" rx="40" fill="#A9692C"/>)svg"
           R"(<rect x="6" y="2" width="488" height="440" rx="40" fill="$wood"/>)"
           R"(<rect x="18" y="14" width="464" height="416" rx="30" fill="$paper"/>)" +
           inOverlay(letter, outline(letter, "$ink", kPen + 12)) + "</g>";
}

/// The way to go: dots along the stroke, its number at the start and an arrowhead at the end.
std::string arrow(const Stroke& stroke, size_t number) {
    std::string elements;
    // A stroke of one point, such as a dot, has no direction and gets just its number.
    if (stroke.size() > 1) {
        // For a stroke that ends downwards at (100, 300), `way` is (0, 1) and `side` (-1, 0), so
        // the head runs from (87, 288) by its tip at (100, 305) to (113, 288). That turn is sharp
        // enough for `pathOf` to leave it a corner.
        const glm::vec2 end = stroke.back(), way = glm::normalize(end - stroke[stroke.size() - 2]), side(-way.y, way.x);
        elements =
            pen(pathOf(stroke), "$ink", 8, R"(stroke-dasharray="0.1 19" opacity=".75")") +
            pen(pathOf({end - way * 12.f + side * 13.f, end + way * 5.f, end - way * 12.f - side * 13.f}), "$ink", 8);
    }
    // Comes after the dots, so that the disc covers the start of the line.
    return elements + fmt::format(R"(<circle cx="{0}" cy="{1}" r="22" fill="$go" stroke="white" stroke-width="4"/>)"
                                  R"(<text x="{0}" y="{2}" font-size="31" font-weight="bold" text-anchor="middle" )"
                                  R"(fill="white">{3}</text>)",
                                  stroke[0].x, stroke[0].y, stroke[0].y + 11, number);
}

void addLetter(Bake& bake, const WrittenLetter& letter) {
    // The name is in lower case for both forms; the folder, or the suffix of the mask, tells them
    // apart.
    const std::string folder = letter.capital ? "uppercase/" : "letters/", name(1, letter.letter);
    addPicture(bake, {"Interactive/mask/lettermask_" + name + (letter.capital ? "" : "_lowercase")}, kOverlay,
               mask(letter));
    std::string centreLine;
    for (size_t i = 0; i < letter.strokes.size(); ++i) {
        addPicture(bake, {fmt::format("{}_centerline_{}_{}", folder, name, i + 1)}, kOverlay,
                   inOverlay(letter, arrow(letter.strokes[i], i + 1)));
        centreLine += pen(pathOf(letter.strokes[i]), "white", 8, R"(stroke-dasharray="0.1 19")");
    }

    // The alphabet scene draws capitals at 0.7 of this.
    const auto sprite = [&](const std::string& elements) {
        // Puts the point (335, 285) of the tables at the middle of the 280 square.
        return fmt::format(R"svg(<g transform="translate(140 140) scale({}) translate(-335 -285)">{}</g>)svg",
                           letter.capital ? 0.56 : 0.48, elements);
    };
    const bool vowel = std::string_view("aeiou").find(letter.letter) != std::string_view::npos;
    // The ink is drawn first and is 14 wider, which leaves an edge of 7 units on each side of the
    // coloured letter.
    addPicture(bake, {folder + name}, {280, 280},
               sprite(outline(letter, "$ink", kPen + 14) + outline(letter, vowel ? "#FF1900" : "#0097FF", kPen)));
    addPicture(bake, {folder + "_centerline_" + name}, {280, 280}, sprite(centreLine));
}

/// Pale and without its word, then in colour with the word, and the same with a capital.
void addBrushPictures(Bake& bake, const Line& line) {
    const auto fields = line.fields(2);
    const std::string &letter = fields[0], &word = fields[1], path = "pictures/" + letter + "_" + word;
    const std::string thing = wordPictureLine(bake, word);
    if (thing.empty()) throw Error(line.where, "the word \"" + word + "\" has no picture");
    const std::string icon = fmt::format(R"(<icon name="{}" x="14" y="4" size="172"/>)", escapeXml(thing));
    constexpr Size kSize{200, 232};
    // The filter widens the icon's shape by 2.5 and fills it with one flat colour as a rim, then
    // lays a faded copy of the icon over it. The fading lifts black to about .58 and takes white
    // to full brightness, so no part of the copy stays dark.
    addPicture(
        bake, {path + "1"}, kSize,
        R"(<filter id="pale" color-interpolation-filters="sRGB">)"
        R"(<feMorphology in="SourceAlpha" operator="dilate" radius="2.5"/>)"
        R"(<feColorMatrix values="0 0 0 0 .45 0 0 0 0 .43 0 0 0 0 .56 0 0 0 1 0" result="rim"/>)"
        R"(<feColorMatrix in="SourceGraphic" values=".1 .3 .05 0 .58 .1 .3 .05 0 .58 .1 .3 .05 0 .61 0 0 0 1 0"/>)"
        R"svg(<feComposite in2="rim"/></filter><g filter="url(#pale)">)svg" +
            icon + "</g>",
        line.where);
    const size_t at = word.find(letter);
    for (const bool capital : {false, true}) {
        std::string shown = word;
        // A word that begins with the letter gets one capital, "Bat" for "b"; otherwise the whole
        // word is raised, "BOX" for "x", so that the marked letter is a capital without standing
        // alone. The length does not change, so `at` still points to it.
        if (capital) std::transform(shown.begin(), at == 0 ? shown.begin() + 1 : shown.end(), shown.begin(), ::toupper);
        addPicture(bake, {path + (capital ? "3" : "2")}, kSize,
                   icon + fmt::format(R"(<text x="100" y="218" font-size="44" font-weight="bold" text-anchor="middle" )"
                                      R"(fill="$ink">{}<tspan fill="#D6246E">{}</tspan>{}</text>)",
                                      shown.substr(0, at), shown[at], shown.substr(at + 1)),
                   line.where);
    }
}

void bakeLetterPictures(Bake& bake) {
    for (const WrittenLetter& letter : readWrittenLetters(bake.settings().source)) addLetter(bake, letter);
    for (const Line& line : bake.lines("tables/letter_pictures.tsv"))
        bake.attempt(line.where, [&] { addBrushPictures(bake, line); });
}

const Step kStep("letter-pictures", bakeLetterPictures);

} // namespace
} // namespace blorvy::bake
