#include "bake/composer/layout.h"

#include "bake/composer/colour.h"
#include "bake/composer/people.h"
#include "bake/text.h"

#include <cmath>
#include <fmt/format.h>

namespace blorvy::bake {

namespace {

constexpr double kGap = 6;
constexpr Relation kActing[] = {Relation::Lifting, Relation::Carrying, Relation::Hugging,
                                Relation::Patting, Relation::Pulling,  Relation::Pushing};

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

/// `backRanks` is the share of the content's height that stands above its front rank, where a crowd stands in ranks.
void putInside(Group& content, const Figure& base, bool hiding, double backRanks, bool headFirst = false) {
    if (base.traits.has("bed"))
        return content.move(base.top.x,
                            base.top.y + (content.bounds().width > 80 ? content.bounds().height * 0.2 : -8));
    if (base.traits.has("pane")) {
        // Only a head shows in a window.
        const double head = std::min(content.bounds().height * 0.75, 48.0);
        content.move(0, 0, std::min(1.0, base.room / head));
        // Several share the window, side by side.
        shrinkTo(content, base.box.width * 0.45, 999);
        content.move(base.top.x, *base.rim - std::min(base.room, head) - content.bounds().y);
        return cutBelow(content, *base.rim);
    }
    shrinkTo(content, base.box.width * 0.85, base.floor ? base.room : 999);
    if (base.floor) return content.move(base.top.x, *base.floor);

    const Box box = content.bounds();
    const double rim = base.rim.value_or(base.box.y + base.box.height * 0.25);
    // What hides there shows no more than the top of its head. The front rank of a crowd peeps over the edge as one
    // alone would, so that the ranks behind it stand higher and every one can be counted.
    const double front = box.height * (1 - backRanks);
    // How much sinks below the rim. Where no front covers it, or in a hole, one that hides sinks deeper, showing its
    // top alone.
    // One that hides head first shows its legs alone.
    const double sunk = hiding && headFirst ? 0.75
                        : hiding            ? (base.front.empty() || base.traits.has("flat") ? 0.62 : 0.2)
                        : front > 70        ? 0.36
                                            : 0.24;
    content.move(base.top.x, rim + front * sunk - (box.y + box.height));
    // Hidden by the front as far down as there is one.
    cutBelow(content, base.front.empty() ? rim : rim * 0.6);
}

/// The bounds of a group's things, without the signs about them.
Box thingsOf(const Group& group) {
    std::optional<Box> all;
    for (const PlacedPiece& piece : group.pieces)
        if (piece.thing >= 0) all = all ? united(*all, piece.box) : piece.box;
    return all.value_or(group.bounds());
}

/// A heap of earth and the clods that fly from it, on the ground around x.
std::string dirt(double x, double size, int facing) {
    return fmt::format(R"(<path d="M{0:.1f} 1q{1:.1f}-{2:.1f} {3:.1f} 0z" fill="#8a5a3b"/>)"
                       R"(<g fill="#6e4429"><circle cx="{4:.1f}" cy="{5:.1f}" r="{6:.1f}"/><circle cx="{7:.1f}" )"
                       R"(cy="{8:.1f}" r="{9:.1f}"/><circle cx="{10:.1f}" cy="{11:.1f}" r="{6:.1f}"/></g>)",
                       x - size, size, size * 0.9, 2 * size, x + facing * size * 0.3, -size * 1.3, size * 0.16,
                       x + facing * size * 0.8, -size * 1.7, size * 0.12, x - facing * size * 0.2, -size * 1.9);
}

/// Where two hands hold a box at a height, the far hand first.
std::pair<Point, Point> sidesOf(const Box& box, double y, int facing) {
    const Point left{box.x + std::min(box.width * 0.08, 4.0), y},
        right{box.x + box.width - std::min(box.width * 0.08, 4.0), y};
    return facing > 0 ? std::pair{left, right} : std::pair{right, left};
}

/// A rope that sags a little between two points.
std::string rope(Point from, Point to) {
    const std::string path = fmt::format("M{:.1f} {:.1f}Q{:.1f} {:.1f} {:.1f} {:.1f}", from.x, from.y,
                                         (from.x + to.x) / 2, std::max(from.y, to.y) + 5, to.x, to.y);
    return fmt::format(R"(<path d="{0}" fill="none" stroke="#6e4a22" stroke-width="5" stroke-linecap="round"/>)"
                       R"(<path d="{0}" fill="none" stroke="#e0b067" stroke-width="3" stroke-linecap="round"/>)",
                       path);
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
    // A crowd that hides stands in one row, so that each one peeps out.
    const int rows = copies <= 4 || mItems[index].is("hiding") ? 1 : copies <= 10 ? 2 : 3;
    const int perRow = (copies + rows - 1) / rows;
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
    // A thing with arms holds with them.
    if (stance.holding && !isPerson(item.name)) stance.reach = Point{};
    Figure figure = drawFigure(mLibrary, item, stance);

    const Traits traits = figure.traits;
    const int facing = traits.has("turns") ? figure.facing : stance.facing;
    std::vector<int> resting = attached(index, Relation::On), inside = attached(index, Relation::In);
    // A rider sits on top, or in a thing that has an inside.
    const std::vector<int> riders = attached(index, Relation::Riding);
    std::vector<int>& ridden = figure.rim || figure.floor ? inside : resting;
    ridden.insert(ridden.end(), riders.begin(), riders.end());
    // A climber holds on to the side of what it climbs.
    std::vector<int> climbers;
    std::erase_if(resting, [&](int other) {
        if (mItems[other].pose != "climb") return false;
        climbers.push_back(other);
        return true;
    });
    // A person asleep on a bed is in it; what is in a tree, or anything else without an inside, is on it.
    const auto sleeps = [&](int other) { return isPerson(mItems[other].name) && mItems[other].pose == "sleep"; };
    // An animal that is slept on is lain on, in front of it, as a bed is lain in.
    if (traits.has("bed") && !traits.has("turns") && resting.size() == 1 && inside.empty() && sleeps(resting[0]))
        std::swap(resting, inside);
    if (traits.has("top") && !figure.rim && !figure.floor && resting.empty()) std::swap(resting, inside);
    Group on = row(resting, {facing, traits.has("seat") || traits.has("bed") || !riders.empty(), false});
    Group in = row(inside, {facing, false, traits.has("bed")});
    std::vector<int> below = attached(index, Relation::Under), hidingBelow;
    // What hides under a thing with no room beneath it keeps low behind it, and peeps out from under its end.
    if (!traits.has("room") || figure.floor || traits.has("pane"))
        std::erase_if(below, [&](int other) {
            if (!mItems[other].is("hiding")) return false;
            hidingBelow.push_back(other);
            return true;
        });
    Group under = row(below, {facing});
    Group peeping = row(hidingBelow, {facing});
    const std::vector<int> behindIt = attached(index, Relation::Behind);
    const bool hides = std::any_of(behindIt.begin(), behindIt.end(), [&](int i) { return mItems[i].is("hiding"); });
    Group behind = row(behindIt, {facing});
    if (const double growth = growthFor(figure, on, in, under); growth > 1) {
        item.scale *= growth;
        figure = drawFigure(mLibrary, item, stance);
    }
    const Box box = figure.box;
    const int thing = mNextThing++;

    // What hides behind it is no wider than it, so that each of a crowd is hidden but for its top.
    if (hides) shrinkTo(behind, box.width * 0.95, 999);
    // It peeps over something low, and round something tall; what hides shows only its top, or a side.
    // Measured by the things alone: a sign over a hider's head is not the hider.
    Box hidden = behind.bounds();
    bool first = true;
    for (const PlacedPiece& piece : behind.pieces)
        if (piece.thing >= 0) hidden = first ? piece.box : united(hidden, piece.box), first = false;
    // An animal shows its eyes as well, which sit lower in its head than a person's.
    const bool animals =
        std::none_of(behindIt.begin(), behindIt.end(), [&](int i) { return isPerson(mItems[i].name); });
    if (hides && box.height < 90)
        behind.move(box.width * 0.08, -std::max(0.0, box.height - hidden.height * (animals ? 0.58 : 0.7)));
    else if (hides)
        behind.move(box.x + box.width * 0.5 - (hidden.x + hidden.width * 0.3), -2);
    else if (box.height < 90)
        // Clear of whatever is in it, as a mast beside the one who sails.
        behind.move(box.width * (inside.empty() ? 0.25 : 0.45),
                    -std::max(6.0, box.height * 0.85 - hidden.height * 0.5));
    else
        behind.move(box.width * 0.36, -4);
    Group whole = std::move(behind);
    whole.pieces.push_back({thing, item.label, figure.back, box});
    const bool hidesIn = std::any_of(inside.begin(), inside.end(), [&](int i) { return mItems[i].is("hiding"); });
    double backRanks = 0;
    if (inside.size() == 1 && mItems[inside[0]].copies > 4 && !hidesIn) {
        // As buildCopies sets the ranks.
        const double one = drawFigure(mLibrary, mItems[inside[0]], {facing}).box.height;
        const int ranks = mItems[inside[0]].copies <= 10 ? 2 : 3;
        backRanks = std::clamp((ranks - 1) * std::min(one * 0.85, 34.0) / std::max(in.bounds().height, 1.0), 0.0, 0.8);
    }
    const bool headFirst =
        hidesIn && std::all_of(inside.begin(), inside.end(), [&](int i) { return mItems[i].is("upside"); });
    if (!in.pieces.empty()) putInside(in, figure, hidesIn, backRanks, headFirst);
    // Over ranks in it, what stands up over its rim, such as a handle, goes behind them, so that each can be counted.
    std::string front = figure.front;
    if (backRanks > 0 && figure.rim && !front.empty()) {
        const std::string name = fmt::format("rim{}", std::lround(*figure.rim * 10));
        whole.pieces.push_back(
            {thing, item.label,
             fmt::format(R"svg(<clipPath id="{0}a"><path d="M-999-999H999V{1:.1f}H-999z"/></clipPath>)svg"
                         R"svg(<g clip-path="url(#{0}a)">{2}</g>)svg",
                         name, *figure.rim, front),
             box});
        front = fmt::format(R"svg(<clipPath id="{0}b"><path d="M-999 {1:.1f}H999V999H-999z"/></clipPath>)svg"
                            R"svg(<g clip-path="url(#{0}b)">{2}</g>)svg",
                            name, *figure.rim, front);
    }
    whole.append(std::move(in));
    whole.pieces.push_back({thing, item.label, front, box});
    on.move(figure.top.x, figure.top.y + 1.5);
    whole.append(std::move(on));
    for (int climber : climbers) {
        Group up = buildCopies(climber, {facing}).group;
        const Box own = up.bounds();
        up.move(middleOf(box) - middleOf(own) - facing * own.width * 0.2, -box.height * 0.22 - (own.y + own.height));
        whole.append(std::move(up));
    }

    Built built{std::move(whole), std::move(figure)};
    addBelongings(index, built);
    if (item.pose == "dig") {
        const std::vector<int> held = attached(index, Relation::Held);
        const bool tool = std::any_of(held.begin(), held.end(), [&](int other) {
            return drawFigure(mLibrary, mItems[other], {}).traits.has("tool");
        });
        const double size = std::clamp(box.width * 0.24, 8.0, 16.0);
        const double at = isPerson(item.name) ? built.figure.hand.x + facing * (tool ? 2 : size)
                                              : middleOf(box) + facing * box.width * 0.5;
        built.group.pieces.push_back({-1, "", dirt(at, size, facing), {at - size, -size * 2, size * 2, size * 2}});
    }
    bool actedOn = false;
    for (const Relation relation : kActing) actedOn = actedOn || !attached(index, relation).empty();
    if (!actedOn) built.group.pieces.push_back({-1, "", built.figure.signs, built.figure.reach});

    if (!peeping.pieces.empty()) {
        // Low behind it, at its foot, with the front end out from under the end that it faces. A flat thing, such as
        // a rug, is heaped over the one under it.
        const bool flat = traits.has("flat");
        Box own = thingsOf(peeping);
        if (!flat && own.height > box.height * 0.6) peeping.move(0, 0, box.height * 0.6 / own.height);
        own = thingsOf(peeping);
        const double end = facing > 0 ? box.x + box.width : box.x;
        if (flat)
            peeping.move(middleOf(box) + facing * box.width * 0.2 - middleOf(own), -(own.y + own.height));
        else
            peeping.move(end + facing * own.width * 0.5 - (facing > 0 ? own.x + own.width : own.x),
                         -(own.y + own.height));
        if (flat) {
            // Heaped up to its eyes, so that its head peeps out over the top.
            const double heap = std::max(1.0, own.height * 0.72 / box.height);
            for (PlacedPiece& piece : built.group.pieces) {
                piece.elements = fmt::format(R"svg(<g transform="scale(1 {:.3f})">{}</g>)svg", heap, piece.elements);
                piece.box.y *= heap;
                piece.box.height *= heap;
            }
        }
        peeping.append(std::move(built.group));
        built.group = std::move(peeping);
    }
    if (!under.pieces.empty()) {
        // Furniture and trees have room beneath them; anything else is lifted over what is under it.
        if (traits.has("room") && !built.figure.floor && !traits.has("pane")) {
            shrinkTo(under, box.width, built.figure.room);
            under.move(box.height > 120 ? box.width * 0.24 : 0, 1);
            built.group.append(std::move(under));
        } else {
            const double lift = under.bounds().y + (traits.has("sky") ? -12 : 4);
            built.group.move(0, lift);
            built.shift.y += lift;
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
    addActors(index, facing, built);
    return built;
}

void Arranger::addActors(int index, int facing, Built& built) {
    const Figure& base = built.figure;
    bool acted = false;
    int atHead = 0; ///< the side of its head on which one pats or hugs it
    for (const Relation relation : kActing)
        for (int actor : attached(index, relation)) {
            const Item& item = mItems[actor];
            const Box box = base.box;
            const Figure alone = drawFigure(mLibrary, item, {facing});
            const double width = alone.box.width, tall = alone.box.height;
            const bool person = isPerson(item.name);
            const bool holds = relation == Relation::Lifting || relation == Relation::Carrying;
            Stance stance{.facing = facing,
                          .action = relation == Relation::Lifting    ? "lift"
                                    : relation == Relation::Carrying ? "carry"
                                    : relation == Relation::Hugging  ? "hug"
                                    : relation == Relation::Patting  ? "pat"
                                    : relation == Relation::Pulling  ? "pull"
                                                                     : "push"};
            if (holds && !person) {
                Built carrier = build(actor, {facing});
                const Box own = built.group.bounds();
                if (!carrier.figure.shoulders.empty()) {
                    // A thing with arms lifts over its head, or carries in front of its chest, in both hands.
                    carrier = build(actor, {.facing = facing, .reach = Point{}});
                    const Figure& holder = carrier.figure;
                    const double middle = (holder.shoulders[0].x + holder.shoulders[1].x) / 2;
                    const Point by{middle - middleOf(own),
                                   relation == Relation::Lifting
                                       ? holder.box.y - holder.armWidth - (own.y + own.height)
                                       : holder.shoulders[1].y + own.height * 0.7 - (own.y + own.height)};
                    built.group.move(by.x, by.y);
                    built.shift = {built.shift.x + by.x, built.shift.y + by.y};
                    const Box held = built.group.bounds();
                    const double y =
                        relation == Relation::Lifting ? held.y + held.height * 0.8 : held.y + held.height * 0.5;
                    const auto [back, front] = sidesOf(held, y, facing);
                    carrier.group.append(std::move(built.group));
                    // Arms raised overhead go up behind the head.
                    const PlacedPiece arms{-1, "", armsTo(holder, back, front), held};
                    if (relation == Relation::Lifting)
                        carrier.group.pieces.insert(carrier.group.pieces.begin(), arms);
                    else
                        carrier.group.pieces.push_back(arms);
                    built.group = std::move(carrier.group);
                    acted = true;
                    continue;
                }
                // An animal carries on its back, and lifts over its head.
                // It lifts on top of its head.
                const double gap = 2;
                const Point top = relation == Relation::Lifting ? carrier.figure.head : carrier.figure.top;
                const Point by{top.x - middleOf(own),
                               std::min(top.y, carrier.figure.box.y * (relation == Relation::Lifting)) + gap -
                                   (own.y + own.height)};
                built.group.move(by.x, by.y);
                built.shift = {built.shift.x + by.x, built.shift.y + by.y};
                carrier.group.append(std::move(built.group));
                built.group = std::move(carrier.group);
                acted = true;
                continue;
            }
            if (holds) {
                // The thing goes up into the arms, or over the head.
                const bool lifts = relation == Relation::Lifting;
                const Point hands = lifts && person ? Point{alone.headWidth * 0.62, -tall * 1.1}
                                    : lifts         ? Point{facing * width * 0.45, -tall * 0.98}
                                                    : Point{facing * width * 0.42, -tall * 0.5};
                stance.reach = hands;
                // A person lifts overhead in both hands, one up at each side of the head.
                stance.reachBack = lifts && person ? Point{-hands.x, hands.y} : hands;
                stance.armOver = true;
                Built holder = build(actor, stance);
                const Box own = built.group.bounds();
                const double reached = std::min(holder.figure.hand.y, holder.figure.backHand.y);
                // What is carried hangs from the arms in front of the chest, clear of the face; what a person lifts
                // rests on its raised hands, over the head.
                const double bottom = lifts && person ? std::min(reached + 5, holder.figure.head.y - 1)
                                      : lifts         ? reached + 5
                                                      : reached + own.height * 0.45;
                const double ahead = relation == Relation::Lifting ? 0.1 : 0.25;
                Point by{lifts && person ? holder.figure.head.x - middleOf(own)
                                         : holder.figure.hand.x + facing * own.width * ahead - middleOf(own),
                         bottom - (own.y + own.height)};
                // Held up by short arms, it goes in front of the face rather than over it.
                const Figure& lifter = holder.figure;
                const double face = lifter.head.x + facing * lifter.headWidth * 0.45;
                const double near = facing > 0 ? own.x + by.x : own.x + own.width + by.x;
                if (relation == Relation::Lifting && own.y + own.height + by.y > lifter.head.y &&
                    facing * (face - near) > 0)
                    by.x += face - near;
                built.group.move(by.x, by.y);
                built.shift = {built.shift.x + by.x, built.shift.y + by.y};
                Group all = std::move(holder.group);
                all.append(std::move(built.group));
                all.pieces.push_back({-1, "", holder.figure.grip, holder.figure.box});
                built.group = std::move(all);
                acted = true;
                continue;
            }
            // The others stand on the ground beside it, facing it, and reach for it.
            const int side = relation == Relation::Pushing ? -facing
                             : relation == Relation::Patting && base.head.x != middleOf(box)
                                 ? (base.head.x > middleOf(box) ? 1 : -1)
                                 : facing;
            if (relation == Relation::Patting || relation == Relation::Hugging) atHead = side;
            stance.facing = relation == Relation::Pushing ? facing : -side;
            const double edge = side > 0 ? box.x + box.width : box.x;
            double x = 0;
            Point target{edge - side * box.width * 0.08, box.y + box.height * 0.45}, tied;
            if (relation == Relation::Hugging) {
                // An animal rears up and leans its front on the other.
                x = edge + side * width * (person ? 0.12 : 0.05);
                target = {middleOf(box) - side * box.width * 0.15, box.y + std::min(box.height * 0.4, tall * 0.45)};
            } else if (relation == Relation::Patting) {
                // Beside the face rather than in front of it.
                x = base.head.x + side * std::max(tall * 0.3, width * 0.5 + base.headWidth * 0.45);
                if (side * (x - edge) < width * 0.2) x = edge + side * width * 0.2;
                target = {base.head.x, base.head.y + 2};
            } else if (relation == Relation::Pushing) {
                x = edge + side * width * 0.3;
                target = {edge + side * 2, std::max(box.y + box.height * 0.4, -tall * 0.62)};
            } else {
                x = edge + side * (width * 0.5 + std::max(28.0, tall * 0.3));
                // A person pulled along holds the other end.
                tied = isPerson(mItems[index].name) ? Point{base.hand.x + built.shift.x, base.hand.y + built.shift.y}
                                                    : Point{edge - side * 3, box.y + std::min(box.height * 0.35, 30.0)};
                target = {tied.x, std::max(tied.y, -tall * 0.55)};
            }
            // An animal tows what has wheels or a hull, walking ahead of it on a rope, its back to it. Anything
            // else it tugs with its teeth: a small thing in its mouth, a large one gripped by its edge. A thing
            // tugs a small thing so too.
            const bool animal = !person && alone.traits.has("turns") && !alone.rim && !alone.traits.has("pane");
            const bool tows = relation == Relation::Pulling && animal && item.copies == 1 && base.traits.has("turns") &&
                              (base.rim || base.traits.has("pane"));
            const bool small = box.height < tall * 0.6;
            const bool bites = relation == Relation::Pulling && !person && !isPerson(mItems[index].name) &&
                               item.copies == 1 && !tows && (small || animal);
            if (bites) x = edge + side * width * 0.4;
            if (tows) {
                stance.facing = side;
                x = edge + side * (width * 0.5 + std::max(8.0, width * 0.12));
            }
            if (person) {
                stance.reach = Point{target.x - x, target.y};
                if (relation != Relation::Patting) stance.reachBack = stance.reach;
                stance.armOver = relation == Relation::Hugging || relation == Relation::Patting;
            }
            Built other = build(actor, stance);
            if (person && (other.shift.x != 0 || other.shift.y != 0)) {
                // One who is held up reaches from where it is held.
                const Point from = other.shift;
                x = (relation == Relation::Patting ? base.head.x + side * width * 0.55 : x) - from.x;
                stance.reach = Point{target.x - x - from.x, target.y - from.y};
                if (relation != Relation::Patting) stance.reachBack = stance.reach;
                other = build(actor, stance);
            }
            if (bites && animal) {
                // Its mouth at the near edge, a little over it; what is small hangs from its teeth.
                const Figure& biter = other.figure;
                const Point mouth{biter.head.x + stance.facing * biter.headWidth * 0.45,
                                  biter.head.y + biter.headWidth * 0.75};
                x = edge - side * std::min(box.width * 0.14, 10.0) - mouth.x;
                if (small && mouth.y < box.y + box.height * 0.3) {
                    const Point by{side * std::min(box.width * 0.2, 6.0), mouth.y - (box.y + box.height * 0.3)};
                    built.group.move(by.x, by.y);
                    built.shift = {built.shift.x + by.x, built.shift.y + by.y};
                }
            }
            other.group.move(x, 0);
            const Point hand{other.figure.hand.x + x + other.shift.x, other.figure.hand.y + other.shift.y};
            if (relation == Relation::Pulling && !bites) {
                const Figure& puller = other.figure;
                // One that tows has the rope round its body, which hides the rope's end.
                const Point end = person ? Point{puller.backHand.x + x, puller.backHand.y}
                                  : tows ? Point{middleOf(puller.box) + x - side * puller.box.width * 0.1,
                                                 puller.box.y + puller.box.height * 0.5}
                                         : Point{puller.head.x + x + stance.facing * puller.headWidth * 0.45,
                                                 puller.head.y + puller.headWidth * 0.75};
                Point last = end;
                // A team pulls one behind the other on the same rope, in two ranks.
                Group team;
                for (int copy = item.copies - 1; copy > 0; --copy) {
                    Built next = build(actor, stance);
                    const double at = copy * (width * 0.55 + 2);
                    next.group.move(x + side * at, copy % 2 ? -6 : 0);
                    last = copy == item.copies - 1 ? Point{end.x + side * at, end.y} : last;
                    team.append(std::move(next.group));
                }
                built.group.pieces.push_back(
                    {-1, "", rope(tied, person ? hand : end) + (person ? rope(hand, end) : "") + rope(end, last), box});
                built.group.append(std::move(team));
            }
            if (relation == Relation::Patting)
                built.group.pieces.push_back(
                    {-1,
                     "",
                     fmt::format(R"(<path d="M{0:.1f} {1:.1f}q6-5 12 0M{2:.1f} {3:.1f}q4-3 8 0" fill="none" )"
                                 R"(stroke="#6b6488" stroke-width="2" stroke-linecap="round"/>)",
                                 hand.x - 6, hand.y - 9, hand.x - 4, hand.y - 14),
                     {hand.x - 6, hand.y - 16, 12, 10}});
            if (relation == Relation::Hugging && !person) {
                // An animal rears up behind the one it hugs, a foreleg of its own colour round the other's front.
                const Figure& hugger = other.figure;
                const std::string colour = item.colour.empty() ? mLibrary.thing(item.name).colour : item.colour;
                const double thick = std::max(hugger.headWidth * 0.32, 4.0);
                const Point from{hugger.head.x + x - side * hugger.headWidth * 0.2,
                                 hugger.head.y + hugger.headWidth * 0.9};
                const Point to{middleOf(box) - side * box.width * 0.22 + built.shift.x,
                               box.y + box.height * 0.45 + built.shift.y};
                const std::string leg = fmt::format(
                    R"(<path d="M{:.1f} {:.1f}Q{:.1f} {:.1f} {:.1f} {:.1f}" fill="none" stroke="{}" )"
                    R"(stroke-width="{:.1f}" stroke-linecap="round"/><circle cx="{:.1f}" cy="{:.1f}" r="{:.1f}" )"
                    R"(fill="{}"/>)",
                    from.x, from.y, (from.x + to.x) / 2, std::min(from.y, to.y) - thick, to.x, to.y, colour, thick,
                    to.x, to.y, thick * 0.62, shaded(colour, -0.12));
                Group all = std::move(other.group);
                all.append(std::move(built.group));
                all.pieces.push_back({-1,
                                      "",
                                      leg,
                                      {std::min(from.x, to.x), std::min(from.y, to.y) - thick, std::abs(to.x - from.x),
                                       std::abs(to.y - from.y) + thick}});
                built.group = std::move(all);
            } else if (relation == Relation::Hugging || (relation == Relation::Patting && person)) {
                // The hugger stands behind, its arm over the one it hugs; so does one who pats, so that what it pats
                // stays whole in front of it.
                Group all = std::move(other.group);
                all.append(std::move(built.group));
                const Point at = relation == Relation::Patting ? Point{x + other.shift.x, other.shift.y} : Point{x, 0};
                all.pieces.push_back({-1, "", transformed(other.figure.grip, at.x, at.y, 1), other.figure.box});
                built.group = std::move(all);
            } else {
                built.group.append(std::move(other.group));
            }
            acted = true;
        }
    // Its own signs, such as sleep over its head, stay in sight of those who stand by it, and clear of the one who
    // pats or hugs it there, so that they are not taken for that one's.
    if (acted && !base.signs.empty()) {
        const Box& own = base.box;
        const bool nearActor = atHead != 0 && (base.reach.x + base.reach.width / 2 - middleOf(own)) * atHead >= 0;
        const double away = nearActor ? -atHead * std::max(base.headWidth * 1.2, own.width * 0.4) : 0;
        built.group.pieces.push_back(
            {-1, "",
             transformed(base.signs, built.shift.x + away, built.shift.y - (nearActor ? base.headWidth * 0.3 : 0), 1),
             base.reach});
    }
}

void Arranger::addBelongings(int index, Built& built) {
    const Figure& owner = built.figure;
    double top = owner.head.y;
    for (int worn : attached(index, Relation::Worn)) {
        const Traits traits = drawFigure(mLibrary, mItems[worn], {}).traits;
        if (traits.has("feet") || traits.has("hands")) {
            // One on each foot, or on each hand, the far one first.
            const bool feet = traits.has("feet"), person = isPerson(mItems[index].name);
            // An animal's shoe is as large as a small one's foot, but no larger than a child's.
            const double tall = owner.box.height;
            const double most = feet ? (person ? 0.27 : 0.42) : person ? 0.17 : 0.3;
            const double size =
                std::min({tall * most, owner.box.width * (feet ? 0.5 : 0.3), person ? tall : 14 + tall * 0.1}) *
                mItems[worn].scale;
            const std::vector<Point> places = feet ? owner.feet : std::vector<Point>{owner.backHand, owner.hand};
            for (const Point& at : places) {
                Group one = build(worn, {owner.facing}).group;
                const Box own = one.bounds();
                one.move(0, 0, size / std::max(own.width, own.height));
                const Box sized = one.bounds();
                const double sink = person ? std::max(4.0, sized.height * 0.45) : sized.height * 0.25;
                // An animal's wing or paw is a little inside its outline.
                one.move(at.x * (person || feet ? 1 : 0.8) - middleOf(sized),
                         feet ? at.y + sink - (sized.y + sized.height) : at.y - sized.y - sized.height * 0.55);
                // The far one is behind the body.
                if (&at == &places.front())
                    built.group.pieces.insert(built.group.pieces.begin(), one.pieces.begin(), one.pieces.end());
                else
                    built.group.append(std::move(one));
            }
            continue;
        }
        if (traits.has("body")) {
            // Over the body: a person's chest, or an animal's back and sides.
            const bool person = isPerson(mItems[index].name);
            const Box& body = owner.box;
            Group coat = build(worn, {owner.facing}).group;
            coat.move(0, 0,
                      (person ? owner.headWidth * 1.2 : body.width * (owner.traits.has("turns") ? 0.42 : 0.55)) *
                          mItems[worn].scale / coat.bounds().width);
            const Box own = coat.bounds();
            const Point at = person ? Point{owner.head.x, owner.head.y + owner.headWidth * 1.25 + own.height / 2}
                             : owner.traits.has("turns")
                                 ? Point{middleOf(body) - owner.facing * body.width * 0.08, body.y + body.height * 0.45}
                                 : Point{middleOf(body), body.y + body.height * 0.62};
            coat.move(at.x - middleOf(own), at.y - (own.y + own.height / 2));
            built.group.append(std::move(coat));
            continue;
        }
        Group hat = build(worn, {owner.facing}).group;
        // A side-on animal's head is smaller than the width that it is given.
        const double head = owner.headWidth * (isPerson(mItems[index].name) || !owner.traits.has("turns") ? 1.08 : 0.8);
        hat.move(0, 0, head * mItems[worn].scale / hat.bounds().width);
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
        const bool person = isPerson(mItems[index].name);
        const Point mouth =
            person ? Point{owner.head.x + owner.facing * owner.headWidth * 0.5, owner.head.y + owner.headWidth * 0.82}
                   : owner.hand;
        const bool paws = !person && !owner.shoulders.empty() && !traits.has("string") && !traits.has("tool");
        // An animal without hands holds it in its mouth, by its near end.
        const bool bitten = !person && !paws && !eaten && owner.traits.has("turns") && !traits.has("string");
        if (paws) {
            // In both paws, in front of the chest.
            const double middle = (owner.shoulders[0].x + owner.shoulders[1].x) / 2;
            shrinkTo(held, std::max(owner.box.width * 0.9, 30.0), most);
            const Box small = held.bounds();
            // What it eats it holds up to its mouth.
            const Point at = eaten ? owner.hand
                                   : Point{middle + owner.facing * owner.headWidth * 0.15,
                                           owner.shoulders[1].y + small.height * 0.05};
            held.move(at.x - middleOf(small), at.y + small.height * 0.5 - (small.y + small.height));
            const Box placed = held.bounds();
            const auto [back, front] = sidesOf(placed, placed.y + placed.height * 0.5, owner.facing);
            // What it eats is in front of the paws that hold it up, or the arms would hide it at the mouth.
            const PlacedPiece arms{-1, "", armsTo(owner, back, front), placed};
            if (eaten) built.group.pieces.push_back(arms);
            built.group.append(std::move(held));
            if (!eaten) built.group.pieces.push_back(arms);
            return;
        }
        if (bitten) {
            const Point jaws{owner.head.x + owner.facing * owner.headWidth * 0.45,
                             owner.head.y + std::min(owner.headWidth * 0.75, owner.box.height * 0.3)};
            shrinkTo(held, std::max(owner.box.width * 0.45, 16.0), std::max(owner.box.height * 0.4, 16.0));
            const Box small = held.bounds();
            held.move(jaws.x + owner.facing * small.width * 0.35 - middleOf(small),
                      jaws.y + small.height * 0.5 - (small.y + small.height));
            if (const double below = held.bounds().y + held.bounds().height; below > 0) held.move(0, -below);
            built.group.append(std::move(held));
            return;
        }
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
        // A spade digs in: its blade goes into the ground.
        if (traits.has("tool") && mItems[index].pose == "dig")
            held.move(0, box.height * 0.12 - (held.bounds().y + held.bounds().height));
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
