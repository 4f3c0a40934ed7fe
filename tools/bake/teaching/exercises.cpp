// The dialog lists and libraries of the teaching engine, with their clips and pictures.
#include "bake/teaching/topics.h"
#include "bake/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace blorvy::bake::teaching {
namespace {

const std::string kFolder = "Interactive2/", kSpanishFolder = "Interactive2_es/";
constexpr size_t kMostPictures = 3, kMostPickedWords = 4;
constexpr int kLetterPick = 2, kBesideLetter = 11;

std::string upper(std::string text) {
    for (char& character : text) character = char(std::toupper(character));
    return text;
}

/// The mouth shapes that a text's letters call for, in order.
Words shapesOf(const std::string& text) {
    // The first match wins, so the two-letter spellings must stand before the single letters:
    // "show" gives SH and OW, not S, AW and W_UW.
    static const std::pair<std::string_view, const char*> kShapes[] = {
        {"sh", "SH"},  {"ch", "SH"}, {"th", "TH_DH"}, {"oo", "W_UW"}, {"ow", "OW"}, {"ou", "OW"}, {"oy", "OY"},
        {"oi", "OY"},  {"aw", "AW"}, {"a", "A"},      {"e", "E"},     {"i", "E"},   {"o", "AW"},  {"u", "A"},
        {"w", "W_UW"}, {"f", "F_V"}, {"v", "F_V"},    {"l", "L"},     {"p", "PBM"}, {"b", "PBM"}, {"m", "PBM"},
        {"r", "R"},    {"s", "S"},   {"z", "S"},      {"j", "SH"},    {"t", "S"},   {"d", "L"},   {"n", "L"}};
    Words shapes;
    for (size_t at = 0; at < text.size(); ++at) {
        const auto match = std::ranges::find_if(
            kShapes, [&](const auto& one) { return text.compare(at, one.first.size(), one.first) == 0; });
        // A character with no entry, such as a space or "k", adds no shape.
        if (match == std::end(kShapes)) continue;
        shapes.push_back(match->second);
        at += match->first.size() - 1;
    }
    // Never empty, because `mouthLines` picks from the shapes by a division that needs at least
    // one.
    return shapes.empty() ? Words{"E"} : shapes;
}

/// The frame and mouth lines of a record: the text's shapes, spread over the moments in which the voice is heard.
std::string mouthLines(const Audio& audio, const std::string& text) {
    constexpr int kFrameRate = 30, kFramesPerShape = 2;
    constexpr float kAudible = 0.03f;
    constexpr double kSpan = double(kFramesPerShape) / kFrameRate;
    std::vector<bool> heard;
    for (double at = 0; at + kSpan < audio.seconds(); at += kSpan)
        heard.push_back(audio.slice(at, at + kSpan).peak() > kAudible);
    // The silent entry at the end closes the mouth after the last sound, and covers the tail that
    // was too short for a whole span.
    heard.push_back(false);

    const Words shapes = shapesOf(lower(text));
    const size_t voiced = std::ranges::count(heard, true);
    std::string lines, last;
    for (size_t i = 0, spoken = 0; i < heard.size(); ++i) {
        // The count of voiced spans so far, scaled to the number of shapes: 3 shapes over 6 voiced
        // spans are picked as 0, 0, 1, 1, 2, 2. `spoken` stays below `voiced`, so the index stays
        // in range; with more shapes than spans, some are left out.
        const std::string shape = heard[i] ? shapes[spoken++ * shapes.size() / voiced] : "SILENCE";
        // Only a change of shape is written, under its frame number: span 5 starts at frame 10.
        if (shape != last) lines += fmt::format("{}\nCoach_mouth_{}\n", i * kFramesPerShape, shape);
        last = shape;
    }
    return lines;
}

// A clip with the text whose letters shape the mouth while it plays.
struct Recording {
    Ticket clip;
    std::string text;
};
/// By dialog name: the English and the Spanish recording.
using Library = std::map<std::string, std::array<Recording, 2>>;

class ExerciseWriter {
public:
    explicit ExerciseWriter(Bake& bake)
        : mBake(bake), mTopics(bake.shared<Topics>()), mDialogs(bake.lines("teaching/dialogs.tsv")) {
        // The right side is evaluated first, so a row whose cards throw leaves no empty group
        // behind, and `addList` still finds the group missing.
        for (const Line& line : bake.lines("teaching/exercises.tsv"))
            bake.attempt(line.where, [&] { mGroups[line.fields()[0]] = mTopics.cards(line.fields(2)[1]); });
    }

