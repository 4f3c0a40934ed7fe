#include "bake/composer/figure.h"

#include "bake/composer/colour.h"
#include "bake/composer/people.h"
#include "bake/text.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace blorvy::bake {

namespace {

constexpr std::string_view kArms = R"(<g class="arms")";
/// The side of a sign round a child, who is 100 tall.
constexpr double kChildSign = 55;

/// The value of an attribute in the tag that begins at `at`.
std::string attribute(const std::string& elements, size_t at, const std::string& name) {
    const size_t end = elements.find('>', at), found = elements.find(" " + name + "=\"", at);
    if (found == std::string::npos || found > end) return "";
    const size_t from = found + name.size() + 3;
    return elements.substr(from, elements.find('"', from) - from);
}

/// Lids over the eyes, each with the line of a closed eye.
std::string closedEyes(const Drawing& drawing) {
    const Box& bounds = drawing.bounds;
    std::string lids;
    for (const Eye& eye : drawing.eyes) {
        // A pupil in the white of an eye: the lid covers the white as well, in the colour of the body.
        const bool white = eye.lid.size() == 7 && eye.lid.substr(1, 1) >= "e" && eye.lid.substr(3, 1) >= "e" &&
                           eye.lid.substr(5, 1) >= "e";
        const double grow = white ? 1.8 : 1;
        const double x = eye.middle.x, y = eye.middle.y, width = std::max(eye.width, eye.height * 0.8) * grow;
        const double height = eye.height * grow;
        // The line of a closed eye is short and thin beside the whole face, however large the eye: big eyes shut
        // along their full width would join into one dark band, as of glasses.
        const double across = bounds.width;
        const double line = std::min(width * 2.5, across * 0.2), thick = std::min(eye.height * 0.4, across * 0.03);
        lids += fmt::format(R"(<ellipse cx="{:.2f}" cy="{:.2f}" rx="{:.2f}" ry="{:.2f}" fill="{}"/>)"
                            R"(<path d="M{:.2f} {:.2f}q{:.2f} {:.2f} {:.2f} 0" fill="none" stroke="#1c1c1c" )"
                            R"(stroke-width="{:.2f}" stroke-linecap="round"/>)",
                            x, y, width * 1.45, height * 1.35, white ? drawing.colour : eye.lid, x - line / 2, y,
                            line / 2, std::min(height * 0.8, line * 0.3), line, std::clamp(thick, 0.4, 1.2));
    }
    return lids;
}

/// A drawn mouth, `<path class="mouth" d="Mx yqdx dy ex ey">`, curved as the mood is: up for glad or calm, down for
/// sad or cross, level for tired, and round for surprise.
void showMood(std::string& elements, const std::string& mood) {
    constexpr std::string_view kMouth = R"(<path class="mouth" d=")";
    const size_t at = elements.find(kMouth);
    if (at == std::string::npos || mood.empty()) return;
    const size_t from = at + kMouth.size(), end = elements.find('"', from);
    std::string numbers;
    for (char c : elements.substr(from + 1, end - from - 1)) numbers += c == 'q' || c == ',' ? ' ' : c;
    const std::vector<std::string> parts = splitWords(numbers);
    if (parts.size() != 6) return;
    const double x = toNumber(parts[0]), y = toNumber(parts[1]), bend = toNumber(parts[3]), across = toNumber(parts[4]);
    const bool round = mood == "surprised" || mood == "scared";
    const bool down = mood == "sad" || mood == "cry" || mood == "mad" || mood == "sick";
    if (round) {
        const size_t close = elements.find("/>", at);
        const std::string stroke = attribute(elements, at, "stroke");
        elements.replace(at, close + 2 - at,
                         fmt::format(R"(<ellipse cx="{:g}" cy="{:g}" rx="{:g}" ry="{:g}" fill="{}"/>)", x + across / 2,
                                     y + bend / 4, across / 4, std::abs(bend) / 2, stroke));
    } else if (down || mood == "tired")
        elements.replace(from, end - from,
                         fmt::format("M{:g} {:g}q{:g} {:g} {:g} 0", x, y + (down ? bend / 2 : bend / 4), across / 2,
                                     down ? -bend : 0, across));
}

