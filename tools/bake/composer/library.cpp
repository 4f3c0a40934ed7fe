/*
 * Finds the things and backdrops that can be drawn and turns a name into a drawing with its
 * measurements. The constructor gathers sources, aliases and cast; rendering and loading the
 * picture set wait until something asks for them. Library::thing picks the source, prepares its
 * elements and passes them to measure, which renders them and has measureRaster write its findings
 * as one line of words. measure reads those words back by position, so the two must change
 * together. Backdrops and drawings asked for by name are kept, and callers get references to them.
 */
#include "bake/composer/library.h"

#include "bake/composer/people.h"
#include "bake/pictures/raster.h"
#include "bake/text.h"

#include <algorithm>
#include <fmt/format.h>

namespace blorvy::bake {

namespace {

const std::set<std::string> kThingTraits = {"size", "turns", "sky",   "swims", "flat",   "top",  "seat",
                                            "bed",  "rim",   "floor", "pane",  "string", "tool", "room",
                                            "x",    "head",  "feet",  "hands", "body",   "arms", "shoulders"};
const std::set<std::string> kBackdropTraits = {"outdoor", "ground", "far", "water", "afloat", "deep"};

constexpr double kUsualSize = 42;
/// Our own drawing of this name, or the set's picture, may hide the other: this prefix always means the set's.
constexpr std::string_view kSetPrefix = "set/";

/// Bounds, the top edge at a quarter and at half of the width (all in pixels), the commonest colour, the top edge at
/// nine points across, where it stands on the ground, and its eyes.
std::string measureRaster(const Raster& raster) {
    // Four bytes for each pixel, row after row. The position is not checked, so callers must stay
    // inside the raster.
    const auto pixel = [&](int x, int y) { return &raster.pixels[(size_t(y) * raster.width + x) * 4]; };
    int left = raster.width, right = -1, top = raster.height, bottom = -1;
    std::map<int, int> areas;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const uint8_t* colour = pixel(x, y);
            if (colour[3] < 40) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            ++areas[colour[0] << 16 | colour[1] << 8 | colour[2]];
        }
    if (areas.empty()) throw Error("the drawing is empty");
    // The first painted row in the column at this share of the width. With left 10 and right 50, a
    // share of 0.25 looks at column 20. A column without paint yields the bottom row.
    const auto topAt = [&](double share) {
        int y = top;
        while (y < bottom && pixel(int(left + (right - left) * share), y)[3] < 40) ++y;
        return y;
    };
    const auto commonest =
        std::max_element(areas.begin(), areas.end(), [](auto a, auto b) { return a.second < b.second; });
    // Right and bottom are written as the edge after the last pixel, so that subtracting left and
    // top gives the full width and height.
    std::string facts = fmt::format("{} {} {} {} {} {} #{:06x}", left, top, right + 1, bottom + 1, topAt(0.25),
                                    topAt(0.5), commonest->first);
    for (int i = 0; i <= 8; ++i) facts += fmt::format(" {}", topAt(i / 8.0));

