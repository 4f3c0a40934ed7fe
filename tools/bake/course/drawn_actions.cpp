// A book's picture shows what its line says: every action that a line names is drawn by its picture's script, and
// as many things as it counts ("six cupcakes"), or they are waived on the page with "unshown: WORD because ...".

#include "bake/course/stages.h"
#include "bake/text.h"

#include <fmt/format.h>
#include <optional>

namespace blorvy::bake::course {
namespace {

struct Action {
    const char* verb;
    const char* forms;    ///< every inflected form, the verb's own included
    const char* drawings; ///< the script words that draw it
};

/// The actions that a picture can draw, with the words of the composer's language that draw them.
const Action kActions[] = {
    {"lift", "lift lifts lifted lifting", "lifting carrying"},
    {"carry", "carry carries carried carrying", "carrying lifting"},
    {"hoist", "hoist hoists hoisted hoisting", "lifting carrying"},
    {"hug", "hug hugs hugged hugging", "hugging carrying"},
    {"pat", "pat pats patted patting", "patting"},
    {"pull", "pull pulls pulled pulling", "pulling"},
    {"tug", "tug tugs tugged tugging", "pulling"},
    {"drag", "drag drags dragged dragging", "pulling"},
    {"yank", "yank yanks yanked yanking", "pulling"},
    {"tow", "tow tows towed towing", "pulling"},
    {"push", "push pushes pushed pushing", "pushing"},
    {"nudge", "nudge nudges nudged nudging", "pushing"},
    {"ride", "ride rides rode riding", "riding"},
    {"sail", "sail sails sailed sailing", "riding"},
    {"drive", "drive drives drove driving", "riding"},
    {"wear", "wear wears wore wearing", "wearing"},
    {"lace", "lace laces laced lacing", "wearing"},
    {"put", "put puts putting", "in on under"},
    {"set", "set sets setting", "in on under"},
    {"drop", "drop drops dropped dropping", "in on over fall sky"},
    {"tuck", "tuck tucks tucked tucking", "in on under"},
    {"stuff", "stuffs stuffed stuffing", "in on under"},
    {"pack", "packs packed packing", "in on under"},
    {"stack", "stack stacks stacked stacking", "on"},
    {"dig", "dig digs dug digging", "dig"},
    {"hide", "hide hides hid hidden hiding", "hiding"},
    {"climb", "climb climbs climbed climbing", "climb"},
    {"hop", "hop hops hopped hopping", "jump"},
    {"jump", "jump jumps jumped jumping", "jump"},
    {"leap", "leap leaps leaped leapt leaping", "jump"},
    {"run", "run runs ran running", "run"},
    {"dash", "dash dashes dashed dashing", "run"},
    {"rush", "rush rushes rushed rushing", "run"},
    {"race", "races raced racing", "run"},
    {"trot", "trot trots trotted trotting", "run"},
    {"jog", "jog jogs jogged jogging", "run"},
    {"dive", "dive dives dived diving", "jump swim fall"},
    {"slide", "slide slides slid sliding", "fall tilt walk run"},
    {"creep", "creep creeps crept creeping", "walk"},
    {"walk", "walk walks walked walking", "walk"},
    {"trudge", "trudge trudges trudged trudging", "walk"},
    {"sit", "sit sits sat sitting", "sit riding"},
    {"sleep", "sleep sleeps slept sleeping", "sleep"},
    {"nap", "nap naps napped napping", "sleep"},
    {"snore", "snore snores snored snoring", "sleep"},
    {"eat", "eat eats ate eating", "eat"},
    {"lick", "lick licks licked licking", "eat"},
    {"munch", "munch munches munched munching", "eat"},
    {"bite", "bite bites biting", "eat"},
    {"sip", "sip sips sipped sipping", "eat"},
    {"drink", "drink drinks drank drinking", "eat"},
    {"gulp", "gulp gulps gulped gulping", "eat"},
    {"swim", "swim swims swam swimming", "swim"},
    {"fall", "fall falls fell falling", "fall upside"},
    {"slip", "slip slips slipped slipping", "fall upside"},
    {"trip", "trips tripped tripping", "fall upside"},
    {"tip", "tip tips tipped tipping", "fall tilt upside"},
    {"tumble", "tumble tumbles tumbled tumbling", "fall upside"},
    {"flop", "flop flops flopped flopping", "fall sit upside"},
    {"kick", "kick kicks kicked kicking", "kick"},
    {"bow", "bows bowed bowing", "bow"},
    {"spin", "spin spins spun spinning", "spin"},
    {"wave", "waves waved waving", "wave"},
    {"point", "points pointed pointing", "point"},
    {"tap", "tap taps tapped tapping", "tap"},
    {"cheer", "cheer cheers cheered cheering", "cheer"},
    {"grab", "grab grabs grabbed grabbing", "with grab carrying lifting"},
    {"hold", "hold holds held holding", "with carrying lifting pulling"},
    {"catch", "catch catches caught catching", "with grab"},
    {"sob", "sob sobs sobbed sobbing", "cry"},
    {"cry", "cries cried crying", "cry"},
    {"weep", "weep weeps wept weeping", "cry"},
    {"wail", "wail wails wailed wailing", "cry"},
    {"sing", "sing sings sang singing", "sing"},
};

/// The action that a printed word names, if any: "Pat" the boy is not patting.
const Action* actionNamedBy(const Course& course, const std::string& printed) {
    if (std::isupper(static_cast<unsigned char>(printed[0])) && course.isName(printed)) return nullptr;
    const std::string word = lower(printed);
    for (const Action& action : kActions)
        for (const std::string& form : splitWords(action.forms))
            if (form == word) return &action;
    return nullptr;
}

Words scriptWords(const std::string& picture) {
    std::string spaced = picture;
    for (char& c : spaced)
        if (c == ',' || c == ':') c = ' ';
    return splitWords(spaced);
}

enum class Shown { Drawn, Waived, Undrawn };

struct Finding {
    std::string printed;
    const Action* action;
    Shown shown;
};

/// Every action that the page names, and whether its picture draws it.
std::vector<Finding> findingsOf(const Course& course, const Page& page) {
    const Words script = scriptWords(page.picture);
    std::vector<Finding> findings;
    for (const std::string& printed : page.words) {
        const Action* action = actionNamedBy(course, printed);
        if (!action) continue;
        const Words drawings = splitWords(action->drawings);
        const bool drawn =
            std::find_first_of(script.begin(), script.end(), drawings.begin(), drawings.end()) != script.end();
        const bool waived = page.unshown.contains(action->verb) || page.unshown.contains(lower(printed));
        findings.push_back({printed, action, drawn ? Shown::Drawn : waived ? Shown::Waived : Shown::Undrawn});
    }
    return findings;
}

Shown pageShows(const std::vector<Finding>& findings) {
    Shown worst = Shown::Drawn;
    for (const Finding& finding : findings) worst = std::max(worst, finding.shown);
    return worst;
}

/// The numbers that a line may count things with.
constexpr std::pair<std::string_view, int> kNumbers[] = {{"two", 2},  {"three", 3},   {"four", 4},   {"five", 5},
                                                         {"six", 6},  {"seven", 7},   {"eight", 8},  {"nine", 9},
                                                         {"ten", 10}, {"eleven", 11}, {"twelve", 12}};

int numberNamed(const std::string& word) {
    for (const auto& [name, number] : kNumbers)
        if (name == word) return number;
    return 0;
}

/// Whether a noun of the line names a thing that the composer can draw: "pegs", "mice".
bool drawable(Bake& bake, const std::string& noun) {
    for (const std::string_view ending : {"", "s", "es"})
        if (noun.ends_with(ending) && isThing(bake, noun.substr(0, noun.size() - ending.size()))) return true;
    return (noun.ends_with("ies") && isThing(bake, noun.substr(0, noun.size() - 3) + "y")) ||
           (noun == "mice" && isThing(bake, "mouse"));
}

/// Nouns that the stories count and the composer draws by other names, with those names.
constexpr std::pair<std::string_view, std::string_view> kDrawnAs[] = {
    {"seat", "chair stool bench sofa"}, {"lunch", "sandwich"}, {"bug", "lady-beetle beetle ant"}};

/// Whether a thing of the picture, by its name as written or the kind of the character that it names, is what a noun
/// of the line names: "top-hat" for "hats", "Gus" the ladybird for "bugs".
bool isCalled(const Course& course, std::string name, const std::string& noun) {
    if (const auto kind = course.cast.find(name); kind != course.cast.end()) name = splitWords(kind->second).at(0);
    if (areForms(name, noun) || areForms(name.substr(name.rfind('-') + 1), noun)) return true;
    for (const auto& [called, names] : kDrawnAs)
        if (areForms(std::string(called), noun) && holds(splitWords(std::string(names)), name)) return true;
    return false;
}

struct Counted {
    std::string noun;
    int said = 0;
    int drawn = 0;
};

/// The things that the line counts, with how many its picture draws; none if the picture cannot be drawn.
std::optional<std::vector<Counted>> countsOf(Bake& bake, const Course& course, const Page& page) {
    // The words of the line, each with whether a sentence or a clause ends after it.
    std::vector<std::pair<std::string, bool>> words;
    for (const std::string& printed : splitWords(page.text)) {
        const Words bare = wordsOf(printed);
        if (!bare.empty())
            words.emplace_back(lower(bare.front()), std::string(".,;:!?").find(printed.back()) != std::string::npos);
    }
    const Words between = splitWords("a an the and or of for to in on at by with from");
    std::vector<Counted> counts;
    std::optional<Composition> picture;
    for (size_t at = 0; at < words.size(); ++at) {
        const int said = numberNamed(words[at].first);
        if (!said || words[at].second) continue;
        if (!picture) try {
                picture = compose(bake, page.picture, {480, 360}, course.cast);
            } catch (const Error&) {
                return std::nullopt; // the pictures' step names a script that cannot be drawn
            }
        // The noun comes after the number, past a word or two that tell of it ("ten lost pegs").
        for (size_t next = at + 1; next < std::min(at + 4, words.size()); ++next) {
            const std::string& noun = words[next].first;
            if (numberNamed(noun) || holds(between, noun)) break;
            const auto drawn = std::count_if(picture->things.begin(), picture->things.end(),
                                             [&](const Placed& thing) { return isCalled(course, thing.name, noun); });
            if (drawn > 0 || drawable(bake, noun)) {
                counts.push_back({noun, said, int(drawn)});
                break;
            }
            if (words[next].second) break;
        }
    }
    return counts;
}

/// The books that are still to be re-scripted, from course/undrawn-books.txt.
std::set<int> undrawnBooks(Bake& bake) {
    std::set<int> numbers;
    for (const Line& line : bake.lines("course/undrawn-books.txt"))
        bake.attempt(line.where, [&] { numbers.insert(int(toNumber(splitWords(line.text).at(0)))); });
    return numbers;
}

} // namespace

void checkDrawnActions(Bake& bake, const Course& course) {
    const std::set<int> undrawn = undrawnBooks(bake);
    for (const Lesson& lesson : course.lessons) {
        if (!lesson.hasStory()) continue;
        bool allDrawn = true;
        for (const Page& page : lesson.pages) {
            for (const Finding& finding : findingsOf(course, page)) {
                if (finding.shown != Shown::Undrawn) continue;
                allDrawn = false;
                if (undrawn.contains(lesson.number)) continue;
                bake.error(page.where, fmt::format("the line says \"{}\", and the picture draws none of: {} (or add "
                                                   "\"unshown: {} because ...\" after the page)",
                                                   finding.printed, finding.action->drawings, finding.action->verb));
            }
            const std::optional<std::vector<Counted>> counts = countsOf(bake, course, page);
            for (const Counted& counted : counts.value_or(std::vector<Counted>{}))
                if (counted.drawn != counted.said && !page.unshown.contains(counted.noun))
                    bake.error(page.where, fmt::format("the line counts {} {}, and the picture draws {} (or add "
                                                       "\"unshown: {} because ...\" after the page)",
                                                       counted.said, counted.noun, counted.drawn, counted.noun));
            for (const auto& [verb, reason] : page.unshown) {
                const auto findings = findingsOf(course, page);
                const bool named = std::any_of(findings.begin(), findings.end(), [&](const Finding& finding) {
                    return finding.action->verb == verb || lower(finding.printed) == verb;
                });
                const bool counted =
                    !counts || std::any_of(counts->begin(), counts->end(),
                                           [&](const Counted& counted) { return counted.noun == verb; });
                if (!named && !counted)
                    bake.error(page.where, fmt::format("\"unshown: {}\" waives an action that the line "
                                                       "does not name, nor a thing that it counts",
                                                       verb));
            }
        }
        if (allDrawn && undrawn.contains(lesson.number))
            bake.error({"course/undrawn-books.txt"},
                       fmt::format("lesson {} draws every action now: take it off the list", lesson.number));
    }
}

std::string drawnActionsReport(const Course& course) {
    int lines = 0, counts[3] = {0, 0, 0};
    for (const Lesson& lesson : course.lessons) {
        if (!lesson.hasStory()) continue;
        for (const Page& page : lesson.pages) {
            const auto findings = findingsOf(course, page);
            if (findings.empty()) continue;
            ++lines;
            ++counts[int(pageShows(findings))];
        }
    }
    return fmt::format("{} book lines name an action: {} draw it ({:.1f} %), {} waive it, {} do not draw it\n", lines,
                       counts[0], 100.0 * counts[0] / std::max(lines, 1), counts[1], counts[2]);
}

} // namespace blorvy::bake::course
