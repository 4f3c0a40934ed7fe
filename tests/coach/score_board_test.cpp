/*
 * Steps a scoreboard in a HUD scene and compares what it draws, says and signals with what the
 * game mode calls for. Tests set a mode and dictionary entries first, then call the board or tap,
 * then let steps pass. Results come from the recorded GUI frame, the list of played clips and the
 * events that the game heard. The curriculum belongs to the fixture, while words, phonemes and
 * lessons are static and have to be emptied again. A change shows in the recorded frame only after
 * a step.
 */
#include "coach/board/clock_face.h"
#include "coach/hooks.h"
#include "coach/letter_table.h"
#include "engine/display.h"
#include "engine/inner/gl_objects.h"
#include "foundation/common.h"
#include "hud_fixture.h"
#include "profile/pux_main.h"
#include "support/log_capture.h"

namespace blorvy::test {
namespace {

// Screen area of the welding bubble, from y 300 to 620, in which tests look for its text.
constexpr Rect kBubble{0, 300, 640, 320};

class Board : public HudTest {
protected:
    Board() {
        Curriculum::The = &curriculum;
        curriculum.Mode = "wordrecognition";
        // The board plays this clip for its silences, so they turn up in played; tests that
        // compare only speech erase them.
        addCoachClips("pause");
    }
    ~Board() override {
        // Both tables are static, and a word left in them would change what the next test's board
        // says.
        DataSet::Words.clear();
        DataSet::Phonemes.clear();
    }

    /// With a clip for each of its sounds and for the word.
    Word& addWord(const std::string& spelling, const std::string& pieces, const std::string& links) {
        // The reference is to the entry in the table itself, so callers can set Contraction,
        // ModifierType and the like on the result. Adding a spelling again starts its entry
        // afresh.
        Word& word = DataSet::Words[spelling] = Word::letterByLetter(spelling);
        word.Phonemes = text::words(pieces);
        // A digit gives the piece that a letter belongs to: ship from "sh i p" has 0012, and
        // hopping from "hop ing" has 0000111, where the doubled p still counts to hop.
        word.Links = links;
        for (const std::string& piece : word.Phonemes) {
            Phoneme& phoneme = DataSet::Phonemes[piece];
            phoneme.Name = phoneme.PostFixGfx = phoneme.PostFixSfx = piece;
            addCoachClips("lettersounds/c_" + piece);
        }
        addCoachClips("quovwords/mwords_" + spelling + " quovwords/mwords_" + spelling + "_long");
        return word;
    }
    /// What is said, without the silences.
    std::string weld(const std::string& word) {
        // Drops what an earlier word left behind, so that the result holds this word's clips
        // alone.
        played.clear();
        board->SetText(word, 1, 0, 1);
        board->StartScaffoldingWelding();
        waitFor([&] { return !board->IsWelding(); });
        std::erase(played, "pause");
        return text::join(played, " ");
    }

