/*
 * Turns the sections of a picture source into plain SVG text. readSvgSections cuts the source at
 * its "=" heads, keeps templates in a map as it meets them and pastes them into the bodies.
 * expandSvg then swaps colour names for their values, and icon and put elements for composed
 * drawings. Both rely on replaceElements, which finds elements by text search and parses one at a
 * time, so a body need not be a whole XML document.
 */
#include "bake/pictures/svg.h"

#include "bake/composer/layout.h"
#include "bake/text.h"

#include <algorithm>
#include <fmt/format.h>
#include <pugixml.hpp>

namespace blorvy::bake {

namespace {

// expandSvg replaces these as plain text, one after another, so no name may begin another one:
// with "$go" here, "$gold" would come out as "#2DBE6Cld".
constexpr std::pair<const char*, const char*> kPalette[] = {
    {"$ink", "#2B2650"},   {"$paper", "#FFF8E7"}, {"$sky", "#8FD8FF"},    {"$haze", "#E6F7FF"},
    {"$grass", "#6CCB5F"}, {"$water", "#29B6E8"}, {"$sun", "#FFC93C"},    {"$wood", "#D9974F"},
    {"$go", "#2DBE6C"},    {"$again", "#FF7A59"}, {"$purple", "#8A63F2"}, {"$pink", "#FF6FAE"}};

/// Replaces each empty element `<tag .../>` by what `replacement` makes of it.
std::string replaceElements(std::string text, const std::string& tag,
                            const std::function<std::string(pugi::xml_node)>& replacement) {
    const std::string opening = '<' + tag + ' ';
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at)) {
        const size_t close = text.find("/>", at);
        pugi::xml_document element;
        if (close == std::string::npos || !element.load_buffer(&text[at], close + 2 - at))
            throw Error("a malformed element: " + text.substr(at, 70));
        const std::string result = replacement(element.first_child());
        text.replace(at, close + 2 - at, result);
        // Goes on behind the result, so elements that it brings in wait for another pass. A
        // template that pasted itself would otherwise keep this loop going for ever.
        at += result.size();
    }
    return text;
}

/// <icon> fills a box; <put> stands on a point. Their other attributes pass to the group that they become.
std::string placeIcon(Bake& bake, pugi::xml_node element, bool standing) {
    const auto take = [&](const char* name, double usual) {
        const double value = element.attribute(name) ? toNumber(element.attribute(name).value()) : usual;
        element.remove_attribute(name);
        return value;
    };
    const double x = take("x", 0), y = take("y", 0), side = take("size", 0);
    const Size size{take("width", side), take("height", side)};
    if (size.width <= 0 || size.height <= 0) throw Error("an icon needs a size");
    const std::string line = element.attribute("name").value();
    element.remove_attribute("name");

    const Group group = arrangeAlone(bake, line);
    const Box bounds = group.bounds();
    const double scale = std::min(size.width / bounds.width, size.height / bounds.height);
    // For an icon in a 100 by 50 box at x 10 and a drawing of 40 by 40, the scale is min(2.5,
    // 1.25) = 1.25 and left is 10 - 25 + 50 = 35, which centres it. A put has no such box: x is
    // the drawing's middle and y its lower edge.
    const double left = x - bounds.width * scale / 2 + (standing ? 0 : size.width / 2);
    const double top = standing ? y - bounds.height * scale : y + (size.height - bounds.height * scale) / 2;

    std::string attributes;
    for (const pugi::xml_attribute attribute : element.attributes())
        attributes += fmt::format(" {}=\"{}\"", attribute.name(), escapeXml(attribute.value()));
    // The drawing may not start at the origin, and transformed scales before it moves, so the
    // scaled offset is taken off.
    return fmt::format("<g{}>{}</g>", attributes,
                       transformed(group.elements(), left - bounds.x * scale, top - bounds.y * scale, scale));
}

/// Andika would fuse "fi", "fl" and "ff" into one shape, and a child must see each letter.
std::string withoutLigatures(std::string text) {
    for (size_t at = text.find("<text"); at != std::string::npos; at = text.find("<text", at)) {
        bool inTag = false;
        for (; at < text.size() && text.compare(at, 6, "</text") != 0; ++at) {
            if (text[at] == '<' || text[at] == '>') inTag = text[at] == '<';
            const char next = text[at + 1];
            if (!inTag && text[at] == 'f' && (next == 'f' || next == 'i' || next == 'l')) text.insert(at + 1, "\u200C");
        }
    }
    return text;
}

