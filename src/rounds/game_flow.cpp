/*
 * Holds the state steps of a round set, its maximum score, and the text helpers that the prompt
 * writers share. The game name, lesson and mode are fixed at construction, while state and
 * difficulty change during play. Prompt lists pass through `generalize` to swap aliases for clip
 * names, and `getnssparams` composes the reference that an "@swf:" command carries.
 */
#include "rounds/game_flow.h"

#include "curriculum/qz_consts.h"
#include "engine/log.h"
#include "engine/text.h"
#include "rounds/wording.h"

namespace blorvy {
namespace {

/// A lower-cased name, and the clip that is played for it.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"dataset_coach_8_27_09 12", "Coach_find_the_letter"},
    {"dataset_coach_8_27_09 34", "Coach_find_the_letter"},
    {"dataset_coach_8_27_09 5", "Coach_find_the_letter"},
    {"general-instruction-lettersound", "General-INSTRUCTION-lettersound"},
    {"dataset_coach_8_27_09 6", "General-INSTRUCTION-lettersound"},
    {"general-instruction-multiletters", "General-INSTRUCTION-multiletters"},
    {"dataset_coach_8_27_09 17", "General-INSTRUCTION-name"},
    {"dataset_coach_8_27_09 18", "General-INSTRUCTION-word"},
    {"general-instruction-word", "General-INSTRUCTION-word"},
    {"general-instruction-name", "General-INSTRUCTION-name"},
    {"general-instruction-syllable", "General-INSTRUCTION-syllable"},
};

std::string interactiveFolder(int mode, const std::string& data) {
    // Relies on the numeric order of the modes, with the two letter modes below `ePhoneme`.
    if (mode < Curriculum::ePhoneme) return mode == Curriculum::eCapital ? "01_Uppercase" : "02_Lowercase";
    if (!rounds::isOneLetter(data)) return "03b_phonemes";
    // An empty folder makes `getnssparams` leave out the path and return only the level.
    if (!GameFlow::isPumpData(data)) return "";
    if (Word::isVowel(data)) return "04_Vowels";
    return Word::isConsonant(data) ? "03_Consonants" : "03b_phonemes";
}

} // namespace

// The name is lower-cased once here, so later comparisons need not deal with letter case.
GameFlow::GameFlow(const std::string& gameName, int lesson, int mode)
    : game(text::lower(gameName)), player_lesson(lesson), player_mode(mode) {}

int GameFlow::setNextState(bool isgameloop) {
    if (isgameloop && mainstate == gsScore) return setState(gsInstruction);
    // Outside the loop `gsEndMovie` leads to -1; other states go up by one, so the numbering of
    // the states is their order of play.
    return setState(!isgameloop && mainstate == gsEndMovie ? -1 : mainstate + 1);
}

int GameFlow::getMaxScore() const {
    constexpr std::array kFinding{7, 5, 7, 10}, kBuilding{6, 6, 9, 9};
    const bool hasTable = player_mode >= Curriculum::eCapital && player_mode <= Curriculum::eWordRecognition;
    if (game != QZ_Consts::FOUR_SQUARE || !hasTable) return 10;
    // Guards the table lookup below. At medium difficulty, index 2, word building gives 9 and the
    // other modes with a table give 7.
    if (mDifficulty < 0 || mDifficulty >= std::ssize(kFinding)) {
        log::warning("No maximum score for difficulty {}", mDifficulty);
        return 10;
    }
    return (player_mode == Curriculum::eWordBuilding ? kBuilding : kFinding)[static_cast<size_t>(mDifficulty)];
}

bool GameFlow::hasWarmUps() const {
    return player_lesson < QZ_Consts::WARMUPBAN;
}

PromptList GameFlow::generalize(PromptList list) {
    for (std::string& entry : list) {
        // The key is taken before any replacement, so an entry is not translated twice. Aliases in
        // the table must be lower-case to match, and an entry without one keeps its own letter
        // case.
        const std::string key = text::lower(entry);
        for (const auto& [alias, clip] : kAliases)
            if (key == alias) entry = clip;
    }
    return list;
}

std::string GameFlow::getnssparams(int mode, const std::string& data, Puzzle puzzle, int scafflevel) {
    std::string reference = interactiveFolder(mode, data);
    if (!reference.empty()) {
        // For the part "m" of the target "map" in word building this gives
        // "03_Consonants/Interactive^m^map", and a level of 0 is then written as "^scafflvl=3".
        reference += "/Interactive^" + data;
        if ((mode == Curriculum::eWordBuilding || mode == Curriculum::eRhyme) && puzzle.currentTarget)
            reference += "^" + puzzle.currentTarget->data;
    }
    return reference + "^scafflvl=" + std::to_string(scafflevel == 0 ? 3 : scafflevel);
}

bool GameFlow::isPumpData(const std::string& data) {
    // A single character passes whatever it is; longer data must be a listed phoneme and not a
    // star.
    return data.size() == 1 || (!rounds::isStar(data) && DataSet::Phonemes.contains(data));
}

} // namespace blorvy
