/*
 * Plays short rounds through the quest manager and checks the messages it sends, the choices it
 * deals and the mastery it records. A Game component receives those messages, logs them and
 * presents its target pack when told to. start() puts a lesson and mode in place and lets the
 * queue run; answer() empties the log, makes a right or wrong choice and lets the queue run again,
 * so the log then holds what that answer caused. QuestManager, Curriculum and DataSet are reached
 * through static members, so changes to them outlast the statement that makes them and must be
 * undone or allowed for.
 */
#include "engine/camera.h"
#include "rounds/quest_manager.h"
#include "rounds/target_pack.h"
#include "support/small_course.h"

namespace blorvy {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

/// A game without a coach or a board, so that the queue runs through at once.
struct Game final : Component {
    TargetPack pack;
    std::vector<std::string> events;

    void onMessage(const Message& message) override {
        const std::string event = message.text();
        // Only the logged copy loses the prefix; the comparison on the next line needs the message
        // as it came.
        events.push_back(text::replace(event, "QZ_GameContact.", ""));
        if (event == QuestEvents::START_PRESENT_NEW_TARGET) pack.present();
    }
};

class Rounds : public test::LearnerTest {
protected:
    void start(int lesson, int mode) {
        begin(lesson);
        PuxMain::SaveLessonMode(lesson, mode);
        Curriculum::Start();
        // The Game is there before the quest manager is prepared and speaks, so it also hears the
        // first messages of the round.
        game = Camera::createMain(Vec3(0), kForward).node().add<Game>();
        scene::spawn<QuestManager>();
        QuestManager::prepareQuestManager("foursquare", true);
        QuestManager::sayStart();
        engine::stepFor(1);
    }

    void answer(bool right) {
        game->events.clear();
        // The search tests choices 0 and 1 and otherwise settles on 2 unchecked, which relies on a
        // pack of three. With the right choice at 1, answer(true) passes 0 and stops at 1, while
        // answer(false) stops at 0.
        int index = 0;
        while (index < 2 && game->pack.isRight(index) != right) ++index;
        game->pack.choose(index);
        engine::stepFor(1);
    }

    // Equal pictures collapse in the set, so a size of 3 means that all three choices look
    // different.
    std::set<std::string> looksOfNewPack() {
        std::set<std::string> looks;
        for (const auto& choice : QuestManager::addGameTargetPack(3, true)) looks.insert(choice.Data->gfx);
        return looks;
    }

