/*
 * Draws a human figure or the pux as SVG text from tables of kinds, builds and poses. drawPerson
 * turns an item and its stance into an appearance and a pose, and gives both to a Body, which
 * draws back to front and grows a bounding box as it goes; for a figure neither seated nor lying,
 * that box decides where the ground is. When a hand must reach a point, a first Body is drawn to
 * learn the placement, armReaching derives the arm's angles, and a second Body makes the result.
 * Body coordinates start at the middle of the hips, y downwards, the front towards positive x.
 */
#include "bake/composer/people.h"

#include "bake/composer/colour.h"
#include "bake/composer/heads.h"
#include "bake/text.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace blorvy::bake {

namespace {

// The default look behind one name. `build` has to be a key of kBuilds, where Body looks it up
// with at(), and `looks` is split into words that appearanceOf sorts into skin, hair, legwear and
// extras. `scale` is applied to the finished figure, so two adults of different size keep the same
// proportions.
struct KindOfPerson {
    const char* build;
    const char* looks;
    const char* colour;
    const char* hat = "";
    double scale = 1;
};

const std::map<std::string, KindOfPerson> kKinds = {
    {"boy", {"child", "fair short brownhair shorts", "blue"}},
    {"girl", {"child", "tan pigtails blackhair dress", "pink"}},
    {"baby", {"baby", "fair tuft brownhair shorts", "yellow"}},
    {"mom", {"adult", "fair long brownhair dress", "purple", "", 0.97}},
    {"dad", {"adult", "fair short brownhair pants", "green"}},
    {"man", {"adult", "dark short blackhair pants", "orange"}},
    {"woman", {"adult", "tan bob blackhair dress", "teal", "", 0.97}},
    {"grandma", {"adult", "fair bun grayhair dress glasses", "pink", "", 0.92}},
    {"grandpa", {"adult", "fair bald grayhair pants glasses beard", "brown", "", 0.97}},
    {"king", {"adult", "tan short brownhair robe beard cape", "purple", "crown"}},
    {"queen", {"adult", "dark bun blackhair robe cape ermine sceptre", "purple", "crown", 0.97}},
    {"prince", {"child", "dark curly blackhair pants cape", "blue", "tiara"}},
    {"princess", {"child", "fair long redhair robe", "pink", "tiara"}},
    {"teacher", {"adult", "dark bun blackhair dress glasses", "orange", "", 0.97}},
    {"doctor", {"adult", "tan ponytail blackhair pants stethoscope", "white", "", 0.97}},
    {"nurse", {"adult", "fair bun brownhair dress", "teal", "nursecap", 0.97}},
    {"farmer", {"adult", "fair short redhair pants overalls", "red", "straw"}},
    {"cook", {"adult", "tan short blackhair pants apron", "red", "toque"}},
    {"police", {"adult", "deep short blackhair pants badge", "blue", "peaked"}},
    {"pirate", {"adult", "tan short blackhair pants beard patch", "black", "bandana"}},
    {"witch", {"adult", "pale long redhair robe", "black", "pointed", 0.95}},
    {"wizard", {"adult", "fair long grayhair robe beard", "blue", "pointed"}},
    {"clown", {"adult", "pale curly redhair pants rednose buttons", "yellow"}},
    {"elf", {"child", "pale short blond shorts buttons", "green", "elfcap", 0.75}},
    {"giant", {"adult", "tan spiky redhair shorts beard", "brown", "", 1.55}},
    {"pux", {"pux", "shorts", "orange"}},
};

const std::map<std::string, std::string> kSkins = {
    {"pale", "#ffe0cc"}, {"fair", "#ffcfae"}, {"tan", "#e3a877"}, {"dark", "#b47850"}, {"deep", "#8a5638"}};
const std::map<std::string, std::string> kHairColours = {{"blackhair", "#35293f"},
                                                         {"brownhair", "#7d4a2d"},
                                                         {"blond", "#f5c04a"},
                                                         {"redhair", "#e5652e"},
                                                         {"grayhair", "#c2bfcc"}};
const std::set<std::string> kLegwear = {"pants", "shorts", "dress", "robe"};
// Consulted by isLook alone: appearanceOf takes a word that it can't place elsewhere as an extra
// without checking it here. That is how a kind can wear `sceptre` or `ermine`, which are not in
// this set.
const std::set<std::string> kExtras = {"glasses", "beard", "cape",    "stethoscope", "overalls", "apron", "badge",
                                       "rednose", "patch", "buttons", "vest",        "belt",     "hood"};

constexpr const char* kTrousers = "#44518f";
constexpr const char* kShoes = "#5a3d5c";

// Lengths in drawing units, before the kind's scale. `leg` and `arm` are for the whole limb, which
// bends in the middle: an adult's arm of 39 has two halves of 19.5.
struct Build {
    double leg;
    double torso;
    double halfWidth;
    double arm;
    double limb; ///< thickness
    double headScale;
};

const std::map<std::string, Build> kBuilds = {{"baby", {13, 20, 11, 17, 7, 0.85}},
                                              {"child", {26, 29, 12.5, 29, 7.5, 1}},
                                              {"adult", {47, 43, 15, 39, 8.5, 0.98}},
                                              {"pux", {13, 25, 14, 23, 7.5, 1.05}}};

/// The angles of a limb's two halves, in degrees from straight down towards the front.
struct Limb {
    // Both angles are measured from the vertical; the lower one is not relative to the upper. The
    // front arm of `run`, 55 and 135, goes forwards and down to the elbow, then forwards and up to
    // the hand.
    double upper;
    double lower;
};

struct Pose {
    Limb frontArm;
    Limb backArm;
    Limb frontLeg;
    Limb backLeg;
    double lean = 0; ///< clockwise
    // How far the lowest point hangs above the ground, 22 for a jump. It has no effect on a figure
    // that is seated or lying.
    double lift = 0;
};

// The keys are the words that isPose accepts. drawPerson also asks for `stand`, `sit`, `sleep` and
// `hold` by name, so those entries have to stay. A pose that bends the front leg to 75 degrees or
// more gets the short hem of a sitting figure.
const std::map<std::string, Pose> kPoses = {
    {"stand", {{20, 10}, {-20, -10}, {3, 0}, {-3, 0}}},
    {"walk", {{30, 50}, {-32, -15}, {24, 10}, {-14, -32}, 2}},
    {"run", {{55, 135}, {-70, -5}, {68, 5}, {-22, -85}, 11, 4}},
    {"sit", {{25, 55}, {-24, -12}, {100, 80}, {86, 90}}},
    {"jump", {{104, 128}, {-104, -128}, {50, -20}, {-20, -70}, 0, 22}},
    {"wave", {{92, 140}, {-20, -10}, {4, 0}, {-4, 0}}},
    {"sleep", {{8, 0}, {-8, 0}, {0, 0}, {0, 0}, -90}},
    {"hold", {{50, 95}, {-20, -10}, {3, 0}, {-3, 0}}},
    {"point", {{88, 98}, {-42, 25}, {6, 0}, {-4, 0}}},
    {"cheer", {{106, 134}, {-106, -134}, {10, 4}, {-10, -4}}},
    {"kick", {{70, 100}, {-65, -40}, {62, 75}, {-10, -10}, -10}},
    {"fall", {{95, 125}, {-95, -125}, {55, 25}, {20, -10}, -48, 3}},
    {"swim", {{110, 135}, {-60, -30}, {10, -5}, {-12, -30}, 62}},
    {"think", {{35, -150}, {-42, 25}, {3, 0}, {-3, 0}}},
    {"eat", {{90, -168}, {-24, -10}, {3, 0}, {-3, 0}}},
    {"tap", {{84, 60}, {-20, -10}, {5, 0}, {-4, 0}, 5}},
    {"grab", {{98, 100}, {80, 92}, {16, 2}, {-14, -4}, 12}},
    {"climb", {{160, 172}, {140, 168}, {72, -8}, {8, 0}}},
    {"dig", {{30, 55}, {22, 45}, {16, 0}, {-16, 0}, 22}},
    // Bent at the hips, the legs straight, a hand at the waist and the other behind the back.
    {"bow", {{30, 100}, {-70, -40}, {40, 40}, {36, 40}, 42}},
    // On one foot, the arms out wide.
    {"spin", {{96, 104}, {-96, -104}, {4, 0}, {-40, 20}}},
};

/// How the legs stand and the body leans for a relation to another thing; the arms reach for it.
const std::map<std::string, Pose> kActionPoses = {
    {"lift", {{120, 150}, {110, 150}, {8, 0}, {-10, 0}, -4}}, {"carry", {{60, 100}, {50, 100}, {5, 0}, {-8, 0}, -4}},
    {"hug", {{80, 100}, {70, 100}, {6, 0}, {-6, 0}, 4}},      {"pat", {{80, 110}, {-20, -10}, {6, 0}, {-6, 0}, 6}},
    {"pull", {{85, 90}, {80, 90}, {34, 18}, {-18, -2}, -16}}, {"push", {{80, 95}, {75, 95}, {22, 4}, {-38, -26}, 24}},
};

/// Poses of the arms alone, which a seated figure keeps with its legs bent.
const std::set<std::string> kArmPoses = {"hold", "point", "wave", "think", "eat", "tap", "grab", "cheer"};

// The kind's words come first and the item's after them, so for skin, hair and legwear the item
// has the last say, while extras only add up. A king described as `dark blond` loses the tan skin
// and brown hair but keeps the beard and cape.
Appearance appearanceOf(const Item& item, const KindOfPerson& kind) {
    Appearance look{
        .build = kind.build, .colour = item.colour.empty() ? namedColour(kind.colour) : item.colour, .hat = kind.hat};
    std::vector<std::string> words = splitWords(kind.looks);
    words.insert(words.end(), item.looks.begin(), item.looks.end());
    for (const std::string& word : words) {
        if (kSkins.contains(word))
            look.skin = kSkins.at(word);
        else if (kHairColours.contains(word))
            look.hairColour = kHairColours.at(word);
        else if (kLegwear.contains(word))
            look.legwear = word;
        else if (isHairStyle(word))
            look.hair = word;
        else
            look.extras.insert(word);
    }
    // A hood takes the place of the kind's hat, so a hooded king wears no crown.
    if (look.extras.contains("hood")) look.hat = "hood";
    // Done after the loop, so the pux takes its colour all over even if a word has chosen a skin.
    if (look.build == "pux") look.skin = look.colour;
    return look;
}

/// Draws a jointed body around the middle of its hips, and keeps track of how far it reaches.
class Body {
public:
    // Keeps a reference to the appearance, which must outlive the Body, but copies the pose, so
    // later changes to the caller's pose don't show. A build without an entry in kBuilds throws.
    Body(const Appearance& look, const Pose& pose, bool armOver = false)
        : mLook(look), mBuild(kBuilds.at(look.build)), mPose(pose), mArmOver(armOver) {}

