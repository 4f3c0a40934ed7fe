#include "autoplay/frame/listening.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace blorvy::autoplay {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Said {
    std::string words;
    double start, length;
    std::string path = "sfx/coach/line";
};

/// `skipAt` is a touch after the last clip began, which ends the scene.
std::vector<std::string> faultsHeard(const std::vector<Said>& clips, double lastTouch = -1e9, double skipAt = -1e9) {
    Listening listening({{"hot", "cold"}, {"cold", "hot"}}, {"fid", "gle", "less", "camp"});
    listening.beginScene("Snowboard (lesson 5, rhyme)");
    for (const Said& clip : clips)
        listening.add({clip.path, clip.words, clip.start, clip.start + clip.length}, lastTouch);
    listening.beginScene("ActivityBoard (lesson 5, rhyme)", skipAt);
    listening.finish();
    return listening.faults();
}

TEST(Listening, NotesWhatATeacherWouldCorrect) {
    const std::pair<std::vector<Said>, std::string> cases[] = {
        {{{"All of these words end with", 0, 2}, {"Find the first sound in the word", 2.2, 2}, {"rip", 4.3, 0.5}},
         "an opening that runs into the next sentence"},
        {{{"That is the word for", 0, 1.5}, {"Time is up!", 1.6, 1}}, "an opening that runs into the next sentence"},
        {{{"Find the letter that makes the sound", 0, 2}}, "a sentence left unfinished"},
        {{{"Let's build some words! Put the sounds together.", 0, 5}, {"Find the letter", 3, 1}, {"b", 4.1, 0.4}},
         "a sentence cut by another"},
        {{{"hot", 0, 0.5}, {"is the opposite of", 0.6, 1}, {"night", 1.7, 0.5}}, "a false opposite"},
        {{{"The first sound in", 0, 1}, {"fiddle", 1.1, 0.5}, {"is", 1.7, 0.3}, {"fid", 2.1, 0.4}},
         "a part of a word called a sound"},
        {{{"That letter makes the sound", 0, 1.5}, {"gle", 1.6, 0.4}}, "a part of a word called a sound"},
        {{{"Find the word", 0, 1}, {"alto", 1.1, 0.5, "sfx_es/coach/coachwords/cwords_tall"}},
         "a prompt that asks for a word in the home language"},
        {{{"Busca la palabra", 0, 1, "sfx_es/coach/line"}, {"alto", 1.1, 0.5, "sfx_es/coach/coachwords/cwords_tall"}},
         "a prompt that asks for a word in the home language"},
        {{{"I will say a word, and you find its sounds, one at a time.", 0, 3},
          {"We are looking for the word", 10, 1.5},
          {"camp", 11.6, 0.5, "sfx/coach/lettersounds/m_camp"}},
         "a part of a word called a sound"},
        {{{"The first part of", 0, 1},
          {"camping", 1.1, 0.6},
          {"says", 1.8, 0.3},
          {"camp", 2.2, 0.4, "sfx/coach/lettersounds/m_camp"},
          {"The last sound in", 10, 1},
          {"camping", 11.1, 0.6},
          {"is", 11.8, 0.3},
          {"ing", 12.2, 0.4, "sfx/coach/lettersounds/m_ing"}},
         "a part of a word called a sound"},
        {{{"The first sound in", 0, 1},
          {"ant", 1.1, 0.4, "sfx/coach/coachwords/cwords_ant"},
          {"Time is up!", 1.6, 1},
          {"is", 2.7, 0.3},
          {"/ae/", 3.1, 0.3, "sfx/coach/lettersounds/c_ae"}},
         "a sentence cut in two"},
        {{{"Welcome back to the pool!", 0, 1.5}, {"Welcome back to the pool!", 600, 1.5}},
         "a welcome back said again in one sitting"},
        {{{"¡Aquí estamos otra vez en la piscina!", 0, 2, "sfx_es/coach/line"},
          {"¡Aquí estamos otra vez en la piscina!", 900, 2, "sfx_es/coach/line"}},
         "a welcome back said again in one sitting"},
    };
    for (const auto& [clips, kind] : cases)
        EXPECT_THAT(faultsHeard(clips), ElementsAre(HasSubstr("Snowboard: " + kind))) << kind;
}

