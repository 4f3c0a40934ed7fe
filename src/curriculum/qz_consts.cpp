/*
 * Sorts the game ids into lists and turns lessons, modes and ids into texts. The lists are filled
 * once at start-up and then only read. A text is found by fixed rules whose order matters, with a
 * fallback when none fits, so callers get an answer for unknown input too.
 */
#include "curriculum/qz_consts.h"

#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/text.h"

namespace blorvy {

// Filled during static initialisation, so initialisers of statics in other sources cannot count on
// its contents. The same goes for the two lists below, whose entries all appear here as well; a
// new game has to be entered in each list it belongs to.
const std::vector<std::string> QZ_Consts::GAMES = {ASSESSMENT,
                                                   CLIMBINGWALL,
                                                   TREADMILL,
                                                   DOGRUN,
                                                   QUIZSHOW,
                                                   STORYBOT,
                                                   POOL,
                                                   HOOPS,
                                                   FOUR_SQUARE,
                                                   ENDZONE,
                                                   FETCH,
                                                   REWARD_ROOM,
                                                   REWARD_ROOM_BOOK,
                                                   HOME,
                                                   SHOP,
                                                   RECORDING_STUDIO,
                                                   SNOWBOARD,
                                                   DOGTOP,
                                                   NEWSPAPER,
                                                   ALPHABETBOOK,
                                                   ACTIVITYBOARD,
                                                   WORKBOOK,
                                                   INTRO,
                                                   INTRO2,
                                                   RECORDING,
                                                   SGC_PICTUREWALK,
                                                   SGC_WARMUP,
                                                   SGC_README,
                                                   SGC_DOGTOP,
                                                   SGC_RECORDING,
                                                   SGC_SHOWTIME,
                                                   SGC_OUTLINE,
                                                   SGC_SUMMARY,
                                                   VOCABGAME,
                                                   ANIMALRESCUE,
                                                   RACECARS,
                                                   BIKING};
// A subset of `LEARNINGGAMES`, which adds the assessment, the quiz show, the reward room book, the
// recording studio and the "SGC" entries.
const std::vector<std::string> QZ_Consts::FEEDBACKGAMES = {
    CLIMBINGWALL, TREADMILL, DOGRUN,       STORYBOT, POOL,      HOOPS,     FOUR_SQUARE, ENDZONE, FETCH,
    SNOWBOARD,    DOGTOP,    ALPHABETBOOK, WORKBOOK, RECORDING, VOCABGAME, RACECARS,    BIKING};
// Leaves out places such as the home, the shop, the activity board and the intros, and also
// `ANIMALRESCUE`.
const std::vector<std::string> QZ_Consts::LEARNINGGAMES = {
    ASSESSMENT, CLIMBINGWALL,  TREADMILL,    DOGRUN,      QUIZSHOW,         STORYBOT,         POOL,
    HOOPS,      FOUR_SQUARE,   ENDZONE,      FETCH,       REWARD_ROOM_BOOK, RECORDING_STUDIO, SNOWBOARD,
    DOGTOP,     ALPHABETBOOK,  WORKBOOK,     RECORDING,   SGC_PICTUREWALK,  SGC_WARMUP,       SGC_README,
    SGC_DOGTOP, SGC_RECORDING, SGC_SHOWTIME, SGC_OUTLINE, SGC_SUMMARY,      VOCABGAME,        RACECARS,
    BIKING};

// The alphabet tests come before the switch and look at lesson or mode, so lesson 1 with mode 5
// gives upper-case letters, not rhymes. As upper case is tested first, lesson 2 with mode 1 gives
// upper case too.
std::string QZ_Consts::getType(int lesson, int mode) {
    if (lesson == 1 || mode == 1) return UPPERCASE_LETTERS;
    if (lesson == 2 || mode == 2) return LOWERCASE_LETTERS;
    switch (mode) {
    case 3: return LETTER_SOUNDS;
    case 4: return WORD_BUILDING;
    case 5: return RHYME_TIME;
    case 6:
    // Modes 6 and 12 share one type.
    case 12: return WORD_MATCHING;
    case 7: return STORY_MODE;
    case 8: return VOCAB;
    case 9: return VOCAB_EXAM;
    // An unknown mode is logged, and the caller receives the text "not found" rather than an empty
    // one, so a test for emptiness does not reveal it.
    default: log::info("getType() - not find type {} / {}", lesson, mode); return "not found";
    }
}

// Goes by the list alone: a game missing from it counts as no learning game, even if it is in
// `GAMES`.
bool QZ_Consts::isLearningGame(std::string_view game) {
    return listHolds(LEARNINGGAMES, game);
}

std::string QZ_Consts::getDisplayedName(const std::string& game) {
    // These names are looked up before the general rule, which only raises a first letter and
    // could not give the inner capital of "EndZone".
    constexpr std::pair<const char*, const char*> fixedNames[] = {
        {HOOPS, "Hoops"}, {ENDZONE, "EndZone"}, {STORYBOT, "Storybot"}, {CLIMBINGWALL, "Climbingwall"},
        {POOL, "Pool"},   {FETCH, "Fetch"}};
    // `game` is a `std::string`, so this compares the characters and not the pointers.
    for (const auto& [id, name] : fixedNames)
        if (game == id) return name;

    // Only the first character changes: "biking" becomes "Biking", and capitals further on are
    // kept. An empty name comes back empty.
    const auto capitalised = [](const std::string& name) {
        return name.empty() ? name : text::upper(name.substr(0, 1)) + name.substr(1);
    };
    // The prefix has four characters, and the rest is capitalised by itself: "sgc_outline" gives
    // "Sgc_Outline". For a bare "sgc_", `substr(4)` starts exactly at the end, which is allowed
    // and yields an empty rest.
    return game.starts_with("sgc_") ? "Sgc_" + capitalised(game.substr(4)) : capitalised(game);
}

} // namespace blorvy
