#include "autoplay/frame/own_language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace blorvy::autoplay {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

OwnLanguage::Tables tables() {
    return {.spanish = {{"lesson", "Lección"}, {"word matching", "Buscar palabras"}, {"off", "Apagada"}},
            .korean = {{"find the word", "이 단어를 찾으세요:"},
                       {"great job!", "잘했어요!"},
                       {"fish", "물고기"},
                       {"is", "바로 이 소리예요:"},
                       {"a cat", "고양이"}},
            .koreanOfClip = {{"great_job", "잘했어요!"}},
            .spanishClips = {"sfx_es/coach/great_job", "sfx_es/coach/coachwords/cwords_fish"},
            .words = {"fish", "off", "hop", "in", "the", "cab"},
            .bookLines = {"a cat hops in"}};
}

TEST(OwnLanguage, NotesWhatIsShownInEnglishWhereTheLearnersLanguageHasIt) {
    struct Case {
        std::string language, text;
        bool isFault;
    };
    const Case cases[] = {
        {"es", "LESSON 12 - WORD MATCHING", true}, // built of two texts of the table around a number
        {"es", "Word matching", true},
        {"es", "LECCIÓN 12 - BUSCAR PALABRAS", false},
        {"es", "off", false},            // a word of the course, as a game shows it
        {"es", "Hop in the Cab", false}, // a book's title, of the books' words
        {"es", "Do you want to save your recording?", true},
        {"es", "¿Quieres guardar tu grabación?", false},
        {"ko", "- Find the word net", true}, // a caption that runs on into its word
        {"ko", "- Great job!", true},
        {"ko", "- 이 단어를 찾으세요: net", false},
        {"ko", "- fish", false},
        {"ko", "- is it", false},                   // a book's words, the first of which is also a line
        {"ko", "- a cat hops in", false},           // a book's line, whose first words are also a line
        {"ko", "LESSON 12 - WORD MATCHING", false}, // the screens speak English to a learner of Korean
        {"en", "- Great job!", false},
        {"en", "Word matching", false},
    };
    for (const Case& one : cases) {
        OwnLanguage own(tables());
        own.beginScene("ActivityBoard");
        own.look({one.text}, one.language, 0);
        EXPECT_EQ(own.shown().size(), one.isFault ? 1 : 0) << one.language << ": " << one.text;
    }
    // A book's line drawn a line at a time.
    OwnLanguage own(tables());
    own.beginScene("viru");
    own.look({"- a cat hops"}, "ko", 0); // and a word at a time
    own.look({"- a cat", "hops in"}, "ko", 1);
    EXPECT_THAT(own.shown(), IsEmpty());
}

TEST(OwnLanguage, NotesAnEnglishClipThatHasASpanishOneOncePerScene) {
    OwnLanguage own(tables());
    own.beginScene("dogrun");
    own.hear("sfx/coach/great_job", "ko", 0);
    own.hear("sfx_en/coach/coachwords/cwords_fish", "es", 0); // the English word, before its meaning
    own.hear("sfx/coach/good_try", "es", 0);                  // no Spanish of it
    EXPECT_THAT(own.heard(), IsEmpty());
    own.hear("sfx/coach/great_job", "es", 1);
    own.hear("sfx/coach/great_job", "es", 2);
    own.beginScene("foursquare");
    own.hear("sfx/coach/great_job", "es", 3);
    EXPECT_THAT(own.heard(), ElementsAre(HasSubstr("dogrun: a clip in English where Spanish has it"),
                                         HasSubstr("foursquare: a clip in English")));
}

TEST(OwnLanguage, NotesALineToALearnerOfKoreanWhoseKoreanCaptionDoesNotShow) {
    OwnLanguage own(tables());
    own.beginScene("dogrun");
    own.hear("sfx/coach/great_job", "ko", 1);
    own.look({"- 잘했어요!"}, "ko", 1.05); // shown, joined or not
    own.hear("sfx/coach/great_job", "ko", 2);
    own.look({"- 이 단어를 찾으세요: net 잘했어요!"}, "ko", 2.05);
    own.hear("sfx/coach/good_try", "ko", 3); // it has no Korean caption
    own.hear("sfx/coach/great_job", "en", 4);
    own.look({}, "en", 5);
    EXPECT_THAT(own.shown(), IsEmpty());
    own.hear("sfx/coach/great_job", "ko", 6);
    own.look({"- Great job!"}, "ko", 6.1);
    own.look({}, "ko", 6.5);
    EXPECT_THAT(own.shown(), ElementsAre(HasSubstr("a caption in English where Korean has it"),
                                         HasSubstr("a line without its Korean caption: \"sfx/coach/great_job")));
}

} // namespace
} // namespace blorvy::autoplay