Figure drawThing(Library& library, const Item& item, const Stance& stance) {
    const bool isText = item.name[0] == '"';
    Drawing drawing = isText ? library.lettering(item.name.substr(1), item.colour) : library.thing(item.name);
    // Asleep, its eyes are shut.
    if (item.pose == "sleep") (drawing.front.empty() ? drawing.back : drawing.front) += closedEyes(drawing);
    for (std::string* elements : {&drawing.back, &drawing.front}) showMood(*elements, item.mood);
    // Its arms go where they reach, so those that hang down are put away.
    std::string armColour = drawing.colour, armWidth;
    for (std::string* elements : {&drawing.back, &drawing.front})
        if (const size_t at = elements->find(kArms); at != std::string::npos) {
            armColour = attribute(*elements, at, "stroke");
            armWidth = attribute(*elements, at, "stroke-width");
            if (stance.reach) elements->erase(at, elements->find("</g>", at) + 4 - at);
        }
    const Box& bounds = drawing.bounds;
    const Traits& traits = drawing.traits;
    const double scale = drawing.scale;
    const Point foot{bounds.x + bounds.width / 2, bounds.y + bounds.height};
    const auto height = [&](double y) { return (y - foot.y) * scale; };
    const auto placed = [&](const std::string& elements) {
        if (elements.empty()) return elements;
        const bool tinted = !item.colour.empty() && !isText;
        return transformed(tinted ? recoloured(elements, drawing.colour, item.colour) : elements, -foot.x * scale,
                           -foot.y * scale, scale);
    };

    Figure figure{placed(drawing.back), placed(drawing.front)};
    const double width = bounds.width * scale, tall = bounds.height * scale;
    const bool sideways = traits.has("turns");
    figure.box = {-width / 2, -tall, width, tall};
    figure.head = sideways ? Point{-width / 4, height(drawing.topAtHead)} : Point{0, height(drawing.topAtMiddle)};
    if (traits.has("head")) {
        // The top edge where the head is, between two of the points measured along it.
        const double at = traits.get("head", 0), share = std::clamp((at - bounds.x) / bounds.width * 8, 0.0, 7.999);
        const int left = int(share);
        figure.head = {(at - foot.x) * scale,
                       drawing.tops.empty() ? height(drawing.topAtMiddle)
                                            : height(drawing.tops[left] +
                                                     (drawing.tops[left + 1] - drawing.tops[left]) * (share - left))};
    }
    figure.headWidth = width * (sideways ? 0.42 : 0.55);
    figure.hand = figure.backHand = {-width * 0.5, -tall * 0.42};
    figure.feet = {{width * 0.22, -2}, {-width * 0.25, -2}};
    // Its own feet, where it stands on more than one.
    if (drawing.feet.size() >= 2) {
        figure.feet.clear();
        for (double x : drawing.feet) figure.feet.push_back({(x - foot.x) * scale, -2});
    }
    if (traits.has("arms")) {
        const double half = traits.get("shoulders", bounds.width / 4) * scale, y = height(traits.get("arms", 0));
        figure.shoulders = {{figure.head.x + half, y}, {figure.head.x - half, y}};
        figure.armColour = !item.colour.empty() && armColour == drawing.colour ? item.colour : armColour;
        figure.armWidth = armWidth.empty() ? width * 0.12 : toNumber(armWidth) * scale;
    }
    figure.top = {(traits.get("x", foot.x) - foot.x) * scale,
                  height(traits.get("top", traits.get("seat", traits.get("bed", drawing.topAtMiddle))))};
    if (traits.has("rim")) figure.rim = height(traits.get("rim", 0));
    if (traits.has("floor")) figure.floor = height(traits.get("floor", 0));
    if (traits.has("pane")) figure.rim = height(traits.get("pane", 0));
    figure.room = traits.get("room", bounds.height * 0.55) * scale;
    figure.legs = std::max(0.0, bounds.y + bounds.height - drawing.belly) * scale;
    figure.traits = traits;
    return figure;
}

