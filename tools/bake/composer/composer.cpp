/*
 * Composes a picture from one line of scene text. Without a backdrop, the arranged group is scaled
 * to fit and centred. Otherwise Stage turns each root item and its members into an Actor, chooses
 * one scale for all, spreads those on the ground and water in a row, and then finds room for the
 * rest among what is already placed. Actors are drawn by rising depth, each over its own shadow,
 * between the scenery and the weather. The result also lists each thing with its box and elements.
 */
#include "bake/composer/composer.h"

#include "bake/composer/layout.h"
#include "bake/composer/people.h"
#include "bake/composer/weather.h"

#include <algorithm>
#include <fmt/format.h>

namespace blorvy::bake {

namespace {

constexpr double kMargin = 0.03;
constexpr double kFarScale = 0.55;
/// Anything taller, such as a house or a tree, stands a step back and may be overlapped a little.
constexpr double kScenery = 150;

// Each side is held at 0 by itself: for boxes that are apart both ways, two negative lengths would
// otherwise multiply to a positive area.
double overlap(const Box& a, const Box& b) {
    const double width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const double height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return std::max(width, 0.0) * std::max(height, 0.0);
}

/// Places the groups of a line on its backdrop.
class Stage {
public:
    // Keeps references to the library and the scene, so both must outlive the Stage. The larger
    // ratio is the zoom, so that no edge stays bare: a picture 2 times as wide and 1.5 times as
    // high as the backdrop zooms by 2.
    Stage(Library& library, const SceneLine& scene, Size size)
        : mLibrary(library), mScene(scene), mTraits(library.backdrop(scene.backdrop).traits), mSize(size),
          mZoom(std::max(size.width / Backdrop::kSize.width, size.height / Backdrop::kSize.height)) {}

    /// The backdrop fills the picture, losing its sides or its top.
    std::string fitted(const std::string& elements) const {
        return transformed(elements, (mSize.width - Backdrop::kSize.width * mZoom) / 2, levelOf(0), mZoom);
    }

    // The order counts: `closeRanks` measures the groups that `gather` made, `chooseScale` uses
    // the shares that it sets, and `findFreePlace` avoids only actors that are placed, so the row
    // comes first.
    Group place() {
        gather();
        closeRanks();
        const double scale = chooseScale();
        spreadAlongGround(scale);
        for (Actor& actor : mActors)
            if (!actor.placed) findFreePlace(actor, scale);

        std::stable_sort(mActors.begin(), mActors.end(),
                         [](const Actor& a, const Actor& b) { return a.depth < b.depth; });
        Group all;
        for (Actor& actor : mActors) {
            // Before the append, which moves the group away. The shadow thus lies under its own
            // actor but over those further back.
            if (actor.shadowed) all.pieces.push_back(shadowOf(actor));
            all.append(std::move(actor.group));
        }
        return all;
    }

private:
    enum class Level { Ground, Far, Water, Sky };

    struct Actor {
        Group group;
        Level level = Level::Ground;
        // Share of the picture's width at which the middle stands, when the line asks for one;
        // `down` is the same for the foot and the height.
        std::optional<double> across;
        std::optional<double> down;
        bool flat = false;
        bool scenery = false;
        bool shadowed = false;
        bool placed = false;
        // The picture's y at which the group's own y of 0 has come to lie.
        double foot = 0;
        double depth = 0;

        // Others, in the sky, far off or at a height of their own, are left to `findFreePlace`.
        bool inRow() const { return (level == Level::Ground || level == Level::Water) && !down; }
        double step = 0;  ///< towards the viewer, on the backdrop
        double share = 1; ///< of its width, that it has to itself in the row

        double rowWidth() const { return group.bounds().width * share; }
    };

    // Measured from the bottom, where picture and backdrop meet: a point 40 above the backdrop's
    // lower edge is 80 above the picture's at a zoom of 2.
    double levelOf(double backdropY) const { return mSize.height - (Backdrop::kSize.height - backdropY) * mZoom; }

