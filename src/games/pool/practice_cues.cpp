// Performs the rows of the prompt table: introductions, prompts and the rungs of the ladder.
#include "coach/coach.h"
#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "games/pool/practice_flow.h"
#include "games/words/clock_intro.h"
#include "letters/overlay/overlay.h"
#include "profile/pux_main.h"
#include "rounds/wording.h"

namespace blorvy {
namespace {

/// The first help of the ladder may be skipped, the second may not.
constexpr int kSkippableRung = 3;
/// From this lesson on a missed sound is taught by welding its whole word.
constexpr int kFirstWholeWordLesson = 29;

/// "Sam's" and "birds" give "Sam" and "bird".
std::string stemOf(const std::string& word) {
    // "'s" is tested before "s", or "Sam's" would keep its apostrophe. A word with neither ending
    // comes back whole.
    return word.substr(0, word.size() - (word.ends_with("'s") ? 2 : word.ends_with('s') ? 1 : 0));
}

} // namespace

// Describes the current question as a set of names for the table's trait column, where a row can
// ask for a name or, with "!", for its absence. perform() calls it only when there is a target. A
// new trait needs just an entry in this list.
PoolPrompts::Traits PracticeFlow::traits() const {
    const std::string& target = pool.Target;
    const std::string asked = pool.rightChoice();
    const bool isFirst = pool.WordIndex == 0;
    // WordIndex counts from 0, so in a word of three phonemes index 2 is the last.
    const bool isLast = pool.WordIndex + 1 >= std::ssize(DataSet::getWord(target).Phonemes);
    const std::pair<const char*, bool> all[] = {
        {"free", Curriculum::FreePlay},
        {"practised", isPractised()},
        {"first", isFirst},
        {"last", isLast},
        {"multi", asked.size() > 1 && spellingOf(asked).size() > 1},
        {"suffix", Curriculum::isSuffixSGC(asked)},
        {"spelledsuffix", Curriculum::isSuffixSGC(spellingOf(asked))},
        {"singular", Curriculum::isSingularSuffix(asked)},
        {"star", asked.starts_with('*')},
        {"part", rounds::isPartOf(asked, target)},
        {"chosenpart", rounds::isPartOf(pool.ChosenOne, target)},
        {"ofparts", rounds::isBuiltOfParts(target)},
        {"contraction", Curriculum::IsContraction(target)},
        {"joined", Curriculum::IsContraction(target) || Curriculum::IsCompound(target)},
        {"name", Word::isName(target)},
        {"storyname", listHolds(DataSet::ofLesson(PuxMain::GetLesson()).StoryProperNames, target)},
        {"anyname", Common::ItIsAName(target)},
        {"number", Word::isNumber(target)},
        {"possessives", isPossessiveBucket()},
        {"owner", target.ends_with("'s")}};

    PoolPrompts::Traits holding;
    for (const auto& [trait, holds] : all)
        if (holds) holding.insert(trait);
    return holding;
}

// One row is performed per call, chosen by table, mode, Scaffolding and traits. Whoever changes
// Scaffolding must do so before calling, or the help of the rung before is given.
void PracticeFlow::perform(std::string_view table) {
    PoolPrompts::Traits holding;
    if (!pool.Target.empty()) {
        holding = traits();
    } else {
        if (Curriculum::FreePlay) holding.insert("free");
        // Before the first target the words to come tell what the game builds.
        if (rounds::isBuiltOfParts(upcomingWord())) holding.insert("ofparts");
    }
    const std::vector<std::string> cues = mPrompts.find(table, mode(), Scaffolding, holding);
    // The row is searched for its sound before any cue runs, because lines that stand ahead of the
    // sound are worded by it too. "sound:chosen" gives the child's choice, another sound cue the
    // right one, and a row without a sound cue gives "".
    const auto soundCue = std::ranges::find_if(cues, [](const std::string& cue) { return cue.starts_with("sound:"); });
    const std::string sound = soundCue == cues.end()           ? ""
                              : soundCue->ends_with(":chosen") ? pool.ChosenOne
                                                               : pool.rightChoice();
    for (const std::string& cue : cues) performCue(cue, sound);
}

// The tests go from special to general: "@" is an action, "pause" is said as it is, a cue without
// a colon is a line worded by `sound`, and the rest is a form and a subject. So "word:target" ends
// as say("word", pool.Target).
void PracticeFlow::performCue(const std::string& cue, const std::string& sound) {
    if (cue.starts_with('@')) return act(std::string_view(cue).substr(1));
    if (cue == "pause") return coach().Say(cue, false);
    const size_t colon = cue.find(':');
    if (colon == cue.npos) return coach().Say(rounds::wordedFor(cue, sound));

    const std::string form = cue.substr(0, colon), subject = cue.substr(colon + 1);
    if (subject == "target") return say(form, pool.Target);
    if (subject == "chosen") return say(form, pool.ChosenOne);
    if (subject == "asked") return say(form, pool.rightChoice());
    if (subject == "stem") return say(form, stemOf(pool.Target));
    // The rime is the second part of the target. A target of one part has none, and the cue falls
    // through to the error.
    if (const auto parts = pool.partsOfTarget(); subject == "rime" && parts.size() > 1) return say(form, parts[1]);
    Common::LogError("The pool's cue \"" + cue + "\" has nothing to say for " + pool.Target);
}

// Turns a form and an item into a clip: "slow" with "cat" says "coachwords/cwords_cat_long". An
// unknown form is logged and nothing is said.
void PracticeFlow::say(std::string_view form, const std::string& item) const {
    Coach& voice = coach();
    if (form == "name") return voice.Say("letternames/c_" + asShown(item), false);
    if (form == "localname") return voice.Say("letternames/c_" + asShown(item));
    if (form == "sound") return voice.Say("lettersounds/c_" + soundNameOf(item), false);
    if (form == "word") {
        // A misspelt rival that the child chose is only printed.
        if (Pool::hasClip("coachwords/Cwords_" + item)) voice.Say("coachwords/Cwords_" + item, false);
        return;
    }
    if (form == "slow") return voice.Say("coachwords/cwords_" + item + "_long", false);
    if (form == "spoken") return voice.Say("mwords_" + text::lower(item), false);
    if (form == "vocab") return voice.SayVocab("coachwords/Cwords_" + item, true);
    if (form == "owner") return voice.Say("bl19_wa_" + text::lower(item));
    // The number tells first askings from later ones: "cats" says "bl19_cats_1" until the target
    // is practised, then "bl19_cats_2".
    if (form == "example") return voice.Say("bl19_" + text::lower(item) + (isPractised() ? "_2" : "_1"), false);
    Common::LogError("The pool has no cue \"" + std::string(form) + ":\"");
}

void PracticeFlow::act(std::string_view action) {
    if (action == "clock") {
        explainClock(coach());
    } else if (action == "ending") {
        const std::string& root = Curriculum::The->CurrentDataSet.RhymeRoot;
        // substr(1) throws on an empty string, so this must come first. The text shown leaves out
        // the root's first character, while the clip is looked up by the whole root.
        if (root.empty()) return;
        coach().Text(root.substr(1), 1, 1, 1);
        coach().Say("lettersounds/c_" + soundNameOf(root));
    } else if (action == "flash") {
        // The chosen board may no longer be afloat; then there is nothing to flash.
        if (FloatingLetter* chosen = pool.set->boardOf(pool.ChosenOne))
            coach().Message(chosen->node(), "FloatingLetter.flashletter");
    } else if (action == "paint" || action == "pump") {
        startOverlay(pool.Target, action == "paint" ? IA::kPaintOnly : IA::kPumpOnly);
    } else if (action == "weld") {
        // While another welding or overlay works this one is dropped, and needRepeat is left as it
        // was.
        if (IAFlags::IsWorking()) return;
        // endWelding() reads this flag to repeat the question once the child is back from the
        // welding.
        board().needRepeat = true;
        coach().Welding(Scaffolding == kSkippableRung);
    } else if (action == "handoff") {
        // Unlike "weld", this goes through weld(), so the flow is held in "waitforwelding" until
        // the word is done.
        coach().Say("pause", false);
        board().SetText(pool.Target, 1, 0, 1);
        weld();
    } else if (action == "teach") {
        teachSound();
    } else if (action == "repeat") {
        board().needRepeat = true;
    } else if (action == "fail") {
        // Must be set while the row is performed: WrongAnswer() looks at it right after, and then
        // spares the right board instead of the one dived at.
        Failed = true;
    } else {
        Common::LogError("The pool has no cue \"@" + std::string(action) + "\"");
    }
}

void PracticeFlow::startOverlay(const std::string& letters, int paintPumpMode) const {
    if (IAFlags::IsWorking()) return;
    board().needRepeat = true;
    IA::The->StartWithLetters(letters, mode(), paintPumpMode, Scaffolding == kSkippableRung);
}

// The interrupted state is resumed when endWelding() pops "waitforwelding".
void PracticeFlow::weld() {
    board().needRepeat = true;
    coach().Welding(Scaffolding == kSkippableRung);
    State.interrupt("waitforwelding");
}

void PracticeFlow::teachSound() {
    pool.set->sinkBoards();
    const std::string sound = pool.rightChoice();
    // In lesson 28 a sound that can be pumped gets the overlay; in lesson 29 the word is welded. A
    // sound that cannot be pumped, or an overlay already at work, leads to the welding in the
    // early lessons too.
    if (!IAFlags::IsWorking() && PuxMain::GetLesson() < kFirstWholeWordLesson && IA::CanPumpLetter(mode(), sound))
        return startOverlay(sound, IA::kPumpOnly);
    weld();
    board().SetImage(pool.Target, 1, -1, 1);
}

} // namespace blorvy
