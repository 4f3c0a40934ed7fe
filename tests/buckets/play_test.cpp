#include "buckets/bucket_manager.h"
#include "engine/scene.h"
#include "learner_fixture.h"

namespace blorvy::test {
namespace {

class BucketPlay : public NewLearner {
protected:
    static void SetUpTestSuite() {
        if (!scene::exists("LoaderScene")) scene::add("LoaderScene", [] {});
    }

    /// Answers one target as the pool does, after `mistakes` wrong picks. False when nothing is left to ask.
    static bool playTarget(int mistakes = 0) {
        BucketManager::prepareBucketManager(BucketData::POOL);
        if (BucketManager::Puzzle.target.empty()) return false;
        BucketManager::sayStart();
        const auto pieces = std::max<std::size_t>(1, BucketManager::Puzzle.currentTarget->phonemes.size());
        for (std::size_t piece = 0; piece < pieces; ++piece) {
            const auto pack = BucketManager::addGameTargetPack(3, true);
            EXPECT_EQ(pack.size(), 3u);
            EXPECT_EQ(std::count_if(pack.begin(), pack.end(), [](auto& choice) { return choice.RightSolution; }), 1);
            for (const auto& choice : pack)
                EXPECT_EQ(BucketManager::betGameTarget(&choice, true, true), choice.RightSolution);
            for (; mistakes > 0; --mistakes) BucketManager::betGameTarget(nullptr, false, true);
            for (const auto& choice : pack)
                if (choice.RightSolution) BucketManager::betGameTarget(&choice, false, true);
        }
        return true;
    }

    static void finishDataset() {
        for (int targets = 0; !BucketData::getAllWordProgressed(); ++targets) ASSERT_TRUE(targets < 20 && playTarget());
    }

    static List targets() {
        List names;
        for (const auto& target : PlayerData::getBucketPuzzle().target) names.push_back(target->name());
        return names;
    }