    void gather() {
        Arranger arranger(mLibrary, mScene);
        const std::vector<int> roots = arranger.roots();
        // All actors are described before one is arranged, because the place that each can expect
        // depends on how many share the row.
        for (int root : roots) mActors.push_back(describe(mScene.items[root], arranger.members(root)));
        const auto inRow = [](const Actor& actor) { return actor.inRow(); };
        const long count = std::count_if(mActors.begin(), mActors.end(), inRow);
        for (size_t i = 0; i < roots.size(); ++i) {
            Actor& actor = mActors[i];
            const long before = std::count_if(mActors.begin(), mActors.begin() + i, inRow);
            // The second of three in the row expects (1 + 0.5) / 3 = 0.5 and is arranged with 1,
            // the third 0.83 and gets -1. The maximum avoids a division by zero when nobody is in
            // the row.
            const double across = actor.across.value_or((before + 0.5) / std::max(count, 1L));
            actor.group = arranger.arrange(roots[i], across <= 0.5 ? 1 : -1);
            const bool onWater = actor.level == Level::Water || (mTraits.has("afloat") && !mTraits.has("deep"));
            if (onWater && mScene.items[roots[i]].pose == "swim") submerge(actor.group);
        }
    }

    Actor describe(const Item& root, const std::vector<const Item*>& members) {
        const Figure figure = drawFigure(mLibrary, root, {});
        Actor actor{.flat = figure.traits.has("flat"), .scenery = figure.box.height > kScenery && !isPerson(root.name)};
        const bool swims = figure.traits.has("swims") || root.pose == "swim";
        const bool resting = root.pose == "sit" || root.pose == "stand" || root.pose == "sleep" || root.pose == "walk";
        // What belongs in the sky stays on the ground in a resting pose. In a deep backdrop,
        // swimmers are spread over the height in the same way as things in the sky.
        if ((figure.traits.has("sky") && !resting) || (swims && mTraits.has("deep")))
            actor.level = Level::Sky;
        else if (swims && mTraits.has("water"))
            actor.level = Level::Water;
        for (const Item* member : members) {
            // From `Held` on in the enum, a relation affects neither where the actor goes nor how
            // tall it counts.
            if (member->relation >= Relation::Held) continue;
            if (member->across) actor.across = member->across;
            if (member->down) actor.down = member->down;
            // Later tests win within a member, and later members over earlier ones.
            if (member->relation == Relation::Under || member->is("ground")) actor.level = Level::Ground;
            if (member->is("far")) actor.level = Level::Far;
            if (member->is("sky")) actor.level = Level::Sky;
            // An animal that lies down to sleep keeps the size that it has standing.
            Item measured = *member;
            if (measured.pose == "sleep" && !isPerson(measured.name)) measured.pose.clear();
            // The item's own scale is divided out, so that something asked for at twice its size
            // does not by that alone make the view draw back.
            mTallest = std::max(mTallest, drawFigure(mLibrary, measured, {}).box.height / member->scale);
        }
        actor.shadowed = !actor.flat && !actor.down && !mTraits.has("afloat") &&
                         (actor.level == Level::Ground || actor.level == Level::Far);
        return actor;
    }

    static void submerge(Group& group) {
        const Box box = group.bounds();
        // With y growing downwards and the waterline at 0, a group that stood on 0 has its lowest
        // 30% below the water, which is then cut off.
        group.move(0, box.height * 0.3);
        cutBelow(group, 0);
        // The ripple is four arcs, each a quarter of the width. Its thing is -1, so `thingsOf` and
        // `shadowOf` pass over it.
        group.pieces.push_back({-1, "",
                                fmt::format(R"(<path d="M{0:.1f} 0q{1:.1f} 4 {2:.1f} 0t{2:.1f} 0 {2:.1f} 0 {2:.1f} 0" )"
                                            R"(fill="none" stroke="#d5f5ff" stroke-width="3" stroke-linecap="round"/>)",
                                            box.x, box.width / 8, box.width / 4),
                                group.bounds()});
    }

