// The rules of exercise types 3 to 10. Each lists its states in the order of its enum, then its action points.
#include "engine/text.h"
#include "foundation/assets.h"
#include "teaching/board/lettering.h"
#include "teaching/board/word_builder.h"

namespace blorvy::teaching {
namespace {

using Board = WordBoard&;
using State = WordRules::State;
using Rule = WordRules::Rule;
using enum WordRules::List;

constexpr int kBetween = WordRules::kBetween;
// No wait, action or `next`: a machine in this state does nothing until an action point moves it.
const State kWaiting;
// Clears the board, takes the next group and leaves the machine between words, where only a rule
// that reaches down to kBetween can start it again.
const State kOver{.next = kBetween, .endsWord = true};

Rule upTo(int highest, int target, WordRules::List list) {
    // The range starts at kBetween, which is -1, so the rule also catches a machine resting
    // between two words. With `highest` 0 it applies in states -1 and 0 but not in 2.
    return {kBetween, highest, target, list};
}

Rule from(int state, int target, WordRules::List list) {
    return {state, state, target, list};
}

// Serves as the action of a waiting state whose successor waits too. Otherwise the second wait
// would begin with the time already counted in the first and be cut short or skipped.
void restartDelay(Board b) {
    b.delay = 0;
}

std::string withoutLast(const std::string& word) {
    // "cap" gives "ca". It drops one byte, so the last letter has to be a plain single-byte one.
    return word.substr(0, word.size() - 1);
}

void showTwoWords(Board b, float firstAcross) {
    // The pictures come before the texts, which are placed by the pictures' lower edges. Nothing
    // is cleared here; the board is already empty from the end of the last word.
    b.putPicture(0, b.group[0], 0.36f);
    b.putPicture(1, b.group[1], 0.7f);
    b.putTextBelow(0, b.group[0], firstAcross);
    b.putTextBelow(1, b.group[1], 0.7f);
    b.delay = 0;
}

/// "cap" and "e" make "cape".
WordRules addedE() {
    // The first step shows "cap" without waiting for an action point. Point 0 then adds the "e",
    // point 1 waits for a tap on it, and point 2 leads on to "cape" and holds the list until
    // WaitForCoach is reached. Point 3 covers every state and ends the word.
    enum { Init, PrepareTable, Waiting, PutWordParts, ClickWordPart, PutA_E, Joining, SayWord, WaitForCoach, Over };
    const auto putApart = [](Board b) {
        b.appendText(1, b.group[1]);
        // Only the box grows, to the width of "__e"; the text is still "e". The bar starts at the
        // box's left edge and is 0.8 of a "_" long, and the wider box is also what the pupil taps.
        b.parts[1].box.width = b.widthOf("__" + b.group[1]);
        b.bar = Rect{b.parts[0].box.right(), b.parts[0].box.bottom(), 0.8f * b.widthOf("_"), 5};
    };
    const auto takeTap = [](Board b) {
        b.bar.reset();
        // Gives PutA_E its full 2 seconds.
        b.delay = 0;
    };
    const auto closeUp = [](Board b) {
        const Rect word = b.parts[0].box;
        b.pictures = {};
        // The line goes under the last letter: for "cap" it starts the width of "ca" from the
        // left.
        b.underline = Rect{word.x + b.widthOf(withoutLast(b.group[0])), word.y, b.widthOf("_"), word.height};
        // Replaces the widened box with one that fits the "e", so it closes up against "cap".
        b.appendText(1, b.group[1]);
        b.delay = 0;
    };
    // PutA_E has no `next`, so closeUp repeats every 2 seconds until point 2 turns the state into
    // Joining. That does no harm, because closeUp sets the same values each time. Over goes
    // straight to PrepareTable, so the next word appears without an action point, and passesOthers
    // lets the list run past points beyond the fourth.
    return {.states = {{.next = PrepareTable},
                       {.action = [](Board b) { b.showWord(b.group[0], 0.53f, 0.9f); }, .next = Waiting},
                       kWaiting,
                       {.action = putApart, .next = Waiting},
                       {.tap = 1, .action = takeTap, .next = PutA_E, .movesListOn = true},
                       {.wait = 2, .action = closeUp},
                       {.wait = 2,
                        .action = [](Board b) { b.showWord(b.group[0] + b.group[1], 0.53f, 0.9f); },
                        .next = SayWord},
                       {.next = WaitForCoach},
                       kWaiting,
                       {.next = PrepareTable, .endsWord = true}},
            .actionPoints = {{upTo(Waiting, PutWordParts, MovesOn)},
                             {upTo(PutWordParts, ClickWordPart, Stays)},
                             {upTo(PutA_E, Joining, Stays), from(WaitForCoach, WaitForCoach, MovesOnIfApplied)},
                             {upTo(Over, Over, MovesOn)}},
            .passesOthers = true};
}

/// "sun" and "flower" make "sunflower".
WordRules compound() {
    // Point 0 shows "sun" and "flower", points 1 and 2 pulse them in turn, and point 3 waits for a
    // tap on "flower", which brings up "sunflower" for 2 seconds.
    enum { Init, PrepareTable, Waiting, Zoom1, Zoom2, CheckClick, Join, Delay, Over };
    // The first three points move the list on whether or not their rule applies, so a pulse is
    // left out if the machine is not back in Waiting by then. Point 3 accepts any state up to
    // Zoom2, so a pulse still running cannot keep the tap from being awaited.
    return {.states = {kWaiting,
                       {.action = [](Board b) { showTwoWords(b, 0.36f); }, .next = Waiting},
                       kWaiting,
                       {.pulse = 0, .next = Waiting},
                       {.pulse = 1, .next = Waiting},
                       {.tap = 1, .next = Join, .movesListOn = true},
                       {.action = [](Board b) { b.showWord(b.group[0] + b.group[1], 0.55f); }, .next = Delay},
                       {.wait = 2, .next = Over},
                       kOver},
            .actionPoints = {{upTo(Init, PrepareTable, MovesOn)},
                             {from(Waiting, Zoom1, MovesOn)},
                             {from(Waiting, Zoom2, MovesOn)},
                             {upTo(Zoom2, CheckClick, Stays)}}};
}

/// "jump" and "ing" make "jumping".
WordRules ending() {
    // The word and its ending come on at separate points: point 0 shows "jump", point 1 adds
    // "ing", points 2 and 3 pulse them, and point 4 waits for a tap on "ing".
    enum { Init, PrepareTable1, Waiting, PrepareTable2, Zoom1, Zoom2, CheckClick, Join, Delay, Over };
    const auto show = [](Board b, const std::string& word, float pictureAcross, float wordAcross) {
        b.showWord(word, pictureAcross);
        // showWord has already hung the text from the picture's old place, so after this move the
        // text has to be placed again. That second call also lets the word stand off the picture's
        // middle, at 0.4 under a picture at 0.5.
        b.pictures[0].box.y = 0.27f * kScreenHeight;
        b.putTextBelow(0, word, wordAcross);
    };
    // "ing" hangs from picture 0, like "jump", so the two stand level. The first pulse has rate 12
    // and lasts about 0.26 s instead of 0.21 s.
    return {.states = {kWaiting,
                       {.action = [=](Board b) { show(b, b.group[0], 0.5f, 0.4f); }, .next = Waiting},
                       kWaiting,
                       {.action = [](Board b) { b.putTextBelow(1, b.group[1], 0.7f); }, .next = Waiting},
                       {.pulse = 0, .rate = 12, .next = Waiting},
                       {.pulse = 1, .next = Waiting},
                       {.tap = 1, .next = Join, .movesListOn = true},
                       {.action = [=](Board b) { show(b, b.group[0] + b.group[1], 0.53f, 0.53f); }, .next = Delay},
                       {.wait = 2, .next = Over},
                       kOver},
            .actionPoints = {{upTo(Init, PrepareTable1, MovesOn)},
                             {upTo(Waiting, PrepareTable2, MovesOn)},
                             {from(Waiting, Zoom1, MovesOn)},
                             {from(Waiting, Zoom2, MovesOn)},
                             {from(Waiting, CheckClick, Stays)}}};
}

/// "I", "am" and an apostrophe make "I'm".
WordRules contraction() {
    enum { Init, Waiting, PrepareTable1, PrepareTable2, PrepareTable3, CheckClick, Join, Over };
    const auto printed = [](std::string word) {
        if (word == "i" || word.starts_with("i'")) word[0] = 'I';
        return word;
    };
    const auto putApostrophe = [](Board b) {
        // The box is built by hand, half as wide again as the text and 1.8 lines high, which gives
        // the small mark more room than putText would.
        const float width = 1.5f * b.widthOf("' ");
        b.parts[2] = {"' ", {0.75f * kScreenWidth - width / 2, b.BOARD_TOP, width, 1.8f * GetFontHeight(b.type)}};
    };
    // The tap does not move the list; Join does, once the whole word is up. Over moves it too,
    // which is why the rule that leads there says Stays: with MovesOn the list would advance
    // twice. Five points make a cycle, so index 5 is point 0 of the second word.
    return {.groupSize = 3,
            .states = {{.next = Waiting},
                       kWaiting,
                       {.action = [=](Board b) { b.putText(0, printed(b.group[0]), 0.35f, b.BOARD_MIDDLE); },
                        .next = Waiting},
                       {.action = [](Board b) { b.putText(1, b.group[1], 0.7f, b.BOARD_MIDDLE); }, .next = Waiting},
                       {.action = putApostrophe, .next = Waiting},
                       {.tap = 2, .next = Join},
                       {.action = [=](Board b) { b.showWord(printed(b.group[2]), 0.53f); },
                        .next = Waiting,
                        .movesListOn = true},
                       {.next = kBetween, .movesListOn = true, .endsWord = true}},
            .actionPoints = {{upTo(Waiting, PrepareTable1, MovesOnIfApplied)},
                             {upTo(PrepareTable1, PrepareTable2, MovesOnIfApplied)},
                             {upTo(PrepareTable2, PrepareTable3, MovesOnIfApplied)},
                             {from(Waiting, CheckClick, Stays)},
                             {from(Waiting, Over, Stays)}},
            .cycles = true};
}

/// "dog", "'s" and "bone" make "dog's bone".
WordRules possessive() {
    // Points 0 to 3 show the two words and pulse "dog", "bone" and the "'s" in turn; point 4 waits
    // for a tap on the "'s", which joins the phrase.
    enum { Init, PrepareTable, Waiting, Zoom1, Zoom2, CheckClick, Zoom3, Join, Delay, Over };
    const auto prepare = [](Board b) {
        showTwoWords(b, 0.39f);
        b.putPicture(2, "possessive", 0.53f);
        // "dog" gets "'s" and "boss" only "'". The text stands at the top of the "possessive"
        // picture, at the same 0.53 across.
        b.putText(2, b.group[0].ends_with('s') ? "'" : "'s", 0.53f, b.BOARD_TOP);
    };
    const auto join = [](Board b) {
        // The phrase has to be put together first, because showWord clears part 2, which holds the
        // "'s".
        const std::string phrase = b.group[0] + b.parts[2].text + " " + b.group[1];
        b.showWord(phrase, 0.55f);
        for (const char* blank : {"_", ""})
            if (!b.pictures[0].texture) b.pictures[0].texture = boardPicture(text::replace(phrase, " ", blank));
    };
    // The points move on only if their rule applied, so each pulse waits until the one before is
    // over and the machine is back in Waiting. Zoom1 restarts the delay, but Zoom2 does not: it
    // leaves about 0.7 s on the clock, so Zoom3's wait of 1 lasts only about 0.3 s more.
    return {.states = {kWaiting,
                       {.action = prepare, .next = Waiting},
                       kWaiting,
                       {.wait = 0.5f, .pulse = 0, .action = restartDelay, .next = Waiting},
                       {.wait = 0.5f, .pulse = 1, .next = Waiting},
                       {.tap = 2, .next = Join},
                       {.wait = 1, .pulse = 2, .next = Waiting},
                       {.action = join, .next = Delay, .movesListOn = true},
                       {.wait = 3, .next = Over},
                       kOver},
            .actionPoints = {{upTo(Init, PrepareTable, MovesOnIfApplied)},
                             {from(Waiting, Zoom1, MovesOnIfApplied)},
                             {from(Waiting, Zoom2, MovesOnIfApplied)},
                             {from(Waiting, Zoom3, MovesOnIfApplied)},
                             {from(Waiting, CheckClick, Stays)}},
            .cycles = true};
}

/// "hop", "p" and "ing" make "hopping".
WordRules doubling() {
    // "hop" is pulsed and then split into "ho" and "p". A tap on the "p" doubles it, and a
    // separate action point joins everything into "hopping".
    enum { Init, PrepareTable, Waiting, Zoom1, Zoom2, CheckClick1, Join, Delay, Over };
    const auto prepare = [](Board b) {
        b.showWord(b.group[0], 0.55f, 1.2f);
        // Moves the picture a tenth of its width to the right; the texts are centred on the screen
        // and do not follow.
        b.pictures[0].box.x += 0.1f * b.pictures[0].box.width;
        b.putTextBelow(0, b.group[0], 0.4f);
        b.putTextBelow(2, b.group[2], 0.7f);
    };
    const auto splitOff = [](Board b) {
        b.parts[0].text = withoutLast(b.group[0]);
        // The box has to shrink before appendText, which sets the "p" against its right edge. Its
        // left edge stays, so "ho" and "p" stand where "hop" stood.
        b.parts[0].box.width = b.widthOf(b.parts[0].text);
        b.appendText(1, b.group[1]);
        b.delay = 0;
    };
    // Part 1 now holds "pp", and join relies on that: "ho", "pp" and "ing" give "hopping".
    const auto doubleIt = [](Board b) { b.appendText(1, b.group[1] + b.group[1]); };
    // The sum is a new string, made before showWord clears the parts it comes from. Passing a
    // part's own text would hand over a string that the clearing empties.
    const auto join = [](Board b) { b.showWord(b.parts[0].text + b.parts[1].text + b.parts[2].text, 0.53f, 1.2f); };
    // The split is the action of Zoom1, so it comes after the pulse of the whole word, and it
    // zeroes the delay for the 1.5 s wait of Zoom2. The tap returns to Waiting and moves the list,
    // so that point 4 can start Join.
    return {.groupSize = 3,
            .states = {kWaiting,
                       {.action = prepare, .next = Waiting},
                       kWaiting,
                       {.wait = 0.5f, .pulse = 0, .action = splitOff, .next = Waiting},
                       {.wait = 1.5f, .pulse = 1, .next = Waiting},
                       {.tap = 1, .action = doubleIt, .next = Waiting, .movesListOn = true},
                       {.action = join, .next = Delay, .movesListOn = true},
                       {.wait = 2, .next = Over},
                       kOver},
            .actionPoints = {{upTo(Init, PrepareTable, MovesOnIfApplied)},
                             {from(Waiting, Zoom1, MovesOnIfApplied)},
                             {from(Waiting, Zoom2, MovesOnIfApplied)},
                             {from(Waiting, CheckClick1, Stays)},
                             {from(Waiting, Join, Stays)}},
            .cycles = true};
}

/// "make" and "ing" make "making".
WordRules dropping() {
    // Takes two taps: the first, on the "e", removes it from "make"; the second, on "ing", joins
    // "mak" and "ing".
    enum { Init, PrepareTable, Waiting, Zoom1, Zoom2, CheckClick1, Zoom3, CheckClick2, Join, Delay, Over };
    const auto prepare = [](Board b) {
        b.showWord(b.group[0], 0.55f);
        // The word is in two parts from the start, "mak" and "e", so that the "e" can pulse and
        // vanish alone. This call replaces the whole word that showWord wrote, and "mak" by itself
        // is centred at 0.4.
        b.putTextBelow(0, withoutLast(b.group[0]), 0.4f);
        // The first entry must not be empty, or substr would throw.
        b.appendText(1, b.group[0].substr(b.group[0].size() - 1));
        b.putTextBelow(2, b.group[1], 0.7f);
    };
    // Emptying part 1 leaves "mak" in part 0, which Join puts before "ing". Zoom3 has no wait and
    // pulses as soon as it is entered.
    return {.states = {kWaiting,
                       {.action = prepare, .next = Waiting},
                       kWaiting,
                       {.wait = 1, .pulse = 0, .action = restartDelay, .next = Waiting},
                       {.wait = 1, .pulse = 1, .next = Waiting},
                       {.tap = 1, .action = [](Board b) { b.parts[1] = {}; }, .next = Waiting, .movesListOn = true},
                       {.pulse = 2, .next = Waiting},
                       {.tap = 2, .next = Join, .movesListOn = true},
                       {.action = [](Board b) { b.showWord(b.parts[0].text + b.group[1], 0.53f); }, .next = Delay},
                       {.wait = 1.5f, .next = Over},
                       kOver},
            // The first waits for the last word to leave the board; passed over, it would leave nothing to tap.
            .actionPoints = {{upTo(Init, PrepareTable, MovesOnIfApplied)},
                             {from(Waiting, Zoom1, MovesOn)},
                             {from(Waiting, Zoom2, MovesOn)},
                             {from(Waiting, CheckClick1, Stays)},
                             {from(Waiting, Zoom3, MovesOn)},
                             {from(Waiting, CheckClick2, Stays)}},
            .cycles = true};
}

/// "ta" and "ble" under the picture of a table.
WordRules twoSyllables() {
    // Point 0 shows everything and point 1 waits for a tap on the frame. From there the states
    // follow one another without action points: the frame lights up, "ble" pulses, and after 2
    // seconds the word ends.
    enum { Init, PrepareTable, Waiting, Zoom, CheckClick, Delay, Over };
    const auto prepare = [](Board b) {
        b.showWord(b.group[0] + b.group[1], 0.53f, 1.3f);
        // A reference into the board, so the changes below move and shrink the picture itself.
        Rect& picture = b.pictures[0].box;
        picture.y = b.BOARD_MIDDLE_TOP - picture.height / 2;
        // Part 0 keeps the left edge of the centred "table" but only the width of "ta"; with "ble"
        // set against it, the halves fill the place of the whole word.
        b.parts[0] = {b.group[0], {b.parts[0].box.x, picture.bottom(), b.widthOf(b.group[0]), b.parts[0].box.height}};
        b.appendText(1, b.group[1]);
        // The frame is measured from the picture at full size, and only then is the picture shrunk
        // to 0.84, so that it lies inside. The other way round the frame would shrink with it.
        b.pictures[1] = {AB::Load<Texture>("Interactive2/n_selectionframe"), picture.scaled(1.02f)};
        picture = picture.scaled(0.84f);
    };
    // Only the texture changes; the frame keeps its box.
    const auto lightFrame = [](Board b) { b.pictures[1].texture = AB::Load<Texture>("Interactive2/h_selectionframe"); };
    // restartDelay gives the closing state its full 2 seconds, since Zoom's own wait and pulse
    // have already run the delay up.
    return {.states = {kWaiting,
                       {.action = prepare, .next = Waiting},
                       kWaiting,
                       {.wait = 0.2f, .pulse = 1, .action = restartDelay, .next = Delay},
                       {.tap = WordRules::kFrame, .action = lightFrame, .next = Zoom, .movesListOn = true},
                       {.wait = 2, .next = Over},
                       kOver},
            .actionPoints = {{upTo(Init, PrepareTable, MovesOnIfApplied)}, {from(Waiting, CheckClick, Stays)}},
            .cycles = true};
}

} // namespace

const WordRules* WordRules::of(int interactiveType) {
    constexpr int kFirstType = 3;
    // Built at the first call and kept until the program ends, so the pointers handed out stay
    // good. The order is that of the types: type 3 is entry 0 and type 10 entry 7, while 2 and 11
    // fall outside and give null.
    static const WordRules rules[] = {addedE(),     compound(), ending(),   contraction(),
                                      possessive(), doubling(), dropping(), twoSyllables()};
    const int index = interactiveType - kFirstType;
    return index >= 0 && index < std::ssize(rules) ? &rules[index] : nullptr;
}

} // namespace blorvy::teaching
