#include "bake/course/stages.h"
#include "bake/text.h"

#include <fmt/format.h>

namespace blorvy::bake::course {
namespace {

constexpr Size kPage = {480, 360};
constexpr Size kCover = {256, 320};
constexpr Size kWordPicture = {192, 192};
constexpr Size kPrintedWord = {128, 64};
constexpr const char* kCoverColours[] = {"$purple", "$again", "$water", "$go", "$pink", "$wood"};

/// The width of a text in ems, near enough to fit it into a box. A Hangul syllable is three bytes and one em.
double emsOf(std::string_view text) {
    double ems = 0;
    for (unsigned char byte : text) ems += byte >= 0xE0 ? 1 : byte >= 0x80 && byte < 0xC0 ? 0 : 0.58;
    return ems;
}

std::string centredText(std::string_view text, double x, double middle, double width, double largest) {
    const double size = std::min(largest, width / std::max(emsOf(text), 1.));
    return fmt::format(R"(<text x="{}" y="{:.1f}" font-size="{:.1f}" text-anchor="middle" fill="$ink">{}</text>)", x,
                       middle + size * 0.33, size, escapeXml(text));
}

/// Breaks a long title at the blank nearest to its middle.
Words titleLines(const std::string& title) {
    size_t blank = std::string::npos;
    const auto offCentre = [&](size_t at) { return std::abs(int(2 * at) - int(title.size())); };
    for (size_t at = 0; at < title.size() && title.size() > 13; ++at)
        if (title[at] == ' ' && (blank == std::string::npos || offCentre(at) < offCentre(blank))) blank = at;
    return blank == std::string::npos ? Words{title} : Words{title.substr(0, blank), title.substr(blank + 1)};
}

/// The foot of the cover is left plain for the child's name, or on the film's case for its play sign.
std::string cover(Bake& bake, const Course& course, const Lesson& lesson, bool isFilm) {
    const char* colour = isFilm ? "$ink" : kCoverColours[lesson.number % std::size(kCoverColours)];
    std::string svg = fmt::format(R"(<rect width="256" height="320" fill="{}"/>)"
                                  R"(<rect x="14" y="12" width="228" height="72" rx="14" fill="$paper"/>)"
                                  R"(<rect x="14" y="92" width="228" height="174" rx="8" fill="$paper"/>)"
                                  R"(<svg x="18" y="96" width="220" height="166">{}</svg>)",
                                  colour, compose(bake, lesson.cover, {220, 166}, course.cast).elements);
    const Words lines = titleLines(lesson.title);
    for (size_t i = 0; i < lines.size(); ++i)
        svg += centredText(lines[i], 128, lines.size() == 1 ? 48 : 32 + 31 * i, 216, lines.size() == 1 ? 36 : 27);
    if (isFilm) svg += R"(<circle cx="128" cy="293" r="20" fill="$sun"/><path d="M121 282l19 11-19 11z" fill="$ink"/>)";
    return svg;
}

/// The letter, large and on paper, beside the thing that begins with it.
std::string alphabetPage(Bake& bake, const Course& course, const Page& page) {
    return compose(bake, "meadow: flower tiny @5", kPage).backdrop +
           R"(<rect x="20" y="70" width="200" height="220" rx="28" fill="$paper"/>)" +
           centredText(page.text, 120, 172, 400, 170) + "<g transform='translate(236 70)'>" +
           compose(bake, page.picture, {224, 220}, course.cast).elements + "</g>";
}

void addBook(Bake& bake, const Course& course, const Lesson& lesson) {
    const std::string folder = "viru/" + lesson.book + "/";
    for (size_t i = 0; i < lesson.pages.size(); ++i) {
        const Page& page = lesson.pages[i];
        bake.attempt(page.where, [&] {
            const std::string svg = lesson.hasStory() ? compose(bake, page.picture, kPage, course.cast).elements
                                                      : alphabetPage(bake, course, page);
            addPicture(bake, alsoForVideo(folder + "p" + std::to_string(i + 1)), kPage, svg, page.where);
        });
    }
    bake.attempt(lesson.whereIs("cover"), [&] {
        addPicture(bake, alsoForVideo(folder + "rewardbook_cover"), kCover, cover(bake, course, lesson, false),
                   lesson.where);
        addPicture(bake, {folder + "rewardDVD_front"}, kCover, cover(bake, course, lesson, true), lesson.where);
    });
}

} // namespace

void addPictures(Bake& bake, const Course& course) {
    for (const Lesson& lesson : course.lessons)
        if (!lesson.pages.empty()) addBook(bake, course, lesson);

    for (const auto& [word, where] : course.wordSources) {
        const std::string path = "gfx/pictures/" + word + ".picture";
        // Paths ignore case, and the word "bud" must not show the pup Bud.
        if (!course.isName(word) || course.wordSources.contains(lower(word)) || bake.has(Kind::Picture, path)) continue;
        bake.attempt(where, [&] {
            const std::string line = word.substr(0, word.find('\''));
            addPicture(bake, {path}, kWordPicture, compose(bake, line, kWordPicture, course.cast).elements, where);
        });
    }

    for (const auto& [word, translation] : course.translations)
        for (const auto& [folder, text] :
             {std::pair{"gfx_es", translation.spanish}, std::pair{"gfx_kr", translation.korean}})
            addPicture(bake, {fmt::format("{}/words/word_{}.picture", folder, word)}, kPrintedWord,
                       centredText(text, 64, 32, 122, 40), {"course/translations.tsv"});
}

} // namespace blorvy::bake::course
