/*
 * Constant tables with one row type but different keys: the reward board is searched by story, the
 * later lessons by lesson, and the two alphabet lessons by sublesson. Lookups take the first row
 * whose key matches, so a key may stand only once in a table.
 */
#pragma once

/// Which story each game show tells, and which of its questions it asks. The bake checks the stories against this.
namespace blorvy::gameShows {

// A plain aggregate, so that the tables can be built at compile time. The text pointers lead to
// literals and need no owner.
struct Show {
    int when; ///< the lesson or the sublesson; on the reward board, the story again
    int story;
    // Question names separated by spaces, which `text::words` turns into a list. Some carry a
    // suffix, as in "9_b", so they are kept as text and not as numbers.
    const char* questions;
};

// `GetSGSStories` returns the stories in the order of these rows. Story 11 has no row, so asking
// for its questions on the reward board gives none.
inline constexpr Show kRewardShows[] = {
    {3, 3, "1_a 4 9 20 22"},          {4, 4, "3_a 9_b 13 16_b 20_b"}, {5, 5, "6 10 14 22 23_c"},
    {6, 6, "1_a 6 12_a 18 20"},       {7, 7, "2 10_b 17 24 25_b"},    {8, 8, "1_a 5_a 11_a 12_a 13_a"},
    {9, 9, "1_a 12 16_a 23 44"},      {10, 10, "5_a 12_a 14 16 26"},  {12, 12, "1_a 2 6_a 10_a 12_a"},
    {13, 13, "1_a 3_a 5_b 6_b 12_b"}, {14, 14, "1_a 3 4_a 7_b 9_a"},  {15, 15, "1_b 6_b 8_a 9_b 10_b"},
    {16, 16, "3_b 6_b 7_b 9 16_a"}};

// Rows must stay in rising order of lesson, because `GetSGSStories` keeps the last row that is not
// past the current lesson. A story may return with other questions, as story 3 does in lessons 5
// and 33. A lesson listed here is also what `IsThisStoryGameShowLesson` accepts.
inline constexpr Show kLessonShows[] = {{5, 3, "1_a 5 11 17 22"},
                                        {8, 16, "4_b 6_a 9 14_a 17_b"},
                                        {11, 4, "2 5_a 8 17_a 18_a"},
                                        {14, 6, "1_a 2 6 15 17"},
                                        {17, 5, "4 6 14 20 25_a"},
                                        {21, 15, "1_a 2_b 4_b 9_a 10_b"},
                                        {24, 7, "1_a 8_b 17 18 23"},
                                        {27, 12, "1_a 2 4_b 9 14"},
                                        {30, 13, "1_b 5_b 9 11_a 12_b"},
                                        {33, 3, "3 7 13 18 23_b"},
                                        {36, 6, "1_b 2 6 15 17"},
                                        {40, 5, "2 11_a 14 18 20 21_a 24_a 25_b"},
                                        {43, 14, "1_b 2 6 7_a 8_b 9_b 13 16_b"},
                                        {47, 13, "1_b 2 6_a 7 9 10 15_a 16_a"},
                                        {51, 7, "1_b 5_b 8_b 11_a 14_a 18 20 25_b"},
                                        {54, 9, "1_b 13 16_a 23 28 34 38 51"},
                                        {57, 12, "1_a 3_a 4_b 5_a 9 11_b 12_b 13"},
                                        {60, 15, "1_a 2_b 3_a 4_b 7_a 8_b 10_a 11_b"},
                                        {63, 10, "1_a 5_b 7_b 12_b 16 22_b 26 37_b"},
                                        {67, 16, "1 3_a 4_a 8 15_a 16_b 17_a 18_b"}};

// Sublessons 2, 5 and 7 have no row and therefore no show.
inline constexpr Show kCapitalShows[] = {{0, 3, "1_a 4 9 20 22"},       {1, 13, "1_a 5_a 11_b 13_b 14_b"},
                                         {3, 5, "6 9 16 18 25"},        {4, 14, "1_a 4_b 6 10 17_b"},
                                         {6, 4, "3_a 8 9_c 16_a 18_a"}, {8, 8, "1_a 4_a 10 11_a 14_a"}};

// The keys are those of the capital table. Sublessons 6 and 8 tell the same stories as there, with
// other questions.
inline constexpr Show kLowerCaseShows[] = {{0, 6, "1_a 6 12_a 18 20"},       {1, 12, "4_b 5_b 6_b 10_b 12_a"},
                                           {3, 15, "3_b 4_a 5_b 11_a 12_b"}, {4, 5, "4 8 11_a 20 25_b"},
                                           {6, 4, "3_b 9_b 12_b 17_a 18_a"}, {8, 8, "1_b 2_b 4_a 8_a 13_b"}};

} // namespace blorvy::gameShows
