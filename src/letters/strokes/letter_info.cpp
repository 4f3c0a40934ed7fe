/*
 * Reads letter strokes from a table and turns them into screen targets for tracing, along with the
 * layout for a letter and mode. `SetupIA` ties it together: it takes scale and offsets from the
 * layout table, then hands each stroke to `AddLetterPart`, which fills in points along the way.
 */
#include "letters/strokes/letter_info.h"

#include "curriculum/tables.h"
#include "engine/text.h"
#include "letters/overlay/overlay.h"

#include <map>

namespace blorvy {
namespace {

/// By the name's first two characters: "pA", "cZ".
std::map<std::string, std::vector<letterInfo::Stroke>> readStrokes() {
    std::map<std::string, std::vector<letterInfo::Stroke>> letters;
    for (const TableRow& row : readTable("letter_strokes")) {
        // Rows whose name ends in a plus sign are left out.
        if (row[0].ends_with('+')) continue;
        letterInfo::Stroke stroke;
        for (const std::string& point : text::words(fieldOf(row, 1))) {
            const TableRow xy = text::split(point, ',');
            stroke.emplace_back(text::toFloat(xy[0]).value_or(0), text::toFloat(fieldOf(xy, 1)).value_or(0));
        }
        // Rows that share their first two characters become the strokes of one letter, in table
        // order.
        if (!stroke.empty()) letters[row[0].substr(0, 2)].push_back(std::move(stroke));
    }
    return letters;
}

} // namespace

const std::vector<letterInfo::Stroke>& letterInfo::strokes(const std::string& letter, bool capital) {
    // The table is read once, at the first call, and not changed afterwards, so returned
    // references stay valid.
    static const auto letters = readStrokes();
    static const std::vector<Stroke> none;
    const auto found = letters.find((capital ? "c" : "p") + text::upper(letter));
    // Letters must be passed in lower case: "a" finds "pA" or "cA", while "A" gets the empty list.
    // So does "sh", as no key is three characters long.
    return found == letters.end() || letter != text::lower(letter) ? none : found->second;
}

void LetterSetup::AddLetterPart(const letterInfo::Stroke& stroke) {
    auto& targets = strokes.emplace_back();
    const auto add = [&](Vec2 point) {
        // The point (320, 320) lands on the screen's centre. The scale is applied here, so
        // `mLetterScale` must be set before strokes are added.
        targets.push_back(kScreen.center() + (point - 320.f) * mLetterScale * Vec2(IA::mScaleW, IA::mScaleH));
    };
    for (size_t i = 0; i < stroke.size(); ++i) {
        // Keeps neighbouring points less than `mTresh` apart, measured before scaling: with a
        // threshold of 30, a distance of 100 gets three points between, 25 apart.
        const int between = i == 0 ? 0 : static_cast<int>(glm::distance(stroke[i - 1], stroke[i]) / mTresh);
        for (int k = 1; k <= between; ++k) add(lerp(stroke[i - 1], stroke[i], k / (between + 1.f)));
        add(stroke[i]);
    }
}

bool IATools::isPhonemeMode(const std::string& mode) {
    return mode == "phoneme" || mode == "wordbuilding" || mode == "rhyme";
}

LetterSetup IATools::SetupIA(const std::string& aLetter, const std::string& aMode) {
    const bool capital = aMode == "capital";
    // An unknown mode yields a default setup without strokes.
    if (!capital && aMode != "lowercase" && !isPhonemeMode(aMode)) return {};

    LetterSetup setup{.mPipeOffset = capital ? Vec2(0, 30) : Vec2(200, 0)};
    for (const TableRow& row : readTable("letter_layout")) {
        // Names of several characters have a layout only in the phoneme modes. The loop does not
        // stop at a match, so a later row for the same name wins.
        if (row[0] != aLetter || (aLetter.size() > 1 && !isPhonemeMode(aMode))) continue;
        const auto number = [&](size_t field) { return text::toFloat(fieldOf(row, field)).value_or(0); };
        // Field 2 is the pipe's x for a capital, but the second pipe's x for a name of several
        // characters.
        setup.mPipeOffset.x = number(capital ? 2 : 1);
        if (capital) setup.mLetterScale = number(3);
        if (aLetter.size() > 1) setup.mPipeOffset2.x = number(2);
    }
    for (const auto& stroke : letterInfo::strokes(aLetter, capital)) setup.AddLetterPart(stroke);
    return setup;
}

} // namespace blorvy
