/*
 * Turns one line of text into the items and relations of a scene. The text is cut into words;
 * Reader takes the part before a colon as backdrop and weather, and the rest as phrases between
 * commas. readPhrase walks from one relation word to the next, getting things from existing or
 * add, passing modifiers to modify and linking items with attach. Items refer to each other by
 * their index in mScene.items. A cast name sends add back into readPhrase with its description.
 */
#include "bake/composer/line.h"

#include "bake/composer/colour.h"
#include "bake/composer/people.h"
#include "bake/text.h"

#include <fmt/format.h>

namespace blorvy::bake {

namespace {

using Words = std::vector<std::string>;

const std::set<std::string> kWeather = {"night", "sunset", "rain", "snowy", "fog", "storm", "windy"};
const std::set<std::string> kMarks = {"flip",  "tilt", "upside", "far",  "sky",   "ground", "wet",
                                      "muddy", "hot",  "stinky", "sing", "shiny", "hiding"};
const std::map<std::string, double> kSizes = {{"tiny", 0.5}, {"small", 0.72}, {"big", 1.4}, {"huge", 2}};
const std::map<std::string, double> kPlaces = {{"left", 0.22}, {"middle", 0.5}, {"right", 0.78}};
const std::map<std::string, Relation> kRelations = {
    {"on", Relation::On},           {"in", Relation::In},           {"under", Relation::Under},
    {"over", Relation::Over},       {"behind", Relation::Behind},   {"by", Relation::By},
    {"with", Relation::Held},       {"wearing", Relation::Worn},    {"says", Relation::Said},
    {"thinks", Relation::Thought},  {"lifting", Relation::Lifting}, {"carrying", Relation::Carrying},
    {"hugging", Relation::Hugging}, {"patting", Relation::Patting}, {"pulling", Relation::Pulling},
    {"pushing", Relation::Pushing}, {"riding", Relation::Riding}};

/// Words, with "," and ":" as words of their own and a quoted text as one word without its closing mark.
Words wordsOf(std::string_view line) {
    Words words;
    for (size_t at = 0; (at = line.find_first_not_of(" \t\n", at)) != std::string_view::npos;) {
        const bool quoted = line[at] == '"';
        size_t end = quoted ? line.find('"', at + 1) : std::min(line.find_first_of(" \t\n,:", at), line.size());
        if (end == std::string_view::npos) throw Error("a quotation mark is not closed");
        // A comma or colon ends where it starts; one character is taken all the same, or the loop
        // would not advance.
        end = std::max(end, at + 1);
        // A quoted text keeps its opening mark, so that a quoted comma or "on" is not taken for a
        // separator or a relation.
        words.emplace_back(line.substr(at, end - at));
        at = end + quoted;
    }
    return words;
}

// Good for a single line, since read moves the scene out at the end.
class Reader {
public:
    Reader(Library& library, const Cast& cast) : mLibrary(library), mCast(cast) {}

    SceneLine read(Words words) {
        if (const auto colon = std::find(words.begin(), words.end(), ":"); colon != words.end()) {
            readSetting({words.begin(), colon});
            words.erase(words.begin(), colon + 1);
        }
        for (auto start = words.begin(); start < words.end();) {
            const auto end = std::find(start, words.end(), ",");
            if (start != end) readPhrase({start, end});
            start = end == words.end() ? end : end + 1;
        }
        if (mScene.items.empty() && mScene.backdrop.empty()) throw Error("the picture is empty");
        return std::move(mScene);
    }

private:
    void readSetting(const Words& words) {
        if (words.empty() || !mLibrary.hasBackdrop(words[0]))
            throw Error(fmt::format("unknown backdrop \"{}\"", join(words, " ")));
        mScene.backdrop = words[0];
        for (size_t i = 1; i < words.size(); ++i) {
            if (!kWeather.contains(words[i])) throw Error(fmt::format("unknown weather \"{}\"", words[i]));
            mScene.weather.insert(words[i]);
        }
    }

    /// A cast name is replaced by its description, which may itself hold relations and other cast names.
    void readPhrase(const Words& words) {
        // An index, not a reference, because add makes the list of items grow.
        int subject = -1;
        Relation relation = Relation::None;
        for (auto start = words.begin();;) {
            const auto end = std::find_if(start + 1, words.end(), [](const auto& w) { return kRelations.contains(w); });
            // Relies on the order of Relation: from Held on, the second thing belongs to the
            // first. In "Sam with bat wearing hat" Sam stays the subject and gets both. In "cat on
            // mat on box" the mat becomes the subject, so it is the mat that rests on the box.
            const bool belongs = relation >= Relation::Held;
            // The first thing of a phrase and all belongings are new items. After other relations
            // a label already in the scene is used again, so "cat on mat, dog on mat" has one mat.
            int index = relation == Relation::None || belongs ? -1 : existing(*start, subject);
            if (index < 0) index = add(*start);
            for (auto word = start + 1; word != end; ++word)
                modify(belongs && isBearing(*word) ? subject : index, *word);

            if (belongs) {
                attach(index, relation, subject);
            } else {
                if (subject >= 0) attach(subject, relation, index);
                subject = index;
            }
            if (end == words.end()) return;
            relation = kRelations.at(*end);
            start = end + 1;
            if (start == words.end()) throw Error(fmt::format("nothing follows \"{}\"", *end));
        }
    }