/// Applies `map` to the figure's points, and the same change, written as SVG, to its drawing.
void reshape(Figure& figure, const std::string& transform, const std::function<Point(Point)>& map) {
    for (std::string* elements : {&figure.back, &figure.front, &figure.grip})
        if (!elements->empty()) *elements = fmt::format(R"(<g transform="{}">{}</g>)", transform, *elements);
    for (Point* point : {&figure.head, &figure.hand, &figure.backHand, &figure.top}) *point = map(*point);
    for (Point& foot : figure.feet) foot = map(foot);
    for (Point& shoulder : figure.shoulders) shoulder = map(shoulder);
}

/// Turns it clockwise about its middle, and raises it.
void tilt(Figure& figure, double degrees, double lift) {
    Box& box = figure.box;
    const Point middle{box.x + box.width / 2, box.y + box.height / 2};
    const double sine = std::sin(degrees * std::numbers::pi / 180), cosine = std::cos(degrees * std::numbers::pi / 180);
    reshape(
        figure, fmt::format("translate(0 {:.2f}) rotate({} {:.2f} {:.2f})", -lift, degrees, middle.x, middle.y),
        [&](Point p) {
            const Point from{p.x - middle.x, p.y - middle.y};
            return Point{middle.x + from.x * cosine - from.y * sine, middle.y + from.x * sine + from.y * cosine - lift};
        });
    // Things are roundish, so their corners swing out less than a box's would.
    const double width = std::hypot(box.width * cosine, box.height * sine) * (1 + std::abs(sine * cosine) / 4);
    const double height = std::hypot(box.width * sine, box.height * cosine) * (1 + std::abs(sine * cosine) / 4);
    box = {middle.x - width / 2, middle.y - height / 2 - lift, width, height};
}

/// Sinks it to the ground as far as its legs reach, the legs out of sight under the body.
void lieDown(Figure& figure) {
    const double sink = figure.legs, cut = -figure.legs;
    // Equal cuts get equal names, so repeats in one picture do no harm.
    const std::string name = fmt::format("lie{}", std::lround(cut * 10));
    for (std::string* elements : {&figure.back, &figure.front})
        if (!elements->empty())
            *elements = fmt::format(R"svg(<clipPath id="{0}"><path d="M-999-999H999V{1:.1f}H-999z"/></clipPath>)svg"
                                    R"svg(<g clip-path="url(#{0})">{2}</g>)svg",
                                    name, cut, *elements);
    reshape(figure, fmt::format("translate(0 {:.2f})", sink), [&](Point p) { return Point{p.x, p.y + sink}; });
    for (Point& foot : figure.feet) foot.y = -2;
    figure.box.y += sink;
    figure.box.height -= sink;
    figure.legs -= sink;
}

void poseThing(Figure& figure, const Item& item, const Stance& stance) {
    const double tall = figure.box.height;
    // Bent forward from the front end, head low.
    if (item.pose == "bow") tilt(figure, 36 * figure.facing, 0);
    if (item.pose == "spin") tilt(figure, -14 * figure.facing, tall * 0.1);
    if (stance.action == "hug" && figure.traits.has("turns")) tilt(figure, -26 * figure.facing, tall * 0.2);
    // A rider sits on what it rides, as on a seat.
    if (stance.seated && item.pose.empty() && figure.traits.has("turns")) tilt(figure, -12 * figure.facing, 0);
    if (item.pose == "jump" || item.pose == "cheer") tilt(figure, -18 * figure.facing, tall * 0.4);
    if (item.pose == "run" || item.pose == "kick") tilt(figure, -6 * figure.facing, tall * 0.08);
    if (item.pose == "fall") tilt(figure, 50 * figure.facing, tall * 0.15);
    // An animal asleep lies down, its legs folded under it; one without legs to stand on dozes nose down.
    if (item.pose == "sleep" && figure.traits.has("turns") && figure.legs > tall * 0.12)
        lieDown(figure);
    else if (item.pose == "sleep" && figure.traits.has("turns"))
        tilt(figure, 8 * figure.facing, 0);
    // Nose down to the ground, or up a trunk.
    if (item.pose == "dig") tilt(figure, 16 * figure.facing, 0);
    // An animal sits back on its haunches, its head up.
    if (item.pose == "sit" && figure.traits.has("turns")) tilt(figure, -12 * figure.facing, 0);
    if (item.pose == "climb") tilt(figure, -62 * figure.facing, tall * 0.2);
}

/// The elements with the width of each stroke multiplied.
std::string thinned(std::string elements, double share) {
    constexpr std::string_view kWidth = R"( stroke-width=")";
    for (size_t at = elements.find(kWidth); at != std::string::npos; at = elements.find(kWidth, at + 1)) {
        const size_t from = at + kWidth.size(), end = elements.find('"', from);
        if (end == std::string::npos) break;
        elements.replace(from, end - from, fmt::format("{:.2f}", toNumber(elements.substr(from, end - from)) * share));
    }
    return elements;
}

