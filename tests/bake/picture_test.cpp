#include "bake/composer/composer.h"
#include "bake/pictures/raster.h"
#include "bake/pictures/svg.h"
#include "fixture.h"
#include "support/folders.h"

#include <png.h>

namespace blorvy::bake {
namespace {

struct Decoded {
    explicit Decoded(const std::string& bytes) {
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        image.format = PNG_FORMAT_ABGR;
        pixels.resize(image.width * image.height);
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    }

    /// As 0xRRGGBBAA.
    uint32_t at(int x, int y) const { return pixels.at(y * image.width + x); }

    png_image image{.version = PNG_IMAGE_VERSION};
    std::vector<uint32_t> pixels;
};

constexpr const char* kThings = R"(= brick 40x20
<rect width="40" height="20" fill="#ff0000"/>
= table 100x50 top=0 room=40
<path d="M0 0h100v50h-8V8H8v42H0z" fill="#884400"/>
= sun 30x30 sky
<circle cx="15" cy="15" r="15" fill="#ffff00"/>
= skate 30x12 feet
<rect width="30" height="12" fill="#0000ff"/>
= beast 60x40 turns head=8
<rect y="10" width="60" height="20" fill="#996633"/><rect width="16" height="16" fill="#996633"/><rect x="4" y="30" width="8" height="10" fill="#663300"/><rect x="48" y="30" width="8" height="10" fill="#663300"/><circle cx="6" cy="6" r="2.5" fill="#111111"/>
= bot 40x80 arms=40 shoulders=14
<rect x="6" width="28" height="80" fill="#8888ff"/><path class="mouth" d="M14 20q6 5 12 0" fill="none" stroke="#00eeee"/><g class="arms" stroke="#333399" stroke-width="5"><path d="M6 40L2 60M34 40l4 20"/></g>
= coat 30x30 body
<rect width="30" height="30" fill="#00ff00"/>
= cap 20x10
<rect width="20" height="10" fill="#ff00ff"/>
= crate 60x50 rim=5
<rect width="60" height="50" fill="#aa7733"/>
= sign-scared 100x100
<rect width="100" height="100" fill="#123456"/>
= sack 60x60 rim=4
<front/><rect width="60" height="60" fill="#00ff00"/>
= rug 80x10 flat
<rect width="80" height="10" fill="#cc00cc"/>
= sheep 60x40 turns bed=12
<front/><rect width="60" height="40" fill="#ccccee"/>
= owlet 40x40
<rect width="40" height="40" fill="#996633"/><g fill="#ffdd00" stroke="#111111" stroke-width="2"><circle cx="11" cy="14" r="6"/><circle cx="29" cy="14" r="6"/></g>
= tote 60x60 rim=12
<front/><rect y="12" width="60" height="48" fill="#00aa00"/><path d="M20 12V2h20v10" stroke="#aa00aa" stroke-width="4" fill="none"/>
= wagon 60x30 turns rim=5
<rect width="60" height="30" fill="#4444aa"/>
= sign-spin 100x100
<path d="M0 50h100" stroke="#7d6fd8" stroke-width="10"/>
)";

TEST_F(BakeTest, DrawsPicturesAtTwiceTheirSize) {
    source("pictures/things/a.svgs", kThings);
    source("pictures/gfx/Whole.svg", R"(<svg viewBox="0 0 10 5"><rect width="5" height="5" fill="$ink"/></svg>)");
    source("pictures/many.svgs", "= template one\n<icon name=\"brick {colour}\" x=\"10\" size=\"10\"/>\n"
                                 "= gfx/a | gfx/b 20x10\n<paste name=\"one\" colour=\"blue\"/>\n");
    source("pictures/words/a.tsv", "Wall\tbrick\n");
    ASSERT_THAT(bake(), testing::IsEmpty());

    const Decoded whole(output("gfx/whole.png")), pasted(output("gfx/b.png"));
    EXPECT_EQ(std::pair(whole.image.width, whole.image.height), std::pair(20u, 10u));
    EXPECT_EQ(whole.at(9, 5), 0x2B2650FFu);
    EXPECT_EQ(whole.at(10, 5), 0u);
    EXPECT_EQ(pasted.at(30, 10), 0x2F8FEFFFu);
    EXPECT_EQ(pasted.at(30, 2), 0u);
    EXPECT_EQ(Decoded(output("gfx/pictures/wall.picture.png")).at(192, 192), 0xFF0000FFu);
}

TEST_F(BakeTest, StopsAtAPictureSetThatCannotBeHadAndSaysNothingElse) {
    source("pictures/package.json", "{}");
    source("pictures/package-lock.json", "{}");
    source("pictures/words/a.tsv", "Pig\tpig\nCow\tcow\nHen\then\n");
    // An npm that fails as it does without the network.
    writeFile(root() / "bin/npm", "#!/bin/sh\nexit 1\n");
    std::filesystem::permissions(root() / "bin/npm", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (root() / "bin").c_str(), 1);

    Bake run(settings({"word-pictures"}));
    try {
        run.run();
        ADD_FAILURE() << "the bake went on";
    } catch (const Unbakeable& stop) {
        EXPECT_THAT(stop.what(), testing::HasSubstr("needs npm and the network"));
    }
    setenv("PATH", path.c_str(), 1);
    EXPECT_THAT(run.errors(), testing::IsEmpty());
}

class ComposerTest : public BakeTest {
protected:
    ComposerTest() {
        source("pictures/things/a.svgs", kThings);
        source("pictures/backdrops/a.svgs", "= room 400x300\n<rect width=\"400\" height=\"300\"/>\n");
    }

