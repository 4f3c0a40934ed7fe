/*
 * Checks the dance's songs from their text to the screen. A cue file gives timed codes and lyrics,
 * the word functions split the lyrics, and the lyric board turns marked words into chunks that
 * move in and out. The first cases use small made-up texts; the later ones go through the real
 * song table, transcript and dance words, so they also fail when content and code no longer fit
 * each other. The link between the two is the word count, which must match the cues that open the
 * mouth.
 */
#include "curriculum/dataset.h"
#include "engine/assets.h"
#include "engine/text.h"
#include "games/rescue_dance/dance/lyric_board.h"
#include "games/rescue_dance/dance/playlist.h"
#include "games/rescue_dance/dance/song.h"
#include "games/rescue_dance/dance/word_strings.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace blorvy::dance {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using Songs = test::EngineTest;

TEST(CueFile, PairsTimesWithCodesAndPassesOverTheRest) {
    // The leading 1 and 2 have no time before them, 2.5 comes while 1.5 still waits for its code,
    // and 9.5 finds no code, so all four are passed over. The 7 inside the lyrics is text. Each
    // lyric line with words ends in one space, and the blank line adds none.
    const CueFile file = readCueFile("1\n2\n<float>1.25</float>\r\n<cue>\n<data>5</data>\n1.5\n2.5\n6\n"
                                     "<lyrics> a 'b\n\n7</lyrics>\n9.5\n");
    EXPECT_THAT(file.cueList, ElementsAre(FieldsAre(1.25f, 5), FieldsAre(1.5f, 6)));
    EXPECT_EQ(file.lyrics, "a 'b 7 ");
}

TEST(WordStrings, CountEmptyWordsButDropLeadingOnes) {
    // The two spaces enclose an empty word, which makes three.
    EXPECT_EQ(ts::getWordCount("a  b"), 3);
    EXPECT_EQ(ts::getWord("the cat sat", 3), "");
    // The leading space counts as word 0 when the place is looked up, so 2 is "cat", yet that
    // empty word is gone from the result.
    EXPECT_EQ(ts::setWord(" the cat", 2, "dog"), "the dog");
    EXPECT_EQ(ts::removeWord("the cat sat", 0), "cat sat");
}

std::vector<std::string> shownForEachWord(const std::string& lyrics, bool isStory) {
    LyricBoard board;
    board.isStorySong = isStory;
    std::vector<std::string> shown;
    // The lyrics end in a space, which adds an empty last word; hence the one less.
    for (int i = 0; i < ts::getWordCount(lyrics) - 1; ++i) {
        // The board begins again for each word, so that the first chunk belongs to this word and
        // not to an earlier one.
        board.begin(lyrics);
        board.SayLyrics(i);
        shown.push_back(board.lyrics.empty() ? "" : board.lyrics[0].str + (board.lyrics[0].fleaAnim ? "+flea" : ""));
    }
    return shown;
}

TEST(LyricBoard, ShowsWhatTheMarksCallFor) {
    // A quote shows the word without its comma, a slash adds the flea and keeps the underscore,
    // and a backquote turns the underscore into a space. Unmarked words, empty ones and a lone "!"
    // show nothing.
    EXPECT_THAT(shownForEachWord("my 'dog, /big_dog `big_dog  '! ", false),
                ElementsAre("", "dog", "big_dog+flea", "big dog", "", ""));
    // In a story, a bar opens a phrase that runs to the next bar, and an underscore joins its word
    // to the one before: "rab" and "bit" make "rabbit".
    EXPECT_THAT(shownForEachWord("a b |rab _bit ran |off ", true), ElementsAre("", "", "rabbit ran", "", "", "off"));
}

TEST(LyricBoard, AWordStaysCentredUntilTheNextSendsItOff) {
    LyricBoard board;
    board.AddLine("/one  'two plain");
    const auto pass = [&](int steps) {
        for (Chunk& chunk : board.lyrics)
            for (int i = 0; i < steps; ++i) chunk.Update(1.f / 60);
    };
    board._SayLyrics(0);
    // Forty steps of a sixtieth are two thirds of a second, enough for the word to reach the
    // middle and, after the next call, to leave.
    pass(40);
    EXPECT_EQ(board.lyrics[0].state, Chunk::State::Staying);
    EXPECT_NEAR(board.lyrics[0].rect.center().x, 320, 1);
    board._SayLyrics(2);
    pass(40);
    EXPECT_EQ(board.lyrics[0].state, Chunk::State::Gone);
    EXPECT_FALSE(board.lyrics[2].IsVisible());
}

