// A story's pictures: pages, cover, tiles, and the things that can be tapped.

#include "bake/quizzes/quiz.h"
#include "bake/text.h"
#include "gameshow/shared_icons.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace blorvy::bake::quiz {
namespace {

/// Logical units of a baked picture for each page unit.
constexpr double kBakedScale = 0.5;
constexpr Size kIcon{168, 104};
/// In page units: the room for a piece's ring, and the least that a finger can hit.
constexpr double kRingRoom = 16, kLeastTapSize = 110;
constexpr const char* kCoverColours[] = {"$purple", "$again", "$water", "$go", "$pink", "$sun"};

/// Only the rim, so that rings may lie over one another in any order.
constexpr const char* kRing =
    R"(<filter id="ring" filterUnits="userSpaceOnUse" x="{0}" y="{1}" width="{2}" height="{3}">)"
    R"(<feGaussianBlur in="SourceAlpha" stdDeviation="5.5" result="soft"/>)"
    R"(<feColorMatrix in="soft" values="0 0 0 0 .3 0 0 0 0 .15 0 0 0 0 .75 0 0 0 40 -.5" result="edge"/>)"
    R"(<feColorMatrix in="soft" values="0 0 0 0 1 0 0 0 0 .92 0 0 0 0 .25 0 0 0 18 -.9" result="glow"/>)"
    R"(<feComposite in="glow" in2="edge"/><feComposite in2="SourceAlpha" operator="out"/></filter>)"
    R"svg(<g filter="url(#ring)">{4}</g>)svg";

struct AnswerPictures {
    explicit AnswerPictures(Bake& bake) : lines(readTable(bake, "quizzes/answers.tsv")) {}

    std::map<std::string, std::vector<std::string>> lines;
};

double area(const Box& box) {
    return box.width * box.height;
}

// Boxes that do not meet give a width or height of 0, so the area of the result serves as the test
// for an overlap.
Box common(const Box& a, const Box& b) {
    const double x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::max(std::min(a.x + a.width, b.x + b.width) - x, 0.),
            std::max(std::min(a.y + a.height, b.y + b.height) - y, 0.)};
}

/// In whole units, and still inside the picture.
Box grown(const Box& box, double dx, double dy) {
    return common(
        {std::floor(box.x - dx), std::floor(box.y - dy), std::ceil(box.width + 2 * dx), std::ceil(box.height + 2 * dy)},
        {0, 0, kPicture.width, kPicture.height});
}

// The picture fills the lowest 540 of the board's 768 units, so y 0 becomes 228.
Box onBoard(Box box) {
    box.y += kBoard - kPicture.height;
    return box;
}

bool asksFor(const Page& page, const std::string& thing) {
    return std::ranges::count(page.questions, thing, &Question::thing) > 0;
}

/// A hat or a held toy belongs to its owner, and is not a wrong answer of its own.
bool isPartOfAnother(const Placed& thing, const std::vector<Placed>& things) {
    // Only a strictly larger thing can be the owner, so nothing belongs to itself. A hat of 40 by
    // 30 is part of a cat whose box covers more than 240 of its 1200 square units.
    return std::ranges::any_of(things, [&](const Placed& other) {
        return area(other.box) > area(thing.box) && area(common(other.box, thing.box)) > 0.2 * area(thing.box);
    });
}

/// What is to be counted is left out of the picture, so that each one leaves when it is tapped.
bool isCounted(const Page& page, const std::string& thing) {
    // asksFor comes first because it is false on a page without questions, where questions[0]
    // would not exist. Only the first question's kind counts.
    return asksFor(page, thing) && page.questions[0].kind == Question::Kind::Count;
}

/// The share of a piece's tap area that no earlier piece takes.
double freeShare(const std::vector<Piece>& pieces, size_t index) {
    // Tests the middles of a 10 by 10 grid: if earlier tap areas take 40 of the 100 points, the
    // share is 0.6. Earlier pieces are those that win a tap, so the list must already be sorted.
    constexpr int kSamples = 10;
    const Box& box = pieces[index].tapArea;
    int free = 0;
    for (int sample = 0; sample < kSamples * kSamples; ++sample) {
        const Box point{box.x + box.width * (sample % kSamples + 0.5) / kSamples,
                        box.y + box.height * (sample / kSamples + 0.5) / kSamples, 1, 1};
        free += std::none_of(pieces.begin(), pieces.begin() + index,
                             [&](const Piece& earlier) { return area(common(earlier.tapArea, point)) > 0; });
    }
    return double(free) / (kSamples * kSamples);
}

// Throws at the first question that cannot be played: its thing is missing, a Find has no wrong
// piece, or less than half of some right piece can be tapped. A Count may have nothing but right
// pieces.
void checkPieces(const Page& page, const std::vector<Piece>& pieces) {
    for (const Question& question : page.questions) {
        if (question.kind == Question::Kind::Choice) continue;
        const size_t right = std::ranges::count(pieces, question.thing, &Piece::thing);
        if (right == 0) throw Error(question.where, fmt::format("the picture has no \"{}\"", question.thing));
        if (right == pieces.size() && question.kind == Question::Kind::Find)
            throw Error(question.where, "the picture has nothing else to tap");
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i].thing == question.thing && freeShare(pieces, i) < 0.5)
                throw Error(question.where, fmt::format("other things cover \"{}\"", question.thing));
    }
}

