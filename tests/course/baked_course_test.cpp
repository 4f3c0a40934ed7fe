// The baked course, through the libraries that the game reads it with.

#include "bake/sound/audio.h"
#include "buckets/bucket_data.h"
#include "buckets/bucket_manager.h"
#include "coach/sfx_player.h"
#include "curriculum/learner_calls.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "server/session.h"
#include "stories/book_questions.h"
#include "stories/story_script.h"
#include "support/lesson_player.h"

namespace blorvy {
namespace {

using testing::ElementsAre;

// Plays the shipped course with the game's own libraries and checks that every round, book page
// and clip it leads to is really there. The fixture loads the content once, and the tests then
// either play through lessons and bucket games or ask the static data classes directly.
// Curriculum, BucketManager, PuxMain and PlayerData are shared state, so a test that plays calls
// begin(lesson) before it chooses a mode or a bucket. Clip checks ask only whether a file exists,
// except in the last test, which decodes the sound.
class BakedCourse : public test::LessonPlayer {
protected:
    // GoogleTest calls this once before the first test of the suite, not before each test, so
    // nothing here is reset between them. The folder is switched first, and what was loaded before
    // is dropped before AddDataSets loads the course.
    static void SetUpTestSuite() {
        files::setContentFolder(files::programFolder() / "content");
        assets::clear();
        Curriculum::unloadContent();
        Curriculum::AddDataSets();
    }

    // The relative path is lower-cased before the lookup: a clip named "Puxbooklines_4" is looked
    // for as "puxbooklines_4". On a case-sensitive file system the baked files must therefore have
    // lower-case names. The content folder itself keeps its case.
    static bool isBaked(const std::string& path) {
        return std::filesystem::exists(files::contentFolder() / text::lower(path));
    }

    // Draws a fresh round for whatever mode is current, which it reads from Curriculum::The.
    // Having no parameters, it can be handed to playLesson as a callback. A round needs at least
    // one target, and each question on a target at least two wrong answers.
    static void expectFairRounds() {
        Curriculum& now = *Curriculum::The;
        now.SetCurrentDataSet();
        EXPECT_FALSE(now.CurrentDataSet.Right.empty()) << now.Mode;
        for (const std::string& target : now.CurrentDataSet.Right) {
            // Word building asks for a word piece by piece: with three phonemes, pieces 0, 1 and 2
            // each need their own two distractors. In the other modes the word is one question,
            // piece 0.
            const int pieces = now.Mode == "wordbuilding" ? DataSet::GetPhonemeNum(target) : 1;
            for (int piece = 0; piece < pieces; ++piece)
                EXPECT_GE(now.GetValidDistractors(target, piece).size(), 2) << now.Mode << " " << target;
        }
    }

    /// Answers rightly until the game ends; every question must offer three choices that can be said.
    static void playBucketGame() {
        // The limit turns a game that never ends into a failure instead of a hang. One pass
        // answers all the pieces of one target, or only moves on to a new round.
        for (int answers = 0; answers < 100; ++answers) {
            BucketManager::prepareBucketManager(BucketData::POOL);
            const auto targets = BucketManager::Puzzle.target;
            // all_of is also true for an empty list, so a round without targets counts as
            // finished. The game has ended only when no further round is available either.
            if (std::ranges::all_of(targets, &TargetObject::finished)) {
                if (BucketManager::newRoundAvilable()) continue;
                return;
            }
            BucketManager::sayStart();
            // Kept in a local, so that the loop below stays with the word that was asked even if
            // an answer moves the puzzle on to another target.
            const RoundTarget target = BucketManager::Puzzle.currentTarget;
            // A target without phonemes is still asked once, and one with three phonemes takes
            // three answers. The type is spelled out because std::max needs both arguments to have
            // the same one.
            for (std::size_t piece = 0; piece < std::max<std::size_t>(target->phonemes.size(), 1); ++piece) {
                const auto pack = BucketManager::addGameTargetPack(3, false);
                // A fatal assertion leaves only this function: the caller goes on to the next game
                // of the bucket.
                ASSERT_EQ(pack.size(), 3) << target->name();
                for (const RoundItem& item : BucketManager::ActiveTargetPhoneme->distractors) expectClip(item->sfx);
                expectClip(pack.front().Data->sfx);
                // The front of the pack is taken to be the right answer, and the bet must confirm
                // it. Its clip is checked on its own, next to those of the distractors.
                ASSERT_TRUE(BucketManager::betGameTarget(&pack.front(), false, true));
            }
        }
        ADD_FAILURE() << "the game does not end";
    }

