/*
 * Reads the written forms of the alphabet from two tables: the first gives the points of each
 * stroke, the second a scale for some letters. All 52 entries are made beforehand, so a line finds
 * its letter by position and the order of letters in the tables does not matter.
 */
#include "bake/letters/strokes.h"

#include "bake/text.h"

namespace blorvy::bake {

std::vector<WrittenLetter> readWrittenLetters(const std::filesystem::path& content) {
    std::vector<WrittenLetter> letters;
    for (const bool capital : {false, true})
        for (char letter = 'a'; letter <= 'z'; ++letter) letters.push_back({letter, capital});

    Where where{"tables/letter_strokes.tsv"};
    for (const std::string& line : split(readFile(content / where.file), '\n')) {
        ++where.line;
        if (line.empty() || line[0] == '#') continue;
        const auto words = splitWords(replaceAll(replaceAll(line, ",", " "), "\t", " "));
        const std::string& name = words[0];
        // A name and whole pairs of points make an odd count, at least 3.
        if (name.size() != 3 || name[1] < 'A' || name[1] > 'Z' || words.size() < 3 || words.size() % 2 == 0)
            throw Error(where, "expected a name such as pA1 and its points");
        // Small letters fill 0 to 25 and capitals 26 to 51, so "cB2" goes to 26 + 1 = 27. The
        // digit is not used for the order: strokes are numbered as their lines follow each other.
        WrittenLetter& letter = letters[26 * (name[0] == 'c') + name[1] - 'A'];
        auto& stroke = (name[2] == '+' ? letter.joins : letter.strokes).emplace_back();
        for (size_t i = 1; i < words.size(); i += 2) stroke.emplace_back(toNumber(words[i]), toNumber(words[i + 1]));
    }
    for (const std::string& line : split(readFile(content / "tables/letter_layout.tsv"), '\n'))
        if (const auto fields = split(line, '\t'); fields.size() == 4)
            letters.at(26 + fields[0][0] - 'a').scale = toNumber(fields[3]);
    // Joins may be missing, but later code counts on at least one stroke.
    for (const WrittenLetter& letter : letters)
        if (letter.strokes.empty()) throw Error({where.file}, std::string("no strokes for a form of ") + letter.letter);
    return letters;
}

} // namespace blorvy::bake