    /// In "Sam with bat happy left" these are about Sam.
    static bool isBearing(const std::string& word) {
        return isPose(word) || isMood(word) || kPlaces.contains(word) || word[0] == '@';
    }

    // The subject is passed over, so "box on box" makes two boxes. Things that are worn, said or
    // thought are not found either.
    int existing(const std::string& label, int other) const {
        for (int index = 0; index < int(mScene.items.size()); ++index)
            if (index != other && mScene.items[index].label == label && mScene.items[index].relation <= Relation::Held)
                return index;
        return -1;
    }

    // The cast given for this line wins over the shared one.
    const std::string* description(const std::string& name) const {
        if (const auto own = mCast.find(name); own != mCast.end()) return &own->second;
        const auto shared = mLibrary.cast().find(name);
        return shared != mLibrary.cast().end() ? &shared->second : nullptr;
    }

    // A description hides the picture of the same name. An empty one, or a name met again while it
    // is being expanded, falls through to the picture, so "dog" can be described as "dog brown"
    // without endless recursion.
    int add(const std::string& name) {
        const int index = int(mScene.items.size());
        const std::string* described = mExpanding.contains(name) ? nullptr : description(name);
        if (described && !described->empty()) {
            mExpanding.insert(name);
            readPhrase(wordsOf(*described));
            mExpanding.erase(name);
        } else if (name[0] == '"' || isPerson(name) || mLibrary.hasThing(name)) {
            mScene.items.push_back({name});
        } else {
            throw Error(fmt::format("there is no picture of \"{}\" (try: {} things)", name, thisProgram()));
        }
        // The first thing of a description lands at this index, as readPhrase adds it before the
        // others. It takes the cast name as its label, so that later phrases can refer to it.
        mScene.items[index].label = name[0] == '"' ? name.substr(1) : name;
        return index;
    }

    void attach(int index, Relation relation, int base) {
        // Follows the chain of bases to its end, which keeps it free of loops. "cat on mat on cat"
        // fails: the second cat is the first one, which already rests on the mat.
        for (int ancestor = base; ancestor >= 0; ancestor = mScene.items[ancestor].base)
            if (ancestor == index) throw Error(fmt::format("\"{}\" rests on itself", mScene.items[index].label));
        mScene.items[index].relation = relation;
        mScene.items[index].base = base;
    }

    // The first test that fits decides, so for a person a look wins over a colour. Sizes multiply,
    // so "big big" gives 1.96, while a later colour, mood or place replaces the earlier one.
    void modify(int index, const std::string& word) {
        Item& item = mScene.items[index];
        if (isPerson(item.name) && isLook(word))
            item.looks.push_back(word);
        else if (!namedColour(word).empty())
            item.colour = namedColour(word);
        else if (isPose(word)) {
            // "sit" goes with a pose of the arms: "sit eat"; one spins as it jumps or runs: "jump spin".
            for (const char* either : {"sit", "spin"})
                if (!item.pose.empty() && (item.pose == either || word == either)) item.marks.insert(either);
            // "sit eat" and "eat sit" both end with the pose "eat" and the mark "sit". Of two
            // other poses the later one stays.
            if ((word != "sit" && word != "spin") || item.pose.empty()) item.pose = word;
        } else if (isMood(word))
            item.mood = word;
        else if (kMarks.contains(word))
            item.marks.insert(word);
        else if (kSizes.contains(word))
            item.scale *= kSizes.at(word);
        else if (kPlaces.contains(word))
            item.across = kPlaces.at(word);
        else if (word[0] == '#')
            item.label = word.substr(1);
        else if (word[0] == '*')
            item.scale *= std::clamp(toNumber(word.substr(1)), 0.05, 20.0);
        else if (word[0] == 'x' && std::isdigit(word[1]))
            item.copies = std::clamp(int(toNumber(word.substr(1))), 1, 30);
        else if (word[0] == '@')
            place(item, split(word.substr(1), '/'));
        else
            throw Error(fmt::format("\"{}\" is not a modifier of \"{}\" (is a comma missing?)", word, item.label));
    }

    // "@30/80" means 0.3 across and 0.8 down; "@30" leaves down as it was.
    static void place(Item& item, const Words& shares) {
        item.across = toNumber(shares[0]) / 100;
        if (shares.size() > 1) item.down = toNumber(shares[1]) / 100;
    }

    Library& mLibrary;
    const Cast& mCast;
    std::set<std::string> mExpanding;
    SceneLine mScene;
};

} // namespace

SceneLine readSceneLine(Library& library, std::string_view line, const Cast& cast) {
    return Reader(library, cast).read(wordsOf(line));
}

} // namespace blorvy::bake