/// The signs are drawings named "sign-...", each in a square of 100. `thickest` is the side at and beyond which its
/// lines keep the thickness that they have at that side, for a sign that grows with a large thing.
void addSign(Library& library, Figure& figure, const std::string& name, Point middle, double side, bool mirrored,
             double thickest = 0) {
    if (!library.hasThing("sign-" + name)) return;
    figure.reach = united(figure.reach, {middle.x - side / 2, middle.y - side / 2, side, side});
    const std::string& drawing = library.thing("sign-" + name).back;
    figure.signs +=
        fmt::format(R"svg(<g transform="translate({:.2f} {:.2f}) scale({:.3f} {:.3f}) translate(-50 -50)">{}</g>)svg",
                    middle.x, middle.y, side / (mirrored ? -100 : 100), side / 100,
                    thickest > 0 && side > thickest ? thinned(drawing, thickest / side) : drawing);
}

void addSigns(Library& library, Figure& figure, const Item& item) {
    const Box box = figure.reach = figure.box;
    const Point middle{box.x + box.width / 2, box.y + box.height / 2};
    const double extent = std::sqrt(box.width * box.height), small = std::clamp(extent * 0.45, 16.0, 30.0);
    const bool right = figure.facing > 0, person = isPerson(item.name);
    const Point aboveHead{figure.head.x + figure.facing * (figure.headWidth * 0.4 + small * 0.35),
                          figure.head.y - small * (person ? 0.1 : 0.45)};

    if (item.pose == "run")
        addSign(library, figure, "run", {middle.x - figure.facing * (box.width / 2 + extent * 0.12), middle.y},
                extent * 0.5, right);
    // An animal or thing on its way leaves a short trail.
    if (item.pose == "walk" && !person)
        addSign(library, figure, "run",
                {middle.x - figure.facing * (box.width / 2 + extent * 0.06), middle.y + box.height * 0.2}, extent * 0.3,
                right);
    if (item.pose == "jump")
        addSign(library, figure, "jump", {middle.x, box.y + box.height + small * 0.3}, small, right);
    if (item.pose == "eat")
        addSign(library, figure, "eat", {figure.hand.x, figure.hand.y + small * 0.9}, small * 0.7, right);
    // Whirls round it, about the middle, in lines no thicker round a large thing than round a child.
    if (item.pose == "spin" || item.is("spin"))
        addSign(library, figure, "spin", middle, extent * 1.05, right, kChildSign);
    if (item.pose == "tap")
        addSign(library, figure, "tap", {figure.hand.x + figure.facing * small * 0.5, figure.hand.y}, small * 0.8,
                !right);
    for (const char* mark : {"wet", "muddy", "shiny"})
        if (item.is(mark)) addSign(library, figure, mark, middle, extent * (item.is("muddy") ? 0.8 : 1.25), false);
    for (const char* mark : {"hot", "stinky"})
        if (item.is(mark)) addSign(library, figure, mark, {figure.head.x, box.y - small * 0.5}, small * 1.2, false);

    // A face shows a person's mood; only the strongest get a sign as well.
    const bool showsMood = !person || item.mood == "mad" || item.mood == "tired";
    const std::string over = item.pose == "sleep" || item.pose == "think" || item.pose == "fall" ? item.pose
                             : item.is("sing")                                                   ? "sing"
                             : showsMood                                                         ? item.mood
                                                                                                 : "";
    // Tired, a drop of sweat runs down beside the brow, where a sign over the head would read as sleep.
    if (over == "tired" && person)
        addSign(library, figure, over,
                {figure.head.x + figure.facing * (figure.headWidth * 0.5 + small * 0.2),
                 figure.head.y + figure.headWidth * 0.35},
                small * 0.8, false);
    else if (!over.empty())
        addSign(library, figure, over, aboveHead, small, false);
}

} // namespace