    /// The angles that bring a hand to a point of the figure as the last `draw` placed it, or as near as it reaches.
    Limb armReaching(int side, Point target) const {
        // Undoes what `draw` did to place the figure, in reverse: first add the shift back, then
        // turn by the opposite of the lean. The target is then in the same upright coordinates as
        // the shoulder. Before a `draw`, mMiddle and mGround are still 0 and the answer would be
        // off.
        const double turn = -mPose.lean * std::numbers::pi / 180;
        const Point body{target.x + mMiddle, target.y + mGround};
        const Point to{body.x * std::cos(turn) - body.y * std::sin(turn),
                       body.x * std::sin(turn) + body.y * std::cos(turn)};
        const Point shoulder{side * (mBuild.halfWidth - 3), -mBuild.torso + 7};
        const double half = armLength() / 2, dx = to.x - shoulder.x, dy = to.y - shoulder.y;
        // The two halves and the line to the hand form a triangle with two equal sides. The clamp
        // keeps the ratio passed to acos between 0.35 and 0.98, so it is defined for a target that
        // is too far or right at the shoulder, and the arm keeps a slight bend even at full reach.
        const double distance = std::clamp(std::hypot(dx, dy), half * 0.7, half * 1.96);
        const double toward = std::atan2(dx, dy) * 180 / std::numbers::pi;
        // The angle at the shoulder between the upper arm and the line to the hand. With halves of
        // 19.5 and a target 19.5 straight ahead, the ratio is 0.5 and the bend 60 degrees;
        // `toward` is 90, so the upper arm points at 30 and the forearm at 150.
        const double bend = std::acos(distance / (2 * half)) * 180 / std::numbers::pi;
        // The elbow hangs below the line from the shoulder to the hand.
        const double upper = toward - std::copysign(bend, toward);
        const Point elbow = along(shoulder, upper, half);
        const Point hand = along(shoulder, toward, distance);
        return {upper, std::atan2(hand.x - elbow.x, hand.y - elbow.y) * 180 / std::numbers::pi};
    }

