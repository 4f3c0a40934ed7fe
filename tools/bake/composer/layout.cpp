#include "bake/composer/layout.h"

#include "bake/composer/people.h"
#include "bake/text.h"

#include <cmath>
#include <fmt/format.h>

namespace blorvy::bake {

namespace {

constexpr double kGap = 6;

double middleOf(const Box& box) {
    return box.x + box.width / 2;
}

/// Shrinks the group, if need be, to fit a size.
void shrinkTo(Group& group, double width, double height) {
    const Box box = group.bounds();
    group.move(0, 0, std::min({1.0, width / box.width, height / box.height}));
}

/// How much a base must grow so that what is on, in or under it looks at home there.
double growthFor(const Figure& base, const Group& on, const Group& in, const Group& under) {
    double growth = 1;
    if (!on.pieces.empty() && (base.traits.has("top") || base.traits.has("bed")))
        growth = on.bounds().width / (base.box.width * 0.92);
    if (!in.pieces.empty() && !base.traits.has("pane")) {
        growth = std::max(growth, in.bounds().width / (base.box.width * 0.8));
        if (base.floor) growth = std::max(growth, std::min(1.4, in.bounds().height / base.room));
    }
    if (!under.pieces.empty() && base.traits.has("room") && !base.floor)
        growth = std::max(growth, std::min(1.5, under.bounds().height / base.room));
    return std::clamp(growth, 1.0, 2.2);
}

void putInside(Group& content, const Figure& base) {
    if (base.traits.has("bed"))
        return content.move(base.top.x,
                            base.top.y + (content.bounds().width > 80 ? content.bounds().height * 0.2 : -8));
    if (base.traits.has("pane")) {
        // Only a head shows in a window.
        const double head = std::min(content.bounds().height * 0.75, 48.0);
        content.move(0, 0, std::min(1.0, base.room / head));
        content.move(base.top.x, *base.rim - std::min(base.room, head) - content.bounds().y);
        return cutBelow(content, *base.rim);
    }
    shrinkTo(content, base.box.width * 0.85, base.floor ? base.room : 999);
    if (base.floor) return content.move(base.top.x, *base.floor);

    const Box box = content.bounds();
    const double rim = base.rim.value_or(base.box.y + base.box.height * 0.25);
    content.move(base.top.x, rim + box.height * (box.height > 70 ? 0.36 : 0.24) - (box.y + box.height));
    // Hidden by the front as far down as there is one.
    cutBelow(content, base.front.empty() ? rim : rim * 0.6);
}

} // namespace

void cutBelow(Group& group, double y) {
    // Equal cuts get equal names, so repeats in one picture do no harm.
    const std::string name = fmt::format("cut{}", std::lround(y * 10));
    for (PlacedPiece& piece : group.pieces) {
        piece.elements = fmt::format(R"svg(<clipPath id="{0}"><path d="M-999-999H999V{1:.1f}H-999z"/></clipPath>)svg"
                                     R"svg(<g clip-path="url(#{0})">{2}</g>)svg",
                                     name, y, piece.elements);
        piece.box.height = std::clamp(y - piece.box.y, 1.0, piece.box.height);
    }
}

Box Group::bounds() const {
    Box all = pieces.empty() ? Box{} : pieces[0].box;
    for (const PlacedPiece& piece : pieces) all = united(all, piece.box);
    return all;
}

std::string Group::elements() const {
    std::string all;
    for (const PlacedPiece& piece : pieces) all += piece.elements;
    return all;
}

void Group::move(double x, double y, double scale) {
    if (x == 0 && y == 0 && scale == 1) return;
    for (PlacedPiece& piece : pieces) {
        const Box& box = piece.box;
        piece.elements = transformed(piece.elements, x, y, scale);
        piece.box = {x + box.x * scale, y + box.y * scale, box.width * scale, box.height * scale};
    }
}

void Group::append(Group other) {
    for (PlacedPiece& piece : other.pieces) pieces.push_back(std::move(piece));
}

std::vector<int> Arranger::attached(int base, Relation relation) const {
    std::vector<int> found;
    for (int index = 0; index < int(mItems.size()); ++index)
        if (mItems[index].base == base && mItems[index].relation == relation) found.push_back(index);
    return found;
}

std::vector<int> Arranger::roots() const {
    return attached(-1, Relation::None);
}

std::vector<const Item*> Arranger::members(int index) const {
    std::vector<const Item*> found = {&mItems[index]};
    for (int other = 0; other < int(mItems.size()); ++other)
        if (mItems[other].base == index)
            for (const Item* member : members(other)) found.push_back(member);
    return found;
}

Group Arranger::arrange(int root, int facing) {
    // Whatever is on its way goes the way one reads.
    for (const Item* member : members(root))
        if (member->pose == "run" || member->pose == "walk") facing = 1;
    return buildCopies(root, {facing}).group;
}

Arranger::Built Arranger::buildCopies(int index, Stance stance) {
    Built first = build(index, stance);
    const int copies = mItems[index].copies;
    if (copies == 1) return first;

    // More than four stand in rows, each a little higher and set off, so that every one can be counted.
    const Box one = first.group.bounds();
    const int rows = copies <= 4 ? 1 : copies <= 10 ? 2 : 3, perRow = (copies + rows - 1) / rows;
    Group all;
    for (int copy = copies - 1; copy >= 0; --copy) {
        const int line = copy / perRow, inLine = std::min(perRow, copies - line * perRow);
        const double offset = inLine == perRow && line % 2 ? 0.4 : 0;
        Group next = copy == 0 ? std::move(first.group) : build(index, stance).group;
        next.move((copy % perRow - (inLine - 1) / 2.0 + offset) * (one.width + 3),
                  -line * std::min(one.height * 0.85, 34.0));
        all.append(std::move(next));
    }
    return {std::move(all), first.figure};
}

Group Arranger::row(const std::vector<int>& indices, Stance stance) {
    if (indices.size() == 1) return buildCopies(indices[0], stance).group;
    Group all;
    double right = 0;
    for (int index : indices) {
        Group next = buildCopies(index, stance).group;
        const Box box = next.bounds();
        next.move(right - box.x, 0);
        right += box.width + 2;
        all.append(std::move(next));
    }
    all.move(-right / 2, 0);
    return all;
}

Arranger::Built Arranger::build(int index, Stance stance) {
    Item item = mItems[index];
    stance.holding = !attached(index, Relation::Held).empty();
    stance.hatted = !attached(index, Relation::Worn).empty();
    Figure figure = drawFigure(mLibrary, item, stance);

    const Traits traits = figure.traits;
    const int facing = traits.has("turns") ? figure.facing : stance.facing;
    std::vector<int> resting = attached(index, Relation::On), inside = attached(index, Relation::In);
    // A person asleep on a bed is in it; what is in a tree, or anything else without an inside, is on it.
    const auto sleeps = [&](int other) { return isPerson(mItems[other].name) && mItems[other].pose == "sleep"; };
    if (traits.has("bed") && resting.size() == 1 && inside.empty() && sleeps(resting[0])) std::swap(resting, inside);
    if (traits.has("top") && !figure.rim && !figure.floor && resting.empty()) std::swap(resting, inside);
    Group on = row(resting, {facing, traits.has("seat") || traits.has("bed"), false});
    Group in = row(inside, {facing, false, traits.has("bed")});
    Group under = row(attached(index, Relation::Under), {facing});
    if (const double growth = growthFor(figure, on, in, under); growth > 1) {
        item.scale *= growth;
        figure = drawFigure(mLibrary, item, stance);
    }
    const Box box = figure.box;
    const int thing = mNextThing++;

    Group behind = row(attached(index, Relation::Behind), {facing});
    // It peeps over something low, and round something tall.
    if (box.height < 90)
        behind.move(box.width * 0.25, -std::max(6.0, box.height * 0.85 - behind.bounds().height * 0.5));
    else
        behind.move(box.width * 0.36, -4);
    Group whole = std::move(behind);
    whole.pieces.push_back({thing, item.label, figure.back, box});
    if (!in.pieces.empty()) putInside(in, figure);
    whole.append(std::move(in));
    whole.pieces.push_back({thing, item.label, figure.front, box});
    on.move(figure.top.x, figure.top.y + 1.5);
    whole.append(std::move(on));

    Built built{std::move(whole), std::move(figure)};
    addBelongings(index, built);
    built.group.pieces.push_back({-1, "", built.figure.signs, built.figure.reach});

    if (!under.pieces.empty()) {
        // Furniture and trees have room beneath them; anything else is lifted over what is under it.
        if (traits.has("room") && !built.figure.floor && !traits.has("pane")) {
            shrinkTo(under, box.width, built.figure.room);
            under.move(box.height > 120 ? box.width * 0.24 : 0, 1);
            built.group.append(std::move(under));
        } else {
            built.group.move(0, under.bounds().y + (traits.has("sky") ? -12 : 4));
            under.append(std::move(built.group));
            built.group = std::move(under);
        }
    }
    if (Group over = row(attached(index, Relation::Over), {facing}); !over.pieces.empty()) {
        const Box own = over.bounds();
        over.move(0, built.group.bounds().y - 2 * kGap - (own.y + own.height));
        built.group.append(std::move(over));
    }
    if (Group beside = row(attached(index, Relation::By), {1}); !beside.pieces.empty()) {
        const Box own = beside.bounds();
        beside.move(built.group.bounds().x + (box.height > 120 ? box.width * 0.15 : -2) - (own.x + own.width), 2);
        built.group.append(std::move(beside));
    }
    addBubble(index, Relation::Thought, built);
    addBubble(index, Relation::Said, built);
    return built;
}

void Arranger::addBelongings(int index, Built& built) {
    const Figure& owner = built.figure;
    double top = owner.head.y;
    for (int worn : attached(index, Relation::Worn)) {
        Group hat = build(worn, {owner.facing}).group;
        hat.move(0, 0, owner.headWidth * 1.08 * mItems[worn].scale / hat.bounds().width);
        hat.move(owner.head.x, top + owner.headWidth * 0.27);
        top = hat.bounds().y;
        built.group.append(std::move(hat));
    }
    if (Group held = row(attached(index, Relation::Held), {owner.facing}); !held.pieces.empty()) {
        const Item& first = mItems[attached(index, Relation::Held)[0]];
        const Traits traits = drawFigure(mLibrary, first, {}).traits;
        const bool eaten = mItems[index].pose == "eat";
        const double most = std::max(owner.box.height * (traits.has("tool") ? 0.7
                                                         : eaten            ? 0.32
                                                                            : 0.55),
                                     24.0) *
                            first.scale;
        shrinkTo(held, most * 1.25, most);
        const Box box = held.bounds();
        // What is eaten is held up to the mouth by its middle; anything else hangs from the hand.
        const Point mouth = isPerson(mItems[index].name) ? Point{owner.head.x + owner.facing * owner.headWidth * 0.5,
                                                                 owner.head.y + owner.headWidth * 0.82}
                                                         : owner.hand;
        if (eaten)
            held.move(mouth.x + owner.facing * std::min(box.width * 0.2, 12.0) - middleOf(box),
                      mouth.y + box.height * 0.5 - (box.y + box.height));
        else
            held.move(owner.hand.x + owner.facing * std::min(box.width * 0.25, 12.0) - middleOf(box),
                      owner.hand.y + box.height * 0.3);
        if (traits.has("string")) {
            const Point knot{owner.hand.x + owner.facing * 14,
                             std::min(owner.hand.y - 30, owner.box.y + box.height * 0.4)};
            held.move(knot.x - middleOf(held.bounds()), knot.y - (held.bounds().y + box.height * 0.8));
            built.group.pieces.push_back({-1, "",
                                          fmt::format(R"(<path d="M{:.1f} {:.1f}L{:.1f} {:.1f}" stroke="#6b6488"/>)",
                                                      owner.hand.x, owner.hand.y, knot.x, knot.y - box.height * 0.2),
                                          owner.box});
        }
        if (traits.has("tool")) held.move(owner.hand.x - middleOf(held.bounds()), box.height * 0.15);
        if (const double below = held.bounds().y + box.height; below > 0) held.move(0, -below);
        built.group.append(std::move(held));
        if (!owner.grip.empty())
            built.group.pieces.push_back({-1, "", owner.grip, {owner.hand.x - 5, owner.hand.y - 5, 10, 10}});
    }
}

void Arranger::addBubble(int index, Relation relation, Built& built) {
    Group content = row(attached(index, relation), {});
    if (content.pieces.empty()) return;
    const Figure& owner = built.figure;
    const bool isText = mItems[attached(index, relation)[0]].name[0] == '"';
    const Box own = content.bounds();
    content.move(0, 0, isText ? std::min(0.3, 110 / own.width) : std::min(64 / own.width, 32 / own.height));

    const Box inner = content.bounds();
    const double width = std::max(inner.width + 20, 42.0), height = inner.height + 16;
    const Point tip{owner.head.x + owner.facing * owner.headWidth * 0.4, owner.head.y};
    const Box bubble{tip.x + owner.facing * 14 - width / 2, tip.y - 13 - height, width, height};
    const double from = middleOf(bubble), bottom = bubble.y + height;
    const std::string tail =
        relation == Relation::Said
            ? fmt::format(R"(<path d="M{:.1f} {:.1f}h12L{:.1f} {:.1f}z"/>)", from - 6, bottom - 1,
                          tip.x + owner.facing * 4, tip.y - 2)
            : fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="3.6"/><circle cx="{:.1f}" cy="{:.1f}" r="2.2"/>)",
                          tip.x + owner.facing * 8, bottom + 5, tip.x + owner.facing * 3, bottom + 11);
    const std::string shape =
        fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" rx="{:.1f}"/>{})", bubble.x, bubble.y,
                    width, height, relation == Relation::Said ? 11 : height / 2, tail);
    built.group.pieces.push_back(
        {-1, "", fmt::format(R"(<g stroke="#b9b4d6" stroke-width="2">{0}</g><g fill="#fff">{0}</g>)", shape), bubble});
    content.move(from - middleOf(inner), bubble.y + 8 - inner.y);
    built.group.append(std::move(content));
}

Group arrangeAlone(Library& library, const SceneLine& scene) {
    Arranger arranger(library, scene);
    const std::vector<int> roots = arranger.roots();
    Group all;
    double right = 0;
    for (size_t i = 0; i < roots.size(); ++i) {
        Group next = arranger.arrange(roots[i], 2 * i + 1 < roots.size() ? 1 : -1);
        const Box box = next.bounds();
        next.move(right - box.x, 0);
        right += box.width + kGap;
        all.append(std::move(next));
    }
    return all;
}

Group arrangeAlone(Bake& bake, std::string_view line) {
    Library& library = bake.shared<Library>();
    const SceneLine scene = readSceneLine(library, line, {});
    if (scene.backdrop.empty()) return arrangeAlone(library, scene);
    return {{{-1,
              "",
              fmt::format(R"(<svg width="{}" height="{}">{}</svg>)", Backdrop::kSize.width, Backdrop::kSize.height,
                          compose(bake, line, Backdrop::kSize).elements),
              {0, 0, Backdrop::kSize.width, Backdrop::kSize.height}}}};
}

} // namespace blorvy::bake
