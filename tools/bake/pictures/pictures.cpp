/*
 * Turns SVG files, sections of .svgs files and tables of words into picture jobs. All of them end
 * in addDocument, which checks the size and adds a job that renders and encodes. Whole files go
 * there directly, while loose elements pass through addPicture, which expands them and wraps them
 * in a document. The word tables are read into WordPictures, which bakeWordPictures and the two
 * lookup functions get through bake.shared.
 */
#include "bake/pictures/pictures.h"

#include "bake/composer/composer.h"
#include "bake/pictures/raster.h"
#include "bake/pictures/svg.h"
#include "bake/text.h"

#include <cmath>
#include <fmt/format.h>
#include <pugixml.hpp>

namespace blorvy::bake {

namespace {

constexpr std::string_view kFolder = "pictures/";
constexpr Size kWordPicture{192, 192};
constexpr double kLargestSide = 4096;

Ticket addDocument(Bake& bake, std::vector<std::string> paths, Size size, std::string document, const Where& where) {
    // The limits are in logical units: with a scale of 2, a side of 0.5 is one pixel and 4096 is
    // 8192 pixels. A size that bakeSvgFile could not find is 0 and is refused here.
    if (std::min(size.width, size.height) < 0.5 || std::max(size.width, size.height) > kLargestSide)
        throw Error(fmt::format("a picture cannot be {} x {}", size.width, size.height));
    const int width = int(std::lround(size.width * kPictureScale)),
              height = int(std::lround(size.height * kPictureScale));
    // Holds the pixel size and the whole document, all that the job below works from. It must be
    // built before the document is moved into the job.
    std::string recipe = fmt::format("picture 3  {} {} {}", width, height, document);
    return bake.add({Kind::Picture, std::move(paths), std::move(recipe), where,
                     [=, svg = std::move(document)] { return Product{encodePng(renderSvg(svg, width, height))}; }});
}

void bakeSvgFile(Bake& bake, const std::string& source) {
    std::string text = bake.read(source);
    pugi::xml_document parsed;
    if (const auto result = parsed.load_string(text.c_str()); !result)
        throw Error({"content/" + source, 1 + int(std::count(text.begin(), text.begin() + result.offset, '\n'))},
                    result.description());
    const pugi::xml_node root = parsed.child("svg");
    const std::vector<std::string> view = splitWords(replaceAll(root.attribute("viewBox").value(), ",", " "));
    // A missing width or height comes from the viewBox: "0 0 64 32" means 64 x 32. Its commas
    // became spaces above, as SVG allows both.
    const Size size{root.attribute("width").as_double(view.size() == 4 ? toNumber(view[2]) : 0),
                    root.attribute("height").as_double(view.size() == 4 ? toNumber(view[3]) : 0)};

    std::string defaults;
    if (!root.attribute("xmlns")) defaults += R"( xmlns="http://www.w3.org/2000/svg")";
    if (!root.attribute("font-family")) defaults += R"( font-family="Andika")";
    if (view.empty()) defaults += fmt::format(R"( viewBox="0 0 {} {}")", size.width, size.height);
    // The offset is that of the tag's name, so adding 3 lands just behind "svg", where attributes
    // may follow. The text is edited instead of the parsed tree, which leaves the rest of the file
    // as it was.
    if (root) text.insert(root.offset_debug() + 3, defaults);
    // Drops the folder and the ".svg": "pictures/ui/star.svg" becomes "ui/star".
    const std::string path = source.substr(kFolder.size(), source.size() - kFolder.size() - 4);
    addDocument(bake, {path}, size, expandSvg(bake, std::move(text)), {"content/" + source});
}

void bakePictures(Bake& bake) {
    for (const std::string& source : bake.sources(kFolder, ".svg"))
        bake.attempt({"content/" + source}, [&] { bakeSvgFile(bake, source); });
    for (const std::string& source : bake.sources(kFolder, ".svgs")) {
        if (source.starts_with("pictures/things/") || source.starts_with("pictures/backdrops/")) continue;
        for (const SvgSection& section : readSvgSections(bake, source))
            bake.attempt(section.where, [&] {
                if (!section.options.empty()) throw Error(fmt::format("\"{}\" after the size", section.options[0]));
                // The composed scene comes first because SVG paints in order, so the section's own
                // elements lie on top of it.
                const std::string scene =
                    section.line.empty() ? "" : compose(bake, section.line, section.size).elements;
                addPicture(bake, section.names, section.size, scene + section.elements, section.where);
            });
    }
}

struct WordPictures {
    explicit WordPictures(Bake& bake) {
        for (const std::string& source : bake.sources("pictures/words", ".tsv"))
            for (const Line& line : bake.lines(source)) {
                const std::vector<std::string> field = line.fields(2);
                // Keys are in lower case, so "Cat" and "cat" are the same word; wordPictureLine
                // lowers its word to match.
                const std::string word = lower(field[0]);
                // A word without a line of its own is composed from the word itself. For a
                // duplicate the first entry stays, and the error names its place.
                const auto [entry, added] =
                    byWord.try_emplace(word, Line{line.where, field[1].empty() ? word : field[1]});
                if (!added)
                    bake.error(line.where, fmt::format("\"{}\" is already in {}", word, entry->second.where.text()));
            }
    }

    std::map<std::string, Line> byWord;
};

void bakeWordPictures(Bake& bake) {
    for (const auto& entry : bake.shared<WordPictures>().byWord) {
        const Line& line = entry.second;
        bake.attempt(line.where, [&] {
            addPicture(bake, {"gfx/pictures/" + entry.first + ".picture"}, kWordPicture,
                       compose(bake, line.text, kWordPicture).elements, line.where);
        });
    }
}

const Step kPictures("pictures", bakePictures, 0);
const Step kWordPictures("word-pictures", bakeWordPictures, 0);

} // namespace

Ticket addPicture(Bake& bake, std::vector<std::string> paths, Size size, std::string_view elements,
                  const Where& where) {
    return addDocument(bake, std::move(paths), size, svgDocument(size, expandSvg(bake, std::string(elements))), where);
}

bool hasWordPicture(Bake& bake, std::string_view word) {
    // An empty line can stand for "none" because WordPictures puts the word where a table leaves
    // the line empty.
    return !wordPictureLine(bake, word).empty();
}

std::string wordPictureLine(Bake& bake, std::string_view word) {
    const auto& words = bake.shared<WordPictures>().byWord;
    const auto found = words.find(lower(word));
    return found == words.end() ? "" : found->second.text;
}

} // namespace blorvy::bake
