/*
 * Reads the teaching tables into topics that can be looked up by key. A row passes through topic,
 * which takes its wording from a rule, and its cards are parsed by cards and then term. The rules
 * must therefore be loaded before letters and topics. Letters are filed under several folders at
 * once, and rows of the topics table are added to the keys they list.
 */
#include "bake/teaching/topics.h"

#include "bake/text.h"

namespace blorvy::bake::teaching {

// Characters other than letters are dropped, so "a_e" becomes "[a] [e]" and "SH" becomes "[s]
// [h]".
std::string spelledOut(const std::string& pattern) {
    Words names;
    for (const char letter : lower(pattern))
        if (letter >= 'a' && letter <= 'z') names.push_back({'[', letter, ']'});
    return join(names, " ");
}

Topics::Topics(Bake& bake) : mBake(bake), mCourse(bake.shared<Course>()) {
    for (const Line& line : bake.lines("teaching/rules.tsv")) mRules[line.fields()[0]] = line.fields(8);
    for (const Line& line : bake.lines("teaching/pictures.tsv")) mPictures[line.fields()[0]] = line.fields(2)[1];
    for (const Line& line : bake.lines("teaching/letters.tsv")) bake.attempt(line.where, [&] { addLetter(line); });
    for (const Line& line : bake.lines("teaching/topics.tsv"))
        bake.attempt(line.where, [&] {
            const Words field = line.fields(5);
            const Topic read = topic(line.where, field[1], field[2], field[3], field[4]);
            // One row may list several keys, and rows with the same key gather there in the order
            // of the table.
            for (const std::string& key : splitWords(field[0])) byKey[key].push_back(read);
        });
}

void Topics::addLetter(const Line& line) {
    const Words field = line.fields(3);
    const std::string& letter = field[0];
    if (letter.size() != 1) throw Error("a row begins with one letter");
    const std::string capital(1, char(std::toupper(letter[0])));
    // The mark on the first card decides for the whole row: "[m]an" leads, "fo[x]" does not.
    const bool leads = field[2].starts_with('[');
    byKey["02_lowercase/" + letter] = {topic(line.where, "small", letter, field[1], field[2])};
    byKey["01_uppercase/" + letter] = {topic(line.where, "capital", capital, field[1], field[2])};
    // Only the shown text is changed, since speech was made from lowered text. A leading letter
    // gives "Man", but a letter further in needs the whole word in capitals, as in "FOX".
    for (Card& card : byKey["01_uppercase/" + letter][0].cards)
        for (size_t i = 0; i < (leads ? 1 : card.word.text.size()); ++i)
            card.word.text[i] = char(std::toupper(card.word.text[i]));

    letters.push_back(topic(line.where, leads ? "first" : "last", letter, field[1], field[2]));
    // "05_intialsounds" is how older lists spell it.
    for (const char* folder : {"03_consonants/", "04_vowels/", "05_initialsounds/", "05_intialsounds/"})
        byKey[folder + letter] = {letters.back()};
}

Topic Topics::topic(const Where& where, const std::string& rule, const std::string& pattern, const std::string& sound,
                    const std::string& written) const {
    const auto found = mRules.find(rule);
    if (found == mRules.end()) throw Error("there is no rule \"" + rule + "\"");
    const Words& field = found->second;
    const auto fill = [&](const std::string& text) {
        // The letters go in first and bring no dollar sign with them, so the second pass meets
        // only the rule's own marks. An empty sound simply removes its mark.
        return replaceAll(replaceAll(text, "$letters", spelledOut(pattern)), "$sound", sound);
    };
    return {where,
            pattern,
            sound,
            field[1] == "blend",
            {fill(field[2]), fill(field[3]), fill(field[4])},
            {field[5], field[6], field[7]},
            cards(written)};
}

// Brackets switch lit on and off and are not copied, so text and lit stay equally long: "[sh]ip"
// gives "ship" and "1100". From the first brace or slash on, the rest is phones and is kept as
// written.
Term Topics::term(const std::string& written) const {
    const size_t phones = written.find_first_of("{/");
    Term term{.isPart = phones != written.npos};
    bool lit = false;
    for (const char character : written.substr(0, phones)) {
        if (character == '[' || character == ']') {
            lit = character == '[';
        } else {
            term.text += character;
            term.lit += lit ? '1' : '0';
        }
    }
    if (term.text.empty()) throw Error("a card lacks a word");
    if (term.isPart) {
        term.speech = replaceAll(replaceAll(lower(term.text), ".", ""), "'", "") + written.substr(phones);
        return term;
    }
    Words spoken = splitWords(lower(term.text));
    // A word without known phones stays bare, so its speech carries the spelling alone.
    for (std::string& word : spoken)
        if (const Phones known = mCourse.phonics.dictionary.phonesOf(word); !known.empty())
            word += "{" + join(known, " ") + "}";
    term.speech = join(spoken, " ");
    return term;
}

std::vector<Card> Topics::cards(const std::string& written) const {
    std::vector<Card> all;
    for (const std::string& one : split(written, ',')) {
        // "big~small" makes a pair with big as its part, "un+do=undo" a sum with two parts. In
        // both the last side is the word. A trailing comma leaves an empty item, which term
        // refuses.
        const bool isPair = one.find('~') != one.npos;
        const Words sides = split(one, isPair ? '~' : '=');
        Card card{.word = term(sides.back())};
        if (sides.size() > 1) {
            card.kind = isPair ? Card::Kind::Pair : Card::Kind::Sum;
            for (const std::string& part : split(sides[0], '+')) card.parts.push_back(term(part));
        }
        all.push_back(std::move(card));
    }
    if (all.empty()) throw Error("a topic needs cards");
    return all;
}

std::string Topics::pictureLine(const std::string& word) const {
    const std::string name = lower(word);
    // The table of pictures goes before the other sources, and a "-" there stops the search, so a
    // word can be kept without a picture.
    if (const auto own = mPictures.find(name); own != mPictures.end()) return own->second == "-" ? "" : own->second;
    if (hasWordPicture(mBake, name)) return wordPictureLine(mBake, name);
    return isThing(mBake, name) ? name : "";
}

} // namespace blorvy::bake::teaching