    /// In a crowd, scenery goes further behind the others, rather than everybody becoming tiny.
    void closeRanks() {
        double width = 0;
        for (const Actor& actor : mActors)
            if (actor.inRow()) width += actor.rowWidth();
        const bool hasOthers =
            std::any_of(mActors.begin(), mActors.end(), [](const Actor& a) { return a.inRow() && !a.scenery; });
        // The room is reckoned as 240 units for a square picture: at 2:1 that is 480, so a row 800
        // wide leaves scenery a share of 0.6.
        const double crowding = std::clamp(mSize.width / mSize.height * 240 / std::max(width, 1.0), 0.45, 0.8);
        for (Actor& actor : mActors) {
            if (actor.scenery && hasOthers) actor.share = crowding, actor.step = -20;
            if (actor.level == Level::Water) actor.share = 0.85;
        }
        // Goes by the width from before the shares were cut: at 2:1, a row wider than 560 is
        // split.
        if (width > mSize.width / mSize.height * 280) formTwoRanks();
    }

    /// Every other one steps back, the taller of the two halves, so that neighbours can stand closer.
    void formTwoRanks() {
        std::vector<Actor*> row;
        double heights[2] = {};
        for (Actor& actor : mActors) {
            if (!actor.inRow() || actor.level != Level::Ground || actor.scenery) continue;
            // Leaves the row as it is when someone has a place of their own. Nothing has been
            // changed up to here.
            if (actor.across) return;
            heights[row.size() % 2] = std::max(heights[row.size() % 2], actor.group.bounds().height);
            row.push_back(&actor);
        }
        if (row.size() < 3) return;
        for (size_t i = 0; i < row.size(); ++i) {
            // The half with the taller member goes back, and the even half on a tie. The steps are
            // smaller on a backdrop with water.
            row[i]->step = (i % 2 == 0) == (heights[0] >= heights[1]) ? (mTraits.has("water") ? -14 : -24) : 14;
            row[i]->share = i == 0 || i + 1 == row.size() ? 0.85 : 0.68;
        }
    }

    /// A child fills a good half of the height; the view closes in on smaller things, and draws back to fit them all.
    double chooseScale() const {
        const double height = std::min(mSize.height, mSize.width * 0.95);
        // A tallest figure of 80 fills 56% of this height. Below 62 it counts as 62, so one of 31
        // fills 28% instead of being blown up; above 100 it counts as 100 and takes more.
        double scale = height * 0.56 / std::clamp(mTallest, 62.0, 100.0), width = 0, aloft = 0;
        for (const Actor& actor : mActors) {
            if (actor.level == Level::Far) continue;
            const Box box = actor.group.bounds();
            scale = std::min({scale, mSize.height * 0.81 / box.height, mSize.width * 0.94 / box.width});
            if (actor.inRow()) width += actor.rowWidth() + 5;
            if (actor.level == Level::Sky && !actor.down) aloft += box.width;
            if (actor.level == Level::Water)
                scale = std::min(scale, levelOf(mTraits.get("water", 0)) * 0.92 / box.height);
        }
        // Things in the sky can be above the row, so the wider of the two decides, not the sum.
        width = std::max(width, aloft * 1.1);
        return width > 0 ? std::min(scale, mSize.width * (1 - 2 * kMargin) / width) : scale;
    }

    void spreadAlongGround(double scale) {
        std::vector<Actor*> row;
        double free = mSize.width;
        for (Actor& actor : mActors) {
            if (!actor.inRow()) continue;
            row.push_back(&actor);
            // `chooseScale` has fitted the row within the margins, so some width is left over.
            free -= actor.rowWidth() * scale;
        }
        // Those with a place of their own take it; the others keep their order, and their share of the width.
        std::vector<std::pair<double, Actor*>> order;
        for (size_t i = 0; i < row.size(); ++i)
            order.emplace_back(row[i]->across.value_or((i + 0.5) / row.size()), row[i]);
        std::stable_sort(order.begin(), order.end(), [](auto a, auto b) { return a.first < b.first; });
        // The gap is capped and the rest goes to both ends: at a width of 1000, two actors of 200
        // leave 600 free, stand 110 apart and start 245 from the edge.
        const double gap = std::min(free / (row.size() + 1), mSize.width * 0.11);
        double left = (free - gap * (double(row.size()) - 1)) / 2;
        for (const auto& [share, actor] : order) {
            const double width = actor->rowWidth() * scale;

            const double foot = levelOf(actor->level == Level::Water ? mTraits.get("water", 0)
                                                                     : mTraits.get("ground", 268) + actor->step);
            // An actor with its own place ignores `left`, yet its width is still counted for those
            // after it. The group is drawn at full width, so with a share below 1 it overlaps its
            // neighbours.
            put(*actor, actor->across ? share * mSize.width : left + width / 2, foot, scale);
            left += width + gap;
        }
    }