TEST_F(Songs, APlaylistOutOfItsRangeGivesNoSongAndSaysWhy) {
    // The list holds places 0 and 1, so these lie just outside either end. The message names the
    // index, so the first error cannot pass for the second.
    for (const int index : {-1, 2}) {
        const Playlist list{{"13_rhy_ed_01a.xml", "19_sw_i_01a.xml"}, index};
        EXPECT_EQ(list.current(), "") << index;
        EXPECT_THAT(logged.errors,
                    testing::Contains(testing::EndsWith("Song index is out of range. idx = " + std::to_string(index))));
    }
}

TEST_F(Songs, HaveTitlesByKind) {
    // The part after the number picks the kind. "oo" and "tch" have wordings of their own, and an
    // unknown kind such as "new" is put behind the word as it stands.
    const std::pair<const char*, const char*> cases[] = {{"13_rhy_ed_01a.xml", "'ed' Rhyming Song"},
                                                         {"19_sw_i_01a.xml", "'I' Sight Word Song"},
                                                         {"40_rcon_barb__01a.xml", "'Barb' R-controlled Song"},
                                                         {"57_dg2_ow_01a.xml", "'ow' Digraph Song"},
                                                         {"53_dg2_oo_01a.xml", "'oo' Vowels Digraph Song"},
                                                         {"38_cdgr_mitch_01a.xml", "'tch' Digraph Song"},
                                                         {"59_cpd_01a.xml", "Compound Words Song"},
                                                         {"05_new_cat_01a.xml", "'cat'new"}};
    for (const auto& [song, title] : cases) EXPECT_EQ(GetSongName(song), title);
}

TEST_F(Songs, AreWrittenDownWithTheSoundsThatAreSung) {
    // The sounds of "is" are /ih/ and /z/, whatever letters the screen shows for them.
    const std::pair<const char*, const char*> cases[] = {{"dogsongs/11_wb_is_01a\t", "/ih/ /z/ is"},
                                                         {"dogsongs/05_wb_and_01a\t", "/ae/ /n/ /d/ and"}};
    const std::vector<std::string> lines = text::lines(assets::findText("transcript").value_or(""));
    for (const auto& [song, sounds] : cases) {
        const auto line = std::ranges::find_if(lines, [&](const std::string& each) { return each.starts_with(song); });
        ASSERT_NE(line, lines.end()) << song;
        EXPECT_THAT(*line, testing::HasSubstr(sounds));
    }
}

TEST_F(Songs, AllLoadWithOneCueForEachWord) {
    std::vector<std::string> names = songTable();
    for (const auto& [word, song] : DataSet::danceWords()) names.push_back(song);
    names.insert(names.end(), {"27_SW_one_two_three_01A", "70_sw_would_01a"});
    // Keeps the loop from passing on an empty or shortened list.
    ASSERT_GT(names.size(), 590u);
    for (const std::string& name : names) {
        const Song song = LoadSong(name);
        ASSERT_TRUE(song.clip) << name;
        const std::vector<Cue>& cues = song.cues.cueList;
        ASSERT_EQ(std::ranges::count(cues, int(Cue::kMouthOpen), &Cue::state), ts::getWordCount(song.cues.lyrics) - 1)
            << name;
        EXPECT_LT(cues.back().time, song.clip->length()) << name;
    }
}

TEST_F(Songs, AboutAWordShowThatWord) {
    for (const auto& [word, name] : DataSet::danceWords()) {
        if (word.ends_with('s') && !text::contains(name, word)) continue; // sung about without its ending
        const std::string lyrics = text::lower(LoadSong(name).cues.lyrics);
        // The slash is the mark that shows a word with the flea, so the word must be shown and not
        // merely sung.
        EXPECT_THAT(lyrics, testing::HasSubstr("/" + word)) << name;
    }
}

TEST_F(Songs, ANameCannotReachOtherSounds) {
    EXPECT_FALSE(LoadSong("../sfx/click").clip);
    EXPECT_FALSE(LoadSong("").clip);
    // Neither name may be noted as a missing asset either.
    EXPECT_TRUE(assets::missing().empty());
}

} // namespace
} // namespace blorvy::dance