    // Builds one list in `mList`: the dialog lines, an "@", then the words. The list is written
    // last, so an error on the way leaves it unwritten.
    void addList(const Line& row) {
        const Words field = row.fields(3);
        mWhere = row.where;
        mType = int(toNumber(field[2]));
        // Lists that name the same library share it. The pointer stays good while others are
        // added, as a map doesn't move its entries.
        mLibrary = &libraries[field[1]];
        mList.clear();
        mValues.clear();
        // Types 3 to 10 take their cards from exercises.tsv; the others take them from a topic.
        const bool buildsWords = mType > kLetterPick && mType < kBesideLetter;
        if (buildsWords && !mGroups.contains(field[0]))
            throw Error("teaching/exercises.tsv has no words for this list");
        // The state must be cleared before this: `takeTopic` fills in values and may write the
        // list's first line.
        const std::vector<Card> cards = buildsWords ? mGroups[field[0]] : takeTopic(field[0]);

        addLines("start");
        for (const Card& card : cards) {
            // The same speech stands for all three languages, so the word itself stays English
            // inside a translated sentence.
            mValues["$word"] = {card.word.speech, card.word.speech, card.word.speech};
            for (size_t i = 0; i < card.parts.size(); ++i)
                mValues[fmt::format("${}", i + 1)] = {card.parts[i].speech, card.parts[i].speech, card.parts[i].speech};
            // Compares addresses, not contents, so a later card equal to the first still gets its
            // "between" lines.
            if (&card != &cards.front()) addLines("between");
            addLines("each");
        }
        addLines("end");
        mList += "@\n";
        for (const Card& card : cards) addWords(card);
        mBake.write(Kind::Text, kFolder + field[0], mList, mWhere);
    }

    // Filled by `addList` and moved out once the last list is done; `mLibrary` points into it.
    std::map<std::string, Library> libraries;

private:
    /// "11_BD_LIST_CH" is about the topic "11_bd/ch".
    std::vector<Card> takeTopic(const std::string& list) {
        // The longer mark is replaced first: with "_list" removed before it, the example would
        // become "11_bd_ch" and lose its slash.
        const auto found = mTopics.byKey.find(replaceAll(replaceAll(lower(list), "_list_", "/"), "_list", ""));
        if (found == mTopics.byKey.end()) throw Error("no topic has this list's key");
        const Topic& topic = found->second.front();
        mValues["$rule"] = topic.explanation;
        mValues["$sound"] = {topic.sound, topic.sound, topic.sound};
        if (mType == kBesideLetter) mList += "TEACHINGLETTER " + topic.pattern + "\n";

        std::vector<Card> cards = topic.cards;
        // Cut before the checks, so only the cards that are used need a picture. The minimum keeps
        // a short topic from being padded with empty cards.
        cards.resize(std::min(cards.size(), mType == kLetterPick ? kMostPickedWords : kMostPictures));
        for (const Card& card : cards) {
            if (mTopics.pictureLine(card.word.text).empty()) throw Error("\"" + card.word.text + "\" needs a picture");
            if (mType == kLetterPick && card.word.text.size() != 3)
                throw Error("a letter pick's words have three letters");
        }
        return cards;
    }

    // Names are replaced in sorted order, so a "$rule" text may itself hold "$sound" or "$word",
    // which are filled in after it.
    std::string filled(std::string text, std::string Sentence::*language) const {
        for (const auto& [name, value] : mValues) text = replaceAll(text, name, value.*language);
        return text;
    }

    // A row holds the type, the moment, the English, Spanish and Korean texts and the least
    // seconds. Without Spanish, its third field goes into the list as it stands; otherwise the
    // name of its clip does.
    void addLines(const std::string& when) {
        for (const Line& line : mDialogs) {
            const Words field = line.fields(6);
            if (field[0] != std::to_string(mType) || field[1] != when) continue;
            mList += (field[3].empty() ? field[2] : addSpokenLine(field)) + "\n";
        }
    }

