/*
 * Gives tests a small, made-up course and a learner to take it. useSmallCourse writes the course's
 * tables over those from the source folder, once for each test suite, and LearnerTest starts each
 * test signed out, with hooks that answer in place of the session. From there a test calls begin
 * for a new learner in a given lesson, or read to restore one from saved text, and
 * comeBackTomorrow passes the state through a save and a new sign-in.
 */
#pragma once

#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "flow/settings.h"
#include "profile/answer_count.h"
#include "profile/learner_hooks.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "support/engine_fixture.h"
#include "support/source_tables.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace blorvy::test {

/// Seventy lessons, of which every phonics lesson has the same book of six pages.
inline void useSmallCourse() {
    // Doubled braces come out as single ones. The last placeholder takes ready-made JSON fields,
    // so `words` must be a list of members without outer braces.
    const auto lesson = [](int number, std::string_view phonemes, std::string_view words) {
        return fmt::format(R"({{"lesson":{},"flags":0,"phonemes":"{}","wrong":"b d s z o i sh th","story":"book",
            "wordsWordRecognitionBase":"{}","wordsNotYetDecodable":"the","wordsSightWord":"","storyNewSounds":"",
            "storyNewWords":"","storyProperNames":"Pat, -","storySightWords":"","wordsBlueWord":"",
            "teachingLessons":"","wordsBlimp":"",{}}})",
                           number, phonemes,
                           number == 3   ? "the a on is and to was"
                           : number == 7 ? "the is"
                                         : "the",
                           words);
    };
    // For the letter lessons 0 to 2, which have no words and a null story.
    const char* noBook = R"("wordsWordBuilding":"","wordsRhyme":"","altwordsRhyme":"","wordsWordRecognition":"",
        "wordsVocab":"","storywords":null)";
    // Each "#" with a number starts a page of the story.
    const char* book = R"("wordsWordBuilding":"cat sat mat map ship","wordsRhyme":"_at cat mat _ap map tap",
        "altwordsRhyme":"_at cat mat _ap map tap","wordsWordRecognition":"the cat sat on a mat map",
        "wordsVocab":"cat map","storywords":"#1 The cat #2 sat on #3 a hat #4 the mat #5 is a map #6 tap ship")";
    std::vector<std::string> lessons{lesson(0, "", noBook),
                                     lesson(1, fmt::to_string(fmt::join(Curriculum::CAPITAL_LETTERS, " ")), noBook),
                                     lesson(2, fmt::to_string(fmt::join(Curriculum::LOWERCASE_LETTERS, " ")), noBook)};
    // Lessons 3 to 69 make 67, and with the three above seventy. Lesson 4 differs in its phonemes,
    // with one of two letters among them.
    for (int number = 3; number <= 69; ++number)
        lessons.push_back(lesson(number, number == 4 ? "sh m" : "a t c", book));

    // The list stays open here; its closing bracket is added when the file is written.
    std::string phonemes = R"([{"name":"sh","asc":128,"sim":"ch"},{"name":"th","asc":129},{"name":"ch","asc":130})";
    // A single letter has its own character code, so "a" gets 97, below the 128 to 130 of the
    // pairs. Only "t" names a similar sound.
    for (const char letter : Curriculum::LOWERCASE_LETTERS + Curriculum::CAPITAL_LETTERS)
        phonemes += fmt::format(R"(,{{"name":"{}","asc":{:d},"sim":"{}"}})", letter, letter, letter == 't' ? "d" : "");

    // This has to come before the writes: it makes the folder and copies the real tables, which
    // the small ones then replace. On a later call it skips files that are there already.
    const auto& folder = useSourceTables();
    files::write(folder / "dataset.txt", "[" + text::join(lessons, ",") + "]");
    files::write(folder / "multiletters.txt", phonemes + "]");
    // The uneven line ends, the blanks round "cat" and the empty line are part of what the reader
    // of this list has to cope with.
    files::write(folder / "wordlist.txt", "the\r\n cat \n\nsat\non\na\nmat\nmap\ntap\nship\nis\nwas\n");
    files::write(folder / "syllables.txt", R"([{"word":"ship","ph":"sh i p","links":"0012"},
        {"word":"the","ph":"!th e","links":"001","flags":"001"},{"word":"rhyme_cat","ph":"c at","links":"011"}])");
    files::write(folder / "highfrequencywords.txt", "the\na\nand\nto\nis\non\nwas\n");
    files::write(folder / "prioritywords.txt", "the\n");
    // Tables read before this call would otherwise stay in use.
    Curriculum::unloadContent();
}

/// An empty profile in the small course, with the session's part played by the test.
class LearnerTest : public EngineTest {
protected:
    // googletest runs this before the first fixture of the suite is constructed, so the tables are
    // in place for the constructor below.
    static void SetUpTestSuite() { useSmallCourse(); }

    LearnerTest() {
        scene::add("LoaderScene", [] {});
        // Clearing comes first, as it could wipe the profile set on the next lines.
        signOut();
        PlayerData::selectedPuxData = PuxData{.name = "Ann", .recordingEnabled = true};
        PlayerData::changedLesson = 0;
        Curriculum::vocabularyModeEnabled = Curriculum::workbookEnabled = false;
        LocaleSettings::autoPopulatingMasteredLetterSounds = false;
        LearnerHooks::hasToken.connect([] { return true; });
        // Reads the member at each call, so a test can move the clock by changing `now`.
        LearnerHooks::GetNewTimeStamp.connect([this] { return now; });
        LearnerHooks::report.connect([this](int type, auto& first, auto& second, auto&, auto&) {
            // With both texts empty the trim leaves the bare code, such as "3".
            reports.push_back(text::trim(fmt::format("{} {} {}", type, first, second)));
        });
    }

    static void signOut() {
        endLifetime(Lifetime::Learner);
        PlayerData::ClearAll();
    }

    /// Signs in a new learner whom a teacher has put into that lesson, and opens a scene.
    static void begin(int lesson) {
        PlayerData::SetPuxID(7);
        PlayerData::loadedAssetVersion = PlayerData::QZ_PLAYER_ASSET_VERSION;
        PlayerData::changedLesson = lesson;
        PlayerData::SetDataOnLogin();
        // Back to 0, so that a later sign-in in the same test does not find the teacher's change
        // again.
        PlayerData::changedLesson = 0;
        Curriculum::Start();
    }

    static void read(const std::string& blob) {
        // Everything of the former learner goes first, so that what is there afterwards comes from
        // the blob.
        signOut();
        IOList parsed;
        Braced::parseTo(parsed, blob);
        PlayerData::ParseGlobalData(parsed);
        PlayerData::ParseEscData(parsed.section("escdata"));
        PlayerData::ParseTFData(parsed.section("tfdata"));
        PlayerData::ParseInventory(parsed.section("inventory"));
        PlayerData::ParseCurriculum(parsed.section("curriculum"));
        PlayerData::ParseProps(parsed.section("props"));
        AnswerCount::GetInstance().Parse();
        // The last two calls work on the whole profile and so follow all the parsing.
        PlayerData::patchUserData();
        PlayerData::finishReading();
    }

    /// Saves, signs out, signs in and opens a scene.
    static void comeBackTomorrow() {
        if (Curriculum::The) Curriculum::The->Store();
        // The dump is made before read is entered, and so before its signOut clears the data.
        // Store has to come earlier still, for the open curriculum's state to be in the dump.
        read(PlayerData::DumpBraced());
        PlayerData::SetDataOnLogin();
        Curriculum::Start();
    }

    std::int64_t now = 5000;
    std::vector<std::string> reports; ///< code and the first two texts
};

} // namespace blorvy::test
