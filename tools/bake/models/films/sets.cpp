// The four places in which the films play. Their empty nodes are the marks of the cast and the camera's shots.

#include "bake/models/kit/kit.h"

namespace blorvy::models {
namespace {

/// A figure's mark: facing the camera, and turned so far towards the middle.
Node& mark(Model& m, const std::string& name, Vec3 at, float inwards = 15) {
    // Half a turn faces -z, where the cameras stand. At x -1.2 the default gives 165 degrees, and
    // at x 1.05 with 20 inwards it is 200; exactly in the middle, inwards has no effect.
    return m.child(name, at, {0, at.x == 0 ? 180 : at.x < 0 ? 180 - inwards : 180 + inwards, 0});
}

void shot(Model& m, const std::string& name, Vec3 from, Vec3 target) {
    m.child(name, from).lookAt(target);
}

Shape trophy() {
    // The foot is at y 0, so the trophy can be set on a pedestal by the pedestal's height. The
    // cup's profile ends at 0.9, a little under its rim at 0.95, which closes it with a shallow
    // hollow.
    return box({0.5f, 0.16f, 0.5f}, kViolet).at(0, 0.08f, 0) +
           lathe({{0.2f, 0.16f}, {0.06f, 0.26f}, {0.06f, 0.42f}, {0.26f, 0.56f}, {0.33f, 0.95f}, {0, 0.9f}}, kSun) +
           tube(arc(0.16f, -90, 100), 0.035f, kSun, 5).at(0.3f, 0.72f, 0).pair();
}

Shape thickStar(float radius, Color color) {
    return extrude(star(radius), radius / 4, color);
}

Shape balloons(int seed) {
    Shape bunch;
    // Steps of two through the festive colours: seed 0 takes 0, 2 and 4, and seed 1 takes 1, 3 and
    // 5, so two neighbouring bunches ask for different numbers. The middle balloon is upright and
    // larger, the outer ones lean 15 degrees either way.
    for (int i = 0; i < 3; ++i)
        bunch += kit::balloon(festive(seed + 2 * i)).size(i == 1 ? 1.15f : 1).turn(0, 0, 15.f * (i - 1));
    return bunch;
}

/// Bobs the named groups of onlookers, each a little later than the last.
Clip::Layer bobbing(std::vector<std::string> groups, float period) {
    // The layer runs after this call has returned, so it holds copies of the names and the period.
    // Each name must be that of a node in the model. The absolute value keeps the onlookers from
    // dipping below their places.
    return [=](float t) {
        Pose pose;
        for (size_t i = 0; i < groups.size(); ++i)
            pose += shift(groups[i], {0, 0.12f * std::abs(wave(t, period, 0.23f * i)), 0});
        return pose;
    };
}

Shape kennel() {
    // The tilt follows the gable, which rises 0.75 over a half width of 0.9, about 40 degrees.
    // Change the outline and this angle and the roof's position must change too.
    const Shape roof = box({1.5f, 0.14f, 2}, kRed, 0.05f).turn(0, 0, -40).at(0.52f, 1.72f, 0);
    return extrude({{-0.9f, 0}, {0.9f, 0}, {0.9f, 1.35f}, {0, 2.1f}, {-0.9f, 1.35f}}, 1.7f, kSun) + roof.pair() +
           flat(roundedRect(0.9f, 1.3f, 0.42f), kInk).at(0, 0.5f, -0.87f) + shadow(1.5f);
}

void yard(Model& m) {
    // Every shot looks towards the house, so of what rises from the lawn only that side is needed.
    const auto isInView = [](Vec3 p) { return p.y < 0.01f || std::abs(p.x) < 0.62f * (p.z + 18); };
    // The path lies at 0.008 and the sand at 0.01, apart from each other and from the lawn so that
    // the surfaces don't flicker. The path starts at z 3, inside the sand, whose far edge is near
    // 3.8, so the two join.
    m += kit::landscape(60, 3).keep(isInView) + disc(3.4f, kSand, 28).size(1, 1, 0.88f).at(0, 0.01f, 0.8f) +
         ribbon(curve({{0, 0.008f, 3}, {-1.2f, 0.008f, 7}, {-2.6f, 0.008f, 12}}), 1.7f, kSand);
    m += kit::house().turn(0, -12, 0).at(-2.9f, 0, 13.5f) + kit::tree(1, kLeaf, kRed).size(1.3f).at(3.9f, 0, 10) +
         kit::tree(4).at(-7.5f, 0, 9) + kit::sun().size(2.4f).at(7, 17, 48) + kennel().turn(0, 22, 0).at(3.1f, 0, 5.4f);
    // The two fences leave a gap from x -2.3 to 0, through which the path runs and before which
    // the mark "gate" stands.
    m += kit::fence({-8, 0, 7}, {-2.3f, 0, 7}) + kit::fence({0, 0, 7}, {8, 0, 7}) + kit::bush(1).at(-3.6f, 0, 5.8f) +
         kit::bush(2).at(0.9f, 0, 8) + balloons(0).at(-2.3f, 1, 7) + kit::bunting({-6, 5.6f, 6.5f}, {6, 6, 6.5f}, 0.9f);
    m += kit::meadow(9, 2.2f, 26, 1).at(0, 0, -5.2f) + kit::meadow(2.5f, 9, 14, 2).at(-5, 0, 0) +
         kit::meadow(2.5f, 8, 14, 3).at(5, 0, 0);

    m.child("flowers", {0, 0, -3.1f}) += kit::meadow(5, 1.1f, 16, 7).size(1, 0.75f, 1);

    // The stump and the flea's two marks are all placed from this point, so they move together.
    const Vec3 stump{2.5f, 0, -1.3f};
    m += cylinder(0.42f, 0.7f, kWood.darker(), 12, 0.05f).at(stump) + disc(0.35f, kSand).at(stump + Vec3(0, 0.71f, 0));
    mark(m, "flea_pos", stump + Vec3(0, 0.72f, 0), 10);
    // Inside the stump: at 0.3 of its size the flea, 0.7 tall, ends near 0.2 + 0.21 = 0.41, below
    // the stump's top at 0.7.
    mark(m, "flea_hidden", stump + Vec3(0, 0.2f, 0.1f)).size(0.3f);
    m.child("cup_lvl3", {-0.1f, 0, 2.6f}).hidden() +=
        cylinder(0.5f, 1, kPaper, 12, 0.06f) + trophy().size(1.3f).at(0, 1, 0);
    // The ball hangs from its mark, so moving the mark takes the ball along. The height of 0.25
    // leaves 0.01 under a ball of radius 0.24.
    m.child("ball_pos", {-1.5f, 0.25f, -0.78f});
    m["ball_pos"].child("ball").hidden() += sphere(0.24f, kWhite, 12).patches([](Vec3 p) {
        return std::abs(p.x) < 0.08f ? kPaper : p.x < 0 ? kRed : kBlue;
    });

    mark(m, "coach_pos", {1.05f, 0, 0.5f}, 20);
    mark(m, "dummy_forPux", {-0.95f, 0, -0.2f}, 18);
    mark(m, "gate", {-1.2f, 0, 6.5f});
    // Without an inward turn this one looks straight ahead although it isn't quite in the middle.
    mark(m, "dog_dummy", {0.1f, 0, -1.5f}, 0).size(0.8f);
    mark(m, "dog_aside", {1.7f, 0, -1.7f}).size(0.8f);
    m.child("overhead", {0, 3.9f, 0}).size(1.8f);
    m.child("sky", {0, 11, 0}, {0, 0, 150});
    // Places for props are plain nodes rather than marks: a book or dvd already has its front to
    // -z, and the half turn of a mark would show its back.
    m.child("pux_hands", {-0.8f, 0.72f, -0.85f}, {8, -10, 0}).size(0.75f);
    m.child("coach_hands", {0.85f, 0.92f, -0.3f}, {8, 12, 0}).size(0.85f);
    m.child("book_high", {-1, 3.6f, -0.4f}, {0, 0, 6}).size(1.7f);
    m.child("dvd_high", {0.7f, 3.7f, -0.4f}, {0, 0, -6}).size(1.4f);

    // The choice of a dog
    Node& cushions = m.child("cushions").hidden();
    // Seats and colours are matched by index, and the loop below counts to four, so the two lists
    // must keep the same length.
    const Vec3 seats[] = {{-1.8f, 0, 0.5f}, {1.8f, 0, 0.5f}, {-1.05f, 0, -2.9f}, {1.05f, 0, -2.9f}};
    constexpr Color kCushions[] = {kWater, kViolet, kGo, kSun};
    for (int i = 0; i < 4; ++i) {
        // The cushions share one hidden node and so appear together. The marks belong to the model
        // itself and lie at the cushions' top, 0.16 high; their names count from 1, which keeps
        // them apart from the plain "dog_dummy".
        cushions += cylinder(0.85f, 0.16f, kCushions[i], 18, 0.07f).at(seats[i]);
        mark(m, "dog_dummy" + std::to_string(i + 1), seats[i] + Vec3(0, 0.16f, 0), 8);
    }
    mark(m, "coach_back", {0.85f, 0, 3.3f});
    mark(m, "pux_back", {-0.7f, 0, 3});
    mark(m, "dogPosTo", {0, 0, -0.9f});

    // The shots all stand at negative z and look towards positive z, which is why marks turn their
    // figures to -z.
    shot(m, "cam_far", {3, 8, -17}, {0, 2.5f, 4});
    shot(m, "cam_wide", {0, 3.6f, -11}, {0, 2.2f, 0});
    shot(m, "cam_pair", {0, 2.7f, -8.2f}, {0, 2, 0});
    shot(m, "cam_coach", {0.3f, 2.1f, -4.6f}, {1.1f, 1.65f, 0.5f});
    shot(m, "cam_flea", {2.5f, 1.8f, -5.6f}, {2, 1.45f, -0.6f});
    shot(m, "cam_dogs", {0, 6.4f, -10.2f}, {0, 1, 0.3f});
    shot(m, "cam_chosen", {0, 5.2f, -8.2f}, {0, 1.3f, 0.6f});
}

Shape curtain(float width, float height, Color color) {
    // Rounded down: a width of 4 gives 6 folds and 14 gives 22. Below a width of 0.625 there would
    // be none, and the surface would have no columns. Four columns to a fold are just enough to
    // catch its crest, its trough and the crossings between.
    const int folds = int(width * 1.6f);
    return surface(
        folds * 4, 1,
        [=](float u, float v) { return Vec3((u - 0.5f) * width, (1 - v) * height, 0.16f * wave(u * folds, 1)); },
        color);
}

/// Its screen, 4:3, fills the width of the shot "campos_end".
void television(Model& m) {
    constexpr float kWidth = 5.5f, kHeight = 4.125f;
    // Tied to the shot "campos_end", which stands 11.06 in front of this plane. Moving the screen,
    // or resizing it, without the camera breaks the fit.
    const Vec3 centre{0, 5.05f, 2};
    const Shape aerial =
        rod({0.1f, 2.3f, 0.5f}, {1, 3.4f, 0.5f}, 0.04f, kStone) + sphere(0.16f, kPink, 8).at(1, 3.4f, 0.5f);
    // Built around the origin and then moved to the centre as a whole; only the legs, outside the
    // brackets, are given in the set's own coordinates. The case begins 0.03 behind the screen,
    // and the legs end inside it.
    m += (box({kWidth + 0.55f, kHeight + 0.7f, 0.8f}, kCoral, 0.25f, 2).at(0, -0.06f, 0.43f) + aerial.pair() +
          sphere(0.08f, kSun, 8).at(-0.3f, -2.26f, 0).row(3, {0.3f, 0, 0}) + quad(kWidth, kHeight, kPaper).unlit())
             .at(centre) +
         rod({1.2f, 3, 2.5f}, {1.9f, 0, 2.5f}, 0.14f, kWood, 8).pair();
    // Set 0.03 in front of the paper screen so that pictures hung here aren't hidden by it or
    // flicker against it.
    Node& screen = m.child("TV_helper", centre - Vec3(0, 0, 0.03f));
    screen.child("TVLogo") += picture("films/tv_logo", kWidth, kHeight);
    screen.child("TVScreen");
    screen.child("TVScreenPic");
    screen.child("kivetito_2");
    // Opposite corners of the picture, relative to the helper: (-2.75, 2.0625) and (2.75,
    // -2.0625). They follow the screen's size.
    screen.child("poolplanelefttop", {-kWidth / 2, kHeight / 2, 0});
    screen.child("poolplanerightbottom", {kWidth / 2, -kHeight / 2, 0});
    shot(m, "campos_end", {0, 3.75f, -9.06f}, {0, 3.75f, 2});
}

void studio(Model& m) {
    constexpr Color kWall = 0x6B55D6;
    television(m);
    // The stage's top is at -0.51 + 0.5 = -0.01, with the rug just above it at 0, so marks with y
    // 0 stand on the rug. The floor around is half a unit lower. Squeezing the depth to 0.7 makes
    // the round stage an oval.
    m += quad(22, 16, kWall, 2).gradient(kWall.lighter(0.35f), kWall.darker(0.25f)).at(0, 7, 3.6f).unlit() +
         ground(22, 22, kWall.darker(0.35f)).at(0, -0.5f, -6) +
         (cylinder(5, 0.5f, kWater, 32, 0.08f).at(0, -0.51f, 0) + kit::rug(4.7f, 0xFFD98A, kPaper))
             .size(1, 1, 0.7f)
             .at(0, 0, 1);
    // Eleven bulbs, 12 degrees apart, follow the front rim of the oval. The radii are those of the
    // stage plus a little: 5.02 across, and about 0.7 of that in depth.
    for (int i = -5; i <= 5; ++i)
        m += sphere(0.12f, kSun, 6).unlit().at(5.02f * sinDeg(i * 12.f), -0.24f, 1 - 3.52f * cosDeg(i * 12.f));
    // Six columns by five rows, each star shifted at random within its cell. The integer division
    // has to come before the multiplication: star 13 is in column 1 and row 2, so it starts from x
    // -2.9 and y 5.4. The offsets 50 and 90 keep the seeds for size, x and y from overlapping.
    for (int i = 0; i < 30; ++i)
        m += flat(star(scatter(i, 0.14f, 0.3f)), i % 3 ? kSun : kWhite)
                 .unlit()
                 .at(i % 6 * 1.7f - 4.6f + scatter(i + 50, 0, 0.9f), 0.8f + i / 6 * 2.3f + scatter(i + 90, 0, 1.2f),
                     3.5f);
    m += curtain(4, 14, kRed).at(5.7f, -0.5f, 2.6f).pair() + curtain(14, 3, kRed.darker(0.1f)).at(0, 10, 2.2f) +
         kit::bunting({-4.5f, 9.8f, 1.9f}, {4.5f, 9.8f, 1.9f}, 0.9f);
    m += (cylinder(0.45f, 1, kPaper, 10, 0.05f) + trophy().at(0, 1, 0)).at(3.3f, 0, 1.7f).pair();
    // Sunk 0.4 below the floor, so the onlookers hide less of the stage. The two rows are separate
    // nodes because the bobbing below addresses them by name, each with its own delay.
    m.child("audience_a", {0, -0.9f, -4.3f}, {0, 180, 0}) += kit::crowd(6, 2);
    m.child("audience_b", {0.3f, -0.9f, -5.7f}, {0, 180, 0}) += kit::crowd(5, 11);
    m.loop("ambient", 2).motion(bobbing({"audience_a", "audience_b"}, 2));

    mark(m, "coach_pos", {1.55f, 0, 0.6f});
    mark(m, "boy1", {-1.45f, 0, 0.4f});
    mark(m, "dog1", {0, 0, 0.3f}).size(0.85f);
    mark(m, "wings", {-5, 0, 1});
    m.child("overhead", {0, 3, 0});
    m.child("book_show", {0, 4.85f, 0.6f}, {0, 0, 3}).size(3.6f);
    // Within the television's case, which spans z 2.03 to 2.83, so a book this small is out of
    // sight. From here to "book_show" it grows eighteenfold and comes out in front of the screen,
    // where it is about 3.7 tall.
    m.child("book_hidden", {0, 5, 2.4f}, {0, 0, -120}).size(0.2f);
    shot(m, "cam_wide", {0, 4.6f, -15.5f}, {0, 3.9f, 2});
    shot(m, "cam_cast", {0.5f, 3.2f, -8.8f}, {0, 3, 0.5f});
    shot(m, "cam_book", {0, 3.6f, -9.6f}, {0, 3.55f, 2});
}

Shape gear(float radius, Color color) {
    // The turn lays the cylinder's axis along z with its thickness towards -z, hence the negative
    // depths of hub and teeth. The teeth are centred at 1.08 of the radius and reach 1.28 of it;
    // leave that room when placing gears side by side.
    return cylinder(radius, 0.16f, color, 14).turn(-90, 0, 0) + sphere(radius * 0.25f, kPaper, 8).at(0, 0, -0.14f) +
           box({radius * 0.34f, radius * 0.4f, 0.15f}, color).at(0, radius * 1.08f, -0.08f).ring(8, {0, 0, 1});
}

void botRoom(Model& m) {
    m += kit::room({11, 11, 16}, 0xBFE9E2).at(0, 0, -4) + kit::rug(2.9f, kWater).at(0, 0, -0.3f) +
         kit::bookcase(2, 4, 3).at(-3, 0, 3.5f) + kit::bookcase(2, 4, 8).at(3, 0, 3.5f) +
         kit::window(1.6f, 1.6f).at(-2.7f, 5.2f, 3.9f) + kit::bunting({-5, 7.7f, 3.6f}, {5, 7.7f, 3.6f}, 0.7f);
    // The machine that feeds the bot
    m += box({3.2f, 3.9f, 1}, kViolet, 0.25f, 2).at(0, 1.95f, 3.4f) +
         box({2.4f, 0.7f, 0.1f}, kInk, 0.04f).at(0, 3.3f, 2.88f) +
         tube(curve({{0.9f, 3.8f, 3.4f},
                     {0.9f, 4.7f, 3.4f},
                     {1.6f, 5.1f, 3.5f},
                     {3, 5.1f, 3.6f},
                     {3.5f, 6, 3.6f},
                     {3.5f, 11, 3.6f}}),
              0.22f, kCoral, 8);
    // The lamps' centres lie 0.01 in front of the panel, whose face is at 2.83, so about half of
    // each shows.
    for (int i = 0; i < 5; ++i) m += sphere(0.16f, festive(i), 8).unlit().at(0.45f * (i - 2), 3.3f, 2.82f);
    m.child("gear_a", {-0.6f, 4.75f, 3.8f}) += gear(0.7f, kSun);
    m.child("gear_b", {0.45f, 5.7f, 3.8f}) += gear(0.52f, kPink);
    m.child("gear_c", {1.55f, 6.15f, 3.8f}) += gear(0.42f, kGo);
    // Over 6 s the gears turn 360, -360 and 720 degrees, so the loop closes without a jump.
    // Neighbours turn in opposite directions.
    m.loop("ambient", 6).motion([](float t) {
        return turn("gear_a", {0, 0, 60 * t}) + turn("gear_b", {0, 0, -60 * t}) + turn("gear_c", {0, 0, 120 * t});
    });
    for (int i = 0; i < 3; ++i) {
        // Blocks take the even festive colours and the pots below the odd ones. The middle one of
        // each three stands 0.3 farther back.
        m += kit::toyBlock(festive(i * 2)).turn(0, 25.f * i, 0).at(-2.1f + 0.55f * i, 0, -3.6f + 0.3f * (i % 2));
        m += (cylinder(0.22f, 0.38f, kPaper, 10) + dome({0.2f, 0.08f, 0.2f}, festive(i * 2 + 1), 10).at(0, 0.38f, 0) +
              cylinder(0.225f, 0.16f, festive(i * 2 + 1), 10).at(0, 0.1f, 0))
                 .at(1.1f + 0.52f * i, 0, -3.5f + 0.3f * (i % 2));
    }

    Node& easel = m.child("easel", {-0.85f, 0, 1.9f}).hidden();
    easel += rod({0.2f, 4, 0.1f}, {0.9f, 0, 0.1f}, 0.06f, kWood).pair() +
             box({2.1f, 0.1f, 0.3f}, kWood).at(0, 2.25f, 0) + box({1.9f, 1.45f, 0.06f}, kPaper).unlit().at(0, 3.02f, 0);
    // The paper's place is 0.02 in front of the board, whose face is at -0.03, and is a child of
    // the easel so that it goes wherever the easel does.
    easel.child("easel_paper", {0, 3.02f, -0.05f});

    // The screen that the bot lowers from its roller for a film, 4:3, nearly the width of the shot "cam_screen"; rolled
    // up, it is hidden.
    constexpr float kSheetWidth = 6.6f, kSheetHeight = 4.95f;
    const Vec3 roller{0, 8.9f, 2.6f};
    m += rod(roller - Vec3(kSheetWidth / 2 + 0.3f, 0, 0), roller + Vec3(kSheetWidth / 2 + 0.3f, 0, 0), 0.2f, kCoral,
             10) +
         sphere(0.24f, kSun, 8).at(roller + Vec3(kSheetWidth / 2 + 0.35f, 0, 0)).pair();
    // The offset is the roller's radius, so the sheet hangs from its lower edge. This outer node
    // only holds the place; the scaling is left to the sheet.
    Node& lowered = m.child("screen_down", roller - Vec3(0, 0.2f, 0));
    Node& sheet = lowered.child("screen").hidden();
    // The sheet's shapes hang down from y 0, so scaling in y rolls it up towards the roller: at
    // 0.02 its 4.95 are about 0.1 high. To show it in full, the scale has to grow fiftyfold and
    // the node must be made visible.
    sheet.scale = {1, 0.02f, 1};
    // The dark sheet is 0.24 larger and 0.01 farther back, which leaves an edge of 0.12 around the
    // white one.
    sheet += quad(kSheetWidth + 0.24f, kSheetHeight + 0.24f, kInk).at(0, -kSheetHeight / 2, 0.01f).unlit() +
             quad(kSheetWidth, kSheetHeight, kPaper).at(0, -kSheetHeight / 2, 0).unlit() +
             rod({-kSheetWidth / 2 - 0.15f, -kSheetHeight - 0.12f, 0},
                 {kSheetWidth / 2 + 0.15f, -kSheetHeight - 0.12f, 0}, 0.08f, kViolet, 8);
    // As children of the sheet these are squeezed with it, so they match the picture's middle and
    // corners in the room only when it is fully down.
    sheet.child("kivetito_2", {0, -kSheetHeight / 2, 0});
    sheet.child("poolplanelefttop", {-kSheetWidth / 2, 0, 0});
    sheet.child("poolplanerightbottom", {kSheetWidth / 2, -kSheetHeight, 0});

    mark(m, "bot_pos", {0, 0, 1.2f}).size(1.15f);
    mark(m, "bot_aside", {1.15f, 0, 1.2f}).size(1.15f);
    // Straight above "bot_aside", with the same x, z and size, so between the two the bot moves
    // only up or down.
    mark(m, "bot_above", {1.15f, 9, 1.2f}).size(1.15f);
    mark(m, "pux_pos", {-1.35f, 0, -0.7f}, 28);
    mark(m, "dogposition", {1.3f, 0, -1.1f}, 25).size(0.8f);
    // Three stations of a printed book on its way to the camera: it lies flat at 0.4 of its size,
    // tilts to 55 degrees at 0.65, and at "book_show" stands upright at 2.
    m.child("slot", {0, 0.85f, 1.2f}, {90, 0, 0}).size(0.4f);
    m.child("printed", {0, 0.85f, 0.2f}, {55, 0, 0}).size(0.65f);
    m.child("book_show", {0, 3.95f, -1.2f}, {0, 0, 3}).size(2);
    shot(m, "cam_wide", {0, 3.8f, -11.2f}, {0, 2.7f, 1});
    shot(m, "cam_near", {0, 3, -8.8f}, {0, 2.3f, 1});
    shot(m, "cam_easel", {-0.85f, 3, -2.6f}, {-0.85f, 2.9f, 1.9f});
    // The sheet is 13.6 away. With the lens that fits 5.5 at 11.06 the view is 5.5 * 13.6 / 11.06,
    // about 6.76 wide: a little more than the 6.6 of the picture, but less than the 6.84 of its
    // dark edge.
    shot(m, "cam_screen", {0, 4.5f, -11}, {0, 4.5f, 2.6f});
}

void addStands(Model& m, Node& stadium) {
    std::vector<std::string> rows;
    for (int row = 0; row < 4; ++row) {
        // The steps match the tread of 1.8 and the riser of 1.3, so each row begins where the one
        // below ends: radius 11 at height 1.2, then 12.8 at 2.5. The lowest riser ends at -0.1,
        // just under the lawn.
        const float radius = 11 + 1.8f * row, height = 1.2f + 1.3f * row;
        const Color color = row % 2 ? kWater : kBlue;
        stadium += lathe({{radius + 1.8f, height}, {radius, height}, {radius, height - 1.3f}}, color, 36).twoSided();
        rows.push_back("row" + std::to_string(row));
        Node& people = stadium.child(rows.back());
        // Moved out first and turned afterwards, so the turn swings each figure around the
        // stadium's middle; the other order would spin it on the spot. Odd rows are shifted by
        // half a step of 6.6 degrees to fill the gaps, and neighbours alternate between arms up
        // and arms down. Only the arc opposite the cameras is filled.
        for (int i = -5; i <= 5; ++i)
            people += kit::crowdPux(row * 13 + i + 5, (i + row) % 2 == 0)
                          .at(0, height, radius + 0.8f)
                          .turn(0, (i + row % 2 * 0.5f) * 6.6f, 0);
    }
    // The wall stands at the back edge of the top row, 16.4 + 1.8 = 18.2, and starts just below
    // that row's height of 5.1.
    stadium += lathe({{18.2f, 7}, {18.2f, 5}}, kPaper, 36).twoSided();
    for (int i = -4; i <= 4; ++i)
        stadium += (rod({0, 7, 0}, {0, 10, 0}, 0.07f, kWhite) +
                    flat({{0, 8.8f}, {1.6f, 9.4f}, {0, 10}}, festive(i)).twoSided())
                       .at(0, 0, 18.2f)
                       .turn(0, i * 10.f, 0);

    // A light turns speed * 36 / 360 times in the loop, so each speed must be a multiple of 10: 80
    // gives 8 turns and 150 gives 15. Speeds and places are matched by index.
    constexpr float kDegreesPerSecond[] = {180, 80, 100, 120, 150, 140};
    const Vec3 places[] = {{0, 4.6f, 6},        {-2.9f, 1.8f, 5.6f}, {2.9f, 1.8f, 5.2f},
                           {-2.4f, 6.6f, 5.7f}, {2.5f, 6.8f, 5.4f},  {0, 4.6f, 5}};
    Node& lights = m.child("effektGomb").hidden();
    lights += quad(40, 40, kViolet, 2).gradient(kPink, kViolet.darker(0.3f)).unlit().at(0, 4, 7);
    // Light 0, the large star, and light 5 share x and y; the smaller one is a unit nearer and so
    // shows in front of it.
    for (int i = 0; i < 6; ++i)
        lights.child("light" + std::to_string(i), places[i]) +=
            flat(star(i == 0 ? 3.2f : 1.3f, i == 0 ? 8 : 5), i == 0   ? kPink.lighter()
                                                             : i == 5 ? kSun
                                                                      : festive(i))
                .unlit();
    // In 36 s each light makes a whole number of turns.
    m.loop("ambient", 36).motion(bobbing(rows, 1.2f)).motion([=](float t) {
        Pose pose;
        // The names must be those given to the nodes above.
        for (int i = 0; i < 6; ++i) pose += turn("light" + std::to_string(i), {0, 0, kDegreesPerSecond[i] * t});
        return pose;
    });
}

void stadium(Model& m) {
    Node& ground = m.child("stadion");
    // Thin layers over the lawn: the track at 0.02 and its white line at 0.03. The track ends at
    // radius 11, where the first row of the stands rises.
    ground += kit::lawn(30) + lathe({{11, 0.02f}, {7.6f, 0.02f}}, kCoral, 36) +
              lathe({{9.4f, 0.03f}, {9.25f, 0.03f}}, kWhite, 36) + kit::cloud(1).size(2).at(-9, 19, 45) +
              kit::cloud(2).size(2.4f).at(10, 24, 48) + ribbon({{0, 0.03f, -14}, {0, 0.03f, -2}}, 2, kRed) +
              balloons(0).at(-3.2f, 0.4f, 2) + balloons(1).at(3.2f, 0.4f, 2) +
              kit::bunting({-5, 6.6f, 4}, {5, 6.6f, 4}, 0.9f) + rod({5, 0, 4}, {5, 6.7f, 4}, 0.09f, kPaper).pair();
    addStands(m, ground);
    // The platform's top is at -0.1 + 0.3 = 0.2 and the podium's at 0.2 + 0.7 = 0.9. The heights
    // of the marks below repeat these numbers and have to change with them.
    m += cylinder(3.7f, 0.3f, kViolet, 32, 0.08f).at(0, -0.1f, 0.4f) +
         kit::rug(3.4f, 0xFFD98A, kPaper).at(0, 0.2f, 0.4f) +
         cylinder(0.85f, 0.7f, kWater, 20, 0.06f).at(-0.5f, 0.2f, 0.6f) +
         thickStar(0.26f, kSun).at(-0.5f, 0.56f, -0.27f);

    const Shape tail = extrude({{0, 0}, {0.1f, -0.78f}, {0.24f, -0.62f}, {0.42f, -0.7f}, {0.28f, 0}}, 0.02f, kBlue);
    // Kept 30 up, far above what the shots aim at. The tails lie behind the rosette and the
    // picture in front, towards -z; its slot is named so that the picture can be addressed.
    m.child("XXkokarda2", {0, 30, 0}).size(2) +=
        extrude(star(0.52f, 16, 0.84f), 0.05f, kRed) + tail.pair().at(0, 0, 0.04f) +
        picture("cup_kokarda_lvl1", 0.78f, 0.78f).at(0, 0, -0.04f).slot("face");
    // The half turn brings the rosette's picture from -z to +z, the way a figure itself faces.
    m.child("ribbon_worn", {0, 0.2f, 0.37f}, {0, 180, 0}).size(0.4f);
    m.child("overhead", {0, 4.75f, 0}).size(1.9f);
    mark(m, "coach_pos", {1.35f, 0.2f, 0.2f}, 22);
    mark(m, "tunnel", {-6.5f, 0.2f, -0.6f});
    mark(m, "dummy_forPux", {-0.95f, 0.2f, -0.9f});
    mark(m, "podium", {-0.5f, 0.9f, 0.6f}, 5);
    shot(m, "cam_far", {-3, 9, -13}, {1, 2, 6});
    shot(m, "cam_wide", {0, 3.6f, -10.5f}, {0, 3, 2});
    shot(m, "cam_coach", {0.2f, 2.2f, -7.9f}, {0.1f, 2.1f, 0});
    shot(m, "cam_stage", {0, 2.7f, -8}, {0.2f, 2.5f, 0});
    shot(m, "cam_crowd", {2, 5, -9}, {-1, 4, 10});
    shot(m, "cam_ribbon", {0, 3, -8.8f}, {0.2f, 3.1f, 0});
    shot(m, "cam_pux", {-0.5f, 2.3f, -4.6f}, {-0.5f, 2.1f, 0.6f});
}

} // namespace

BLORVY_MODELS {
    define("films/yard", yard);
    define("films/studio", studio);
    define("films/botroom", botRoom);
    define("films/stadium", stadium);
}

} // namespace blorvy::models
