/*
 * Turns the four words of a rescued animal into one short code joined by underscores, and back
 * again. Each word is looked up in its own table and written as a position, while a word that has
 * none is written unchanged, so reading has to accept both forms. The names come from the
 * "rescue_names" table; the other three tables are fixed here.
 */
#include "profile/rescue_data.h"

#include "curriculum/tables.h"
#include "engine/text.h"

namespace blorvy {
namespace {

using List = std::vector<std::string>;

// Saved games refer to the entries of these four by position: only append.
const List kStageTypes{"tree", "sky", "river", "ice", "ocean"};
const List kToolNames{"hook", "ladder",    "scissor",   "kitereel", "slingshot", "lasso",  "straw", "rescuetube",
                      "log",  "hairdryer", "blowtorch", "fan",      "crowbar",   "magnet", "knife"};
const List kAnimalTypes{"alligator1", "alligator2", "bird1",   "bird2",    "rabbit1",   "rabbit2",   "cat1",
                        "cat2",       "cow1",       "cow2",    "deer1",    "deer2",     "fish1",     "fish2",
                        "hedgehog1",  "hedgehog2",  "monkey1", "monkey2",  "octopus1",  "parrot1",   "penguin1",
                        "penguin2",   "racoon1",    "racoon2", "turtle1",  "squirrel1", "squirrel2", "walrus1",
                        "walrus2",    "zebra1",     "bear1",   "bear2",    "elephant1", "elephant2", "frog1",
                        "frog2",      "husky1",     "husky2",  "octopus2", "toucan1",   "yak1",      "yak2"};

// Read on first use and then kept; while the list is still empty, the next call reads the table
// again.
const List& animalNames() {
    static List names;
    if (names.empty())
        for (const auto& row : readTable("rescue_names"))
            if (row[0] == "stored") names = text::words(fieldOf(row, 1));
    return names;
}

// Ignores surrounding blanks and one leading plus, so " +3" gives 3. An empty result is how
// decodePart tells a word from a position.
std::optional<int> numberIn(const std::string& piece) {
    const std::string digits = text::trim(piece);
    return text::toInt(digits.starts_with('+') ? digits.substr(1) : digits);
}

/// Sets `word` from one part of a code, unless that is a position outside the table.
bool decodePart(const std::string& part, const List& table, std::string& word) {
    const auto position = numberIn(part);
    if (position && (*position < 0 || *position >= std::ssize(table))) return false;
    // A part that is no number is the word itself, as encode writes it when the table lacks it.
    word = position ? table[*position] : part;
    return true;
}

} // namespace

void RescueData::encode() {
    encoded = text::join({findNumByString(kStageTypes, stageType), findNumByString(kToolNames, toolName),
                          findNumByString(animalNames(), animalName), findNumByString(kAnimalTypes, animalType)},
                         "_");
}

// The first part must be a number, the next three may be words, and further parts are ignored.
// "1_0_x_6" gives "sky", "hook", "x" and "cat1".
bool RescueData::decode() {
    const List parts = text::split(encoded, '_');
    if (parts.size() < 4 || !isNum(parts[0])) return false;
    bool usedAny = decodePart(parts[0], kStageTypes, stageType);
    // Unlike ||, |= still decodes this part when an earlier one has succeeded.
    usedAny |= decodePart(parts[1], kToolNames, toolName);
    usedAny |= decodePart(parts[2], animalNames(), animalName);
    usedAny |= decodePart(parts[3], kAnimalTypes, animalType);
    return usedAny;
}

std::string RescueData::ToString() {
    encode();
    return encoded;
}

// Searches from the back, so a word listed twice gives its later position. For "sky" among the
// stage types, the distance to rend is 2, and 1 less is position 1.
std::string RescueData::findNumByString(const List& table, const std::string& word) {
    const auto last = std::find(table.rbegin(), table.rend(), word);
    return last == table.rend() ? word : std::to_string(table.rend() - last - 1);
}

bool RescueData::isNum(const std::string& piece) {
    return numberIn(piece).has_value();
}

} // namespace blorvy