Box united(const Box& a, const Box& b) {
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

void rescale(Figure& figure, double scale, bool mirrored) {
    if (scale == 1 && !mirrored) return;
    const double across = mirrored ? -scale : scale;
    reshape(figure, fmt::format("scale({:.3f} {:.3f})", across, scale), [&](Point p) {
        return Point{p.x * across, p.y * scale};
    });
    Box& box = figure.box;
    box = {mirrored ? (box.x + box.width) * across : box.x * scale, box.y * scale, box.width * scale,
           box.height * scale};
    figure.headWidth *= scale;
    figure.armWidth *= scale;
    figure.room *= scale;
    figure.legs *= scale;
    if (figure.rim) *figure.rim *= scale;
    if (figure.floor) *figure.floor *= scale;
    if (mirrored) figure.facing = -figure.facing;
}

Figure drawFigure(Library& library, const Item& item, Stance stance) {
    const bool person = isPerson(item.name);
    // A person is drawn facing right and at its natural size, so what it reaches for is given in those terms.
    const bool mirrored = (!stance.inBed && stance.facing != 1) != item.is("flip");
    for (std::optional<Point>* reach : {&stance.reach, &stance.reachBack})
        if (*reach) **reach = {(*reach)->x * (mirrored ? -1 : 1) / item.scale, (*reach)->y / item.scale};
    Figure figure = person ? drawPerson(item, stance) : drawThing(library, item, stance);
    const bool turns = person ? !stance.inBed : figure.traits.has("turns");
    rescale(figure, item.scale, (turns && stance.facing != figure.facing) != item.is("flip"));
    if (!person) poseThing(figure, item, stance);
    // An animal eats what it holds at its mouth.
    if (!person && item.pose == "eat")
        figure.hand = {figure.head.x + figure.facing * figure.headWidth * 0.45,
                       figure.head.y + figure.headWidth * 0.75};
    if (item.is("tilt")) tilt(figure, 22, 0);
    if (item.is("upside")) {
        tilt(figure, 180, 0);
        figure.top.y = figure.box.y;
    }
    addSigns(library, figure, item);
    return figure;
}

std::string armsTo(const Figure& figure, Point backHand, Point hand) {
    if (figure.shoulders.size() != 2) return "";
    // Each hand on its own side, so that the arms do not cross.
    if ((backHand.x - hand.x) * (figure.shoulders[0].x - figure.shoulders[1].x) < 0) std::swap(backHand, hand);
    std::string arms;
    // Edged in a darker shade, so that an arm in the colour of the body still shows where it crosses the body.
    const std::string edge = shaded(figure.armColour, -0.2);
    for (const auto& [from, to] : {std::pair{figure.shoulders[0], backHand}, {figure.shoulders[1], hand}})
        arms += fmt::format(R"(<path d="M{0:.1f} {1:.1f}L{2:.1f} {3:.1f}" stroke="{8}" stroke-width="{9:.1f}" )"
                            R"(stroke-linecap="round"/><path d="M{0:.1f} {1:.1f}L{2:.1f} {3:.1f}" stroke="{4}" )"
                            R"(stroke-width="{5:.1f}" stroke-linecap="round"/><circle cx="{2:.1f}" cy="{3:.1f}" )"
                            R"(r="{6:.1f}" fill="{7}"/>)",
                            from.x, from.y, to.x, to.y, figure.armColour, figure.armWidth, figure.armWidth * 0.6,
                            shaded(figure.armColour, -0.12), edge, figure.armWidth * 1.3);
    return arms;
}

} // namespace blorvy::bake
