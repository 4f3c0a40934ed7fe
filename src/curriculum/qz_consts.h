/*
 * Gives the curriculum code its shared texts and numbers: activity types, game and module names,
 * bucket game ids, introduction steps and item owners. The text constants are plain character
 * pointers, so == between two of them compares addresses; one side has to be a std::string or
 * std::string_view for the characters to be compared. A constant's name and its text can differ,
 * and the text is what the program works with. The game lists and the functions are only declared
 * here, while the constants carry their values in place.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace blorvy {

/// Names that the games, the round engine, the buckets and the profile share.
struct QZ_Consts {
    // Activity types. The leading number is not the mode number.
    static constexpr const char* UPPERCASE_LETTERS = "1upperCaseLetters";
    // The digits are part of the text and have no leading zeros, so sorted as text "10WORKBOOK"
    // comes before "2lowerCaseLetters". The numbers 1 to 28 are each used once; a new type that
    // repeated one would make the prefix ambiguous.
    static constexpr const char* LOWERCASE_LETTERS = "2lowerCaseLetters";
    static constexpr const char* LETTER_SOUNDS = "3letterSounds";
    static constexpr const char* WORD_BUILDING = "4wordBuilding";
    static constexpr const char* WORD_MATCHING = "5wordMatching";
    static constexpr const char* RHYME_TIME = "6rhymeTime";
    static constexpr const char* STORY_MODE = "7storyMode";
    static constexpr const char* VOCAB = "8vocab";
    static constexpr const char* VOCAB_EXAM = "9vocabExam";
    // MODE_WORKBOOK ("10WORKBOOK") is an activity type, and WORKBOOK ("workbook") further down is
    // a module. MODE_RECORDING and RECORDING differ in the same way. All have one C++ type, so the
    // compiler does not notice a mix-up.
    static constexpr const char* MODE_WORKBOOK = "10WORKBOOK";
    static constexpr const char* MODE_SGCPICTUREWALK = "11SGCPICTUREWALK";
    static constexpr const char* MODE_SGCWARMUP = "12SGCWARMUP";
    static constexpr const char* MODE_SGCBOOKREADING = "13SGCBOOKREADING";
    static constexpr const char* MODE_SGCDOGTOP = "14SGCDOGTOP";
    static constexpr const char* MODE_SGCRECORDING = "15SGCRECORDING";
    static constexpr const char* MODE_SGCSHOWTIME = "16SGCSHOWTIME";
    static constexpr const char* MODE_LESSONTEST = "17LESSONTEST";
    static constexpr const char* MODE_LEVELTEST = "18LEVELTEST";
    static constexpr const char* MODE_STORYGAMESHOW = "19STORYGAMESHOW";
    static constexpr const char* MODE_SGCOUTLINE = "20SGCOUTLINE";
    static constexpr const char* MODE_SGCSUMMARY = "21SGCSUMMARY";
    static constexpr const char* MODE_PRELEVELTEST = "22PRELEVELTEST";
    static constexpr const char* MODE_REINFORCEMENT = "23REINFORCEMENT";
    static constexpr const char* MODE_TEACHING = "24TEACHING";
    static constexpr const char* MODE_RECORDING = "25RECORDING";
    static constexpr const char* MODE_CONTENT = "26CONTENT";
    static constexpr const char* MODE_SIGHTWORDS = "27SIGHTWORDS";
    static constexpr const char* VOWEL_PRACTICE = "28VOWEL_PRACTICE";

    // Games and modules.
    static constexpr const char* ASSESSMENT = "assessment";
    // Here the name and the text part ways: CLIMBINGWALL is "wallclimb", STORYBOT is "viru", HOOPS
    // is "letterrally", ENDZONE is "wordrally" and FETCH is "frisbee". Search for both spellings
    // when tracing a game.
    static constexpr const char* CLIMBINGWALL = "wallclimb";
    static constexpr const char* TREADMILL = "treadmill";
    static constexpr const char* DOGRUN = "dogrun";
    static constexpr const char* QUIZSHOW = "quizshow";
    static constexpr const char* STORYBOT = "viru";
    static constexpr const char* POOL = "letterpool";
    static constexpr const char* HOOPS = "letterrally";
    static constexpr const char* FOUR_SQUARE = "foursquare";
    static constexpr const char* ENDZONE = "wordrally";
    static constexpr const char* FETCH = "frisbee";
    static constexpr const char* REWARD_ROOM = "rewardroom";
    static constexpr const char* REWARD_ROOM_BOOK = "rewardroombook";
    static constexpr const char* HOME = "home";
    static constexpr const char* SHOP = "shop";
    static constexpr const char* RECORDING_STUDIO = "musicstudio";
    static constexpr const char* SNOWBOARD = "snowboard";
    static constexpr const char* DOGTOP = "dogtop";
    static constexpr const char* NEWSPAPER = "newspaper";
    static constexpr const char* ALPHABETBOOK = "alphabetbook";
    static constexpr const char* ACTIVITYBOARD = "activityboard";
    static constexpr const char* WORKBOOK = "workbook";
    static constexpr const char* INTRO = "intro";
    static constexpr const char* INTRO2 = "intro2";
    static constexpr const char* RECORDING = "recording";
    static constexpr const char* SGC_PICTUREWALK = "sgc_picturewalk";
    static constexpr const char* SGC_WARMUP = "sgc_warmup";
    static constexpr const char* SGC_README = "sgc_readme";
    static constexpr const char* SGC_DOGTOP = "sgc_dogtop";
    static constexpr const char* SGC_RECORDING = "sgc_recording";
    static constexpr const char* SGC_SHOWTIME = "sgc_showtime";
    static constexpr const char* SGC_OUTLINE = "sgc_outline";
    static constexpr const char* SGC_SUMMARY = "sgc_summary";
    static constexpr const char* VOCABGAME = "vocabgame";
    static constexpr const char* ANIMALRESCUE = "animalrescue";
    static constexpr const char* RACECARS = "racecars";
    static constexpr const char* BIKING = "biking";
    static constexpr const char* BLIMP = "blimpgame";
    static constexpr const char* BUCKETDEMO = "bucketdemo";
    static constexpr const char* MORPHGOO = "morphgoo";
    static constexpr const char* SGC_DEMOGAME = "sgc_demogame";

    // Ids of the bucket games.
    static constexpr const char* BUCKET_WARMUP = "501";
    // These ids are digits held as text. Adding a number moves the pointer instead of giving the
    // next id: BUCKET_WARMUP + 1 reads "01", not "502".
    static constexpr const char* BUCKET_WORDBUILDING = "502";
    static constexpr const char* BUCKET_WORDMATCHING = "503";
    static constexpr const char* BUCKET_TEACHING = "504";
    static constexpr const char* BUCKET_MORPHGOO = "505";
    static constexpr const char* BUCKET_DANCE = "506";
    static constexpr const char* BUCKET_PUMPING = "507";
    static constexpr const char* BUCKET_INTERACTIVE = "508";
    static constexpr const char* BUCKET_LETTERSOUND = "509";
    static constexpr const char* BUCKET_CLEARTHEBOARD = "510";
    static constexpr const char* BUCKET_PAINTING = "511";
    static constexpr const char* BUCKET_MODEA = "512";
    static constexpr const char* BUCKET_CAPITAL = "513";
    static constexpr const char* BUCKET_LOWERCASE = "514";

    // Steps of a new learner's introduction, stored as "introstate".
    static constexpr int INTROSTATE_GATE = 0, INTROSTATE_DOG = 10, INTROSTATE_ASSESSMENT = 20, INTROSTATE_HOME = 30,
                         INTROSTATE_SHOP = 40, INTROSTATE_SHOPDONE = 50;
    /// The lesson from which there are no warm-up prompts.
    static constexpr int WARMUPBAN = 2000;
    // Owners of an inventory item.
    static constexpr int OWNER_pux = 0, OWNER_dog = 1, OWNER_friend0 = 2, OWNER_friend1 = 3, OWNER_friend2 = 4;

    static constexpr const char* PROP_clothsets = "clothsets";
    static constexpr const char* PROP_waitingclothsets = "waitingclothsets";

    // Not constexpr, so these are defined in a source file and filled when the program starts.
    // Code that runs during the static initialisation of another source file may meet them still
    // empty.
    static const std::vector<std::string> GAMES, FEEDBACKGAMES, LEARNINGGAMES;

    /// The activity type of a lesson and mode; "not found" for a mode without one.
    static std::string getType(int lesson, int mode);
    // Taking a view lets a constant from above or a std::string be passed without a copy. The
    // pointer must not be null, because a std::string_view cannot be built from one.
    static bool isLearningGame(std::string_view game);
    static std::string getDisplayedName(const std::string& game);
};

} // namespace blorvy