    // Finds the file from the form of the name: "mwords_cat" is looked for under quovwords with
    // its name unchanged, and "ab 1" as lettersounds/ab.ogg. A name of neither form passes without
    // a check.
    static void expectClip(const std::string& name) {
        if (name.starts_with("mwords_")) {
            EXPECT_TRUE(isBaked("sfx/coach/quovwords/" + name + ".ogg")) << name;
        } else if (name.ends_with(" 1")) {
            EXPECT_TRUE(isBaked("sfx/coach/lettersounds/" + text::replace(name, " 1", "") + ".ogg")) << name;
        }
    }
};

TEST_F(BakedCourse, AnAffixStandsAgainstOtherAffixes) {
    // The third value is the index of the affix among the pieces of the word: 1 for the ending of
    // "helpless", 0 for the beginning of "unload".
    const std::tuple<int, const char*, int, const char*> cases[] = {
        {63, "helpless", 1, "suffixes"}, {60, "jumped", 1, "suffixes"}, {65, "unload", 0, "prefixes"}};
    for (const auto& [lesson, word, piece, family] : cases) {
        begin(lesson);
        Curriculum& now = *Curriculum::The;
        // The mode is set before the round is drawn, because the round is made for the current
        // mode.
        now.SetLessonMode(lesson, "wordbuilding");
        now.SetCurrentDataSet();
        const auto others = now.GetValidDistractors(word, piece);
        EXPECT_GE(others.size(), 2) << word;
        for (const std::string& other : others) EXPECT_TRUE(DataSet::inFamily(family, other)) << word << " " << other;
    }
}

// Lesson 9 builds "top", which its story uses for the top of a log, and its card is a spinning top: the
// word-building and rhyme games leave that picture out, and lesson 10, whose Tom spins his top, keeps it.
TEST_F(BakedCourse, TellsTheSoundGamesWhichPicturesShowAnotherMeaningThanTheStory) {
    EXPECT_THAT(Curriculum::GetDataSet(9).WordsOtherMeaning, testing::Contains("top"));
    EXPECT_THAT(Curriculum::GetDataSet(10).WordsOtherMeaning, testing::Not(testing::Contains("top")));
}

TEST_F(BakedCourse, LeadsFromTheAlphabetToLesson70InEachLanguage) {
    LearnerHooks::ChangeLessonLearned.connect(Duvazuz::ChangeLessonLearned);
    for (const char* language : {"en", "es", "kr"})
        for (const bool sleeps : {false, true}) {
            // Each of the six runs, three languages with and without sleeping, starts over: the
            // run before ended at lesson 70, and the first assertion below wants lesson 1 again.
            signOut();
            PlayerData::selectedPuxData->language = language;
            begin(1);
            for (int lesson = 1; lesson < 70; ++lesson) {
                SCOPED_TRACE(fmt::format("{} lesson {} sleeps {}", language, lesson, sleeps));
                // The loop never sets the lesson. begin(1) is called once for a run, and every
                // later number must come from the game itself after nextScene.
                ASSERT_EQ(PuxMain::GetLesson(), lesson);
                // Lessons 1 and 2 are alphabet lessons, which is why the tests of word games and
                // books start at 3.
                if (lesson < 3)
                    playAlphabet(sleeps);
                else
                    playLesson(sleeps);
                ASSERT_EQ(Prefs::GetInt(fmt::format("curriculum.lessonLearned.{}", lesson)), 1);
                leaveGame(false);
                nextScene(sleeps);
            }
            EXPECT_EQ(PuxMain::GetLesson(), 70);
        }
}

TEST_F(BakedCourse, OffersTargetsAndTwoWrongAnswersInEveryMode) {
    for (int lesson = 3; lesson < 70; ++lesson) {
        SCOPED_TRACE(lesson);
        signOut();
        PlayerData::selectedPuxData->language = "es";
        begin(lesson);
        playLesson(false, false, expectFairRounds);
    }
}

// A lesson whose word games have too few words of their own, or none, fills a round up: with words, each said by its
// clip, and never with the letters of the lesson, which have no clip of a word.
TEST_F(BakedCourse, AsksForWordsThatCanBeSaidInTheWordGamesOfEveryLesson) {
    for (int lesson = 3; lesson < 70; ++lesson)
        for (const char* mode : {"wordrecognition", "vocabulary"})
            for (const bool learned : {false, true}) {
                SCOPED_TRACE(fmt::format("lesson {} {}{}", lesson, mode, learned ? ", replayed" : ""));
                signOut();
                begin(lesson);
                Curriculum& now = *Curriculum::The;
                now.SetLessonMode(lesson, mode);
                if (learned) now.SetModeLearned(mode);
                for (int round = 0; round < (learned ? 5 : 1); ++round) {
                    now.SetCurrentDataSet();
                    // A copy, so that adding the distractors and spare words leaves the shared
                    // data set as it was.
                    Curriculum::Words asked = now.CurrentDataSet.Right;
                    asked.insert(asked.end(), now.CurrentDataSet.Distractors.begin(),
                                 now.CurrentDataSet.Distractors.end());
                    // The pool fills its boards up from the lesson's words as well.
                    const Curriculum::Words& spares = Curriculum::GetDataSet(lesson).WordsWordRecognitionBase;
                    asked.insert(asked.end(), spares.begin(), spares.end());
                    for (const std::string& word : asked) {
                        EXPECT_TRUE(DataSet::Words.contains(word)) << word;
                        // The mode is a plain character pointer, and the view makes this a
                        // comparison of text, not of addresses. Word recognition needs one clip
                        // for a word, vocabulary one in each of the three languages.
                        if (std::string_view(mode) == "wordrecognition")
                            EXPECT_TRUE(isBaked("sfx/coach/quovwords/mwords_" + word + ".ogg")) << word;
                        else
                            for (const char* language : {"en", "es", "kr"})
                                EXPECT_TRUE(isBaked(
                                    fmt::format("sfx_{}/coach/coachwords/cwords_{}.ogg", language, text::lower(word))))
                                    << language << " " << word;
                    }
                }
            }
}

TEST_F(BakedCourse, HasThePiecesAndClipsOfEveryBucketGame) {
    EXPECT_THAT(BucketData::testbuckets(), testing::IsEmpty());
    EXPECT_THAT(DataSet::getMissingPhonemes(), testing::IsEmpty());

    begin(30);
    ASSERT_EQ(BucketData::Bucketlist.size(), 102);
    // Walks a copy, because SetBucketList in the loop works on the shared bucket choice. Bucket,
    // level and game are then set in that order before the current game is read.
    for (const int id : std::vector(BucketData::Bucketlist)) {
        PuxMain::SetBucketList({id});
        BucketData::setLevel(0);
        for (int game = 0; game < std::ssize(BucketData::getBucketById(id)->games); ++game) {
            SCOPED_TRACE(fmt::format("bucket {} game {}", id, game));
            BucketData::setGame(game);
            // Games whose task has bucketmode 0 are not played here.
            if (BucketData::currentGame()->task->bucketmode != 0) playBucketGame();
        }
    }
}

TEST_F(BakedCourse, KnowsTheNamesOfEveryBook) {
    connectLearnerCalls();
    for (int lesson = 3; lesson < 70; ++lesson)
        for (const std::string& name : Curriculum::GetDataSet(lesson).StoryProperNames)
            EXPECT_EQ(Common::IsProperName(name), name != "-" && !name.empty()) << lesson << name;
}

TEST_F(BakedCourse, HasEveryBookWithItsClipsAndPictures) {
    BookQuestions questions;
    questions.InitAskDatas();
    std::map<std::string, int> count;
    for (int lesson = 3; lesson < 70; ++lesson) {
        const std::string book = Curriculum::GetDataSet(lesson).StoryName, folder = "viru/" + book + "/";
        SCOPED_TRACE(book);
        const auto script = StoryScript::load(book);
        ASSERT_TRUE(script);
        EXPECT_TRUE(isBaked(folder + "words/" + script->GetStoryNameSfx() + ".ogg"));
        for (int page = 1; page <= script->pageCount(); ++page) {
            EXPECT_TRUE(isBaked(fmt::format("{}p{}.png", folder, page)));
            // Positions count from 1, and an empty string marks the end. An action of one space,
            // as on page 6 of "panvid", is not the end: it splits into no words and is skipped.
            for (int position = 1; !script->GetPageAction(page, position).empty(); ++position) {
                const auto action = text::words(script->GetPageAction(page, position));
                if (action.empty()) continue;
                // "3 PuxComment Puxbooklines_4" splits into position, kind and clip. "3 Result"
                // has no third word, so action[2] is read only for the two kinds that name a clip.
                ++count[action[1]];
                if (action[1] != "BubbleGame" && action[1] != "PuxComment") continue;
                EXPECT_TRUE(isBaked(folder + "words/" + action[2] + ".ogg")) << action[2];
            }
            const auto ask = questions.GetAsk(lesson, page);
            ASSERT_TRUE(ask);
            EXPECT_TRUE(isBaked(folder + "words/" + ask->targets.front() + ".ogg"));
            EXPECT_TRUE(ask->clip.empty() || isBaked("sfx/" + ask->clip + ".ogg"));
            count["spoken"] += !ask->clip.empty();
            count["two targets"] += ask->targets.size() == 2;
        }
    }
    // The whole map is compared, so a new kind of action fails as surely as a changed number. The
    // 67 results match the 67 lessons from 3 to 69.
    EXPECT_EQ(count, (std::map<std::string, int>{{"AppendLetter", 2},
                                                 {"BubbleChoice", 85},
                                                 {"BubbleGame", 628},
                                                 {"PuxComment", 159},
                                                 {"ReadIt", 628},
                                                 {"Result", 67},
                                                 {"spoken", 134},
                                                 {"two targets", 6}}));
    EXPECT_THAT(questions.GetAsk(37, 3)->targets, ElementsAre("sock", "brick"));
    EXPECT_EQ(questions.GetAsk(25, 7)->clip, "4_25_jokes-5");
    EXPECT_FALSE(questions.GetAsk(69, 11) || questions.GetAsk(2, 1) || questions.GetAsk(3, 0));
}

TEST_F(BakedCourse, AnswersForPagesAndActionsThatABookLacks) {
    const auto dip = StoryScript::load("dip"), kay = StoryScript::load("kay"), abc = StoryScript::load("abcupper");
    ASSERT_TRUE(dip && kay && abc);
    EXPECT_EQ(dip->GetPageAction(5, 3), "3 PuxComment Puxbooklines_4");
    EXPECT_EQ(dip->GetPageAction(8, 3), "3 Result");
    EXPECT_EQ(StoryScript::load("panvid")->GetPageAction(6, 1), " ");
    EXPECT_EQ(StoryScript::load("panvid")->GetPageText(5), "Pat ran. |Nan ran.");
    // The joined text is empty only if all four answers are: page 0, page 9 of a book with eight
    // pages, an action past the last one, and position 0.
    EXPECT_EQ(dip->GetPageText(0) + dip->GetPageText(9) + dip->GetPageAction(8, 4) + dip->GetPageAction(1, 0), "");
    EXPECT_THAT((std::vector{kay->GetAllWords(), kay->GetAllWords(1), kay->GetAllWords(-1)}),
                ElementsAre("62", "32", "28"));
    EXPECT_EQ(abc->GetPageText(26) + abc->GetPageAction(1, 1) + abc->GetAllWords(), "Z0");
    // Book names are case-sensitive, and a script whose title is a number is refused, not
    // converted.
    EXPECT_FALSE(StoryScript::load("Dip") || StoryScript::load("") || StoryScript::parse(R"({"title":1})"));
}

TEST_F(BakedCourse, RepeatsAQuestionOnlyWhenTheBookIsSilent) {
    BookQuestions book;
    SfxPlayer player;
    book.RepeatQuestion(player);
    EXPECT_FALSE(player.IsPlayingAny());

    BookQuestions::question = "3_3_pat-2";
    BookQuestions::questionPath = "sfx/";
    book.RepeatQuestion(player);
    EXPECT_TRUE(player.IsPlayingAny());
    // While the question still sounds, repeating it does not ask for the target to be said. Only
    // after StopAll does the same call set mSayTarget.
    BookQuestions::questionTarget = "pan";
    book.RepeatQuestion(player);
    EXPECT_FALSE(book.mSayTarget);
    player.StopAll();
    book.RepeatQuestion(player);
    EXPECT_TRUE(book.mSayTarget);

    // The question is static and would outlive the book, so the end of the scene has to clear it.
    endLifetime(Lifetime::Scene);
    EXPECT_EQ(BookQuestions::question, "");
}

TEST_F(BakedCourse, SaysEveryPieceBrieflyAndAudiblyInBothVoices) {
    // An empty or shortened list would let the loop below pass without checking much.
    ASSERT_GT(Curriculum::MultiLetters.size(), 400);
    for (const Phoneme& piece : Curriculum::MultiLetters)
        for (const char* voice : {"c_", "m_"}) {
            const std::string path = fmt::format("sfx/coach/lettersounds/{}{}.ogg", voice, piece.PostFixSfx);
            const auto bytes = files::read(files::contentFolder() / path);
            ASSERT_TRUE(bytes) << path;
            const bake::Audio sound = bake::decodeAudio(*bytes);
            // Both bounds are allowed: 0.15 and 0.9 seconds pass, 0.1 and 1 second do not. The
            // peak must lie above 0.1, so a nearly silent clip fails even when its length is
            // right.
            EXPECT_THAT(sound.seconds(), testing::AllOf(testing::Ge(0.15), testing::Le(0.9))) << path;
            EXPECT_GT(sound.peak(), 0.1f) << path;
        }
}

} // namespace
} // namespace blorvy