    // The feet: the runs of columns that reach down to the ground.
    const int band = std::max(2, (bottom - top) / 16);
    std::vector<std::pair<int, int>> runs;
    for (int x = left; x <= right; ++x) {
        bool down = false;
        for (int y = bottom - band; y <= bottom && !down; ++y) down = pixel(x, y)[3] >= 40;
        if (!down) continue;
        // One empty column does not split a foot: a run that ends at column 10 goes on at 12, but
        // 13 starts a new one.
        if (!runs.empty() && runs.back().second >= x - 2)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    facts += fmt::format(" {}", runs.size());
    for (const auto& [from, to] : runs) facts += fmt::format(" {}", (from + to + 1) / 2.0);

    // The eyes: small, round, dark spots, the highest of them and those level with it.
    struct Spot {
        int left, top, right, bottom, count;
    };
    const auto dark = [&](int x, int y) {
        const uint8_t* colour = pixel(x, y);
        return colour[3] >= 200 && std::max({colour[0], colour[1], colour[2]}) < 70;
    };
    std::vector<char> seen(size_t(raster.width) * raster.height);
    std::vector<Spot> spots;
    const int largest = std::max(right - left, bottom - top) / 7;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (seen[size_t(y) * raster.width + x] || !dark(x, y)) continue;
            Spot spot{x, y, x, y, 0};
            std::vector<std::pair<int, int>> todo = {{x, y}};
            seen[size_t(y) * raster.width + x] = 1;
            // Spreads to the dark neighbours above, below and beside a pixel, widening the spot's
            // box on the way. A list takes the place of recursion, which a large black area would
            // drive very deep.
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                ++spot.count;
                spot = {std::min(spot.left, px), std::min(spot.top, py), std::max(spot.right, px),
                        std::max(spot.bottom, py), spot.count};
                for (const auto& [nx, ny] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}}) {
                    if (nx < 0 || ny < 0 || nx >= raster.width || ny >= raster.height) continue;
                    if (seen[size_t(ny) * raster.width + nx] || !dark(nx, ny)) continue;
                    seen[size_t(ny) * raster.width + nx] = 1;
                    todo.emplace_back(nx, ny);
                }
            }
            const int width = spot.right - spot.left + 1, height = spot.bottom - spot.top + 1;
            // A round ring, which may be larger, is the rim of a big eye.
            const bool ring = height <= width * 1.25 && spot.count >= width * height * 0.2 &&
                              spot.count < width * height * 0.5 && std::max(width, height) * 2 <= largest * 7;
            // A filled disc covers about 0.79 of its box and passes the test for half. A thin ring
            // covers less, but may be 3.5 times as large: with a limit of 20 pixels for a filled
            // spot, a ring may have 70.
            const bool filled = spot.count >= width * height * 0.5 && width <= largest && height <= largest;
            // Drops specks and flat shapes but keeps upright ovals: at a width of 10 the height
            // may be 9 to 32.
            if (spot.count >= 4 && height >= width * 0.85 && height <= width * 3.2 && (filled || ring))
                spots.push_back(spot);
        }
    std::vector<Spot> eyes;
    if (!spots.empty()) {
        const Spot highest = *std::min_element(spots.begin(), spots.end(),
                                               [](auto a, auto b) { return a.top + a.bottom < b.top + b.bottom; });
        // Top plus bottom is twice the middle, so reach is doubled as well. If the highest spot
        // spans rows 40 to 49, level is 89 and reach 20: the middle of another eye may lie up to
        // 10 rows away.
        const int level = highest.top + highest.bottom, reach = std::max(highest.bottom - highest.top + 1, 3) * 2;
        for (const Spot& spot : spots)
            if (std::abs(spot.top + spot.bottom - level) <= reach && eyes.size() < 2) eyes.push_back(spot);
    }
    facts += fmt::format(" {}", eyes.size());
    for (const Spot& eye : eyes) {
        // The lid has the colour round the eye.
        std::map<int, int> around;
        // The samples lie a little apart from the spot, because its edge may be a blend of both
        // colours.
        const int gap = std::max(2, (eye.bottom - eye.top) / 3);
        for (int x = eye.left - gap; x <= eye.right + gap; ++x)
            for (int y : {eye.top - gap, eye.bottom + gap})
                if (x >= 0 && y >= 0 && x < raster.width && y < raster.height && pixel(x, y)[3] >= 200 && !dark(x, y))
                    ++around[pixel(x, y)[0] << 16 | pixel(x, y)[1] << 8 | pixel(x, y)[2]];
        const int lid =
            around.empty() ? commonest->first : std::max_element(around.begin(), around.end(), [](auto a, auto b) {
                                                    return a.second < b.second;
                                                })->first;
        facts += fmt::format(" {} {} {} {} #{:06x}", (eye.left + eye.right + 1) / 2.0, (eye.top + eye.bottom + 1) / 2.0,
                             (eye.right - eye.left + 1) / 2.0, (eye.bottom - eye.top + 1) / 2.0, lid);
    }

    // The belly: the lowest row that is mostly filled, above legs that stand apart. Without such legs, the bottom.
    int belly = bottom + 1;
    // Goes up from the ground to the first row with paint in at least three fifths of the width,
    // such as 60 columns of 100. If no row reaches that, the belly stays at the bottom.
    if (runs.size() >= 2)
        for (int y = bottom; y > top; --y) {
            int filled = 0;
            for (int x = left; x <= right; ++x) filled += pixel(x, y)[3] >= 40;
            if (filled * 5 >= (right - left + 1) * 3) {
                belly = y + 1;
                break;
            }
        }
    facts += fmt::format(" {}", belly);
    return facts;
}

} // namespace

// A bare word gets the value 1 and "size=30" gets 30; if a word is repeated, the last value stays.
// The error names no place in the sources; thing and backdrop add it for the sections they
// prepare.
Traits::Traits(const std::vector<std::string>& words, const std::set<std::string>& allowed) {
    for (const std::string& word : words) {
        const std::vector<std::string> parts = split(word, '=');
        if (!allowed.contains(parts[0])) throw Error(fmt::format("unknown trait \"{}\"", word));
        mValues[parts[0]] = parts.size() > 1 ? toNumber(parts[1]) : 1;
    }
}