    /// Tries places along the actor's level, and takes the one that is least hidden and hides the least. What finds no
    /// room in the sky draws back.
    void findFreePlace(Actor& actor, double scale, int retreats = 3) {
        const bool alone = std::none_of(mActors.begin(), mActors.end(), [](const Actor& a) { return a.inRow(); });
        const Box box = actor.group.bounds();
        // Far things shrink with the others, but `chooseScale` skipped them, so their height is
        // limited here.
        if (actor.level == Level::Far) scale = std::min(scale * kFarScale, mSize.height * 0.55 / box.height);

        const double width = box.width * scale, height = box.height * scale;

        std::vector<double> feet = {levelOf(mTraits.get("far", 222))};
        if (actor.level == Level::Sky) {
            // A foot is the lower edge, hence half the height below the middle that is wanted.
            const double middle = mSize.height * (alone ? 0.42 : mTraits.has("deep") ? 0.35 : 0.2);
            feet = {middle + height / 2, middle + height / 2 - mSize.height * 0.18,
                    middle + height / 2 + mSize.height * 0.2};
        }
        if (actor.down) feet = {*actor.down * mSize.height};
        std::vector<double> shares = {0.78, 0.22, 0.5, 0.64, 0.36, 0.9, 0.1};
        if (alone)
            shares = mActors.size() % 2 ? std::vector{0.5, 0.1, 0.9, 0.3, 0.7} : std::vector{0.3, 0.7, 0.5, 0.12, 0.88};
        if (actor.across) shares = {*actor.across};

        Point best;
        double leastHidden = -1;
        for (double foot : feet)
            for (double share : shares) {
                const Box tried = inside({share * mSize.width - width / 2, foot - height, width, height});
                double hidden = 0;
                for (const Actor& other : mActors)
                    if (other.placed) hidden += overlap(tried, other.group.bounds());
                // A later place must be strictly better, so among equally free ones the first in
                // the list wins; the -1 lets the very first try through.
                if (leastHidden >= 0 && hidden >= leastHidden) continue;
                leastHidden = hidden;
                best = {share * mSize.width, foot};
            }
        // More than 8% of its own area covered is too much. Three retreats at most bring the scale
        // to 0.8 x 0.8 x 0.8, about half.
        if (actor.level == Level::Sky && !actor.down && retreats > 0 && leastHidden > width * height * 0.08)
            return findFreePlace(actor, scale * 0.8, retreats - 1);
        // `put` takes the height for the group's y of 0, while here the lower edge of its box is
        // meant, which in the sky may be elsewhere.
        put(actor, best.x, best.y - (actor.level == Level::Sky ? (box.y + box.height) * scale : 0), scale);
        // After `put`, which sets a depth from the foot. Scenery in the sky gets 0 and goes
        // behind, anything else there goes in front.
        if (actor.level == Level::Sky && !actor.down) actor.depth = mSize.height * 2 * !actor.scenery;
    }

    Box inside(Box box) const {
        const double margin = mSize.width * kMargin / 2;
        // The left and top edges win: a box too large for the picture runs out at the right or the
        // bottom. Feet may touch the lower edge, where no margin is kept.
        box.x = std::max(margin, std::min(box.x, mSize.width - margin - box.width));
        box.y = std::max(margin, std::min(box.y, mSize.height - box.height));
        return box;
    }