    /// Arms that reach higher than the top of the head, as the head is large beside them; they stretch that far.
    void reachOverHead() {
        // The hand must rise from the shoulder, which sits 7 below the top of the torso, past the
        // head, whose height above the torso is the bracketed term; 13 covers those 7 and leaves 6
        // to spare. The 0.98 matches the limit in armReaching, which stops at 1.96 halves. The
        // scale stays at 1 or more, so arms don't shrink. Call it before `draw` and armReaching,
        // as both use the length.
        mArmScale = std::max(1.0, ((2 * kHeadRadius - 3) * mBuild.headScale + 13) / (mBuild.arm * 0.98));
    }

    /// `lying` on something, or on the ground, rather than tucked into a bed.
    Figure draw(const Head& head, bool seated, bool lying = false) {
        // The box is not cleared here, so a second `draw` on the same Body would start from the
        // extent of the first. That is why drawPerson makes a new Body for its second drawing.
        const Point neck{0, -mBuild.torso - (kHeadRadius - 3) * mBuild.headScale};
        const auto atHead = [&](const std::string& elements) {
            return transformed(elements, neck.x, neck.y, mBuild.headScale);
        };
        // One statement each, because drawing a limb also notes where it ends.
        std::string elements = atHead(head.behindBody) + cape();
        elements += leg(-1, mPose.backLeg);
        elements += leg(1, mPose.frontLeg);
        elements += arm(-1, mPose.backArm);
        // A forearm that points up and backwards, as in `think` with -150 and `eat` with -168,
        // ends in front of the face, so that arm is drawn after the head. Otherwise the torso and
        // face cover it.
        const bool handAtChin = mPose.frontArm.lower < -90;
        const std::string frontArm = arm(1, mPose.frontArm);
        // With the arm over, the whole front arm leaves the figure's own shapes and becomes the
        // grip, which is handed out separately. In the other case `arm` has already put just the
        // fist and the end of the forearm there.
        if (mArmOver)
            elements += torso() + trimmings() + atHead(head.face), mGrip = frontArm;
        else
            elements += handAtChin ? torso() + trimmings() + atHead(head.face) + frontArm
                                   : frontArm + torso() + trimmings() + atHead(head.face);
        // The head comes from outside this class and notes no extent itself, so its circle and the
        // hair and height beyond it are added to the box here. This has to happen before the
        // ground is read from the box.
        reach(neck, (kHeadRadius + 5) * mBuild.headScale);
        // Pigtails and a ponytail stand out past the head.
        for (const int side : {-1, 1}) reach({neck.x + side * head.width * mBuild.headScale, neck.y}, 2);
        reach({0, neck.y - head.height * mBuild.headScale + 4}, 4);
        reach({0, -3}, mBuild.limb);

        // One who lies rests the side of the body on what is under it, as far down as the head reaches past it: the
        // head is wider than the body, and the hands and hair reach further still.
        const double side = mBuild.halfWidth + (kHeadRadius * mBuild.headScale - mBuild.halfWidth) * 0.5;
        // The y that becomes 0 in the finished figure. Seated, it is just under the hips, whatever
        // the legs do; otherwise it is the lowest point drawn, pushed further down by the lift, so
        // that a jumping figure ends 22 above 0.
        const double ground = mGround = seated ? 3 : lying ? side : mBox.y + mBox.height + mPose.lift;
        // A body tilted by more than 45 degrees extends far to one side of its hips, so it is
        // centred on its box instead. This holds for `sleep`, `swim` and `fall`, but not for `bow`
        // at 42.
        const double middle = mMiddle = std::abs(mPose.lean) > 45 ? mBox.x + mBox.width / 2 : 0;
        // Must stay the same mapping as the transform in `posed`: turn first, then shift.
        // Otherwise the hands and feet reported in the figure would no longer lie on the drawn
        // ones.
        const auto placed = [&](Point p) { return Point{leaned(p).x - middle, leaned(p).y - ground}; };
        const auto posed = [&](const std::string& shapes) {
            return fmt::format(
                R"svg(<g stroke-linecap="round" stroke-linejoin="round" transform="translate({:.1f} {:.1f}) rotate({})">{}</g>)svg",
                -middle, -ground, mPose.lean, shapes);
        };
        Figure figure;
        figure.front = posed(elements);
        figure.grip = posed(mGrip);
        figure.box = {mBox.x - middle, mBox.y - ground, mBox.width, mBox.height};
        figure.headWidth = 2 * kHeadRadius * mBuild.headScale;
        // The offset is subtracted after the turn, so this point is straight above the centre of
        // the head even when the figure lies down.
        figure.head = figure.top = {placed(neck).x, placed(neck).y - (kHeadRadius + 3) * mBuild.headScale};
        figure.hand = placed(mHand);
        figure.backHand = placed(mBackHand);
        figure.feet = {placed(mFeet[0]), placed(mFeet[1])};
        figure.facing = 1;
        return figure;
    }

private:
    // Angle 0 goes down, 90 to the front and 180 up, hence the sine for x and the cosine for y.
    static Point along(Point from, double degrees, double length) {
        const double angle = degrees * std::numbers::pi / 180;
        return {from.x + std::sin(angle) * length, from.y + std::cos(angle) * length};
    }

