/*
 * Plays the pool's games against their clock and checks what the child sees, hears and earns.
 * Scenarios steer through the fixture where a whole answer will do, and call PoolPlayer::answer
 * directly where something must happen between the tap and the splash. Several write ScoreBoard's
 * CountdownTimer to make the time run out at a chosen moment, then search the heard clips from a
 * remembered position. Watching lets the game run untouched, while playing lets the simulated
 * child press on, so the choice between them is part of what a scenario tests.
 */
#include "autoplay/pool/pool_fixture.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/answer_mark.h"
#include "games/pool/pool.h"
#include "profile/answer_count.h"

namespace blorvy::autoplay {
namespace {

using testing::Each;
using testing::SizeIs;
using PoolGame = AtThePool;

// The lesson is above 0 so that enter opens the pool directly. The lambda runs after this function
// has returned, hence the captures by value.
Options inBucket(int id, const std::string& gameId) {
    return {.lesson = 69, .prepare = [=] {
                PuxMain::SetBucketList({id});
                BucketData::setLevel(0);
                const auto& games = BucketData::getBucketById(id)->games;
                // The game is stored as its position in the bucket's list, so gameId must be one
                // of that bucket's games; an unknown one would give a position past the end.
                BucketData::setGame(std::ranges::find(games, gameId, &BucketGameObject::id) - games.begin());
                PoolFlags::IsBucket = true;
            }};
}

/// Once "Time is up!" has been said, no question is asked.
void expectNoQuestionAfterTimeUp(const std::vector<Heard>& heard) {
    // The whole name must match, so the "times_up_clockbeat" clip is not taken for the notice.
    const auto timeUp = std::ranges::find(heard, "times_up", &Heard::name);
    ASSERT_NE(timeUp, heard.end());
    for (auto clip = timeUp; clip != heard.end(); ++clip) EXPECT_FALSE(clip->words.starts_with("Find")) << clip->words;
}

TEST_F(PoolGame, ANewLearnerPaintsTheFirstCapitalsWinsThemAndBeatsTheClock) {
    enter({.lesson = 1});
    ASSERT_TRUE(hear("tap_board"));
    tap("play");
    ASSERT_TRUE(run->watchUntil([] { return IAFlags::mWorking; }));
    ASSERT_TRUE(reachQuestion());
    const auto boards = PoolPlayer::boards();
    EXPECT_THAT(boards, SizeIs(3));
    // Anything from 144 to 150 passes, since the clock may have run a little before the first
    // question.
    EXPECT_NEAR(ScoreBoard::The->CountdownTimer, 147, 3);

    // A clip named "c_a" gives "a", and the boards show capitals, so the board with "A" is looked
    // up. It is picked before answering, while the boards still belong to this question.
    const std::string letter = child().lastHeard("letternames/c_")->name().substr(2);
    const Handle<Node> board = std::ranges::find(boards, text::upper(letter), &PoolPlayer::Board::shown)->node;
    answer(true);
    EXPECT_TRUE(child().lastHeard("letternames/m_")->path.ends_with(letter));
    run->watch(0.9f);
    EXPECT_LT(child().placeOf(*board).y, 250) << "the board has flown up";

    ASSERT_TRUE(run->playUntil([&] { return timesHeard("cwtr_pickups_09_21_09 48") > 0; }));
    // Counted before the award scene loads, so the later difference is the coin for this win.
    const int coins = PuxMain::mCoinNum;
    EXPECT_EQ(nextScene(), "movie_award");
    EXPECT_EQ(timesHeard("times_up_clockbeat"), 1);
    EXPECT_EQ(PuxMain::mCoinNum, coins + 1);
}

TEST_F(PoolGame, TheLadderPaintsTwiceWarmsUpAndThenGivesTheLetterAway) {
    enter({.lesson = 1});
    // The misses add up on one question: the third brings a painting that can be skipped, the
    // fifth one that cannot, and the sixth, after the loop, the warm-up.
    for (const auto& [misses, skippable] : {std::pair{3, true}, {2, false}}) {
        answer(false, misses);
        ASSERT_TRUE(run->watchUntil([] { return IAFlags::mWorking; }));
        run->watch(1);
        EXPECT_EQ(child().button("next").has_value(), skippable);
    }
    answer(false);
    ASSERT_TRUE(hear("clouds-coach-1"));

    // The warm-up must not cost time, so the clock is compared exactly with this value after three
    // rounds.
    const float timeLeft = ScoreBoard::The->CountdownTimer;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(reachQuestion());
        const auto boards = PoolPlayer::boards();
        // All the boards show the same letter in the warm-up, so there is no wrong one to choose.
        EXPECT_THAT(boards, Each(testing::Field(&PoolPlayer::Board::shown, boards.at(2).shown)));
        answer(true);
    }
    EXPECT_EQ(ScoreBoard::The->CountdownTimer, timeLeft);
    // Gives the last answer time to be counted, if it were going to be; the warm-up must leave the
    // progress at 0.
    run->watch(2);
    for (const char* letter : {"A", "B", "C"}) EXPECT_EQ(Curriculum::The->GetProgressCount(letter), 0);