SvgSection readHead(const Line& head) {
    SvgSection section{head.where};
    const size_t colon = head.text.find(':');
    if (colon != std::string::npos) section.line = trim(head.text.substr(colon + 1));
    // "= hat|cap 120x80 wide: a red hat" gives the names "hat" and "cap", the size 120 by 80, the
    // option "wide" and the line "a red hat". Without a colon, substr is asked for more than there
    // is and takes the rest.
    const std::vector<std::string> words = splitWords(head.text.substr(1, colon - 1));
    const auto size = std::find_if(words.begin(), words.end(), [](const std::string& word) {
        return word.find_first_not_of("0123456789.x") == std::string::npos && split(word, 'x').size() == 2 &&
               word.front() != 'x' && word.back() != 'x';
    });
    if (size == words.begin() || size == words.end()) throw Error("expected \"= path WIDTHxHEIGHT\"");
    section.names = split(join({words.begin(), size}, " "), '|');
    section.size = {toNumber(split(*size, 'x')[0]), toNumber(split(*size, 'x')[1])};
    section.options = {size + 1, words.end()};
    return section;
}

} // namespace

std::vector<SvgSection> readSvgSections(Bake& bake, const std::string& source) {
    std::map<std::string, std::string> templates;
    const auto paste = [&](pugi::xml_node element) {
        const auto found = templates.find(element.attribute("name").value());
        if (found == templates.end()) throw Error(fmt::format("no template \"{}\"", element.attribute("name").value()));
        std::string text = found->second;
        // Values are filled in before the text is searched again, so a paste inside the template
        // can carry "{colour}" on in an attribute of its own. The parser has decoded the values,
        // hence the new escaping.
        for (const pugi::xml_attribute value : element.attributes())
            text = replaceAll(std::move(text), fmt::format("{{{}}}", value.name()), escapeXml(value.value()));
        return text;
    };

    std::vector<SvgSection> sections;
    const std::vector<Line> lines = bake.lines(source);
    for (auto line = lines.begin(); line != lines.end();) {
        const Line& head = *line;
        std::string body;
        for (++line; line != lines.end() && !line->text.starts_with('='); ++line) body += line->text + '\n';
        bake.attempt(head.where, [&] {
            if (!head.text.starts_with('=')) throw Error("a picture begins with \"= path WIDTHxHEIGHT\"");
            // Templates are pasted where they are finally used, so that one can pass its values on to another.
            if (const auto words = splitWords(head.text); words.size() == 3 && words[1] == "template") {
                // A template must stand above the sections that use it, but two templates may come
                // in either order, as a name is looked up only when a section is pasted.
                templates[words[2]] = body;
                return;
            }
            // Each round opens one level of nesting: eight levels pass, and anything still left
            // after them is taken for a loop.
            for (int depth = 0; body.find("<paste ") != std::string::npos; ++depth) {
                if (depth == 8) throw Error("a template pastes itself");
                body = replaceElements(std::move(body), "paste", paste);
            }
            sections.push_back(readHead(head));
            sections.back().elements = std::move(body);
        });
    }
    return sections;
}

std::string expandSvg(Bake& bake, std::string elements) {
    // Colours go first, so "$" names in the drawings that icon and put bring in are not touched
    // here. Ligatures go last, so that text in those drawings is covered too.
    if (elements.find('$') != std::string::npos)
        for (const auto& [name, colour] : kPalette) elements = replaceAll(std::move(elements), name, colour);
    elements =
        replaceElements(std::move(elements), "icon", [&](pugi::xml_node e) { return placeIcon(bake, e, false); });
    elements = replaceElements(std::move(elements), "put", [&](pugi::xml_node e) { return placeIcon(bake, e, true); });
    return withoutLigatures(std::move(elements));
}

std::string svgDocument(Size size, std::string_view elements) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                       R"(viewBox="0 0 {} {}" font-family="Andika">{}</svg>)",
                       size.width, size.height, elements);
}

std::string transformed(std::string_view elements, double x, double y, double scale) {
    return fmt::format(R"svg(<g transform="translate({:.2f} {:.2f}) scale({:.4f})">{}</g>)svg", x, y, scale, elements);
}

} // namespace blorvy::bake