// Nothing is drawn here, so a broken drawing shows up when it is first asked for. If a name is
// taken, the first section keeps it and the later one is reported.
Library::Library(Bake& bake) : mBake(bake) {
    const auto readSections = [&](const char* folder, std::map<std::string, SvgSection>& sections) {
        for (const std::string& source : bake.sources(folder, ".svgs"))
            for (const SvgSection& section : readSvgSections(bake, source))
                for (const std::string& name : section.names)
                    if (const auto [first, added] = sections.emplace(name, section); !added)
                        bake.error(section.where,
                                   fmt::format("\"{}\" is already in {}", name, first->second.where.text()));
    };
    readSections("pictures/things", mOwnSources);
    readSections("pictures/backdrops", mBackdropSources);
    for (const std::string& source : bake.sources("pictures/things", ".tsv")) readAliases(source);
    for (const std::string& source : bake.sources("pictures", ".cast"))
        for (const Line& line : bake.lines(source)) {
            const std::vector<std::string> field = line.fields(2);
            if (!mCast.emplace(field[0], field[1]).second) bake.error(line.where, field[0] + " is already in a cast");
        }
}

// The first field lists names, the first of which is also the icon's name in the picture set; the
// second holds the traits they share. With "cup mug" as the first field, both words draw the icon
// "cup".
void Library::readAliases(const std::string& source) {
    for (const Line& line : mBake.lines(source)) {
        const std::vector<std::string> field = line.fields(2);
        const std::vector<std::string> names = splitWords(field[0]);
        for (const std::string& name : names)
            if (!mAliases.emplace(name, Alias{names[0], splitWords(field[1]), line.where}).second)
                mBake.error(line.where, fmt::format("\"{}\" is already in {}", name, mAliases.at(name).where.text()));
    }
}

const std::map<std::string, Icon>& Library::icons() {
    if (!mIcons) {
        // Stays empty if the set cannot be had, so that the installation is tried once only.
        mIcons.emplace();
        mIcons = loadPictureSet(mBake);
    }
    return *mIcons;
}

// Tells whether a source is known, not whether it can be prepared. Own drawings and aliases are
// tried first, as they do not need the picture set to be loaded.
bool Library::hasThing(const std::string& name) {
    return mOwnSources.contains(name) || mAliases.contains(name) ||
           icons().contains(name.starts_with(kSetPrefix) ? name.substr(kSetPrefix.size()) : name);
}

// Tries a finished drawing, the set's prefix, an own drawing, an alias and then an icon of that
// very name. The reference stays good while others are added, since a map does not move its
// entries. If preparing throws, no empty entry is left, because the right side of the assignment
// is evaluated first.
const Drawing& Library::thing(const std::string& name) {
    if (const auto found = mThings.find(name); found != mThings.end()) return found->second;
    if (name.starts_with(kSetPrefix)) return mThings[name] = prepareIcon({name.substr(kSetPrefix.size())});
    if (const auto own = mOwnSources.find(name); own != mOwnSources.end()) {
        // Names are not taken out again. A second request while the first is still running would
        // recurse without end; one after a failure is refused without another attempt.
        if (!mPreparing.insert(name).second)
            throw Error(own->second.where, fmt::format("\"{}\" is broken or is drawn from itself", name));
        try {
            return mThings[name] = prepareOwn(own->second);
        } catch (const Error& failure) {
            throw Error(own->second.where, failure.what());
        }
    }
    const auto alias = mAliases.find(name);
    return mThings[name] = prepareIcon(alias != mAliases.end() ? alias->second : Alias{name});
}

Drawing Library::prepareOwn(const SvgSection& section) {
    constexpr std::string_view kFront = "<front/>";
    const std::string elements = expandSvg(mBake, section.elements);
    // What precedes the mark lies behind the contents of the thing. Without a mark, everything
    // does.
    const size_t front = elements.find(kFront);
    Drawing drawing{elements.substr(0, front), front == std::string::npos ? "" : elements.substr(front + kFront.size()),
                    Traits(section.options, kThingTraits)};
    // The scale needs the bounds, so measuring comes first. Painted 80 by 50, "size=40" gives a
    // scale of 0.5; without a size the scale is 1, so the drawing's own units count as story
    // units.
    measure(drawing, section.size);
    const double side = std::max(drawing.bounds.width, drawing.bounds.height);
    drawing.scale = drawing.traits.get("size", side) / side;
    return drawing;
}

Drawing Library::prepareIcon(const Alias& alias) {
    const auto icon = icons().find(alias.icon);
    if (icon == icons().end()) throw Error(alias.where, fmt::format("the picture set has no \"{}\"", alias.icon));
    Drawing drawing{"", icon->second.elements, Traits(alias.traits, kThingTraits)};
    // An icon comes in one piece, which covers what is in it. A floor or a pane has to lie behind
    // instead, so its elements change sides.
    if (drawing.traits.has("floor") || drawing.traits.has("pane")) std::swap(drawing.back, drawing.front);
    measure(drawing, icon->second.size);
    drawing.scale = drawing.traits.get("size", kUsualSize) / std::max(drawing.bounds.width, drawing.bounds.height);
    return drawing;
}

