/*
 * Builds the SVG text of a head from constant tables of hair styles, hats and expressions.
 * Coordinates are centred on the head and y grows downwards, so the crown lies at negative y.
 * Shapes are joined in painting order, because SVG paints later elements over earlier ones; moving
 * a step changes what covers what. The ordinary head and the "pux" head differ in outline but
 * share the same code for the face. The word tests read the same tables as the drawing, so the two
 * can't drift apart, and nothing is kept between calls.
 */
#include "bake/composer/heads.h"

#include "bake/composer/colour.h"
#include "bake/composer/people.h"
#include "bake/text.h"

#include <cmath>
#include <fmt/format.h>

namespace blorvy::bake {

namespace {

/// Shapes without a fill of their own take the hair's colour.
struct HairStyle {
    // Becomes Head::behindBody, apart from the face, so that a caller can paint the body between
    // the two.
    const char* back;
    const char* front;
    // Reach above the origin, which has to follow the shapes by hand: the bun's circle is centred
    // at -26 with radius 8.5, so it ends at -34.5 and the entry says 35.
    double height;
    double width = 0; ///< how far it reaches to either side of the middle, where that is past the head
};

// Shared by "long", "pigtails", "ponytail" and "bun", so a change here alters those four.
constexpr const char* kParted = R"(<path d="M-21 3C-25-16-13-24 0-24S25-16 21 3C19-5 13-8 7-14 0-8-15-7-18-3z"/>)";

const std::map<std::string, HairStyle> kHair = {
    {"short",
     {"",
      R"(<path d="M-20 1C-25-14-16-24-3-24c4-3 10-3 13 0 11 2 14 14 10 24-1-5-3-9-6-12-7 4-19 4-27 1-3 3-5 7-5 12z"/>)",
      26}},
    {"spiky",
     {"",
      R"(<path stroke-width="2" d="M-20 0l-2-15 5 1 1-10 7 3 4-8 6 6 7-5 3 8 8-1-1 7 4 2-2 12-4-11-7 2-6-3-7 3-8-2z"/>)",
      30}},
    {"curly",
     {R"(<circle cx="-18" cy="-6" r="7.5"/><circle cx="18" cy="-7" r="7"/>)",
      R"(<circle cx="-15" cy="-14" r="8"/><circle cx="-7" cy="-19" r="9"/><circle cx="4" cy="-20" r="9"/><circle cx="14" cy="-15" r="8"/>)",
      29}},
    {"long", {R"(<path d="M-23-4c0-26 46-26 46 0l2 26c0 7-9 8-13 6h-24c-4 2-13 1-13-6z"/>)", kParted, 24}},
    {"bob",
     {R"(<path d="M-24-2c0-29 48-29 48 0l1 13c0 6-6 8-11 7h-28c-5 1-11-1-11-7z"/>)",
      R"(<path d="M-21 4C-25-16-13-24 0-24S25-16 21 4L17-9C6-7-6-7-16-9z"/>)", 24}},
    {"pigtails",
     {R"svg(<ellipse cx="-27" cy="3" rx="7" ry="11" transform="rotate(20 -27 3)"/><ellipse cx="27" cy="3" rx="7" ry="11" transform="rotate(-20 27 3)"/>)svg"
      R"(<g fill="#ff6fae"><circle cx="-22.5" cy="-7" r="3.5"/><circle cx="22.5" cy="-7" r="3.5"/></g>)",
      kParted, 24, 35}},
    {"ponytail",
     {R"(<path d="M-15-19c-12-6-20 4-18 15 1 7 0 12-3 16 12 1 18-9 17-20z"/><circle cx="-19" cy="-16" r="3.6" fill="#ffc93c"/>)",
      kParted, 24, 34}},
    {"bun", {R"(<circle cx="-2" cy="-26" r="8.5"/>)", kParted, 35}},
    {"bald", {"", R"(<path d="M-21 3c-3-7-1-13 4-16 2 5 1 11-1 16zM21 2c2-6 1-11-3-14-1 5-1 9 1 14z"/>)", 20}},
    {"tuft", {"", R"(<path fill="none" stroke-width="2.5" d="M0-18c-4-5 0-10 4-7"/>)", 27}},
};

// A hat is painted over the finished head and its front hair, so its shapes must themselves cover
// whatever hair should not show.
struct Hat {
    const char* elements; ///< "{}" stands for the colour of the clothes
    // Measured from the head's origin, not from the hat's brim: the toque's top circle is centred
    // at -36 with radius 10, which gives 46.
    double height;
};

const std::map<std::string, Hat> kHats = {
    {"crown",
     {R"(<path d="M-15-17l-3-18 10 7 8-11 8 11 10-7-3 18q-15-4-30 0z" fill="#ffc93c" stroke="#ffc93c" stroke-width="2"/><circle cy="-25" r="2.8" fill="#f2453d"/>)",
      40}},
    {"tiara",
     {R"(<path d="M-10-20l-2-10 7 4 5-8 5 8 7-4-2 10q-10-3-20 0z" fill="#ffc93c" stroke="#ffc93c" stroke-width="2"/><circle cy="-25" r="2" fill="#29b6e8"/>)",
      35}},
    {"straw",
     {R"(<path d="M-16-15c0-22 32-22 32 0z" fill="#f3cd73"/><path d="M-16-20h32v6h-32z" fill="#f2453d"/><ellipse cy="-14" rx="29" ry="4.5" fill="#e8b754"/>)",
      32}},
    {"toque",
     {R"(<g fill="#fff" stroke="#d9d6e6"><circle cx="-12" cy="-31" r="9"/><circle cx="12" cy="-31" r="9"/><circle cy="-36" r="10"/><path d="M-16-27v14q16-4 32 0v-14"/></g>)",
      46}},
    {"peaked",
     {R"(<path d="M-19-13l-4-11q23-13 46 0l-4 11z" fill="{}"/><path d="M-19-15h38l7 6q-23-3-45-1z" fill="#2b2650"/><circle cx="2" cy="-22" r="3.5" fill="#ffc93c"/>)",
      31}},
    {"bandana",
     {R"(<path d="M-21-6c-2-26 44-26 42 0q-21-9-42 0l-8 8-2-9-5-5z" fill="#f2453d"/><g fill="#fff"><circle cx="-8" cy="-17" r="2"/><circle cx="3" cy="-20" r="2"/><circle cx="12" cy="-15" r="2"/></g>)",
      26}},
    {"pointed",
     {R"(<path d="M-16-15C-10-30-8-44-12-52 4-46 12-30 16-15z" fill="{}"/><path d="M-14.5-21h28.500l2 6h-32z" fill="#ffc93c"/><ellipse cy="-14" rx="28" ry="4.5" fill="{}"/>)",
      52}},
    {"hood",
     {R"(<path fill-rule="evenodd" d="M-27 2c0-18 12-29 27-29S27-16 27 2c0 14-10 25-27 25S-27 16-27 2zM-17 4c0 10 7 16 17 16S17 14 17 4 10-13 0-13-17-6-17 4z" fill="#d6334a"/><path d="M-23-11q23-13 46 0" fill="none" stroke="#f06a7e" stroke-width="2" stroke-dasharray="3 3"/><circle cy="-28" r="6" fill="#fff8e7"/>)",
      36}},
    {"nursecap",
     {R"(<path d="M-15-16l3-13q12-5 24 0l3 13q-15-4-30 0z" fill="#fff" stroke="#d9d6e6"/><path d="M-1.8-27h3.6v3.2h3.2v3.6h-3.2v3.2h-3.6v-3.2h-3.2v-3.6h3.2z" fill="#f2453d"/>)",
      32}},
    {"elfcap",
     {R"(<path d="M-20-9C-20-22-18-28-28-30-6-44 20-32 20-9q-20-8-40 0z" fill="{}"/><circle cx="-29" cy="-29" r="4" fill="#ffc93c"/>)",
      37}},
};

// Glad and Shut are single strokes that bend opposite ways, up for Glad and down for Shut. Heavy
// is the open eye with a lid over its upper half.
enum class Eyes { Open, Wide, Glad, Shut, Heavy };

struct Expression {
    Eyes eyes;
    double brows; ///< how far their inner ends are raised
    const char* mouth;
};

// The mouths are placed in the face's coordinates, below the eyes at y 0, and are shared between
// expressions: "happy" and "laugh" have the same grin and differ in eyes and brows.
constexpr const char* kGrin =
    R"(<path d="M-6.5 8q6.5 1.5 13 0c0 10-13 10-13 0z" fill="#8c1d3f"/><path d="M-3.6 14q3.6-3.5 7.2 0-3.6 2.7-7.2 0z" fill="#ff8da1"/>)";
constexpr const char* kSmile = R"(<path d="M-5 9.500q5 5 10 0" fill="none" stroke="#8c1d3f" stroke-width="1.9"/>)";
constexpr const char* kFrown = R"(<path d="M-4.5 13q4.5-4.5 9 0" fill="none" stroke="#8c1d3f" stroke-width="1.9"/>)";
constexpr const char* kRound = R"(<ellipse cy="12" rx="3.3" ry="4" fill="#8c1d3f"/>)";
constexpr const char* kSmall = R"(<ellipse cy="11.5" rx="2.2" ry="1.8" fill="#8c1d3f"/>)";
constexpr const char* kWail = R"(<path d="M-5.5 15c0-9 11-9 11 0q-5.5-1-11 0z" fill="#8c1d3f"/>)";
constexpr const char* kWavy =
    R"(<path d="M-5 12q1.7-2.5 3.4 0t3.3 0 3.3 0" fill="none" stroke="#8c1d3f" stroke-width="1.7"/>)";

// Some keys are also tested by name when the face is put together: "sick" and "mad" change the
// cheeks, and "cry" adds tears. Renaming one of them here alone would lose that.
const std::map<std::string, Expression> kExpressions = {
    {"", {Eyes::Open, 0, kSmile}},         {"happy", {Eyes::Open, 0.2, kGrin}},    {"laugh", {Eyes::Glad, 1, kGrin}},
    {"sad", {Eyes::Open, 2.6, kFrown}},    {"cry", {Eyes::Shut, 2.6, kWail}},      {"mad", {Eyes::Open, -3, kFrown}},
    {"scared", {Eyes::Wide, 2.8, kWail}},  {"surprised", {Eyes::Wide, 1, kRound}}, {"sick", {Eyes::Heavy, 2.2, kWavy}},
    {"tired", {Eyes::Heavy, 1.2, kSmall}}, {"proud", {Eyes::Glad, 0, kSmile}},     {"sleep", {Eyes::Shut, 0.4, kSmall}},
    {"sing", {Eyes::Glad, 1, kRound}}};

/// The right eye with its brow, around the origin; the left is its mirror image.
std::string eye(const Expression& expression, const Appearance& appearance) {
    const bool pux = appearance.build == "pux";
    const std::string pupil = R"(<ellipse rx="2.6" ry="3.2" fill="#2b2650"/><circle cy="-1.4" r="1" fill="#fff"/>)";
    const std::string white = R"(<ellipse rx="4" ry="4.4" fill="#fff"/>)";
    std::string shape;
    switch (expression.eyes) {
    case Eyes::Open: shape = white + pupil; break;
    case Eyes::Wide: shape = R"(<circle r="4.7" fill="#fff"/><circle r="2.1" fill="#2b2650"/>)"; break;
    case Eyes::Glad:
        shape = R"(<path d="M-3.3 1.500q3.3-5.5 6.6 0" fill="none" stroke="#2b2650" stroke-width="1.8"/>)";
        break;
    case Eyes::Shut:
        shape = R"(<path d="M-3.3 0q3.3 4 6.6 0" fill="none" stroke="#2b2650" stroke-width="1.8"/>)";
        break;
    case Eyes::Heavy:
        // The lid must come after the pupil to cover its upper half.
        shape = white + pupil +
                fmt::format(R"(<path d="M-4.4 0a4.4 4.9 0 0 1 8.8 0z" fill="{}"/>)", shaded(appearance.skin, -0.1));
        break;
    }
    // The svg delimiter is needed because the text holds a closing bracket followed by a quote,
    // which would end a plain raw string. The brow is added outside this group and is not
    // enlarged.
    if (pux) shape = R"svg(<g transform="scale(1.45)">)svg" + shape + "</g>";
    // The enlarged open eye reaches up to 4.4 * 1.45 = 6.38, past the usual brow at 6.2, so the
    // brow moves up to 8.6.
    const double brow = (expression.eyes == Eyes::Wide ? -7.2 : -6.2) - (pux ? 2.4 : 0);
    // x -3 is the end nearer the nose, and a smaller y is higher. For "mad", at -3, the inner end
    // is at -6.2 + 2.1 = -4.1 and the outer at -6.2 - 0.9 = -7.1, a scowl; for "sad", at 2.6, they
    // are at about -8.0 and -5.4.
    const double inner = brow - expression.brows * 0.7, outer = brow + expression.brows * 0.3;
    // Strong feelings get straight brows, as an arch would soften their slant.
    const double arch = std::abs(expression.brows) < 2 ? 1.6 : 0;
    return shape + fmt::format(R"(<path d="M-3 {:.1f}Q0 {:.1f} 3 {:.1f}" fill="none" stroke="{}" stroke-width="1.3"/>)",
                               inner, (inner + outer) / 2 - arch, outer, shaded(appearance.skin, -0.42));
}

// The expression must be a key of kExpressions, or at() throws std::out_of_range.
std::string features(const Appearance& appearance, const std::string& expressionName) {
    const Expression& expression = kExpressions.at(expressionName);
    const auto has = [&](const char* extra) { return appearance.extras.contains(extra); };
    std::string face = fmt::format(
        R"(<g fill="{}" opacity="{}"><circle cx="-12" cy="8" r="3.6"/><circle cx="11.5" cy="8" r="3.4"/></g>)",
        expressionName == "sick" ? "#58b947" : "#ff5c6c",
        expressionName == "sick" || expressionName == "mad" ? 0.6 : 0.28);
    // The beard includes a patch of skin colour around the mouth, so it has to come before the
    // mouth, which would otherwise be hidden.
    if (has("beard"))
        face += fmt::format(
            R"(<path d="M-21 2c3 5 9 5 13 4q8-3 16 0c4 1 8 0 10-4 2 32-41 32-39 0z" fill="{}"/><ellipse cy="11.5" rx="7.5" ry="4.8" fill="{}"/>)",
            appearance.hairColour, appearance.skin);
    // One drawing serves for both eyes. The negative x scale mirrors the left one, which keeps the
    // inner ends of both brows towards the nose.
    face += fmt::format(
        R"svg(<g transform="translate(7.5 0)">{0}</g><g transform="translate(-7.5 0) scale(-1 1)">{0}</g>)svg",
        eye(expression, appearance));
    // A red nose goes on either kind of head; without it a "pux" has no nose.
    if (has("rednose"))
        face += R"(<circle cy="4.5" r="4" fill="#f2453d"/>)";
    else if (appearance.build != "pux")
        face += fmt::format(R"(<ellipse cx=".5" cy="5" rx="2.2" ry="1.5" fill="{}"/>)", shaded(appearance.skin, -0.13));
    face += expression.mouth;
    if (expressionName == "cry")
        face += R"(<path d="M-10 3c-5 7-3 9 0 9s4-2 0-9zM10 3c-4 7-3 9 0 9s5-2 0-9z" fill="#4fc3f7"/>)";
    if (has("glasses"))
        face +=
            R"(<g fill="none" stroke="#5b4a8a" stroke-width="1.3"><circle cx="-7.5" r="5.8"/><circle cx="7.5" r="5.8"/><path d="M-1.7-1h3.4"/></g>)";
    // Centred on the left eye and painted after it, so as to cover it.
    if (has("patch"))
        face +=
            R"(<circle cx="-7.5" r="5" fill="#2b2650"/><path d="M-21 4L8-11" stroke="#2b2650" stroke-width="1.3"/>)";
    // This shift makes the head look turned to the right: the eyes, 7.5 to either side, end up at
    // 9.5 and -5.5.
    return R"svg(<g transform="translate(2 1)">)svg" + face + "</g>";
}

// Takes no notice of hair style or hat. The antennae come first so that the head covers their
// roots; their tips end at -32 - 4.3 = -36.3, hence the height of 37.
Head puxHead(const Appearance& appearance, const std::string& expression) {
    return {"",
            fmt::format(R"(<path d="M-8-16q-1-10-7-15M8-16q1-10 7-15" fill="none" stroke="{1}" stroke-width="2.4"/>)"
                        R"(<g fill="#ffc93c"><circle cx="-15" cy="-32" r="4.3"/><circle cx="15" cy="-32" r="4.3"/></g>)"
                        R"(<ellipse rx="23" ry="20" fill="{0}"/>{2})",
                        appearance.skin, shaded(appearance.skin, -0.1), features(appearance, expression)),
            37};
}

} // namespace

// A word that passes this test can safely be used as Appearance::hair, which drawHead looks up
// with at().
bool isHairStyle(const std::string& word) {
    return kHair.contains(word);
}

// "sleep" and "sing" can be drawn but are not moods. Any other new entry in the table counts as a
// mood unless it is excluded here too.
bool isMood(const std::string& word) {
    return kExpressions.contains(word) && word != "sleep" && word != "sing";
}

// An unknown hair style or expression throws std::out_of_range, while an unknown hat is simply
// left out.
Head drawHead(const Appearance& appearance, const std::string& expression) {
    if (appearance.build == "pux") return puxHead(appearance, expression);
    const HairStyle& style = kHair.at(appearance.hair);
    const auto hair = [&](const char* shapes) {
        // The stroke has the hair's colour but no width, so a shape gets an outline by setting its
        // own stroke-width, as "spiky" and "tuft" do.
        return fmt::format(R"(<g fill="{0}" stroke="{0}" stroke-width="0">{1}</g>)", appearance.hairColour, shapes);
    };
    Head head{hair(style.back), "", style.height, style.width};
    // The ears come before the head's ellipse, which covers their inner parts. The left one is a
    // little larger, in keeping with the turn to the right.
    head.face = fmt::format(R"(<g fill="{}"><circle cx="-19.5" cy="3" r="4.2"/><circle cx="19" cy="3" r="3.6"/></g>)"
                            R"(<ellipse rx="20" ry="19.5" fill="{}"/>)",
                            shaded(appearance.skin, -0.05), appearance.skin);
    // Front hair goes over the features, so a low fringe may overlap the brows.
    head.face += features(appearance, expression) + hair(style.front);
    if (const auto hat = kHats.find(appearance.hat); hat != kHats.end()) {
        // The placeholder occurs twice in "pointed" and not at all in "crown", so it is replaced
        // as text rather than passed to fmt, where two automatic placeholders would need two
        // arguments.
        head.face += replaceAll(hat->second.elements, "{}", shaded(appearance.colour, -0.08));
        // Hair can stand higher than the hat: a bun of 35 under a nurse's cap of 32 keeps 35,
        // while under a crown of 40 it becomes 40.
        head.height = std::max(head.height, hat->second.height);
    }
    return head;
}

} // namespace blorvy::bake