    static std::string stroke(std::initializer_list<Point> points, const std::string& colour, double width) {
        std::string path;
        for (Point p : points) path += fmt::format("{}{:.1f} {:.1f}", path.empty() ? 'M' : 'L', p.x, p.y);
        return fmt::format(R"(<path d="{}" fill="none" stroke="{}" stroke-width="{:.1f}"/>)", path, colour, width);
    }

    // The same turn as SVG's rotate(), clockwise for positive degrees as y points down. A point
    // 100 above the hips goes to 100 in front of them at a lean of 90, and 100 behind them at the
    // -90 of `sleep`.
    Point leaned(Point p) const {
        const double angle = mPose.lean * std::numbers::pi / 180;
        return {p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle)};
    }

    // Adds a circle to the box as it lies after the lean. Its centre is given in upright
    // coordinates, so callers must not turn it first.
    void reach(Point p, double radius) {
        mBox = united(mBox, {leaned(p).x - radius, leaned(p).y - radius, 2 * radius, 2 * radius});
    }

    double armLength() const { return mBuild.arm * mArmScale; }

    bool isPux() const { return mLook.build == "pux"; }
    bool wearsSkirt() const { return mLook.legwear == "dress" || mLook.legwear == "robe"; }

    // Side -1 is the back leg and 1 the front one. Besides returning the shapes it notes the
    // extent and the foot, both of which `draw` reads later.
    std::string leg(int side, Limb limb) {
        const Point hip{side * mBuild.halfWidth * 0.46, -1};
        const Point knee = along(hip, limb.upper, mBuild.leg / 2), ankle = along(knee, limb.lower, mBuild.leg / 2 - 2);
        // The foot stands at a right angle to the shin: with the shin straight down, the toe lies
        // 5 straight ahead of the ankle.
        const Point toe = along(ankle, limb.lower + 90, 5);
        reach(ankle, 4.2);
        reach(toe, 4.2);
        mFeet[side > 0] = {(ankle.x + toe.x) / 2, (ankle.y + toe.y) / 2};
        std::string elements = stroke({hip, knee, ankle}, shaded(mLook.skin, side < 0 ? -0.04 : 0), mBuild.limb);
        if (isPux()) return elements + stroke({ankle, toe}, shaded(mLook.skin, -0.1), 8.4);
        const std::string cloth = shaded(wearsSkirt() ? mLook.colour : kTrousers, side < 0 ? -0.04 : 0);
        // Long cloth ends 3 short of the ankle, as the shin is half the leg less 2 and the cloth
        // half the leg less 5. Shorts and dresses cover only the first 30 percent of the leg,
        // which is 60 percent of the thigh.
        if (mLook.legwear == "pants" || mLook.legwear == "robe")
            elements += stroke({hip, knee, along(knee, limb.lower, mBuild.leg / 2 - 5)}, cloth, mBuild.limb + 3);
        else
            elements += stroke({hip, along(hip, limb.upper, mBuild.leg * 0.3)}, cloth, mBuild.limb + 4);
        return elements + stroke({ankle, toe}, kShoes, 8.4);
    }