std::string titleText(const std::string& title) {
    const std::vector<std::string> words = splitWords(title);
    std::string rows[2];
    for (const std::string& word : words) {
        // A title under 17 characters keeps to one row. In "The Cat Who Lost His Hat" (24), "Who"
        // still goes above since 2 * 7 + 3 = 17, but "Lost" makes 2 * 11 + 4 = 26 and moves down.
        // Once the second row has a word, the rest follow it, which keeps the order.
        const bool fitsFirst =
            rows[1].empty() && (title.size() < 17 || 2 * rows[0].size() + word.size() < title.size());
        std::string& row = rows[!fitsFirst];
        row += (row.empty() ? "" : " ") + word;
    }
    // Long rows shrink: 20 characters give 1130 / 20 = 56.5, while 12 in one of two rows stay at
    // 70.
    const double size = std::min(rows[1].empty() ? 84. : 70., 1130. / std::max(rows[0].size(), rows[1].size()));
    std::string svg;
    for (int i = 0; i < 2 && !rows[i].empty(); ++i)
        svg += fmt::format(
            R"(<text x="384" y="{:.0f}" font-size="{:.0f}" font-weight="bold" text-anchor="middle" fill="$ink">{}</text>)",
            (rows[1].empty() ? 122 : 82 + 78 * i) + size * 0.33, size, escapeXml(rows[i]));
    return svg;
}

} // namespace

std::string Illustrator::path(const std::string& name) const {
    return fmt::format("gfx/sgs/stories/{:02}/qimg_{}", mStory.id, name);
}

// `elements` and `box` are in the picture's units. The picture is baked at half that, rounded to
// whole units, and stretched to fit: a width of 53 becomes 27, with a scale of 27 / 53 rather than
// 0.5. The picture line keeps the full size and gives the place on the board, for example
// "p1_bg^0^228^768^540".
void Illustrator::addPlaced(const std::string& name, Box box, const std::string& elements, const Where& where) {
    addPicture(mBake, {path(name)}, {std::round(box.width * kBakedScale), std::round(box.height * kBakedScale)},
               fmt::format(R"svg(<g transform="scale({:.4f} {:.4f}) translate({} {})">{}</g>)svg",
                           std::round(box.width * kBakedScale) / box.width,
                           std::round(box.height * kBakedScale) / box.height, -box.x, -box.y, elements),
               where);
    const Box placed = onBoard(box);
    pictureLines.push_back(
        fmt::format("{}^{:.0f}^{:.0f}^{:.0f}^{:.0f}", name, placed.x, placed.y, placed.width, placed.height));
}

std::string Illustrator::addCover() {
    const std::string name = mStory.key + "_cover";
    const std::string svg = fmt::format(R"svg(<g transform="scale(.625)"><rect width="768" height="768" fill="{}"/>)svg"
                                        R"(<rect x="28" y="26" width="712" height="192" rx="36" fill="$paper"/>{})"
                                        R"(<rect x="28" y="238" width="712" height="504" rx="20" fill="$paper"/>)"
                                        R"(<svg x="40" y="250" width="688" height="480">{}</svg></g>)",
                                        kCoverColours[mStory.id % std::size(kCoverColours)], titleText(mStory.title),
                                        compose(mBake, mStory.cover, {688, 480}, mStory.cast).elements);
    addPicture(mBake, {path(name), fmt::format("gfx/sgs/covers/{:02}_cover", mStory.id)}, {480, 480}, svg,
               mStory.where);
    return name;
}

// Must give the names under which addPage bakes its whole pictures, as the script asks for the
// name here and not from addPage.
std::string Illustrator::questionPicture(const Page& page) {
    const bool counts = !page.questions.empty() && page.questions[0].kind == Question::Kind::Count;
    return fmt::format("p{}_{}", page.number, counts ? "count" : "bg");
}

