/*
 * Loads the curriculum's data sets and checks, for nine letters, that the list of pictures holds
 * exactly the expected word.
 */
#include "curriculum/curriculum.h"
#include "letters/scenes/draw_pict.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace blorvy {
namespace {

using LetterPictures = test::EngineTest;

TEST_F(LetterPictures, ShowOnlyWordsThatBeginWithTheLettersSound) {
    Curriculum::AddDataSets();
    // The row for x differs from the others: its word, box, ends in the letter instead of
    // beginning with it.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a", {"alligator"}}, {"c", {"cat"}}, {"e", {"egg"}}, {"g", {"goat"}}, {"i", {"itch"}},
        {"o", {"ox"}},        {"u", {"up"}},  {"b", {"bat"}}, {"x", {"box"}},
    };
    for (const auto& [letter, words] : cases) {
        std::vector<std::string> shown;
        for (const auto& picture : drawPictInfo::pictures(letter)) shown.push_back(picture.word);
        EXPECT_EQ(shown, words) << letter;
    }
    Curriculum::unloadContent();
}

} // namespace
} // namespace blorvy