    Curriculum curriculum;
};

TEST(BoardClock, ShowsWholeSecondsLeft) {
    // Parts of a second are cut off and not rounded: 9.5 gives 0:09. The seconds keep two digits,
    // as in 1:05.
    const std::pair<float, std::string> cases[] = {{150.f, "2:30"}, {65.f, "1:05"}, {9.5f, "0:09"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(board::clockText(seconds), shown);
}

TEST_F(Board, TheClockShowsTheTimeGivenUntilItRunsOut) {
    constexpr Rect kClock{500, 0, 140, 140};
    engine::step();
    EXPECT_EQ(textIn(kClock), "2:30");
    board->Countdown(2);
    engine::stepFor(0.5f);
    // 1.5 of the 2 seconds are left, shown as 0:01. Two seconds later the time is overrun by half
    // a second, and the clock stays at 0:00.
    EXPECT_EQ(textIn(kClock), "0:01");
    engine::stepFor(2);
    EXPECT_EQ(textIn(kClock), "0:00");
}

TEST_F(Board, ALetterGamesEmptyPanelShowsWhereTheLetterWillCome) {
    const Rect boardRect = board->ScoreBoardRect();
    // The panel as shares of the board: it starts 23.8% from the left and is 52.2% wide, so it
    // moves and scales with the board.
    const Rect panel{boardRect.x + 0.238f * boardRect.width, boardRect.y + 0.1f * boardRect.height,
                     0.522f * boardRect.width, 0.8f * boardRect.height};
    // Gives the rectangle around all pictures centred in the panel, and the strongest alpha among
    // them. With none it gives an empty rectangle and 0, which is why a height of 0 below means
    // that no slot is drawn.
    const auto slot = [&] {
        engine::step();
        std::optional<Rect> around;
        float strongest = 0;
        for (const auto& item : gui::recordedFrame().items) {
            const Rect shown = item.screenRect();
            // Anything as wide as the panel is its background and would swallow the slot's own
            // outline.
            if (!item.texture || !panel.contains(shown.center()) || shown.width >= panel.width) continue;
            const Rect was = around.value_or(shown);
            const float left = std::min(was.x, shown.x), top = std::min(was.y, shown.y);
            around = Rect{left, top, std::max(was.right(), shown.right()) - left,
                          std::max(was.bottom(), shown.bottom()) - top};
            strongest = std::max(strongest, item.color.a);
        }
        return std::pair(around.value_or(Rect{}), strongest);
    };
    curriculum.Mode = "capital";
    const auto [card, alpha] = slot();
    // As large as a letter, and drawn strongly enough to be seen on the panel's paper.
    EXPECT_GE(card.height, board::FontK);
    EXPECT_GE(card.width, 0.6f * board::FontK);
    EXPECT_GE(alpha, 0.6f);
    EXPECT_TRUE(panel.contains(card.center()));

    // Games clear the board between rounds with an empty text.
    board->SetText("", 0, -1, 0);
    EXPECT_EQ(slot().first, card);
    board->SetText("a", 0, -1, 0);
    EXPECT_EQ(slot().first.height, 0) << "the letter takes its place";
    // Takes the letter away again; otherwise the letter, and not the word game, could be what
    // keeps the slot out.
    board->SkipWelding();
    curriculum.Mode = "wordrecognition";
    EXPECT_EQ(slot().first.height, 0) << "a word game shows blanks of its own";
}

TEST(LetterColours, YIsAVowelOnlyAwayFromVowels) {
    // The plain letters a and b stand for the vowel and consonant colours. In "by" the y follows a
    // b and counts as a vowel; in "yes" it stands before an e and does not.
    EXPECT_EQ(GetLetterColor("by", 1), GetLetterColor('a'));
    EXPECT_EQ(GetLetterColor("yes", 0), GetLetterColor('b'));
}

TEST_F(Board, SpansItsShareOfTheScreenAtThePicturesShape) {
    std::filesystem::create_directories(content.path() / "scoreboard");
    // The picture is 4 to 1, so a full share of the 640 wide screen gives 640 by 160. Half a share
    // gives 320 by 80, centred with 160 free on either side.
    Image(200, 50).savePng((content.path() / "scoreboard/board.png").string());
    // Forgets earlier lookups, so that the board picks up the picture just written.
    assets::clear();
    const std::pair<float, Rect> cases[] = {{1, {0, 0, 640, 160}}, {0.5f, {160, 0, 320, 80}}};
    for (const auto& [share, expected] : cases) {
        auto& another = scene::spawn<ScoreBoard>();
        another.ScoreBoardScale = share;
        engine::step();
        EXPECT_EQ(another.ScoreBoardRect(), expected) << share;
        another.node().destroyNow();
    }
}

TEST_F(Board, AStartingBoardReportsAMissingPhonemePictureAgain) {
    const LogCapture logged;
    const auto reports = [&] {
        return std::ranges::count_if(logged.infos, [](const std::string& line) {
            return line.ends_with("missing texture : gfx/phonemes/../lost");
        });
    };
    // The second request finds nothing either, but adds no line to the log.
    for (int ask = 0; ask < 2; ++ask) EXPECT_FALSE(Common::GetPhonemeTexture("../lost"));
    EXPECT_EQ(reports(), 1);
    // The start of a board makes the lookup forget its misses, so the same name is reported once
    // more.
    auto& another = scene::spawn<ScoreBoard>();
    engine::step();
    EXPECT_FALSE(Common::GetPhonemeTexture("../lost"));
    EXPECT_EQ(reports(), 2);
    another.node().destroyNow();
}

TEST_F(Board, TheCloudWeldsTheWordWhileTheClockStandsStill) {
    addWord("cat", "c a t", "012");
    board->CloudText = board->CloudWord = "cat";
    board->Countdown();
    // Set beforehand so that the check at the end can tell that welding cleared it.
    QuestManagerFlags::mManagerEventPlay = true;
    tap("cloud");
    // Read after the tap, because the clock was already running before it.
    const float timeLeft = board->CountdownTimer;

    // Nothing at all is heard for the first three seconds, while the bubble comes up.
    EXPECT_NEAR(waitFor([&] { return !played.empty(); }), 3, 0.1f);
    EXPECT_EQ(textIn(kBubble), "cat");
    EXPECT_THAT(buttons(), Not(Contains("cloud")));
    waitFor([&] { return !board->IsWelding(); });
    EXPECT_EQ(board->CountdownTimer, timeLeft);
    // One step after the end is enough for the clock to run on, which the last check relies on.
    engine::step();

    std::erase(played, "pause");
    EXPECT_THAT(played, ElementsAre("c_c", "c_a", "c_t", "mwords_cat_long", "mwords_cat"));
    EXPECT_THAT(game->heard, ElementsAre("cloudclick", "OnWeldingStart", "bubbleend", "OnWeldingEnd"));
    EXPECT_TRUE(board->needRepeat);
    EXPECT_FALSE(QuestManagerFlags::mManagerEventPlay);
    EXPECT_LT(board->CountdownTimer, timeLeft);
}

// A word's bubble goes through its frames once: the driver held each until none had been drawn for ten seconds, 14
// pictures of the bubble's size, where each is now given back as the next takes its place.
TEST_F(Board, TheBubblesFramesAreHeldOnlyWhileTheyShow) {
    addWord("cat", "c a t", "012");
    constexpr int kFrames = 14;
    const auto folder = content.path() / "scoreboard/bubbles/3";
    std::filesystem::create_directories(folder);
    for (int frame = 0; frame < kFrames; ++frame) {
        // Blue rises by 18 a frame, up to 234 for frame 13, so one pixel tells the frames apart
        // without overflowing a byte.
        Image picture(640, 320);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.set(x, y, {std::uint8_t(x), std::uint8_t(y), std::uint8_t(frame * 18), 255});
        ASSERT_TRUE(picture.savePng(folder / fmt::format("bubbleanim_3_{}.png", frame)));
    }
    Display display(Display::Kind::OffScreen);
    board->SetText("cat", 1, 0, 1);
    engine::step();
    // Drawing once before the count puts the standing board's pictures into it, and leaves the
    // bubble's frames as the growth to be measured.
    display.capture();
    const long before = gl::Picture::bytesHeld();
    board->StartScaffoldingWelding();
    long most = before;
    std::set<std::tuple<int, int, int>> shown;
    // The limit on steps ends the loop even if welding does not; the check after it then fails
    // instead of hanging.
    for (int step = 0; step < 2000 && board->IsWelding(); ++step) {
        engine::step();
        const Image frame = display.capture();
        // The point (320, 600) lies inside the bubble, 20 above its lower edge.
        const Pixel at = frame.at(320, int(kBubble.y) + 300);
        shown.insert({at.r, at.g, at.b});
        most = std::max(most, gl::Picture::bytesHeld());
    }
    EXPECT_FALSE(board->IsWelding());
    // At least 13 different colours, which leaves room for one frame to go by unseen.
    EXPECT_GE(shown.size(), size_t(kFrames - 1)) << "frames shown";
    // Room for two frames of four bytes a pixel, 1,638,400 bytes; all 14 together would take seven
    // times that.
    EXPECT_LE(most - before, 2 * 640 * 320 * 4) << "bytes held at most";
}

TEST_F(Board, WeldingExplainsEachKindOfWord) {
    addCoachClips("contraction shortened_1 suffix_doublecons suffix_drope suffix_add drop_y_inst "
                  "coachwords/cwords_cat coachwords/cwords_cat's");
    for (char step = '1'; step <= '6'; ++step) addCoachClips(std::string("possesive_") + step);
    addWord("it's", "it 's", "0011").Contraction = 1;
    // A possessive is told in six numbered steps, with the plain word and the whole word said in
    // turn between them, and none of its pieces is sounded.
    addWord("cat's", "cat 's", "00011").Possessive = 1;
    addWord("hopping", "hop ing", "0000111").ModifierType = 1;
    // bake loses its e and cry its y. Both words carry -1, yet they get different clips,
    // suffix_drope and drop_y_inst.
    addWord("baking", "bake ing", "000111").ModifierType = -1;
    addWord("cried", "cry ed", "00011").ModifierType = -1;
    // Learned by heart: a sight word of this lesson, and one of another lesson.
    addCoachClips("modeb_12_22_1 modeb_12_22_2");
    addWord("water", "w a t er", "012333").RealSightWord = 1;
    // Only water is put in the current lesson's set, and so only water gets the two modeb clips;
    // "a" is just said.
    curriculum.CurrentDataSet.WordsSightWord.insert("water");
    addWord("a", "a", "0").RealSightWord = 1;

    const std::pair<std::string, std::string> cases[] = {
        {"it's", "contraction c_it c_'s shortened_1 mwords_it's"},
        {"cat's", "possesive_1 possesive_2 cwords_cat possesive_3 cwords_cat's possesive_4 cwords_cat possesive_5 "
                  "cwords_cat's possesive_6"},
        {"hopping", "c_hop suffix_doublecons c_ing mwords_hopping_long mwords_hopping"},
        {"baking", "c_bake suffix_drope suffix_add c_ing mwords_baking_long mwords_baking"},
        {"cried", "c_cry drop_y_inst mwords_cried_long mwords_cried"},
        {"water", "modeb_12_22_1 modeb_12_22_2 mwords_water"},
        {"a", "mwords_a"}};
    // Order counts as well as content, since the clips are joined into one string in the order
    // they were played.
    for (const auto& [word, said] : cases) EXPECT_EQ(weld(word), said);
}

TEST_F(Board, OnlyWeldingWaitsForTheSceneTwice) {
    addWord("at", "a t", "01");
    // With these flags set, welding stops at two points and goes on only when GoFurther is called.
    ScoreBoard::onlyWelding = ScoreBoard::sendCameraWeldingEnd = true;
    board->SetText("at", 1, -1, 1);
    board->StartScaffoldingWelding();
    for (const char* lastSaid : {"pause", "mwords_at_long"}) {
        // Ten seconds would be ample for going past the stop, so the last clip shows where the
        // board is waiting: first after a silence, then after the long word.
        engine::stepFor(10);
        EXPECT_EQ(played.back(), lastSaid);
        board->GoFurther();
    }
    waitFor([&] { return !board->IsWelding(); });
    EXPECT_THAT(game->heard, Contains("OnWeldingEndCamera"));
}

TEST_F(Board, OddTextsAndMissingOnesDoNoHarm) {
    // No text has been set yet. An index and both kinds of welding must be accepted without
    // starting anything, and the text area must still have a width.
    board->SetTextIndex(2);
    board->StartWelding();
    board->StartScaffoldingWelding();
    EXPECT_FALSE(board->IsWelding());
    EXPECT_GT(board->GetTextRect().width, 0);

    // This word has no dictionary entry, ends in a mark that is no letter and is far longer than a
    // lesson's words.
    board->SetText("misunderstandings?", 1, 0, 1);
    board->StartScaffoldingWelding();
    // Just past the three seconds that the bubble takes before anything is said.
    engine::stepFor(3.1f);
    EXPECT_EQ(textIn(kBubble), "misunderstandings?");
    for (const auto& item : gui::recordedFrame().items) {
        if (item.text.empty() || !kBubble.contains(item.rect.center())) continue;
        // A long word is drawn smaller to fit, but must stay above size 30 to be readable.
        EXPECT_GT(item.style.size, 30);
    }
    tap("skip");
    EXPECT_LT(waitFor([&] { return !board->IsWelding(); }), 1.1f);
}

TEST_F(Board, LettersAppearWithTheirSounds) {
    addWord("ship", "sh i p", "0012");
    // A rhyme has an entry of its own under the prefix rhyme_, and its shared ending is marked
    // with an underscore.
    addWord("rhyme_ship", "sh _ip", "0011");
    // The index counts the pieces placed so far. Word building starts from nothing and has "sh" at
    // 1; a rhyme starts with its ending "ip" on the board and has "ship" at 1.
    const std::tuple<std::string, int, std::string> cases[] = {
        {"wordbuilding", 0, ""}, {"wordbuilding", 1, "sh"}, {"rhyme", 0, "ip"}, {"rhyme", 1, "ship"}};
    for (const auto& [mode, index, shown] : cases) {
        board->SetText("ship", mode, 1, -1, 1);
        board->SetTextIndex(index);
        engine::stepFor(1.2f);
        EXPECT_EQ(textIn(board->GetTextRect()), shown) << mode << index;
    }
}

TEST_F(Board, TheCoachCallsOutTheLastSecondsEvenAfterAReset) {
    addCoachClips("times_up_10 times_up_5 times_up times_up_bonus");
    // Twelve seconds lead past both the 10 and the 5 second calls.
    board->Countdown(12);
    waitFor([&] { return board->IsTimeout(); });
    engine::stepFor(0.1f);
    EXPECT_THAT(played, ElementsAre("times_up_10", "times_up_5", "times_up"));

    curriculum.Mode = "wordbuilding";
    // With a piece already placed in word building, the end of the time brings the bonus clip
    // instead of the plain one.
    board->SetTextIndex(1);
    board->Countdown(2);
    engine::stepFor(3);
    EXPECT_EQ(played.back(), "times_up_bonus");

    // Once reset, the clock no longer says that the time is up, which a new game would belie.
    played.clear();
    board->Countdown(6);
    board->ResetCountdown();
    // Starting from 6, the 5 second call is still due after the reset. The wait runs past zero, so
    // a call at the end would have been heard.
    engine::stepFor(7);
    EXPECT_THAT(played, ElementsAre("times_up_5"));
    EXPECT_FALSE(board->IsTimeout());
}

TEST_F(Board, TimeIsUpOnlyOnceTheClockIsAtZero) {
    addCoachClips("times_up");
    board->Countdown(3);
    // Stops at the very step in which the clip starts, so the flag is read at that moment and not
    // some time later.
    waitFor([&] { return !played.empty(); });
    EXPECT_THAT(played, ElementsAre("times_up"));
    // Until then the child still answers, and hears what follows an answer.
    EXPECT_TRUE(board->IsTimeout()) << board->CountdownTimer << " s were left";
}

TEST_F(Board, AWonItemEarnsACoinAlsoWhenTheStripLacksIt) {
    addCoachClips("won-letter letternames/c_q won_a_coin");
    addClip("sfx/effects/jingle");
    curriculum.Mode = "capital";
    PuxMain::SetCoin(4);
    board->Countdown();
    // Q was never given to SetProgress, so the strip has no place for it; the coin goes from 4 to
    // 5 all the same.
    board->StartWonALetter("Q");
    engine::stepFor(1.2f);
    EXPECT_EQ(textIn(kBubble), "Q");
    waitFor([&] { return !board->IsWonALetter(); });
    EXPECT_THAT(played, ElementsAre("won-letter", "c_q", "jingle", "won_a_coin", "pause"));
    EXPECT_EQ(PuxMain::mCoinNum, 5);
    // The whole show has played since Countdown, and the clock has not lost any time.
    EXPECT_EQ(board->CountdownTimer, 150);
}

TEST_F(Board, TheStripSortsLettersAndHidesWordsStillBeingAsked) {
    const Rect strip{0, 0, 130, 128};
    curriculum.Mode = "lowercase";
    // The second a adds nothing: four calls leave three letters, in the order of the alphabet.
    for (const char* letter : {"m", "a", "s", "a"}) board->SetProgress(letter, "lowercase");
    engine::step();
    EXPECT_EQ(textIn(strip), "ams");

    curriculum.Mode = "wordrecognition";
    board->ClearProgress();
    board->SetProgress("cat", "wordrecognition");
    engine::step();
    EXPECT_EQ(textIn(strip), "");
}

TEST_F(Board, ShowsEachChangeInTheStepItHappensAndAStillBoardTheSameEveryStep) {
    const Rect strip{0, 0, 130, 128};
    curriculum.Mode = "lowercase";
    for (const char* letter : {"m", "s"}) board->SetProgress(letter, "lowercase");
    engine::step();
    // A copy, because recordedFrame gives a later frame once steps have passed.
    const auto still = gui::recordedFrame().items;
    engine::stepFor(0.5f);
    EXPECT_EQ(gui::recordedFrame().items, still);

    const auto placeOf = [](std::string_view text) {
        for (const auto& item : gui::recordedFrame().items)
            if (item.text == text) return item.screenRect();
        return Rect{};
    };
    // The rim of the empty panel is drawn in rounded dashes.
    const Rect boardRect = board->ScoreBoardRect();
    const Rect panel{boardRect.x + 0.238f * boardRect.width, boardRect.y, 0.522f * boardRect.width, boardRect.height};
    // More than ten items with rounded corners centred in the panel count as the dashed rim; a few
    // could belong to something else.
    const auto slotShows = [&] {
        return std::ranges::count_if(gui::recordedFrame().items, [&](const gui::Item& item) {
                   return item.border.x > 0 && panel.contains(item.screenRect().center());
               }) > 10;
    };
    EXPECT_TRUE(slotShows());
    // The cases build on one another: each starts from the strip and panel that the one before it
    // left, so their order matters.
    const struct {
        const char* change;
        std::function<void()> make;
        std::string inStrip;
        bool withSlot;
    } cases[] = {
        {"a letter joins the strip", [&] { board->SetProgress("a", "lowercase"); }, "ams", true},
        {"the strip is filled anew",
         [&] { board->ClearProgress(), board->SetProgress("t", "lowercase"), board->SetProgress("m", "lowercase"); },
         "mt", true},
        {"another letter takes a place",
         [&] {
             // Two letters before and two after, so the change shows in which letters there are
             // and not in their number.
             board->ClearProgress();
             for (const char* letter : {"s", "m"}) board->SetProgress(letter, "lowercase");
         },
         "ms", true},
        {"a letter comes into the panel", [&] { board->SetText("t", 0, -1, 0); }, "ms", false},
        {"it goes", [&] { board->SkipWelding(); }, "ms", true},
    };
    for (const auto& [change, make, inStrip, withSlot] : cases) {
        make();
        engine::step();
        EXPECT_EQ(textIn(strip), inStrip) << change;
        EXPECT_EQ(slotShows(), withSlot) << change;
    }

    // An auto-hiding board slides, and all that it shows goes with it.
    board->AutoHide = true;
    for (int second = 0; second < 3; ++second) {
        const Rect letter = placeOf("m"), clock = placeOf("2:30");
        engine::stepFor(1);
        EXPECT_NE(placeOf("m").y, letter.y) << second;
        EXPECT_EQ(placeOf("m").x, letter.x) << second;
        // The letter in the strip and the clock must have moved by the same distance, or the board
        // would come apart while sliding.
        EXPECT_NEAR(placeOf("m").y - letter.y, placeOf("2:30").y - clock.y, 1e-3f) << second;
    }
}

TEST_F(Board, WordSlotsShowTheWordsPicturesAndAnExamKeepsItsWords) {
    const Rect strip{0, 0, 130, 128};
    // Lists the word pictures in the strip by texture name and leaves out the board's own artwork,
    // whose names contain "scoreboard".
    const auto pictures = [&] {
        std::string shown;
        for (const auto& item : gui::recordedFrame().items)
            if (item.texture && strip.contains(item.screenRect().center()) &&
                !text::contains(item.texture->name(), "scoreboard"))
                shown += item.texture->name() + ";";
        return shown;
    };
    curriculum.Mode = "vocabularyexam";
    board->SetProgress("cat", "vocabularyexam");
    engine::step();
    EXPECT_EQ(pictures(), "") << "an exam draws no strip";

    curriculum.Mode = "wordbuilding";
    board->SetProgress("map", "wordbuilding");
    engine::step();
    EXPECT_EQ(textIn(strip), "");
    // cat was entered during the exam and nothing was cleared, so it appears beside map once the
    // mode draws a strip.
    EXPECT_THAT(pictures(), testing::AllOf(testing::HasSubstr("cat"), testing::HasSubstr("map")));
}

// The word-building and rhyme games print a word whose picture shows another meaning than its lesson's story: "top"
// is a spinning top, and in lesson 9 Dot sits on top of a log. The other games, and other lessons, show the picture.
TEST_F(Board, ShowsNoPictureOfAnotherMeaningThanTheStorysInTheSoundGames) {
    for (const char* picture : {"gfx/words/word_top.picture.png", "gfx/pictures/top.picture.png"}) {
        std::filesystem::create_directories((content.path() / picture).parent_path());
        Image(16, 16).savePng((content.path() / picture).string());
    }
    assets::clear();
    // Indexing creates lesson 9 in the static table; it is erased at the end so that other tests
    // do not find it.
    DataSet::DataSets[9].WordsOtherMeaning = {"top"};
    const auto shown = [&] {
        std::string names;
        for (const auto& item : gui::recordedFrame().items)
            if (item.texture && text::contains(item.texture->name(), "top")) names += item.texture->name() + ";";
        return names;
    };
    const std::tuple<int, const char*, bool> cases[] = {
        {9, "wordbuilding", false}, {9, "rhyme", false}, {10, "wordbuilding", true}, {9, "wordrecognition", true}};
    for (const auto& [lesson, mode, pictured] : cases) {
        curriculum.Lesson = lesson;
        curriculum.Mode = mode;
        EXPECT_EQ(curriculum.ShowsWordPicture("top"), pictured) << lesson << " " << mode;
        board->ClearProgress();
        board->SetImage("top", 0, -1, 0);
        // In word recognition the strip hides words that are still being asked, so only the
        // panel's picture is looked at there.
        if (std::string(mode) != "wordrecognition") board->SetProgress("top", mode);
        engine::step();
        const std::string names = shown();
        EXPECT_EQ(text::contains(names, "gfx/pictures/top"), pictured) << lesson << " " << mode << ": " << names;
        if (std::string(mode) != "wordrecognition") {
            // Where the picture is withheld, the word itself is drawn as a texture named text:top.
            EXPECT_EQ(text::contains(names, "text:top"), !pictured) << lesson << " " << mode << ": " << names;
        }
    }
    DataSet::DataSets.erase(9);
}

TEST_F(Board, TheGameHearsOfTheCloudOnlyWhenHelpBegins) {
    curriculum.Mode = "phoneme";
    board->CloudText = "m";
    // The letter could be pumped, but nothing is connected to start it, so the first tap brings no
    // help and no cloudclick.
    CoachHooks::canPumpLetter.connect([](const std::string&, const std::string&) { return true; });
    tap("cloud");
    EXPECT_THAT(game->heard, IsEmpty()) << "the scene has no overlay";

    CoachHooks::startPaintAndPump.connect([&](const std::string& letters, const std::string&, int how) {
        played.push_back(letters + std::to_string(how));
        // Sets the working flag and returns true in one go, which tells the board that help has
        // begun.
        return IAFlags::mWorking = true;
    });
    tap("cloud");
    EXPECT_THAT(played, ElementsAre("m2"));
    EXPECT_THAT(game->heard, ElementsAre("cloudclick"));
    // The hooks are static, and the second one refers to locals of this test.
    CoachHooks::canPumpLetter.disconnect();
    CoachHooks::startPaintAndPump.disconnect();
}

} // namespace
} // namespace blorvy::test
