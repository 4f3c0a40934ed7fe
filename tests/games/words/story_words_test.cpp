/*
 * Checks how a story's words are matched against printed tokens and picked for one half of the
 * book.
 */
#include "games/words/vocab_overlay/story_words.h"

#include "engine/text.h"

#include <gtest/gtest.h>

namespace blorvy::vocab {
namespace {

TEST(WordPopWords, AWordMatchesItsTokenWithMarksButNotALongerWord) {
    const std::pair<const char*, bool> cases[] = {{"cat", true},   {"cat.", true}, {"\"cat", true},
                                                  {"cats", false}, {"ca", false},  {"scat", false}};
    // The word is given as "Cat" throughout, so the matches also show that case is ignored.
    for (const auto& [token, matches] : cases) EXPECT_EQ(isOkWord("Cat", token), matches) << token;
}

TEST(WordPopWords, ComeFromTheBookHalfWhenItHasEnoughAndAreNeverEmptyOrRepeated) {
    const std::string story = "#1 an #2 be #3 co #4 do #5 ex #6 fa #7 go #8 hi a";
    const Words pages{"An be, co| do co", "\"Ex fa go hi a!\" do"};
    // In the fourth row only "hi" is playable from the second half, so it comes first and "be" is
    // added from the first half. Words printed twice, such as "co", come once.
    const struct {
        int half;
        const char *playable, *expected;
    } cases[] = {
        {1, "an be co do ex fa go hi a", "an be co do"},
        {2, "an be co do ex fa go hi a", "fa go hi"},
        {1, "an be hi", "an be hi"},
        {2, "an be hi", "hi be"},
        {1, "a unprinted", ""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(selectStoryWords(story, row.half, text::words(row.playable), pages), text::words(row.expected))
            << row.half << " " << row.playable;
}

} // namespace
} // namespace blorvy::vocab