    answer(false);
    ASSERT_TRUE(hear("new_scaff_letters_5"));
    EXPECT_TRUE(scene::find("print")) << "the letter is still there to be looked at";
}

TEST_F(PoolGame, PlayGoesOnAfterAPauseInAHintAndAfterAWeldingThatNeverStarts) {
    enter({.lesson = 5, .mode = Curriculum::eWordRecognition});
    // The fourth wrong word brings the hint with the welding, and the pause falls into it. The
    // welding must still begin once play goes on.
    answer(false, 4);
    tap("pause");
    tap("play");
    EXPECT_TRUE(run->watchUntil([] { return ScoreBoard::The->IsWelding(); }));
    answer(true);

    answer(false, 4);
    ScoreBoard::The->SkipWelding(); // without a text the board refuses
    // This answer is the check: it first waits for a question, and fails if the board's refusal
    // has left the game stuck.
    answer(true);
}

/// The rectangle around what the node shows, as the child sees it.
Rect seenAs(const Child& child, const Node& node) {
    const Bounds bounds = node.bounds();
    // Starts inside out, so that the first corner replaces both values.
    Vec2 low(1e9f), high(-1e9f);
    // The three bits of corner choose an end of each axis: 5 is 101 in binary, which gives the
    // greatest x, the least y and the greatest z. All eight are needed, since a turned or tilted
    // node can have any of them outermost on the screen.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec2 seen =
            child.placeOf(Vec3{corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                               corner & 4 ? bounds.max.z : bounds.min.z});
        low = glm::min(low, seen);
        high = glm::max(high, seen);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// The cross stands beside the word that was chosen, not over it or another.
TEST_F(PoolGame, TheMarkLeavesTheChosenWordInView) {
    enter({.lesson = 30, .mode = Curriculum::eWordRecognition});
    ASSERT_TRUE(reachQuestion());
    const auto boards = PoolPlayer::boards();
    // The fixture's answer would wait for the splash as well, and the mark is to be caught as soon
    // as it shows.
    PoolPlayer::answer(child(), false);
    ASSERT_TRUE(run->watchUntil([] { return answers::marksShown(false) > 0; }, 5));
    run->watch(0.3f);
    run->shot("mark");
    const auto mark = child().picture("icon_no");
    ASSERT_TRUE(mark);
    for (const PoolPlayer::Board& board : boards) {
        // A board may be gone by now; the null then fails the assertion below instead of being
        // followed.
        const Node* print = board.node ? board.node->find("print") : nullptr;
        ASSERT_TRUE(print) << board.shown;
        EXPECT_FALSE(mark->overlaps(seenAs(child(), *print))) << board.shown;
    }
}

TEST_F(PoolGame, TheCloudHelpsAndTheQuestionIsAskedAgain) {
    enter({.lesson = 5, .mode = Curriculum::eWordRecognition});
    ASSERT_TRUE(reachQuestion());
    tap("cloud");
    run->watch(1);
    EXPECT_THAT(PoolPlayer::boards(), SizeIs(0));
    ASSERT_TRUE(reachQuestion());
    // The prompt has two wordings, so both are counted: one asking before the cloud and one after
    // it.
    EXPECT_EQ(timesHeard("tm-instruction-word") + timesHeard("tm-instruction-name"), 2);
    answer(true);
}

TEST_F(PoolGame, AWrongRhymeIsTalliedOnceAndTheBoardKeepsItsBeat) {
    enter({.lesson = 9, .mode = Curriculum::eRhyme});
    answer(false);
    answer(true);
    ASSERT_TRUE(reachQuestion());
    // One wrong and one right answer make 1 / 2; tallying the miss twice would give a lower rate.
    EXPECT_DOUBLE_EQ(AnswerCount::GetInstance().GetRate(9, Curriculum::eRhyme), 0.5);

    const long before = timesHeard("boing");
    run->watch(27);
    // Thirty bounces in 27 seconds are one every 0.9 seconds, a beat that must not drift after a
    // wrong answer.
    EXPECT_EQ(timesHeard("boing") - before, 30);
}

TEST_F(PoolGame, MasteredSoundsAreFilledInAndASoundMissedSixTimesIsGiven) {
    enter({.lesson = 9, .mode = Curriculum::eWordBuilding, .half = 2, .prepare = [] {
               LocaleSettings::autoPopulatingMasteredLetterSounds = true;
               for (const char* sound : {"o", "t", "p", "d", "g"})
                   for (int i = 0; i < 3; ++i) Curriculum::SetMastered(sound, "", 0, true);
           }});
    ASSERT_TRUE(reachQuestion());
    ScoreBoard::The->CountDownControl = -1;
    // Six misses on the same sound make the game give it away, which the clip awaited next
    // announces.
    answer(false, 6);
    ASSERT_TRUE(run->playUntil([&] { return timesHeard("new_scaff_lettersounds_9") > 0; }, 10));
    EXPECT_EQ(nextScene(), "movie_award");
    EXPECT_GT(timesHeard("m_o"), 0);
}

TEST_F(PoolGame, TheVocabularyExamResumesAndGivesNoCoin) {
    enter({.lesson = 4, .mode = Curriculum::eL2Exam, .language = "es"});
    const size_t words = Curriculum::The->CurrentDataSet.Right.size();
    const int coins = PuxMain::mCoinNum;
    answer(true);
    answer(false);
    ASSERT_TRUE(reachQuestion());
    tap("pause");
    tap("quit");
    // One right and one wrong answer out of all the words; the last field equals the lesson
    // entered above.
    EXPECT_EQ(Prefs::GetString("vocabexamsave"), "1:1:" + std::to_string(words) + ":4");

    comeBack();
    answer(true);
    ASSERT_TRUE(run->watchUntil([&] { return Prefs::GetString("vocabexamsave").starts_with("2:1:"); }));
    EXPECT_NE(nextScene(), "");
    // Counted over both visits: the two words answered before quitting are not asked again.
    EXPECT_EQ(timesHeard("splash"), words);
    EXPECT_EQ(Prefs::GetString("vocabexamsave"), "0:0:0:0");
    EXPECT_EQ(PuxMain::mCoinNum, coins);
}

TEST_F(PoolGame, AJumpAfterTheTimeOutDoesNotAnswerTheBucketsReplay) {
    enter(inBucket(88, QZ_Consts::BUCKET_WORDMATCHING));
    ASSERT_TRUE(reachQuestion());
    EXPECT_THAT(PoolPlayer::boards(), SizeIs(2));
    // Answers without waiting for the splash, because the clock has to be emptied while the pux is
    // in the air, after the click and before it lands.
    PoolPlayer::answer(child(), true);
    ASSERT_TRUE(hear("click"));
    ScoreBoard::The->CountdownTimer = 0;
    ASSERT_TRUE(hear("splash"));
    run->watch(4);
    EXPECT_EQ(timesHeard("replay_1st_words"), 1);
    ASSERT_TRUE(child().button("quit"));

    tap("play");
    const long asked = timesHeard("bl19_si_1");
    // A position is kept, not an iterator, because the list grows while the child plays on.
    const size_t heardBefore = child().heard().size();
    ASSERT_TRUE(reachQuestion());
    EXPECT_EQ(timesHeard("bl19_si_1"), asked + 1);
    // Clips without words, such as the bounces, are passed over to find the first thing that is
    // said.
    const auto firstWords = std::find_if(child().heard().begin() + heardBefore, child().heard().end(),
                                         [](const Heard& clip) { return !clip.words.empty(); });
    EXPECT_EQ(firstWords->name(), "bl19_si_1") << "no praise for an answer that was not given";

    child().setAccuracy(0.8f);
    EXPECT_EQ(nextScene(), "ActivityBoard");
}

TEST_F(PoolGame, NoQuestionStartsOnceTheTimeIsUp) {
    enter({.lesson = 12, .mode = Curriculum::eWordRecognition});
    answer(true);
    // The clock runs out while the pux stands ready for the next question, and before it is asked.
    ASSERT_TRUE(run->watchUntil([] {
        // Without a pool in the scene the condition is merely not met yet, and the wait goes on.
        const Pool* pool = scene::findComponent<Pool>();
        return pool && pool->State.is("generate");
    }));
    ScoreBoard::The->CountdownTimer = 1.01f;
    ASSERT_TRUE(hear("times_up"));
    // Nobody touches the button that would start the game again.
    run->watch(10);
    // The button is still there, which shows that the game was not started again during the wait.
    EXPECT_TRUE(child().button("play"));
    expectNoQuestionAfterTimeUp(child().heard());
}

TEST_F(PoolGame, AHintThatTheTimeRunsOutOnDoesNotAskItsQuestionAgain) {
    enter({.lesson = 5, .mode = Curriculum::eWordRecognition});
    // The clock runs out as the pux lands on the fourth wrong word, whose hint welds the word that is asked for.
    answer(false, 4);
    ScoreBoard::The->CountdownTimer = 0.01f;
    ASSERT_TRUE(hear("times_up"));
    // Long enough for the rest of the hint to come out, were it still to ask its question.
    run->watch(20);
    expectNoQuestionAfterTimeUp(child().heard());
}

TEST_F(PoolGame, TheTimeRunsOutAfterAHintThatSpellsTheWordOutNotBetweenItsParts) {
    enter({.lesson = 5, .mode = Curriculum::eWordRecognition});
    // The fourth wrong word's hint is "Find the word" and a pause, then the board spells the word out and says it.
    answer(false, 3);
    // Marks where the fourth miss begins, as the earlier ones have clips of their own that must
    // not be matched.
    const size_t third = child().heard().size();
    answer(false);
    ASSERT_TRUE(run->watchUntil([&] {
        const auto& heard = child().heard();
        return std::any_of(heard.begin() + third, heard.end(),
                           [](const Heard& clip) { return clip.name() == "general-instruction-word"; });
    }));
    // The hint has only begun with its opening phrase, so the time is up while the spelling is
    // still to come.
    ScoreBoard::The->CountdownTimer = 0.01f;
    ASSERT_TRUE(hear("times_up"));
    run->watch(10);
    std::vector<std::string> said;
    for (auto clip = child().heard().begin() + third; clip != child().heard().end(); ++clip)
        if (!clip->words.empty()) said.push_back(clip->name());
    const auto find = std::ranges::find(said, "general-instruction-word"), timeUp = std::ranges::find(said, "times_up");
    // The checks below need the phrase to come before the notice; in the other order their range
    // would run backwards.
    ASSERT_LT(find, timeUp);
    // The word spelled out, its sounds and then the word, is heard whole before the time is said to be up.
    const auto spelled = [](const std::string& name) { return name.starts_with("c_") || name.starts_with("mwords_"); };
    EXPECT_TRUE(std::any_of(find, timeUp, spelled)) << testing::PrintToString(said);
    EXPECT_TRUE(std::none_of(timeUp, said.end(), spelled)) << testing::PrintToString(said);
}

TEST_F(PoolGame, ABucketsWordsAreBuiltToItsEnd) {
    enter(inBucket(12, QZ_Consts::BUCKET_WORDBUILDING));
    answer(false, 6);
    EXPECT_EQ(nextScene(), "ActivityBoard");
    // Heard once: the bucket's clock ran down a single time, and the misses did not cut the game
    // short.
    EXPECT_EQ(timesHeard("times_up_clockbeat"), 1);
}

TEST_F(PoolGame, TheWordIOfAContractionIsSaidAsTheWordNotAsItsLettersSound) {
    enter(inBucket(87, QZ_Consts::BUCKET_WORDBUILDING));
    EXPECT_EQ(nextScene(), "ActivityBoard");
    // "The first part of I'll says I", never the sound of the letter i.
    EXPECT_GT(timesHeard("c_i_word"), 0);
    // The last part of the path must match whole, so "c_i_word" is not counted here.
    EXPECT_EQ(timesHeard("c_i"), 0);
}

} // namespace
} // namespace blorvy::autoplay
