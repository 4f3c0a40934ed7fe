/*
 * Builds the ids under which events report where a learner is and what was played. The ids nest: a
 * content id starts with the mode id, which starts with the lesson id, so a change to an inner one
 * shows in those around it. Except for the id of a module that is passed in, they are worked out
 * on each call from the present state of PuxMain, Curriculum, PlayerData and BucketData. An id
 * must therefore be asked for before the learner is moved on, or it names the new place.
 */
#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"
#include "server/events.h"
#include "server/session.h"
#include "server/state.h"

#include <fmt/core.h>

#include <map>

namespace blorvy {
namespace {

using server::kLastLesson;

// Indexed by the sublesson, from 0 for ABC; 8 and 9 both stand for YZ.
constexpr const char* kLetterGroups[] = {"ABC", "DEF", "GHI", "JKL", "MNO", "PQR", "STU", "VWX", "YZ", "YZ"};

// The flag marks modes whose code gets a "2" in the second half of the book: vocabulary is E and
// then E2, whereas rhyme is C in both.
struct ModeCode {
    const char* code;
    bool differsInSecondHalf = false;
};
// Several modes share a code, such as capital, lowercase and phoneme with A, or prelevelcheck and
// playback with S, so a code cannot be turned back into one mode. Names are matched exactly, case
// included.
const std::map<std::string_view, ModeCode> kModeCodes = {{"capital", {"A"}},
                                                         {"lowercase", {"A"}},
                                                         {"phoneme", {"A"}},
                                                         {"wordbuilding", {"B", true}},
                                                         {"rhyme", {"C"}},
                                                         {"wordrecognition", {"D", true}},
                                                         {"vocabulary", {"E", true}},
                                                         {"vocabularyexam", {"F", true}},
                                                         {"workbook", {"G"}},
                                                         {"picturewalk", {"H"}},
                                                         {"warmup", {"I"}},
                                                         {"myread", {"J"}},
                                                         {"scriptbuilding", {"K"}},
                                                         {"recording", {"L"}},
                                                         {"showtime", {"M"}},
                                                         {"lessoncheck", {"N"}},
                                                         {"levelcheck", {"O"}},
                                                         {"storygameshow", {"P"}},
                                                         {"outline", {"Q"}},
                                                         {"summary", {"R"}},
                                                         {"prelevelcheck", {"S"}},
                                                         {"playback", {"S"}},
                                                         {"story", {"STORY", true}},
                                                         {"assessment", {"ASSESSMENT"}}};

// Keyed by Curriculum::GetLetterMode(). An entry here overrides the mode name that the caller
// passed: at step 10 the code is that of the workbook, G, whatever was asked for.
const std::map<int, const char*> kStepModes = {{7, "story"},       {10, "workbook"},      {17, "lessoncheck"},
                                               {18, "levelcheck"}, {19, "storygameshow"}, {22, "prelevelcheck"}};

// The "home" entry must stay, because GetModuleID falls back on it with at(), which throws when
// the key is absent. Keys are case-sensitive.
const std::map<std::string_view, const char*> kModules = {{"storybot", "2"},
                                                          {"activityboard", "3"},
                                                          {"assessment", "4"},
                                                          {"pool", "9"},
                                                          {"quizshow", "11"},
                                                          {"shop", "16"},
                                                          {"home", "17"},
                                                          {"rewardroom", "19"},
                                                          {"alphabetbook", "22"},
                                                          {"dogrun", "23"},
                                                          {"snowboard", "Snowboard"},
                                                          {"bump", "BumpBounce"},
                                                          {"vocab", "Vocabgame"},
                                                          {"rewardroombook", "RewardRoomBook"},
                                                          {"workbook", "Workbook"},
                                                          {"PictureWalk", "PictureWalk"},
                                                          {"Warmup", "Warmup"},
                                                          {"MyRead", "MyRead"},
                                                          {"ScriptBuilding", "ScriptBuilding"},
                                                          {"Showtime", "Showtime"},
                                                          {"Summary", "Summary"},
                                                          {"Recording", "Recording"},
                                                          {"animalrescue", "animalrescue"},
                                                          {"dancestudio", "dancestudio"},
                                                          {"racecars", "racecars"},
                                                          {"biking", "biking"},
                                                          {"vocabgame", "vocabgame"},
                                                          {"bucketdemo", "bucketdemo"},
                                                          {"morphgoo", "morphgoo"},
                                                          {"foursquare", "FourSquare"},
                                                          {"blimpgame", "MODULE_blimpgame"}};

std::string profileText(const char* key) {
    return PlayerData::Get(key).toText();
}

// The first match decides. A filled "eoystartlevel" outranks the rest; otherwise there must be
// assessed buckets or a filled "drilldown", or the id gets no prefix. Only then does
// "midyearassess" choose between the last two.
const char* assessmentPrefix() {
    if (!profileText("eoystartlevel").empty()) return "EOYASSESS_";
    const bool hasAssessedBuckets = profileText("btriggerer") == "BTS" && BucketData::getBucketListLength() > 0;
    if (!hasAssessedBuckets && profileText("drilldown").empty()) return "";
    return profileText("midyearassess").empty() ? "BSCAssessment_" : "MIDASSESS_";
}

// Bucket 12 with game 3 gives SB12G3M followed by that game's own id. Without a bucket, or with a
// game index outside its list, the code ends after the M instead of reading past the list.
std::string bucketCode() {
    const int id = BucketData::getCurrentBucketId(), game = BucketData::getGame();
    const BucketData* bucket = BucketData::getBucketById(-1);
    const bool hasGame = bucket && game >= 0 && game < std::ssize(bucket->games);
    return fmt::format("SB{}G{}M{}", id, game, hasGame ? bucket->games[game].id : "");
}

// Bucket lessons are settled first, then the step table, and only then the name passed in. A name
// missing from kModeCodes is returned unchanged, so a new mode still gets a usable id.
std::string modeCode(std::string mode, int bookHalf) {
    if (DataSet::isLessoninBucketMode(PuxMain::GetLesson())) return bucketCode();
    if (const auto step = kStepModes.find(Curriculum::GetLetterMode()); step != kStepModes.end()) mode = step->second;
    const auto known = kModeCodes.find(mode);
    if (known == kModeCodes.end()) return mode;
    return std::string(known->second.code) + (known->second.differsInSecondHalf && bookHalf == 2 ? "2" : "");
}

} // namespace

std::string server::ESCcleantext(const std::string& words) {
    std::string clean;
    // Whole characters are decoded rather than bytes, so an accented letter becomes one "-" and
    // not two: "don't stop" gives DON-T_STOP. The test for c < 128 must come before isalnum, which
    // is defined only for the range of a byte.
    for (const char32_t c : text::decodeUtf8(text::upper(words))) {
        const bool isKept = c < 128 && (std::isalnum(static_cast<int>(c)) || c == '_');
        clean += isKept ? static_cast<char>(c) : c == ' ' ? '_' : '-';
    }
    return clean;
}

std::string Duvazuz::GetLevelID() {
    const int lesson = PuxMain::GetLesson();
    // A learner past the last lesson, as graduate leaves them, gets a fixed id and no data set is
    // looked up.
    if (lesson > kLastLesson) return "LEVEL_SGC1";
    return fmt::format("LEVEL_{}", Curriculum::GetDataSet(lesson).CurriculumLevel);
}

std::string Duvazuz::GetLessonID() {
    const int lesson = PuxMain::GetLesson();
    if (lesson > kLastLesson) return "LESSON_SGCBK1CH1";
    // Only lessons up to 2 are divided by letters: lesson 1 with sublesson 2 is LESSON_1GHI, while
    // lesson 5 is plain LESSON_5. A sublesson outside the table adds nothing.
    const int group = lesson <= 2 ? Curriculum::GetSublesson() : -1;
    return fmt::format("LESSON_{}{}", lesson,
                       group >= 0 && group < std::ssize(kLetterGroups) ? kLetterGroups[group] : "");
}

std::string Duvazuz::GetModeID() {
    // Lesson 0 counts as the assessment, whatever mode PuxMain holds.
    return GetModeID(PuxMain::GetLesson() == 0 ? "assessment" : PuxMain::GetModeS());
}

std::string Duvazuz::GetModeID(Text mode) {
    return GetModeID(mode, Curriculum::bookHalf);
}

// Word building in lesson 5, second half, with no assessment prefix, bucket or special step, gives
// LESSON_5_MODE_B2.
std::string Duvazuz::GetModeID(Text mode, int bookHalf) {
    return GetLessonID() + "_MODE_" + assessmentPrefix() + modeCode(mode, bookHalf);
}

// Only the content is cleaned, not the mode id in front: "cat" in that same mode ends in
// _MODE_B2_CONTENT_CAT.
std::string Duvazuz::GetContentID(Text content) {
    return GetModeID() + "_CONTENT_" + server::ESCcleantext(content);
}

std::string Duvazuz::GetModuleID() {
    return GetModuleID(PuxMain::Module);
}

std::string Duvazuz::GetModuleID(Text module) {
    const auto known = kModules.find(module);
    // An unknown module is reported as home, MODULE_17; "pool" gives MODULE_9.
    return std::string("MODULE_") + (known == kModules.end() ? kModules.at("home") : known->second);
}

} // namespace blorvy