    std::string arm(int side, Limb limb) {
        // armReaching computes its angles from this same shoulder and the same armLength, so a
        // change to either has to be made in both places, or hands will miss their targets.
        const Point shoulder{side * (mBuild.halfWidth - 3), -mBuild.torso + 7};
        const Point elbow = along(shoulder, limb.upper, armLength() / 2),
                    hand = along(elbow, limb.lower, armLength() / 2);
        reach(elbow, 5);
        reach(hand, 5);
        std::string elements =
            stroke({shoulder, elbow, hand}, shaded(mLook.skin, isPux() ? -0.05 : 0), mBuild.limb - 1);
        const std::string sleeve = shaded(mLook.colour, -0.06);
        if (mLook.legwear == "robe")
            elements += stroke({shoulder, elbow, along(elbow, limb.lower, armLength() * 0.3)}, sleeve, mBuild.limb + 2);
        else if (!isPux())
            elements += stroke({shoulder, along(shoulder, limb.upper, armLength() * 0.33)}, sleeve, mBuild.limb + 2);
        const std::string fist =
            fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="4.4" fill="{}"/>)", hand.x, hand.y, mLook.skin);
        if (side > 0 && mLook.extras.contains("sceptre"))
            elements += fmt::format(R"(<path d="M{0:.1f} {1:.1f}V{2:.1f}" stroke="#e8b23a" stroke-width="3.2"/>)"
                                    R"(<circle cx="{0:.1f}" cy="{2:.1f}" r="5" fill="#ffc93c"/>)"
                                    R"(<circle cx="{0:.1f}" cy="{2:.1f}" r="2.4" fill="#f2453d"/>)",
                                    hand.x, hand.y + 10, hand.y - 26);
        if (side < 0) mBackHand = hand;
        if (side > 0 && !mArmOver) {
            mHand = hand;
            // The fingers and the end of the arm close over what the hand holds.
            mGrip = stroke({along(hand, limb.lower + 180, 5), hand}, shaded(mLook.skin, isPux() ? -0.05 : 0),
                           mBuild.limb - 1) +
                    fist;
        }
        if (side > 0 && mArmOver) mHand = hand;
        return elements + fist;
    }

    std::string torso() {
        const double half = mBuild.halfWidth, top = -mBuild.torso;
        if (isPux())
            return fmt::format(
                R"(<ellipse cy="-11" rx="15.5" ry="15" fill="{}"/><ellipse cx="1.5" cy="-9" rx="9.5" ry="10" fill="{}"/>)",
                mLook.skin, shaded(mLook.skin, 0.32));
        // The limit lies below both sitting poses, 100 on the ground and 78 on a seat, and above
        // the 72 of `climb`, which still counts as standing.
        const bool legsDown = mPose.frontLeg.upper < 75;
        // How far the clothes reach below the hips. For an adult with legs of 47 a robe goes down
        // about 36.7 and a dress about 16.9; with the legs forward a skirt stops at 3, since cloth
        // hanging down would leave the thighs.
        const double hem = !wearsSkirt() ? -1 : !legsDown ? 3 : mBuild.leg * (mLook.legwear == "robe" ? 0.78 : 0.36);
        const double flare = wearsSkirt() ? half + 4 + hem * 0.22 : half + 0.5;
        reach({-flare + 3, hem - 3}, 3);
        reach({flare - 3, hem - 3}, 3);
        std::string elements;
        if (!wearsSkirt())
            elements = fmt::format(R"(<rect x="{}" y="-8" width="{}" height="12" rx="5" fill="{}"/>)", -half, 2 * half,
                                   kTrousers);
        elements +=
            fmt::format(R"(<path d="M{0} {1}q0-10 10-10H{2}q10 0 10 10L{3} {4}Q0 {5} {6} {4}z" fill="{7}"/>)",
                        -half + 1, top + 10, half - 11, flare, hem, hem + (wearsSkirt() ? 6 : 2), -flare, mLook.colour);
        if (wearsSkirt()) elements += stroke({{-half, top * 0.36}, {half, top * 0.36}}, shaded(mLook.colour, 0.2), 3);
        return elements + fmt::format(R"(<ellipse cx="1" cy="{}" rx="6" ry="5" fill="{}"/>)", top + 1.5,
                                      shaded(mLook.skin, -0.06));
    }

    std::string cape() {
        if (!mLook.extras.contains("cape")) return "";
        // Uses the same limit as `torso`, so that cape and skirt shorten together when the figure
        // sits.
        const double hem = mPose.frontLeg.upper < 75 ? mBuild.leg * 0.8 : 3, flare = mBuild.halfWidth + 17;
        reach({-flare + 3, hem - 3}, 3);
        return fmt::format(R"(<path d="M-12 {0}H12L{1} {2}H{3}z" fill="#d6334a"/>)", 2 - mBuild.torso, flare - 2, hem,
                           -flare);
    }

    /// Drawn for a torso 40 tall and 30 wide.
    std::string trimmings() const {
        // Being a map, it is drawn in alphabetical order, and later shapes cover earlier ones: a
        // belt goes over an apron, a vest over a belt. Extras without an entry, such as glasses,
        // are passed over.
        static const std::map<std::string, const char*> kTrimmings = {
            {"overalls", R"(<path d="M-9-26H9v12h6.5V2h-31v-16H-9zM-9-38h4v13h-4zM5-38h4v13H5z" fill="#44518f"/>)"},
            {"apron", R"(<path d="M-7-30H8l5 14V14h-25v-30z" fill="#fff"/>)"},
            {"badge", R"(<circle cx="7" cy="-26" r="3.5" fill="#ffc93c"/><path d="M-15-5h30v4h-30z" fill="#2b2650"/>)"},
            {"buttons", R"(<g fill="#f2453d"><circle cx="1" cy="-25" r="3"/><circle cx="1" cy="-13" r="3"/></g>)"},
            {"ermine",
             R"(<path d="M-16-40q16 10 32 0v9q-16 9-32 0z" fill="#fff8e7"/><g fill="#2b2650"><path d="M-10-35l1 4 1-4zM-1-32l1 4 1-4zM8-35l1 4 1-4z"/></g>)"},
            {"vest",
             R"(<path d="M-15-33q0-5 5-5h5l-3 34h-8zM15-33q0-5-5-5H5l3 34h8z" fill="#ff7a2f"/><path d="M-14-18h11M3-18h11" stroke="#f2f2f2" stroke-width="3"/>)"},
            {"belt",
             R"(<path d="M-15.5-6h31v6h-31z" fill="#e0312f" stroke="#7a1420" stroke-width="1.4"/><rect x="-4" y="-7.5" width="9" height="9" rx="1.5" fill="none" stroke="#ffc93c" stroke-width="2.4"/>)"},
            {"stethoscope",
             R"(<path d="M-7-37c-3 20 16 20 15 0M1-22v7" fill="none" stroke="#5b4a8a" stroke-width="2"/><circle cx="1" cy="-13" r="3.2" fill="#29b6e8"/>)"}};
        std::string elements;
        for (const auto& [name, shapes] : kTrimmings)
            if (mLook.extras.contains(name)) elements += shapes;
        // Fits the shapes to the build, separately in each direction: for a baby, 11 / 15 gives
        // 0.73 across and 20 / 40 gives 0.50 down.
        return fmt::format(R"svg(<g transform="scale({:.2f} {:.2f})">{}</g>)svg", mBuild.halfWidth / 15,
                           mBuild.torso / 40, elements);
    }

    const Appearance& mLook;
    const Build& mBuild;
    Pose mPose;
    bool mArmOver;
    double mArmScale = 1;
    Box mBox;
    double mGround = 0;
    double mMiddle = 0;
    Point mHand;
    Point mBackHand;
    // The back foot at 0 and the front foot at 1, the index being `side > 0`.
    Point mFeet[2];
    std::string mGrip;
};

} // namespace

bool isPerson(const std::string& name) {
    return kKinds.contains(name);
}

std::vector<std::string> kindsOfPeople() {
    std::vector<std::string> names;
    for (const auto& kind : kKinds) names.push_back(kind.first);
    return names;
}

// The words of kActionPoses, such as `carry`, are not poses here; they come to drawPerson through
// the stance's action.
bool isPose(const std::string& word) {
    return kPoses.contains(word);
}

bool isLook(const std::string& word) {
    return kSkins.contains(word) || kHairColours.contains(word) || kLegwear.contains(word) || kExtras.contains(word) ||
           isHairStyle(word);
}

// The name must be one that isPerson accepts, as at() throws for any other. A pose word that gets
// used but is in neither table throws as well.
Figure drawPerson(const Item& item, Stance stance) {
    const KindOfPerson& kind = kKinds.at(item.name);
    Appearance look = appearanceOf(item, kind);
    if (stance.hatted) look.hat.clear();
    // Pants replace a dress or robe in bed, so no skirt flares out and widens the box.
    if (stance.inBed) look.extras.erase("cape"), look.legwear = "pants";

    // The pose for an item that names none. A baby sits even without a seat, and the bed wins over
    // both.
    const char* usual = stance.inBed ? "sleep" : stance.seated || item.name == "baby" ? "sit" : "stand";
    const bool acts = kActionPoses.contains(stance.action) && !stance.inBed;
    // An action decides the pose only if the item has none or just stands. One who runs while
    // pushing keeps the pose `run`, and only the reaching hands show the push. In bed the item's
    // own pose is ignored.
    const std::string poseName = acts && (item.pose.empty() || item.pose == "stand") ? stance.action
                                 : item.pose.empty() || stance.inBed                 ? usual
                                                                                     : item.pose;
    Pose pose = acts && poseName == stance.action ? kActionPoses.at(poseName) : kPoses.at(poseName);
    // "sit eat", or eating on a bench: the arms do one thing while the legs sit.
    const bool sitting = poseName == "sit" || (kArmPoses.contains(poseName) && (item.is("sit") || stance.seated));
    // Takes the arms from one pose and the legs from `sit`. The lean is cleared too, because
    // `grab` would otherwise tilt the seated body by 12 degrees.
    if (sitting && poseName != "sit") {
        const Pose& sit = kPoses.at("sit");
        pose.frontLeg = sit.frontLeg, pose.backLeg = sit.backLeg, pose.lean = 0, pose.lift = 0;
    }
    // Being on a seat is not enough: one who jumps on a bench is drawn jumping, with the ground
    // under the feet instead of the hips.
    const bool seated = stance.seated && sitting;
    // On a seat the shins hang down, whereas `sit` alone stretches the legs out along the ground.
    if (seated) pose.frontLeg = {78, 8}, pose.backLeg = {70, 0};
    if (stance.holding) look.extras.erase("sceptre");
    // An arm already raised to 80 or more has a purpose and stays. A walking figure's arm at 30
    // changes to that of `hold`, while a waving one at 92 does not. Arms of an action are left
    // alone too.
    const bool handFree = pose.frontArm.upper < 80 && !acts;
    if ((stance.holding || look.extras.contains("sceptre")) && handFree) pose.frontArm = kPoses.at("hold").frontArm;
    // Lifting, the hands go up over the head.
    const bool overHead = acts && stance.action == "lift";
    if (stance.reach || stance.reachBack) {
        // The first drawing tells where the shoulders stand; the hands then reach from there.
        const Head head = drawHead(look, "");
        Body first(look, pose);
        if (overHead) first.reachOverHead();
        first.draw(head, seated);
        // The stance's points are in the size of the finished figure, but Body works before the
        // scale is applied. For the giant, a point 155 up is 100 up in the body's own units.
        const auto own = [&](Point p) { return Point{p.x / kind.scale, p.y / kind.scale}; };
        if (stance.reach) pose.frontArm = first.armReaching(1, own(*stance.reach));
        if (stance.reachBack) pose.backArm = first.armReaching(-1, own(*stance.reachBack));
    }

    // Tests the item's own pose, not poseName, so one who is put to bed without the word `sleep`
    // lies there with the face of the given mood.
    const bool asleep = item.pose == "sleep";
    // A mood given by the item wins over the one that the pose suggests, so an angry figure can
    // jump and stay angry.
    const bool elated = item.mood.empty() && (poseName == "cheer" || poseName == "jump" || poseName == "wave");
    const std::string expression = asleep                                    ? "sleep"
                                   : item.is("sing")                         ? "sing"
                                   : elated                                  ? "happy"
                                   : item.mood.empty() && poseName == "fall" ? "surprised"
                                                                             : item.mood;
    Body body(look, pose, stance.armOver);
    // The stretch has to be repeated, because it belongs to each Body and the angles found above
    // count on the longer arms.
    if (overHead) body.reachOverHead();
    Figure figure = body.draw(drawHead(look, expression), seated, poseName == "sleep" && !stance.inBed);
    rescale(figure, kind.scale, false);
    return figure;
}

} // namespace blorvy::bake