std::vector<Piece> Illustrator::addPage(const Page& page) {
    const Box whole{0, 0, kPicture.width, kPicture.height};
    const Composition picture = compose(mBake, page.picture, kPicture, mStory.cast);
    if (picture.backdrop.empty()) throw Error("a page's picture needs a backdrop");
    addPlaced(fmt::format("p{}_bg", page.number), whole, picture.elements, page.where);
    // Zero equals zero on a page without questions, so such a page leaves here too, and
    // questions[0] exists further down.
    if (std::ranges::count(page.questions, Question::Kind::Choice, &Question::kind) == std::ssize(page.questions))
        return {};

    std::vector<Piece> pieces;
    std::string uncounted = picture.backdrop;
    for (const Placed& placed : picture.things) {
        const std::string thing = lower(placed.name);
        if (!isCounted(page, thing)) uncounted += placed.elements;
        // A name with anything but small letters and hyphens, such as a space or a digit, counts
        // as text and becomes a piece only when asked for.
        const bool isText = thing.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") != std::string::npos;
        if (!asksFor(page, thing) && (isText || isPartOfAnother(placed, picture.things))) continue;

        // Numbers follow the order of the composition, since the sort comes later: the first duck
        // is "xduck", the second "xduck_2".
        const long earlier = std::ranges::count(pieces, thing, &Piece::thing);
        const std::string name = "x" + thing + (earlier ? fmt::format("_{}", earlier + 1) : "");
        const Box box = grown(placed.box, kRingRoom + placed.box.height * 0.08, kRingRoom);
        // kRing draws only the rim. A counted thing is absent from the picture behind, so its
        // piece must carry the thing as well; one that is to be found is still in the page's
        // picture.
        addPlaced(fmt::format("p{}_{}", page.number, name), box,
                  fmt::format(kRing, box.x, box.y, box.width, box.height, placed.elements) +
                      (isCounted(page, thing) ? placed.elements : ""),
                  page.where);
        // A thing 60 wide gets 25 on each side to reach 110; from 110 up nothing is added. At the
        // picture's edge, grown cuts the surplus off.
        const auto reach = [](double size) { return std::max((kLeastTapSize - size) / 2, 0.); };
        pieces.push_back(
            {name, thing, onBoard(box), onBoard(grown(placed.box, reach(placed.box.width), reach(placed.box.height)))});
    }
    if (page.questions[0].kind == Question::Kind::Count) addPlaced(questionPicture(page), whole, uncounted, page.where);

    // Where two overlap, the smaller one is meant.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return area(a.tapArea) < area(b.tapArea); });
    checkPieces(page, pieces);
    return pieces;
}

/// The last word names the picture: "in the kitchen", "some apples", "a red hat", "Pia".
std::string Illustrator::iconLine(const Answer& answer) const {
    // The first match wins: the answer's own line, a cast member, a table row, a known thing, a
    // plural, and at last the word itself with a colon.
    if (!answer.icon.empty()) return answer.icon;
    const std::vector<std::string> words = splitWords(answer.words);
    const std::string& last = words.back();
    const auto& table = mBake.shared<AnswerPictures>().lines;
    if (mStory.cast.contains(last)) return last;
    if (table.contains(last)) return table.at(last)[0];
    if (isThing(mBake, last)) {
        // In "a red hat" the word before the thing is looked up; if the row of "red" begins with
        // "paint-spot ", the line becomes "hat red".
        const auto before = words.size() > 1 ? table.find(words[words.size() - 2]) : table.end();
        return before != table.end() && before->second[0].starts_with("paint-spot ") ? last + " " + before->first
                                                                                     : last;
    }
    // "apples" becomes "apple x2" when "apple" is a thing and "apples" is not.
    const std::string single = last.substr(0, last.size() - 1);
    return last.ends_with('s') && isThing(mBake, single) ? single + " x2" : last + ":";
}

std::string Illustrator::addIcon(const Answer& answer, const Where& where) {
    const std::string line = iconLine(answer);
    if (isSharedQuizIcon(line)) return line;
    // Equal lines share one picture, and ScriptWriter::tiles sees by the equal name that two
    // answers look the same. The size is read before the insertion, so the first is "tile1".
    const auto [entry, isNew] = mIcons.try_emplace(line, fmt::format("tile{}", mIcons.size() + 1));
    if (isNew)
        addPicture(mBake, {path(entry->second)}, kIcon,
                   fmt::format(R"(<clipPath id="tile"><rect width="{}" height="{}" rx="12"/></clipPath>)"
                               R"svg(<g clip-path="url(#tile)">{}</g>)svg",
                               kIcon.width, kIcon.height, compose(mBake, line, kIcon, mStory.cast).elements),
                   where);
    return entry->second;
}

} // namespace blorvy::bake::quiz