    std::string addSpokenLine(const Words& field) {
        const Speech english{.text = filled(field[2], &Sentence::english),
                             .least = field[5].empty() ? 0 : toNumber(field[5])};
        Speech spanish = english;
        spanish.text = filled(field[3], &Sentence::spanish);
        // A line that comes out the same in both, such as one that is only "$word", keeps the
        // English voice.
        if (spanish.text != english.text) spanish.language = Language::Spanish;
        // Named by the filled text and its least length, so a sentence that recurs in a library is
        // baked once for it.
        const std::string name = "line_" + digest(english.text + field[5]).substr(0, 8);
        if (mLibrary->contains(name)) return name;

        // The Spanish is left empty here because its clip is baked on its own below, under the
        // Spanish folder.
        const ScriptLine line{{kFolder + "sounds/" + name}, english, "", filled(field[4], &Sentence::korean)};
        (*mLibrary)[name] = {
            Recording{addLine(mBake, line, mWhere), shownText(english.text)},
            Recording{addSpeech(mBake, {kSpanishFolder + "sounds/" + name}, spanish, mWhere), shownText(spanish.text)}};
        return name;
    }

    void addWords(const Card& card) {
        addBoardPicture(card.word);
        for (const Term& part : card.parts) {
            addBoardPicture(part);
            mList += upper(part.text) + "\n";
        }
        // A card with parts lists those parts instead, and gets no clip of the whole word.
        if (!card.parts.empty()) return;
        const std::string word = upper(card.word.text), name = "CWS_" + word;
        const Recording clip{addSpeech(mBake, {kFolder + "sounds/" + name, kSpanishFolder + "sounds/" + name},
                                       {.text = card.word.speech}, mWhere),
                             word};
        (*mLibrary)[name] = {clip, clip};
        mList += word + "\n";
    }

    void addBoardPicture(const Term& term) {
        constexpr Size kSize{156, 130};
        // A part, or a term with no picture line, is passed over without an error; `takeTopic` is
        // stricter with its words.
        if (const std::string line = term.isPart ? "" : mTopics.pictureLine(term.text); !line.empty())
            addPicture(mBake, {kFolder + "images/" + replaceAll(term.text, " ", "_") + "_img"}, kSize,
                       compose(mBake, line, kSize).elements, mWhere);
    }

    Bake& mBake;
    const Topics& mTopics;
    const std::vector<Line> mDialogs;
    std::map<std::string, std::vector<Card>> mGroups;

    // Of the list that is being written.
    Where mWhere;
    int mType = 0;
    Library* mLibrary = nullptr;
    std::string mList;
    std::map<std::string, Sentence> mValues;
};

void addLibrary(Bake& bake, const std::string& path, const Library& library, size_t language) {
    // Holds the key of each clip, so a library whose clips get other keys gets another recipe.
    std::string recipe = "dialog library 1";
    for (const auto& [name, recordings] : library) recipe += " " + name + " " + recordings[language].clip.key;
    // The library is captured by value because the job may run after the caller's map is gone.
    bake.add({Kind::Text, {path}, recipe, {}, [&bake, library, language] {
                  std::string text;
                  for (const auto& [name, recordings] : library) {
                      const Recording& recording = recordings[language];
                      text += fmt::format("@\n{0}\nsounds/{0}.wav\n{1}", name,
                                          mouthLines(decodeAudio(bake.bytes(recording.clip)), recording.text));
                  }
                  return Product{text};
              }});
}

void bakeExercises(Bake& bake) {
    ExerciseWriter writer(bake);
    for (const Line& row : bake.lines("tables/teaching_lists.tsv"))
        bake.attempt(row.where, [&] { writer.addList(row); });
    // Libraries are added only after every list has been tried, since a later list may still add
    // recordings to an earlier one's library.
    bake.later([&bake, libraries = std::move(writer.libraries)] {
        for (const auto& [name, library] : libraries) {
            addLibrary(bake, kFolder + name, library, 0);
            addLibrary(bake, kSpanishFolder + name, library, 1);
        }
    });
}

const Step kStep("exercises", bakeExercises);

} // namespace
} // namespace blorvy::bake::teaching