TEST(Listening, LetsWholeAndTrueSentencesPass) {
    const std::vector<Said> cases[] = {
        {{"The first sound in", 0, 1}, {"ant", 1.1, 0.5}, {"is", 1.7, 0.3}, {"/ae/", 2.1, 0.4}},
        {{"hot", 0, 0.5}, {"is the opposite of", 0.6, 1}, {"cold", 1.7, 0.5}},
        {{"Find the beginning that says", 0, 1.5}, {"un", 1.6, 0.4}},
        {{"That is the word for", 0, 1}, {"perro", 1.1, 0.5, "sfx_es/coach/coachwords/cwords_dog"}},
        {{"Your next book is called", 0, 1.5}, {"A Mat for Sam", 1.6, 1}},
        {{"Let's say the sound", 0, 1}, {"/k/", 1.1, 0.4}, {"together.", 1.6, 0.5}},
        {{"Find the letters that make the sound", 0, 1.5}, {"ink", 1.6, 0.4, "sfx/coach/lettersounds/c_ink"}},
        {{"Find the word", 0, 1}, {"sound", 1.1, 0.4, "sfx/coach/coachwords/cwords_sound"}},
        {{"I will say a word, and you find its sounds, one at a time.", 0, 3},
         {"Find the letter that makes the first sound in", 10, 2},
         {"pen", 12.1, 0.4, "sfx/coach/coachwords/cwords_pen"},
         {"/p/", 13.5, 0.3, "sfx/coach/lettersounds/c_p"}},
        {{"The last sound in", 0, 1},
         {"king", 1.1, 0.4},
         {"is", 1.6, 0.3},
         {"ing", 2, 0.4, "sfx/coach/lettersounds/m_ing"}},
        {{"I will say a word, and you find its parts, one at a time.", 0, 3},
         {"Now find the ending that says", 10, 1.5},
         {"ing", 11.6, 0.4, "sfx/coach/lettersounds/m_ing"}},
    };
    for (const auto& clips : cases) EXPECT_THAT(faultsHeard(clips), IsEmpty()) << clips.front().words;
}

TEST(Listening, LeavesToTheChildWhatItCutShortOrAnswered) {
    EXPECT_THAT(faultsHeard({{"Let's build some words! Put the sounds together.", 0, 5}, {"Yes!", 3, 1}}, 2.5),
                IsEmpty());
    EXPECT_THAT(faultsHeard({{"hot is the opposite of", 0, 1.5}, {"Not that one.", 2.3, 1}}, 2.1), IsEmpty());
    // A film skipped while its sentence waits for the title.
    EXPECT_THAT(faultsHeard({{"It's time for a new lesson! Your next book is called", 0, 3}}, -1e9, 3.1), IsEmpty());
    // A skip while the sentence is under way does not excuse leaving it unfinished.
    EXPECT_THAT(
        faultsHeard(
            {{"All of these words end with", 0, 2}, {"Find the first sound in the word", 2.2, 2}, {"rip", 4.3, 0.5}},
            2.1),
        ElementsAre(HasSubstr("an opening that runs into the next sentence")));
}

TEST(Listening, WelcomesBackOnceForEachStartOfTheGame) {
    Listening listening({}, {});
    listening.beginScene("assessment (lesson 1, capital)");
    listening.add({"sfx/coach/intropool", "Welcome back to the pool!", 0, 1.5}, -1e9);
    listening.restart();
    listening.beginScene("assessment (lesson 1, capital)");
    listening.add({"sfx/coach/intropool", "Welcome back to the pool!", 600, 601.5}, -1e9);
    listening.finish();
    EXPECT_THAT(listening.faults(), IsEmpty());
}

TEST(Listening, NotesALineSaidEightTimesInTwoMinutes) {
    std::vector<Said> often, now_and_then;
    for (int i = 0; i < 8; ++i) {
        often.push_back({"Read this page. Then tap the button.", i * 10.0, 3});
        now_and_then.push_back({"Read this page. Then tap the button.", i * 20.0, 3});
    }
    // The child goes on playing, and hears the same line over and over.
    constexpr double kJustTouched = 1e9;
    EXPECT_THAT(faultsHeard(often, kJustTouched),
                ElementsAre(HasSubstr("eight times in two minutes: \"Read this page. Then tap the button.\"")));
    EXPECT_THAT(faultsHeard(now_and_then, kJustTouched), IsEmpty());
    // A reminder to a child who does nothing is the child's doing.
    EXPECT_THAT(faultsHeard(often), IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