    std::multimap<std::string, Box> place(std::string_view line, Size size = {400, 300}) {
        std::multimap<std::string, Box> boxes;
        for (const Placed& thing : compose(mBake, line, size, {{"Sam", "boy red with brick #toy"}}).things)
            boxes.emplace(thing.name, thing.box);
        return boxes;
    }

    static double foot(const Box& box) { return box.y + box.height; }

    Bake mBake{settings()};
};

TEST_F(ComposerTest, PlacesThingsAsTheLineSays) {
    const auto boxes = place("room: Sam, brick #upper on table, brick #lower under table, sun");
    ASSERT_EQ(boxes.size(), 6);
    const auto box = [&](const char* name) { return boxes.find(name)->second; };
    EXPECT_LT(box("Sam").x + box("Sam").width, box("table").x);
    EXPECT_NEAR(foot(box("Sam")), foot(box("table")), 2);
    EXPECT_NEAR(foot(box("upper")), box("table").y, 4);
    EXPECT_NEAR(foot(box("lower")), foot(box("table")), 4);
    EXPECT_LT(foot(box("toy")), foot(box("Sam")) - 10);
    EXPECT_LT(foot(box("sun")), box("upper").y);

    const Box placed = place("room: brick @25/50").begin()->second;
    EXPECT_NEAR(placed.x + placed.width / 2, 100, 1);
    EXPECT_NEAR(foot(placed), 150, 1);
}

TEST_F(ComposerTest, KeepsEveryoneOfACrowdInSightOnAnyCanvas) {
    for (Size size : {Size{400, 300}, Size{200, 400}, Size{600, 200}}) {
        const auto boxes = place("room: dad, brick x4, girl, table", size);
        ASSERT_EQ(boxes.count("brick"), 4);
        for (const auto& [name, box] : boxes) {
            EXPECT_TRUE(box.x > 0 && box.y > 0 && box.x + box.width < size.width && foot(box) < size.height) << name;
            const double x = box.x + box.width / 2, y = box.y + box.height / 2;
            for (const auto& [otherName, other] : boxes) {
                const bool covers = x > other.x && x < other.x + other.width && y > other.y && y < foot(other);
                EXPECT_FALSE(&other != &box && foot(other) >= foot(box) && covers) << otherName << " hides " << name;
            }
        }
    }
}

TEST_F(ComposerTest, HoldsThingsInTheHandAndEatsThemAtTheMouth) {
    const auto only = [&](std::string_view line, const char* name) { return place(line).find(name)->second; };
    const Box girl = only("room: girl eat with brick", "girl"), food = only("room: girl eat with brick", "brick");
    const double middle = food.y + food.height / 2;
    EXPECT_GT(middle, girl.y + girl.height * 0.12);
    EXPECT_LT(middle, girl.y + girl.height * 0.4);
    EXPECT_LT(girl.x, food.x + food.width);

    // Held, a thing has the hand in front of it, not behind it.
    const std::string held = compose(mBake, "room: girl tan with brick", {400, 300}).elements;
    const size_t brick = held.find("#ff0000");
    ASSERT_NE(brick, std::string::npos);
    EXPECT_NE(held.find("#e3a877", brick), std::string::npos);

    // A pose of the arms goes with sitting, and clothes go on the body.
    const auto both = place("room: girl sit eat #seated, girl eat #standing");
    EXPECT_LT(both.find("seated")->second.height, both.find("standing")->second.height * 0.85);
    for (const char* line : {"room: girl tap, brick", "room: boy grab, brick", "room: girl hood vest belt walk"})
        EXPECT_NO_THROW(place(line)) << line;
}

// Hair that stands out past the head is inside the figure's box, so that a card does not cut it off at its edge.
TEST_F(ComposerTest, KeepsPigtailsInsideTheFigure) {
    const Box bob = place("room: girl bob").find("girl")->second;
    for (const char* hair : {"pigtails", "ponytail"}) {
        const Box tailed = place(std::string("room: girl ") + hair).find("girl")->second;
        EXPECT_GT(tailed.width, bob.width * 1.15) << hair;
    }
}

// A crowd in a thing stands in ranks, and the front one shows over its edge as well as the ones behind it.
TEST_F(ComposerTest, ShowsEveryoneOfACrowdInAThing) {
    for (const char* line : {"room: brick x6 in sack", "room: brick x2 in sack"}) {
        const auto boxes = place(line);
        const Box sack = boxes.find("sack")->second;
        const auto [first, last] = boxes.equal_range("brick");
        for (auto brick = first; brick != last; ++brick) EXPECT_LT(brick->second.y, sack.y - 3) << line;
    }
    // What stands up over the rim, as a handle, goes behind the ranks, so that it hides none of the front one.
    const std::string ranks = compose(mBake, "room: brick x6 in tote", {400, 300}).elements;
    EXPECT_LT(ranks.find("#aa00aa"), ranks.find("#ff0000")) << "the handle behind";
    EXPECT_GT(ranks.rfind("#00aa00"), ranks.rfind("#ff0000")) << "the body in front";
}

// What one does to another is drawn where the two meet: in the arms, on the feet, behind, on top.
TEST_F(ComposerTest, DrawsWhatOneDoesToAnother) {
    const auto two = [&](std::string_view line, const char* a, const char* b) {
        const auto boxes = place(line);
        EXPECT_EQ(boxes.count(a), 1) << line;
        EXPECT_EQ(boxes.count(b), 1) << line;
        return std::pair{boxes.find(a)->second, boxes.find(b)->second};
    };
    const auto overlaps = [](const Box& a, const Box& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < foot(b) && b.y < foot(a);
    };
    {
        const auto [girl, brick] = two("room: girl lifting brick", "girl", "brick");
        EXPECT_LT(foot(brick), foot(girl) - girl.height * 0.6) << "over the head";
        // Up over the head in both hands, where it was held beside the head, an arm across the face.
        const auto boxes = place("room: girl #lifter lifting brick, girl #other");
        const Box lifter = boxes.find("lifter")->second, lifted = boxes.find("brick")->second;
        EXPECT_LT(foot(lifted), boxes.find("other")->second.y + 2) << "clear of the head";
        EXPECT_NEAR(lifted.x + lifted.width / 2, lifter.x + lifter.width / 2, lifter.width * 0.15) << "over it";
    }
    {
        const auto [girl, brick] = two("room: girl carrying brick", "girl", "brick");
        EXPECT_TRUE(overlaps(girl, brick));
        EXPECT_LT(foot(brick), foot(girl) - 20) << "off the ground";
    }
    for (const char* line : {"room: dad hugging girl", "room: dad patting girl", "room: dad pushing girl"}) {
        const auto [dad, girl] = two(line, "dad", "girl");
        EXPECT_TRUE(overlaps(dad, girl)) << line;
        EXPECT_NEAR(foot(dad), foot(girl), 2) << line;
    }
    {
        // A rope runs between the two, held in both hands.
        const std::string line = "room: girl pulling table";
        const auto [girl, table] = two(line, "girl", "table");
        EXPECT_FALSE(overlaps(girl, table));
        EXPECT_NE(compose(mBake, line, {400, 300}).elements.find("#e0b067"), std::string::npos);
    }
    {
        const auto [girl, table] = two("room: girl riding table", "girl", "table");
        EXPECT_LT(foot(girl), foot(table) - 10) << "seated on top, legs hanging";
        EXPECT_LT(girl.y, table.y - 30);
        const auto [hider, cover] = two("room: girl hiding behind table", "girl", "table");
        EXPECT_LT(hider.y, cover.y);
        EXPECT_GT(hider.y + hider.height * 0.6, cover.y) << "mostly out of sight";
    }
    {
        const auto boxes = place("room: girl wearing skate");
        const Box girl = boxes.find("girl")->second;
        ASSERT_EQ(boxes.count("skate"), 2);
        for (auto [at, end] = boxes.equal_range("skate"); at != end; ++at)
            EXPECT_NEAR(foot(at->second), foot(girl), 6) << "on the feet, not on the head";
    }
    {
        // What is held can carry things of its own: one table, in the hand, with the brick on it.
        const auto boxes = place("room: girl with table, brick on table");
        EXPECT_EQ(boxes.count("table"), 1);
        EXPECT_NEAR(foot(boxes.find("brick")->second), boxes.find("table")->second.y, 4);
    }
    for (const char* line : {"room: girl dig with brick", "room: girl climb on table", "room: girl hiding in table"})
        EXPECT_NO_THROW(place(line)) << line;
    {
        // What hides in a thing shows its top alone over the rim, where what is only in it shows the most of itself.
        const double in = place("room: brick in crate").find("brick")->second.height;
        EXPECT_LT(place("room: brick hiding in crate").find("brick")->second.height, in * 0.7);
    }
    {
        // Each of a crowd that hides peeps out, not only its back rank.
        const auto boxes = place("room: table, brick x6 hiding behind table");
        const Box table = boxes.find("table")->second;
        ASSERT_EQ(boxes.count("brick"), 6);
        for (auto [at, end] = boxes.equal_range("brick"); at != end; ++at) EXPECT_LT(at->second.y, table.y);
    }
    {
        // Under a thing with no room beneath it, one that hides keeps low behind it on the ground and peeps out past
        // its end, where the thing was lifted into the air over it; a flat thing is heaped over it.
        const auto [hider, crate] = two("room: brick hiding under crate", "brick", "crate");
        EXPECT_NEAR(foot(crate), foot(hider), 2) << "on the ground, both";
        EXPECT_GT(hider.y, crate.y) << "lower than its top";
        EXPECT_TRUE(hider.x < crate.x || hider.x + hider.width > crate.x + crate.width) << "out past an end";
        const double flat = place("room: rug").find("rug")->second.height;
        const auto [under, rug] = two("room: brick hiding under rug", "brick", "rug");
        EXPECT_GT(rug.height, flat * 1.2) << "heaped";
        EXPECT_LT(under.y, rug.y) << "its top peeps over";
        EXPECT_NEAR(foot(under), foot(rug), 2);
        const auto [room, table] = two("room: brick hiding under table", "brick", "table");
        EXPECT_GT(room.x, table.x) << "in the room beneath what has room";
        EXPECT_LT(room.x + room.width, table.x + table.width);
    }
    {
        // One that hides head first shows no more than its legs.
        const auto shown = [&](std::string_view line) {
            const auto boxes = place(line);
            return boxes.find("sack")->second.y - boxes.find("brick")->second.y;
        };
        EXPECT_LT(shown("room: brick upside hiding in sack"), shown("room: brick hiding in sack") * 0.5);
    }
    {
        // An animal rears up behind the one it hugs, a foreleg round it.
        const std::string hug = compose(mBake, "room: beast hugging crate", {400, 300}).elements;
        const size_t beast = hug.find("#996633"), crate = hug.find("#aa7733");
        ASSERT_NE(beast, std::string::npos);
        EXPECT_LT(beast, crate) << "behind it";
        EXPECT_NE(hug.find(R"(stroke="#996633")", crate), std::string::npos) << "a foreleg over it";
    }
    {
        // One who pats stands behind what it pats, which stays whole, the patting hand over it.
        const std::string pat = compose(mBake, "room: girl patting beast", {400, 300}).elements;
        const size_t beast = pat.find("#996633");
        ASSERT_NE(beast, std::string::npos);
        EXPECT_LT(pat.find("#e3a877"), beast) << "behind it";
        EXPECT_GT(pat.rfind("#e3a877"), beast) << "the hand over it";
    }
    {
        // One asleep on an animal that is lain on lies on it, in front of it, not inside it.
        const std::string lying = compose(mBake, "room: girl tan sleep on sheep", {400, 300}).elements;
        ASSERT_NE(lying.find("#ccccee"), std::string::npos);
        EXPECT_GT(lying.find("#e3a877"), lying.find("#ccccee"));
    }
    {
        // One asleep rests the side of the body on the ground, or on what it lies on, the head dipping past it.
        const auto [asleep, awake] = two("room: girl sleep #asleep, girl #awake", "asleep", "awake");
        EXPECT_GT(foot(asleep), foot(awake) + 3) << "not above the ground";
        const auto [lying, table] = two("room: girl sleep on table", "girl", "table");
        EXPECT_GT(foot(lying), table.y + 4) << "not above the table";
    }
    {
        // What a thing with arms eats it holds up in front of its paws, at its mouth.
        const std::string eating = compose(mBake, "room: bot eat with brick", {400, 300}).elements;
        EXPECT_LT(eating.find(R"(stroke="#333399")"), eating.find("#ff0000"));
    }
    {
        // The whirls of a spin are no thicker round a large thing than round a child.
        EXPECT_NE(compose(mBake, "room: brick tiny spin", {400, 300}).elements.find(R"(stroke-width="10")"),
                  std::string::npos);
        EXPECT_EQ(compose(mBake, "room: table huge spin", {400, 300}).elements.find(R"(stroke-width="10")"),
                  std::string::npos);
    }
    {
        const auto [bowing, standing] = two("room: girl bow #bowing, girl #standing", "bowing", "standing");
        EXPECT_LT(bowing.height, standing.height * 0.95) << "bent at the hips";
        EXPECT_GT(bowing.width, standing.width);
        for (const char* line : {"room: girl spin", "room: beast spin", "room: beast bow"})
            EXPECT_NO_THROW(place(line)) << line;
    }
}

// An animal wears, holds and lifts things where its own body is, and shuts its eyes to sleep.
TEST_F(ComposerTest, FitsWhatAnAnimalDoesToItsBody) {
    // Where along the beast a box's middle lies, from its front end (0) to its tail (1); it faces either way.
    const auto along = [](const Box& beast, const Box& box) {
        const double share = (box.x + box.width / 2 - beast.x) / beast.width;
        return share;
    };
    const auto pair = [&](std::string_view line, const char* other) {
        const auto boxes = place(line);
        EXPECT_EQ(boxes.count("beast") + boxes.count("bot"), 1) << line;
        const auto animal = boxes.find("beast") != boxes.end() ? boxes.find("beast") : boxes.find("bot");
        EXPECT_EQ(boxes.count(other), 1) << line;
        return std::pair{animal->second, boxes.find(other)->second};
    };
    {
        const auto [beast, cap] = pair("room: beast wearing cap", "cap");
        EXPECT_LT(cap.width, beast.width * 0.4) << "as small as its head";
        EXPECT_LT(foot(cap), beast.y + beast.height * 0.3) << "on the head, not on the back";
        const double at = along(beast, cap);
        EXPECT_TRUE(at < 0.3 || at > 0.7) << at;
    }
    {
        const auto [beast, coat] = pair("room: beast wearing coat", "coat");
        EXPECT_GT(coat.y, beast.y + beast.height * 0.1) << "on the body, not the head";
        EXPECT_LT(foot(coat), foot(beast));
    }
    {
        const auto boxes = place("room: beast wearing skate");
        const Box beast = boxes.find("beast")->second;
        ASSERT_EQ(boxes.count("skate"), 2);
        for (auto [at, end] = boxes.equal_range("skate"); at != end; ++at) {
            const double share = along(beast, at->second);
            EXPECT_LT(std::min(std::abs(share - 8 / 60.0), std::abs(share - 52 / 60.0)), 0.06) << "on a leg";
        }
    }
    {
        // In its mouth, at the front end of its head.
        const auto [beast, brick] = pair("room: beast with brick", "brick");
        EXPECT_LT(brick.y + brick.height / 2, beast.y + beast.height * 0.35);
        EXPECT_TRUE(brick.x < beast.x + beast.width * 0.12 || brick.x + brick.width > beast.x + beast.width * 0.88);
    }
    {
        // In both hands: in front of its chest, and overhead, with arms that reach it in place of those that hang.
        const auto [held, brick] = pair("room: bot with brick", "brick");
        EXPECT_GT(brick.x + brick.width / 2, held.x);
        EXPECT_LT(brick.x + brick.width / 2, held.x + held.width);
        EXPECT_LT(brick.y, held.y + held.height * 0.6);
        const auto [lifter, lifted] = pair("room: bot lifting brick", "brick");
        EXPECT_LT(foot(lifted), lifter.y + 2);
        for (const char* line : {"room: bot with brick", "room: bot lifting brick"}) {
            const std::string elements = compose(mBake, line, {400, 300}).elements;
            EXPECT_EQ(elements.find("M6 40L2 60"), std::string::npos) << line;
            EXPECT_NE(elements.find(R"(stroke="#333399")"), std::string::npos) << line;
        }
    }
    {
        // It tugs what is small in its teeth, off the ground, and grips a large thing by its edge, on no rope; it tows
        // a thing on wheels from ahead of it, its back to it, on a rope.
        const auto overlaps = [](const Box& a, const Box& b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < foot(b) && b.y < foot(a);
        };
        const auto roped = [&](std::string_view line) {
            return compose(mBake, line, {400, 300}).elements.find("#e0b067") != std::string::npos;
        };
        const auto [biter, brick] = pair("room: beast pulling brick", "brick");
        EXPECT_TRUE(overlaps(biter, brick));
        EXPECT_LT(foot(brick), foot(biter) - 5) << "in its teeth, off the ground";
        const auto [gripper, crate] = pair("room: beast pulling crate", "crate");
        EXPECT_TRUE(overlaps(gripper, crate));
        for (const char* line : {"room: beast pulling brick", "room: beast pulling crate"})
            EXPECT_FALSE(roped(line)) << line;
        const std::string line = "room: beast pulling wagon";
        const auto [tower, wagon] = pair(line, "wagon");
        EXPECT_FALSE(overlaps(tower, wagon));
        EXPECT_TRUE(roped(line));
        std::string alone;
        for (const Placed& thing : compose(mBake, line, {400, 300}).things)
            if (thing.name == "beast") alone = thing.elements;
        const Raster raster = renderSvg(svgDocument({400, 300}, alone), 400, 300);
        std::optional<int> eye;
        for (int y = 0; y < 300 && !eye; ++y)
            for (int x = 0; x < 400 && !eye; ++x) {
                const uint8_t* pixel = &raster.pixels[(size_t(y) * 400 + x) * 4];
                if (pixel[3] > 200 && pixel[0] < 40 && pixel[1] < 40 && pixel[2] < 40) eye = x;
            }
        ASSERT_TRUE(eye);
        const double middle = tower.x + tower.width / 2, towed = wagon.x + wagon.width / 2;
        EXPECT_GT(std::abs(*eye - towed), std::abs(middle - towed)) << "facing away from what it tows";
    }
    {
        // A rider sits back on what it rides, where one that stands on it keeps level.
        const auto aspect = [&](std::string_view line) {
            const Box box = place(line).find("beast")->second;
            return box.height / box.width;
        };
        EXPECT_GT(aspect("room: beast riding table"), aspect("room: beast on table") * 1.02) << "tilted back";
    }
    {
        // Hiding, it shows its eyes over what hides it, however large the sign over its head.
        const auto boxes = place("room: table, beast scared hiding behind table");
        const Box beast = boxes.find("beast")->second, table = boxes.find("table")->second;
        EXPECT_LT(beast.y, table.y - beast.height * 0.35);
        EXPECT_GT(foot(beast), table.y);
    }
    {
        // Asleep, its eyes are shut: a lid of its own colour with the line of the closed eye.
        const std::string awake = compose(mBake, "room: beast", {400, 300}).elements;
        const std::string asleep = compose(mBake, "room: beast sleep", {400, 300}).elements;
        EXPECT_EQ(awake.find(R"(stroke="#1c1c1c")"), std::string::npos);
        EXPECT_NE(asleep.find(R"(fill="#996633"/><path)"), std::string::npos);
        EXPECT_NE(asleep.find(R"(stroke="#1c1c1c")"), std::string::npos);
        // Large eyes shut in short lines, not in one band across the face.
        const std::string owlet = compose(mBake, "room: owlet sleep", {400, 300}).elements;
        int lines = 0;
        for (size_t at = owlet.find(R"(" fill="none" stroke="#1c1c1c")"); at != std::string::npos;
             at = owlet.find(R"(" fill="none" stroke="#1c1c1c")", at + 1), ++lines) {
            const size_t end = owlet.rfind(" 0", at), from = owlet.rfind(' ', end - 1);
            EXPECT_LE(std::stod(owlet.substr(from + 1, end - from - 1)), 40 * 0.2 + 0.01) << "its own units";
        }
        EXPECT_EQ(lines, 2);
        // It lies down, its legs out of sight under its body, as large as it is standing.
        const auto boxes = place("room: beast sleep #asleep, beast #awake");
        const Box lying = boxes.find("asleep")->second, standing = boxes.find("awake")->second;
        EXPECT_LT(lying.height, standing.height * 0.85);
        EXPECT_NEAR(lying.width, standing.width, standing.width * 0.05);
        EXPECT_NEAR(foot(lying), foot(standing), 2);
        EXPECT_NEAR(place("room: beast sleep").find("beast")->second.width,
                    place("room: beast").find("beast")->second.width, 3);
    }
}

// The signs of the course's own pictures say one mood each: tired is not asleep.
TEST_F(ComposerTest, TellsTiredFromAsleep) {
    const std::string signs = readFile(test::sourceFolder() / "content/pictures/things/signs.svgs");
    const auto section = [&](const std::string& name) {
        const size_t from = signs.find("= " + name + " "), to = signs.find("\n= ", from + 1);
        return signs.substr(from, to == std::string::npos ? std::string::npos : to + 1 - from);
    };
    source("pictures/things/signs.svgs", section("sign-sleep") + section("sign-tired"));
    Bake bake{settings()};
    const std::string asleep = compose(bake, "room: girl sleep", {400, 300}).elements;
    const std::string sleepColour = R"(stroke="#5b6ee0")";
    ASSERT_NE(asleep.find(sleepColour), std::string::npos);
    for (const char* line : {"room: girl tired", "room: beast tired"}) {
        const std::string tired = compose(bake, line, {400, 300}).elements;
        EXPECT_EQ(tired.find(sleepColour), std::string::npos) << line << ": a Z, as of sleep";
        EXPECT_NE(tired.find("#6cc8f7"), std::string::npos) << line << ": a drop of sweat";
    }
}

// A drawing with a mouth of its own bends it with the mood, where it smiled whatever it felt.
TEST_F(ComposerTest, BendsADrawnMouthWithTheMood) {
    const std::pair<const char*, const char*> cases[] = {
        {"room: bot", R"(d="M14 20q6 5 12 0")"},
        {"room: bot happy", R"(d="M14 20q6 5 12 0")"},
        {"room: bot sad", R"(d="M14 22.5q6 -5 12 0")"},
        {"room: bot cry", R"(d="M14 22.5q6 -5 12 0")"},
        {"room: bot mad", R"(d="M14 22.5q6 -5 12 0")"},
        {"room: bot tired", R"(d="M14 21.25q6 0 12 0")"},
        {"room: bot surprised", R"(<ellipse cx="20" cy="21.25" rx="3" ry="2.5" fill="#00eeee"/>)"},
    };
    for (const auto& [line, mouth] : cases)
        EXPECT_NE(compose(mBake, line, {400, 300}).elements.find(mouth), std::string::npos) << line;
}

TEST_F(ComposerTest, RefusesWhatItCannotDraw) {
    for (const char* line : {"", "moon: brick", "room damp: brick", "brick table", "brick on", "\"open", ": brick",
                             "brick on table, table #t on brick on t"})
        EXPECT_THROW(place(line), Error) << line;
}

} // namespace
} // namespace blorvy::bake