    void put(Actor& actor, double middle, double foot, double scale) {
        const Box own = actor.group.bounds();
        if (actor.flat && !actor.down) foot += std::min(own.height * scale * 0.3, mSize.height * 0.05);
        const Box box =
            inside({middle - own.width * scale / 2, foot + own.y * scale, own.width * scale, own.height * scale});
        // Taken from the box after `inside` may have shifted it, so that foot, depth and shadow
        // agree with where the group really is.
        actor.foot = box.y - own.y * scale;
        actor.group.move(box.x - own.x * scale, actor.foot, scale);
        // Something flat counts as further back, so that what stands at the same height is drawn
        // over it.
        actor.depth = actor.foot - (actor.flat ? mSize.height * 0.06 : 0);
        actor.placed = true;
    }

    /// A soft blob under each thing that stands, or has just left, the ground.
    PlacedPiece shadowOf(const Actor& actor) const {
        double lowest = 0;
        for (const PlacedPiece& piece : actor.group.pieces)
            if (piece.thing >= 0) lowest = std::max(lowest, piece.box.y + piece.box.height);
        PlacedPiece shadow;
        std::set<int> done;
        for (const PlacedPiece& piece : actor.group.pieces) {
            const Box& box = piece.box;
            // Only pieces that reach down to nearly the lowest point cast a shadow, one for each
            // thing. A higher piece fails the test before `insert`, and so does not use up its
            // thing's turn.
            if (piece.thing < 0 || box.y + box.height < lowest - 4 * mZoom || !done.insert(piece.thing).second)
                continue;
            shadow.elements += fmt::format(
                R"(<ellipse cx="{:.1f}" cy="{:.1f}" rx="{:.1f}" ry="{:.1f}" fill="#2B2650" opacity=".13"/>)",
                box.x + box.width / 2, actor.foot - mZoom, box.width * 0.48, std::min(box.width * 0.09, 8 * mZoom));
        }
        return shadow;
    }

    Library& mLibrary;
    const SceneLine& mScene;
    const Traits& mTraits;
    Size mSize;
    double mZoom;
    double mTallest = 0;
    std::vector<Actor> mActors;
};

std::vector<Placed> thingsOf(const Group& group, Size size) {
    std::vector<Placed> things;
    std::map<int, size_t> seen;
    for (const PlacedPiece& piece : group.pieces) {
        if (piece.thing < 0) continue;
        const auto [entry, isNew] = seen.try_emplace(piece.thing, things.size());
        // Cuts the box to the picture: from x -10 and a width of 50 it becomes 0 and 40. The first
        // piece of a thing gives its box, later ones add their elements.
        const double x = std::max(piece.box.x, 0.0), y = std::max(piece.box.y, 0.0);
        if (isNew)
            things.push_back({piece.name,
                              {x, y, std::min(piece.box.x + piece.box.width, size.width) - x,
                               std::min(piece.box.y + piece.box.height, size.height) - y}});
        things[entry->second].elements += piece.elements;
    }
    return things;
}

} // namespace

Composition compose(Bake& bake, std::string_view line, Size size, const Cast& cast) {
    Library& library = bake.shared<Library>();
    const SceneLine scene = readSceneLine(library, line, cast);
    if (scene.backdrop.empty()) {
        Group group = arrangeAlone(library, scene);
        const Box box = group.bounds();
        // The smaller ratio shows the whole group, unlike the backdrop's zoom, and leaves the
        // margin on either side.
        const double scale = std::min(size.width / box.width, size.height / box.height) * (1 - 2 * kMargin);
        group.move(size.width / 2 - (box.x + box.width / 2) * scale, size.height / 2 - (box.y + box.height / 2) * scale,
                   scale);
        return {group.elements(), "", thingsOf(group, size)};
    }
    Stage stage(library, scene, size);
    const Group group = stage.place();
    const std::string backdrop = stage.fitted(sceneryElements(library, scene));
    return {backdrop + group.elements() + stage.fitted(weatherElements(library, scene)), backdrop,
            thingsOf(group, size)};
}

bool isThing(Bake& bake, std::string_view name) {
    Library& library = bake.shared<Library>();
    const std::string word(name);
    return isPerson(word) || library.cast().contains(word) || library.hasThing(word);
}

} // namespace blorvy::bake