Drawing Library::lettering(const std::string& text, const std::string& colour) {
    // An estimate of the room: 60 for each byte and 10 at either end, so five plain letters get
    // 320. Surplus does not show, as the bounds come from the painted pixels.
    const Size size{60.0 * text.size() + 20, 110};
    Drawing drawing{fmt::format(R"(<text x="10" y="75" font-size="64" font-weight="bold" fill="{}" stroke="#fff" )"
                                R"(stroke-width="7" stroke-linejoin="round" paint-order="stroke">{}</text>)",
                                colour.empty() ? "#2B2650" : colour, escapeXml(text))};
    drawing.back = expandSvg(mBake, drawing.back);
    measure(drawing, size);
    return drawing;
}

// Adds to tops, feet and eyes without clearing them, so a drawing must be measured just once.
// Throws if nothing is painted.
void Library::measure(Drawing& drawing, Size size) {
    // A margin, because a drawing may stick out of the size that it gives.
    const Point margin{size.width / 4, size.height / 4};
    const Size framed{size.width * 1.5, size.height * 1.5};
    // Keeps the raster near 90000 pixels for every size and shape, so that the pixel limits in
    // measureRaster suit them all. A size of 400 by 100 is framed as 600 by 150 and gets 1 pixel
    // per unit; 100 by 100 gets 2.
    const double pixels = 300 / std::sqrt(framed.width * framed.height);
    const std::string document = svgDocument(framed, transformed(drawing.back + drawing.front, margin.x, margin.y, 1));
    const std::vector<std::string> facts = splitWords(mBake.remember("measure 6 " + document, [&] {
        return measureRaster(renderSvg(document, int(framed.width * pixels + 0.5), int(framed.height * pixels + 0.5)));
    }));
    // Back to the drawing's own units, without the margin. For a size of 100 by 100, pixel 50
    // becomes 50 / 2 - 25 = 0.
    const auto x = [&](int index) { return toNumber(facts.at(index)) / pixels - margin.x; };
    const auto y = [&](int index) { return toNumber(facts.at(index)) / pixels - margin.y; };
    drawing.bounds = {x(0), y(1), x(2) - x(0), y(3) - y(1)};
    drawing.topAtHead = y(4);
    drawing.topAtMiddle = y(5);
    drawing.colour = facts.at(6);
    for (int i = 0; i <= 8; ++i) drawing.tops.push_back(y(7 + i));
    // Words 0 to 15 have fixed places; from here on they depend on the counts. Two feet and one
    // eye put the counts at 16 and 19 and the belly at 25.
    size_t at = 16;
    for (size_t feet = toNumber(facts.at(at++)); feet > 0; --feet) drawing.feet.push_back(x(at++));
    for (size_t eyes = toNumber(facts.at(at++)); eyes > 0; --eyes, at += 5)
        drawing.eyes.push_back({{x(at), y(at + 1)},
                                toNumber(facts.at(at + 2)) / pixels,
                                toNumber(facts.at(at + 3)) / pixels,
                                facts.at(at + 4)});
    drawing.belly = y(int(at));
}

// The name must be known, or at() throws; hasBackdrop tells.
const Backdrop& Library::backdrop(const std::string& name) {
    if (const auto found = mBackdrops.find(name); found != mBackdrops.end()) return found->second;
    const SvgSection& section = mBackdropSources.at(name);
    try {
        return mBackdrops[name] = {expandSvg(mBake, section.elements), Traits(section.options, kBackdropTraits)};
    } catch (const Error& failure) {
        throw Error(section.where, failure.what());
    }
}

// The set sorts the names and drops doubles. Backdrops get the colon that follows them in a line.
// Icons with the three endings below are not listed, though thing still draws them.
std::vector<std::string> Library::names() {
    std::set<std::string> all;
    for (const std::string& name : kindsOfPeople()) all.insert(name);
    for (const auto& entry : mOwnSources) all.insert(entry.first);
    for (const auto& entry : mAliases) all.insert(entry.first);
    for (const auto& entry : mCast) all.insert(entry.first);
    for (const auto& entry : mBackdropSources) all.insert(entry.first + ':');
    for (const auto& entry : icons())
        if (!entry.first.ends_with("-light") && !entry.first.ends_with("-medium") && !entry.first.ends_with("-dark"))
            all.insert(entry.first);
    return {all.begin(), all.end()};
}

} // namespace blorvy::bake
