#include "bake/course/stages.h"
#include "bake/text.h"

#include <nlohmann/json.hpp>

namespace blorvy::bake::course {
namespace {

using Json = nlohmann::ordered_json;

enum Flag { kNoPhonemes = 1, kNoRhyming = 4, kNoBuildingInHalf1 = 8, kNoBuildingInHalf2 = 16, kNoAltRhyming = 32 };

int flagsOf(const Lesson& lesson) {
    return (lesson.teaches.empty() ? kNoPhonemes : 0) | (lesson.rhymes.empty() ? kNoRhyming | kNoAltRhyming : 0) |
           (lesson.build.empty() ? kNoBuildingInHalf1 | kNoBuildingInHalf2 : 0);
}

Json storyWordsOf(const Lesson& lesson) {
    if (lesson.pages.empty()) return nullptr;
    Words tokens;
    for (size_t i = 0; i < lesson.pages.size(); ++i) {
        tokens.push_back("#" + std::to_string(i + 1));
        tokens.insert(tokens.end(), lesson.pages[i].words.begin(), lesson.pages[i].words.end());
    }
    return join(tokens, " ");
}

/// The words of the lesson's word-building and rhyme games whose card shows another meaning than the one its story
/// uses, so that those games leave their picture out: "top" is a spinning top, and Dot sits on top of a log.
Words otherMeanings(const Course& course, const Lesson& lesson) {
    Words words = lesson.build;
    for (const RhymeGroup& group : lesson.rhymes) words.insert(words.end(), group.words.begin(), group.words.end());
    Words others;
    for (const std::string& word : words) {
        const auto meanings = course.meanings.find(word);
        if (meanings == course.meanings.end() || holds(others, word)) continue;
        const Meaning* shown = course.cardMeaning(word);
        const bool storyMeansAnother =
            std::any_of(meanings->second.begin(), meanings->second.end(),
                        [&](auto& meaning) { return &meaning != shown && meaning.lessons.contains(lesson.number); });
        if (storyMeansAnother && !course.cardFitsStory(word, lesson)) others.push_back(word);
    }
    return others;
}

/// `known` holds the words of the earlier stories and gains those of this one.
Json recordOf(const Course& course, const Lesson& lesson, std::set<std::string>& known, Words& sightSoFar) {
    sightSoFar.insert(sightSoFar.end(), lesson.sight.begin(), lesson.sight.end());
    Words rhymes, teaching, sight, notYetDecodable, names, fresh;
    for (const RhymeGroup& group : lesson.rhymes) rhymes.push_back("_" + group.rime + " " + join(group.words, " "));
    for (const std::string& entry : lesson.teaching) teaching.push_back(entry + ".swf");
    for (const std::string& word : lesson.hasStory() ? course.storyWords(lesson) : Words{}) {
        const bool isDecodable = course.isDecodable(word, lesson.number);
        if (holds(lesson.sight, word) || (!isDecodable && holds(sightSoFar, word)))
            sight.push_back(word);
        else if (!isDecodable)
            notYetDecodable.push_back(word);
        if (course.cast.contains(word)) names.push_back(word);
        if (known.insert(word).second) fresh.push_back(word);
    }
    return {{"lesson", lesson.number},
            {"flags", flagsOf(lesson)},
            {"phonemes", join(lesson.teaches, " ")},
            {"wrong", join(lesson.wrong, " ")},
            {"wordsWordBuilding", join(lesson.build, " ")},
            {"wordsRhyme", join(rhymes, " ")},
            {"altwordsRhyme", join(rhymes, " ")},
            {"wordsWordRecognition", join(lesson.read, " ")},
            {"wordsWordRecognitionBase", join(lesson.read, " ")},
            {"wordsNotYetDecodable", join(notYetDecodable, " ")},
            {"wordsSightWord", join(sight, " ")},
            {"story", lesson.book},
            {"storyName", lesson.title},
            {"storyNewSounds", join(lesson.teaches, " ")},
            {"storyNewWords", join(fresh, " ")},
            {"storyProperNames", names.empty() ? "-" : join(names, " ")},
            {"storySightWords", join(lesson.sight, " ")},
            {"wordsBlueWord", ""},
            {"teachingLessons", join(teaching, " ")},
            {"wordsVocab", join(lesson.vocabulary, " ")},
            {"wordsOtherMeaning", join(otherMeanings(course, lesson), " ")},
            {"wordsBlimp", ""},
            {"storywords", storyWordsOf(lesson)}};
}

Json phonemeTable(const Phonics& phonics) {
    Json table = Json::array();
    for (const Piece& piece : phonics.pieces()) {
        Words similar;
        for (const Piece& other : phonics.pieces()) {
            if (&other == &piece || other.family == "capital" || other.family == "rime") continue;
            if (other.readings.front() == piece.readings.front() || other.spelling == piece.spelling)
                similar.push_back(other.name);
        }
        table.push_back({{"name", piece.name},
                         {"asc", piece.code},
                         {"gfx", piece.spelling},
                         {"sfx", piece.sound()},
                         {"sim", join(similar, " ")}});
    }
    return table;
}

Json syllableRow(const std::string& word, const Split& split, bool isSightWord) {
    Words pieces = split.pieces;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (split.irregular[i]) pieces[i].insert(0, "!");
    return {
        {"word", word},
        {"ph", join(pieces, " ")},
        {"links", split.links},
        {"flags", std::string{char('0' + split.contraction), char('0' + split.possessive), char('0' + isSightWord)}},
        {"mod", split.modifier}};
}

Json syllableTable(const Course& course) {
    Json table = Json::array();
    for (const std::string& word : course.wordList) {
        if (!course.wordSources.contains(word)) continue;
        const Split split = course.splitOf(word);
        const bool isSightWord = course.isSightWord(word);
        Json row = syllableRow(word, split, isSightWord);
        const bool isOneSoundPerLetter = split.pieces.size() == word.size() && replaceAll(row["ph"], " ", "") == word;
        if (isSightWord || !isOneSoundPerLetter) table.push_back(std::move(row));
    }
    std::set<std::string> rhymed;
    for (const Lesson& lesson : course.lessons)
        for (const RhymeGroup& group : lesson.rhymes)
            for (const std::string& word : group.words) {
                const size_t onset = word.size() - group.rime.size();
                const Split split = {{word.substr(0, onset), group.rime},
                                     {false, false},
                                     std::string(onset, '0') + std::string(group.rime.size(), '1')};
                if (rhymed.insert(word).second) table.push_back(syllableRow("rhyme_" + word, split, false));
            }
    return table;
}

/// One record per line, so that the tables can be searched and compared.
std::string lineByLine(const Json& records) {
    Words lines;
    for (const Json& record : records) lines.push_back(record.dump());
    return "[\n" + join(lines, ",\n") + "\n]\n";
}

} // namespace

void writeTables(Bake& bake, const Course& course) {
    Json dataset = Json::array();
    std::set<std::string> known;
    Words sightWords;
    for (const Lesson& lesson : course.lessons) dataset.push_back(recordOf(course, lesson, known, sightWords));

    bake.write(Kind::Text, "dataset", lineByLine(dataset));
    bake.write(Kind::Text, "multiletters", lineByLine(phonemeTable(course.phonics)));
    bake.write(Kind::Text, "syllables", lineByLine(syllableTable(course)));
    bake.write(Kind::Text, "wordlist", join(course.wordList, "\n"));
    // No final line end in these two: their reader would take it for an empty word.
    bake.write(Kind::Text, "HighFrequencyWords", join(course.highFrequency, "\n"));
    bake.write(Kind::Text, "PriorityWords", join(sightWords, "\n"));
}

} // namespace blorvy::bake::course