    static void saveAndSignInAgain() {
        const std::string saved = PlayerData::DumpBraced();
        endLifetime(Lifetime::Learner);
        PlayerData::ClearAll();
        IOList parsed;
        Braced::parseTo(parsed, saved);
        PlayerData::ParseGlobalData(parsed);
        PlayerData::ParseTFData(parsed.section("tfdata"));
        PlayerData::ParseProps(parsed.section("props"));
        BucketData::debugFillProgress();
    }
};

TEST_F(BucketPlay, AnswersMoveAWordAndAreReported) {
    enter({1}, 2);
    reports.clear();
    EXPECT_EQ(BucketData::increaseDatasetProgress("rat", 1, ""), 1);
    EXPECT_EQ(BucketData::getProgress(), "0^0^1");
    EXPECT_EQ(BucketData::increaseDatasetProgress("rat", 1, ""), 2);
    EXPECT_EQ(BucketData::increaseDatasetProgress("rat", 1, ""), 2);
    EXPECT_EQ(targets(), (List{"cap", "bad"}));
    EXPECT_EQ(BucketData::decreaseDatasetProgress("rat", "rot"), 0);
    EXPECT_EQ(reports, (List{"8 rat 1 rat", "7 rat", "7 rat", "8 rat 0 rot"}));

    BucketData::setProgress("2^x^^-4");
    EXPECT_EQ(BucketData::getProgress(), "2^0^0^0");
    BucketData::setProgress(std::string(1001, '^'));
    EXPECT_EQ(BucketData::getProgress(), "0");
}

TEST_F(BucketPlay, TheHardWordsAreSkippedOnlyAfterAWholeDatasetWithoutMistakes) {
    for (const int mistakesOnFirstWord : {1, 0}) {
        enter({1}, 1);
        playTarget(mistakesOnFirstWord);
        finishDataset();
        EXPECT_EQ(BucketManager::newRoundAvilable(), mistakesOnFirstWord > 0);
        EXPECT_EQ(targets(), mistakesOnFirstWord > 0 ? (List{"sat", "had", "can"}) : List{});
    }
}

TEST_F(BucketPlay, AWordIsBuiltFromItsPiecesAmongTheirFamilies) {
    for (const char* piece : {"sh", "ch", "th"}) addPhoneme(piece, piece);
    addWords("shot");
    DataSet::Words["shot"].Phonemes = {"sh", "o", "t"};
    DataSet::Words["shot"].Links = "0012";
    enter({12}, 2);
    const auto word = PlayerData::getBucketPuzzle().target.at(0);
    EXPECT_EQ(word->wbmode, "easy");
    ASSERT_EQ(word->phonemes.size(), 3u);
    EXPECT_EQ(word->phonemes[0]->sfx, "M_sh 1");
    EXPECT_EQ(word->phonemes[0]->distractors.size(), 2u);
    EXPECT_EQ(word->phonemes[1]->distractors.size(), 25u);
    EXPECT_EQ(word->phonemes[2]->index, 1);
}

TEST_F(BucketPlay, WrongWordsOfSpellingRulesAreSilentAndPossessivesAreExplained) {
    const std::tuple<int, int, std::string> cases[] = {
        {1, 2, "mwords_cup"},
        {78, 3, ""},
        {88, 3, "!bl19_wa_1;cwords_cat;bl19_wa_2;bl19_wa_3;bl19_wa_cat;newia_tryagain"}};
    for (const auto& [bucket, game, clip] : cases) {
        enter({bucket}, game);
        EXPECT_EQ(PlayerData::getBucketPuzzle().target.at(0)->distractors.at(0)->sfx, clip);
    }
}

TEST_F(BucketPlay, AMistakeResetsALetterAndTheAlphabetStandsInForMissingDistractors) {
    DataSet::addDataSet({.index = 1});
    Prefs::SetString("assesssletterbucket", "Q");
    enter({93}, 1);
    playTarget();
    playTarget();
    playTarget(1);
    EXPECT_EQ(BucketData::getDatasetProgress("Q"), 1);
}

TEST_F(BucketPlay, WithoutABucketTheKnWordsAreBuilt) {
    addWords("knot knit");
    EXPECT_EQ(targets(), (List{"knot", "knit"}));
    EXPECT_EQ(PuxMain::GetBucketList(), Ids{20});
    EXPECT_EQ(PuxMain::GetBucketLevel(), 0);
    EXPECT_EQ(BucketData::getGame(), 2);
    EXPECT_EQ(BucketData::getDataset(), 0);
    EXPECT_TRUE(playTarget());
}

TEST_F(BucketPlay, AGameResumesAtTheSameWordAfterSigningInAgain) {
    enter({1, 2}, 1);
    playTarget(1);
    finishDataset();
    BucketManager::newRoundAvilable();
    playTarget();
    const List left = targets();
    ASSERT_EQ(left.size(), 2u);
    saveAndSignInAgain();
    EXPECT_EQ(BucketData::getGame(), 1);
    EXPECT_EQ(targets(), left);

    // Quitting between the last word and the end of the game loses the planned move, but not the game.
    finishDataset();
    EXPECT_FALSE(BucketManager::newRoundAvilable());
    saveAndSignInAgain();
    EXPECT_EQ(targets(), List{});
    PuxMain::EndGame();
    EXPECT_EQ(BucketData::getGame(), 2);
}

TEST_F(BucketPlay, AnUnfinishedGameStaysAndTheLastBucketEndsTheMode) {
    Prefs::SetString("assesssletterbucket", "B^K:m:c");
    enter({93, 94, 95, 4});
    List played;
    while (BucketData::getLevel() != -1 && played.size() < 20) {
        const BucketGameObject game = *BucketData::currentGame();
        played.push_back(game.id);
        if (game.isWordGame()) {
            PuxMain::EndGame();
            ASSERT_EQ(BucketData::currentGame()->id, game.id);
            do finishDataset();
            while (!HasFatalFailure() && BucketManager::newRoundAvilable());
        }
        PuxMain::EndGame();
    }
    EXPECT_EQ(text::join(played, " "), "511 511 513 511 514 507 509 507 502 503");
    EXPECT_EQ(PuxMain::GetBucketList(), Ids{});
    EXPECT_EQ(reports.back(), "24");
}

} // namespace
} // namespace blorvy::test