    Handle<Game> game;
};

TEST_F(Rounds, ShortPoolsAreFilledFromTheLesson) {
    start(3, Curriculum::eWordBuilding);
    // A pack of three needs two wrong choices. With one distractor left, another must come from
    // elsewhere, and with none left, both must. Going from 1 to 0 only shortens the list, so no
    // blank entries are added on the second pass.
    for (size_t own : {1, 0}) {
        QuestManager::ActiveTargetPhoneme->distractors.resize(own);
        for (int pack = 0; pack < 20; ++pack) ASSERT_EQ(looksOfNewPack().size(), 3u) << own;
    }
}

TEST_F(Rounds, AWordThatTheTablesLackIsLeftOut) {
    begin(3);
    const Word cat = DataSet::Words.at("cat");
    DataSet::Words.erase("cat");
    start(3, Curriculum::eWordBuilding);
    // Put back before the check, as the table is shared and would otherwise lack the word
    // afterwards. The lesson's list was made while the word was gone, so it still holds just the
    // other one.
    DataSet::Words["cat"] = cat;
    EXPECT_THAT(DataSet::ofLesson(3).Right, ElementsAre("sat"));
}

TEST_F(Rounds, AModeWithoutItemsEndsAtOnce) {
    start(3, Curriculum::eSentenceBuilding);
    EXPECT_THAT(game->events, ElementsAre("ROUND_OVER", QuestEvents::FLAG_GameEndSpeakOver));
    EXPECT_THAT(QuestManager::addGameTargetPack(3, true), IsEmpty());
}

TEST_F(Rounds, AGivenAwayPartEndsTheHintsPause) {
    start(3, Curriculum::eWordBuilding);
    for (int miss = 0; miss < 6; ++miss) answer(false);
    // Each answer() clears the log, so these are the messages of the sixth miss alone. The pause
    // is switched off before the next phoneme is announced, and the index has moved from 0 to 1.
    EXPECT_THAT(game->events, ElementsAre("pauseon", "pauseoff", "SCAFFOLDING_NEXT_PHONEME", "START_PRESENT_NEW_TARGET",
                                          "NEW_TARGET_PRESENTED"));
    EXPECT_EQ(QuestManager::getPhonemeListIndex(), 1);
}

TEST_F(Rounds, ACommandThatStartsNothingDoesNotHoldTheQueue) {
    start(3, Curriculum::eWordBuilding);
    QuestManager::voiceSayList(
        {"@warmupmode:4", "@bubble:cat", "@swf:x/Interactive^a^scafflvl=3", "@megajump", "@pause:1"});
    engine::stepFor(1);
    // The pause is the last command in the list, so its message shows that the queue got past the
    // four before it.
    EXPECT_EQ(game->events.back(), "pauseon");
    EXPECT_FALSE(QuestManager::WarmupMode);
}

TEST_F(Rounds, NothingScoresOnceTheSetIsClosed) {
    start(3, Curriculum::eWordBuilding);
    game->events.clear();
    // No engine step lies between queueing these commands and closing the game. The index stays at
    // 0, and the second close adds no second ROUND_OVER.
    QuestManager::voiceSayList({"@NextPhoneme:", "@reset:"});
    QuestManager::closeGame(true);
    QuestManager::closeGame(true);
    QuestManager::betGameTarget(game->pack.GameTargets[0], false, true);
    engine::stepFor(1);
    EXPECT_THAT(game->events, ElementsAre("ROUND_OVER", QuestEvents::FLAG_GameEndSpeakOver));
    EXPECT_EQ(QuestManager::getPhonemeListIndex(), 0);
}

/// The praise and the next question, or the hint that asks again, wait in the queue when the clock runs out.
void expectNothingAskedAfterTheTime(Game& game, bool right) {
    game.events.clear();
    int index = 0;
    while (index < 2 && game.pack.isRight(index) != right) ++index;
    game.pack.choose(index);
    QuestManager::closeGame(true);
    engine::stepFor(1);
    EXPECT_THAT(game.events, ElementsAre("ROUND_OVER", QuestEvents::FLAG_GameEndSpeakOver));
}

TEST_F(Rounds, NoQuestionStartsOnceTheTimeIsUp) {
    start(3, Curriculum::ePhoneme);
    expectNothingAskedAfterTheTime(*game, true);
}

TEST_F(Rounds, NoHintAsksAgainOnceTheTimeIsUp) {
    start(3, Curriculum::ePhoneme);
    expectNothingAskedAfterTheTime(*game, false);
}

TEST_F(Rounds, ThreeRightAnswersInARowMasterASound) {
    start(3, Curriculum::eWordBuilding);
    // One meeting with the sound: a fresh pack, a first answer that is right, and a second that is
    // right or wrong as asked.
    const auto meetA = [&](bool right) {
        QuestManager::reset();
        game->pack.deal();
        answer(true);
        answer(right);
        return Curriculum::storedRecord("phoneme", "a").mastered;
    };
    std::vector<bool> mastered;
    // The run of good meetings goes 1, 2, then back to 0 at the miss, then 1, 2, 3, so mastery
    // comes with the sixth. The miss in the seventh does not take it away, and the report is sent
    // once.
    for (bool right : {true, true, false, true, true, true, false}) mastered.push_back(meetA(right));
    EXPECT_THAT(mastered, ElementsAre(false, false, false, false, false, true, true));
    EXPECT_THAT(reports, Contains("35 MASTEREDPHONEME_a").Times(1));
}

TEST_F(Rounds, AMissRestartsALetterButFinishesAnExamWord) {
    start(1, Curriculum::eCapital);
    const RoundTarget letter = QuestManager::Puzzle->currentTarget;
    letter->progress = 2;
    answer(false);
    EXPECT_EQ(letter->progress, 0);

    // The second round is set up by hand instead of through start(), so the same Game goes on
    // listening.
    Curriculum::vocabularyModeEnabled = true;
    PuxMain::SaveLessonMode(3, Curriculum::eL2Exam);
    Curriculum::Start();
    QuestManager::prepareQuestManager("biking", true);
    QuestManager::sayStart();
    engine::stepFor(1);
    const RoundTarget word = QuestManager::Puzzle->currentTarget;
    answer(false);
    EXPECT_TRUE(word->finished());
    EXPECT_THAT(game->events, Contains("NEW_TARGET_PRESENTED"));
    // The missed word counts as finished, yet it is still the current target when the next
    // presentation has taken place.
    EXPECT_EQ(QuestManager::Puzzle->currentTarget, word);
}

} // namespace
} // namespace blorvy
