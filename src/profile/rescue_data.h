#pragma once

#include <string>
#include <vector>

namespace blorvy {

/// A rescued animal with its stored code, or one stage of the animal rescue.
struct RescueData {
    std::string stageType; ///< "tree", "sky", "river", "ice" or "ocean".

    // A rescued animal.
    std::string toolName, animalName, animalType;
    std::string encoded; ///< "<stage>_<tool>_<name>_<kind>", each a table position, or the word when it has none.

    // A stage.
    std::vector<std::string> toolNames;    ///< In the order of the three buttons.
    std::vector<std::string> animalTypes;  ///< The eight kinds.
    std::vector<int> animalPos;            ///< Ten places, each 0 to 2.
    std::vector<std::string> helpSfxNames; ///< One per kind; "" when it has no clip of its own.
    std::vector<int> toolSaveAnimals;
    std::vector<int> costumeIDs;        ///< Five for a boy, then five for a girl.
    std::vector<std::string> wallOrder; ///< The kinds as the picture wall lists them.

    void encode();
    /// Fills the four words from `encoded`; false, with nothing changed, when no part of it can be used.
    bool decode();
    std::string ToString();

    /// The last position of `word` in decimal, or the word itself.
    static std::string findNumByString(const std::vector<std::string>& table, const std::string& word);
    static bool isNum(const std::string& text);
};

} // namespace blorvy
