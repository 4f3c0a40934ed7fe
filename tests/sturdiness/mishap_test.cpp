/*
 * Puts the game through bad lines, a full disk and damaged files, and checks that no more is lost
 * than has to be. `FaultyLine` stands between the game and the real account protocol; `Mishap`
 * signs a learner in over it, earns coins and recordings while a fault is set, then lifts the
 * fault and restarts the game to count what came through. The server's store and the game's own
 * files share one data folder, so a full disk strikes both. The last tests damage the content and
 * the account database instead, where the game has to stop, or leave the scene, with a clear
 * message.
 */
#include "autoplay/startup/sign_in_fixture.h"
#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/text.h"
#include "foundation/buttons.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"
#include "server/offline_copy.h"
#include "server/request.h"
#include "support/damaged_content.h"
#include "support/folders.h"
#include "support/full_disk.h"
#include "wire/packed_blob.h"

#include <fmt/core.h>
#include <sys/wait.h>

namespace blorvy::autoplay {
namespace {

using namespace testing;

enum class Fault { None, Down, Slow, Silent, CutOff, ServerError, Refusal, Busy };

/// The real account protocol behind a line that goes wrong for the paths that contain a text.
class FaultyLine final : public http::Client {
public:
    explicit FaultyLine(accounts::AccountStore& store) : mServer(store) {}

    http::TransferPtr send(const http::Request& request) override {
        const auto made = [](http::Transfer transfer) { return std::make_shared<http::Transfer>(transfer); };
        // The fault is chosen when a request is sent. While `where` is not set, it holds for every
        // address.
        switch (text::contains(request.url, where) ? fault : Fault::None) {
        case Fault::None: return mServer.send(request);
        case Fault::Down: return made({.done = true, .error = "Couldn't connect to server"});
        // Never marked as done and not kept in `mLate`, so the game has to give up waiting by
        // itself.
        case Fault::Silent: return made({});
        case Fault::ServerError: return made({.done = true, .status = 500, .error = "HTTP status 500"});
        case Fault::Busy:
            busyAnswers.push_back(Time::real());
            // The answer that reaches the number is still a 503, and the next request gets
            // through: with 5 to give, the sixth is served.
            if (std::ssize(busyAnswers) >= busyAnswersToGive) fault = Fault::None;
            return made({.done = true, .status = 503, .error = "HTTP status 503", .headers = {{"Retry-After", "2"}}});
        case Fault::Refusal: return made({.done = true, .status = 200, .body = R"({"status":1,"messageCode":"0"})"});
        // The server has carried the request out and only its answer is halved. A game that tries
        // again therefore repeats something already done.
        case Fault::CutOff: {
            const auto transfer = mServer.send(request);
            transfer->body.resize(transfer->body.size() / 2);
            return transfer;
        }
        // Carried out at once as well, but the answer is held back until `poll` finds that 25
        // seconds have passed.
        case Fault::Slow: {
            const auto transfer = mServer.send(request);
            transfer->done = false;
            mLate.emplace_back(transfer, Time::wallClock() + 25);
            return transfer;
        }
        }
        return nullptr;
    }

    void poll() override {
        // Entries stay in the list after they are due; marking them done again changes nothing.
        for (const auto& [transfer, due] : mLate) transfer->done = Time::wallClock() >= due;
    }

    // A change reaches only requests sent afterwards. A silent or late one keeps its fate.
    Fault fault = Fault::None;
    std::string where;
    /// When each answer that the server is busy was given; after so many it answers again.
    std::vector<double> busyAnswers;
    int busyAnswersToGive = 0;

private:
    TappedLine mServer;
    std::vector<std::pair<http::TransferPtr, double>> mLate;
};

using test::FullDisk;

/// A placed learner with 16 coins, whose profile the server has.
class Mishap : public SignIn {
protected:
    void SetUp() override {
        begin({.lesson = 5});
        // The line has to be in place before the sign-in. `http` owns it from then on, and `line`
        // only looks at it, to set faults and read the times.
        auto owned = std::make_unique<FaultyLine>(run->store());
        line = owned.get();
        http::setClient(std::move(owned));
        ASSERT_TRUE(signIn());
        run->watch(8);
        // The profile holds coins with two more zeros: 16 coins are stored as 1600.
        ASSERT_THAT(storedProfile(), HasSubstr("[coin 1600]"));
    }
    void TearDown() override {
        // Holds for an empty list too. Apart from these two messages, an error in the run's report
        // fails the test, as does any stall.
        EXPECT_THAT(run->report().errors, Each(AnyOf(HasSubstr("File too large"), HasSubstr("Could not save event"))));
        EXPECT_THAT(run->report().stalls, IsEmpty());
        run.reset();
    }

    // One coin goes out in two ways, as a changed profile and as an event, so the tests can check
    // that neither is lost and that both agree.
    void earnCoin() {
        PuxMain::AddCoin(1);
        Duvazuz::SendReport(QZevent::EVENT_EARNEDCOINS, "1");
        Duvazuz::SaveAssetNow();
        run->watch(5);
    }
    void keepRecording() {
        // On the device the name begins with the learner's number, for instance "1_lesson5_q1";
        // the server files the recording under the learner as "lesson5_q1".
        const std::string name = std::to_string(run->learnerId()) + "_lesson5_q1";
        ASSERT_TRUE(Duvazuz::storeRecording(name, "RIFF"));
        Duvazuz::UploadFile(name);
    }
    /// Also lets what is waiting go up.
    int coinsAtNextStart() {
        restartGame();
        // No count is -1, so a failed sign-in fails the comparison at the caller.
        if (!signIn()) return -1;
        // Long enough for the waiting saves, events and recordings to go up before the server's
        // profile is compared with the game's.
        run->watch(25);
        const int coins = PlayerData::Get("coin").toInt();
        EXPECT_THAT(storedProfile(), HasSubstr(fmt::format("[coin {}00]", coins)));
        return coins;
    }
    long coinEvents() {
        return std::ranges::count(run->store().events(run->learnerId()), "PUX_EARNED_COINS", &accounts::Event::type);
    }
    bool hasRecording() { return run->store().recording(run->learnerId(), "lesson5_q1") == "RIFF"; }

    FaultyLine* line = nullptr;
};

class BadLine : public Mishap, public WithParamInterface<Fault> {};

TEST_P(BadLine, DuringPlayAndAtTheNextStartLosesNothing) {
    line->fault = GetParam();
    earnCoin();
    keepRecording();
    run->watch(130);
    EXPECT_TRUE(Duvazuz::loginOK);
    // The notice is for a line that brings no usable answer at all. Late, cut off and refused
    // requests do get one, and play goes on without it.
    EXPECT_EQ(child().text("DISCONNECTED").has_value(),
              GetParam() == Fault::Down || GetParam() == Fault::Silent || GetParam() == Fault::ServerError);
    // This coin is earned with the fault still on and followed by a restart, so the device's own
    // files have to carry it over.
    earnCoin();
    restartGame();
    run->watch(100);

    line->fault = Fault::None;
    EXPECT_EQ(coinsAtNextStart(), 18);
    // Exactly two. With `CutOff` and `Slow` the server may have noted an event whose answer the
    // game never accepted, and the repeat must not count again.
    EXPECT_EQ(coinEvents(), 2);
    EXPECT_TRUE(hasRecording());
}

TEST_P(BadLine, WhileTheProfileIsFetchedSaysSoAndSavesNothing) {
    const std::string good = storedProfile();
    restartGame();
    line->fault = GetParam();
    // Only the fetching of the profile goes wrong; the login before it is answered as usual.
    line->where = "get-avatar-data";
    submit();
    tap("start");
    EXPECT_TRUE(see("Login failed!", 60));
    // The game has no profile at this point. Saving now would overwrite the good one with an empty
    // start.
    EXPECT_EQ(storedProfile(), good);

    line->fault = Fault::None;
    ASSERT_TRUE(signIn());
    EXPECT_EQ(PuxMain::GetLesson(), 5);
}

// Indexed by the value of `Fault`, so the order has to follow the enum.
constexpr const char* kFaultNames[] = {"None", "Down", "Slow", "Silent", "CutOff", "ServerError", "Refusal", "Busy"};

// `Busy` has a test of its own, since it ends by itself after a number of answers.
INSTANTIATE_TEST_SUITE_P(, BadLine,
                         Values(Fault::Down, Fault::Slow, Fault::Silent, Fault::CutOff, Fault::ServerError,
                                Fault::Refusal),
                         [](const auto& fault) { return kFaultNames[static_cast<int>(fault.param)]; });

TEST_F(Mishap, ABusyServerIsAskedAgainLaterAndLaterAndTheSaveArrivesWhileThePlayGoesOn) {
    line->fault = Fault::Busy;
    line->where = "set-avatar-data";
    line->busyAnswersToGive = 5; // more than the tries of a request that gets no answer
    earnCoin();
    run->watch(90);
    ASSERT_EQ(line->busyAnswers.size(), 5u);
    // The answer asks for 2 seconds. A quarter less is allowed, so each gap has to be at least 1.5
    // seconds.
    for (std::size_t i = 1; i < line->busyAnswers.size(); ++i)
        EXPECT_GE(line->busyAnswers[i] - line->busyAnswers[i - 1], 2 * 0.75) << i; // as asked, at least
    // The wait before the fifth try has to be longer than the one before the second, which shows
    // that the waits grow.
    EXPECT_GT(line->busyAnswers.back() - line->busyAnswers[3], line->busyAnswers[1] - line->busyAnswers[0]);
    EXPECT_TRUE(Duvazuz::loginOK);
    EXPECT_FALSE(child().text("DISCONNECTED"));
    EXPECT_THAT(storedProfile(), HasSubstr("[coin 1700]"));
}

TEST_F(Mishap, AFullDiskIsShownAndPlayIsSavedOnceThereIsRoom) {
    // Brings the "next" button on the screen, so that the message can be checked for not covering
    // it.
    scene::spawn<GreenButton>();
    {
        // The disk is full for as long as this object lives; the closing brace makes room again.
        const FullDisk full;
        earnCoin();
        EXPECT_TRUE(see("Progress cannot be saved"));
        ASSERT_TRUE(child().button("next"));
        EXPECT_FALSE(child().text("Progress cannot be saved")->overlaps(*child().button("next")));
        run->watch(60);
    }
    run->shot("full");
    // Checked right after the disk was freed: the server still has the old profile, and the half
    // minute that follows has to bring the save without a new coin.
    EXPECT_THAT(storedProfile(), HasSubstr("[coin 1600]"));
    run->watch(30);
    EXPECT_FALSE(child().text("Progress cannot be saved"));
    EXPECT_EQ(coinsAtNextStart(), 17);
}

TEST_F(Mishap, ASignInThatFailsOnAFullDiskSaysThatTheDiskIsFull) {
    // The game's own server keeps its store on the same disk, and can only report an internal error.
    restartGame();
    line->fault = Fault::Refusal;
    line->where = "/login";
    submit();
    EXPECT_TRUE(see("Login failed!\nInternal Error"));
    {
        const FullDisk full;
        // The server's answer is the same as before. The message differs because the game now
        // finds its own disk full.
        submit();
        EXPECT_TRUE(see("Login failed!\nThe disk of this computer is full."));
    }
    line->fault = Fault::None;
    ASSERT_TRUE(signIn());
}

TEST_F(Mishap, PlayThatAnotherDeviceSetAsideIsShownAtTheNextSignInAndKept) {
    // Another device saved from a copy that it did not name, which set this device's play aside.
    const std::string ours = run->store().blob(run->learnerId());
    // The same play with another timestamp, so that it differs from what this device saved.
    const std::string theirs = wire::packBlob(wire::addTimestamp(wire::Inflate(ours).value(), 5));
    run->store().storeBlob(run->learnerId(), {.blob = theirs, .reference = ""});
    ASSERT_EQ(run->store().setAside(run->learnerId()).size(), 1);
    restartGame();
    ASSERT_TRUE(signIn());
    EXPECT_TRUE(see("kept aside, not lost"));
    run->shot("set-aside");
    run->watch(30);
    EXPECT_FALSE(child().text("kept aside, not lost"));
    // It is told once, and stays kept.
    restartGame();
    ASSERT_TRUE(signIn());
    run->watch(3);
    EXPECT_FALSE(child().text("kept aside, not lost"));
    // What was set aside is this device's profile, byte for byte.
    EXPECT_EQ(run->store().setAside(run->learnerId()).front().blob, ours);
}

TEST_F(Mishap, TheLeftoversOfInterruptedWritesAreTidiedAwayAtTheStart) {
    // The game has to be closed first, since the clean-up under test happens when it starts.
    run->quitGame();
    const auto folder = files::dataFolder();
    // A leftover has a leading dot and the number of the process that wrote it. 99999999 is above
    // any process number that Linux gives out, so that writer is gone; the parent process is
    // alive, so its file may still be in use. The last name has no dot and is not the game's to
    // remove.
    const std::string dead = ".savedblobe.txt.99999999.tmp", nested = "recording/.1_lesson5_q1.wav.99999999.tmp",
                      alive = fmt::format(".preferences.json.{}.tmp", getppid()), other = "notes.99999999.tmp";
    for (const std::string& name : {dead, nested, alive, other}) files::write(folder / name, "half");
    restartGame();
    ASSERT_TRUE(signIn());
    for (const auto& [name, stays] : {std::pair(dead, false), {nested, false}, {alive, true}, {other, true}})
        EXPECT_EQ(std::filesystem::exists(folder / name), stays) << name;
}

TEST_F(Mishap, AStartOnAFullDiskKeepsWhatWasPlayedOffline) {
    // The coin reaches the device's files and not the server.
    line->fault = Fault::Down;
    earnCoin();
    restartGame();
    // Sign-in works again, but the play kept offline is refused, so the device's files remain the
    // only place that has the coin.
    line->fault = Fault::Refusal;
    line->where = "upload-offline-data";
    {
        const FullDisk full;
        submit();
        EXPECT_TRUE(see("Progress cannot be saved"));
    }
    // The server shares this disk, and lets nobody in unless it can note that.
    ASSERT_TRUE(run->playUntil(
        [] { return std::ranges::count(server::reqList, QZevent::EVENT_GETBLOB, &server::httprequest::type) > 0; }));
    {
        const FullDisk full;
        ASSERT_TRUE(signIn());
        EXPECT_EQ(PlayerData::Get("coin").toInt(), 17);
    }
    line->fault = Fault::None;
    EXPECT_EQ(coinsAtNextStart(), 17);
}

TEST_F(Mishap, ACopyThatAFullDiskLeftBehindDoesNotReplaceTheServersNewerProfile) {
    line->fault = Fault::Down;
    // Saves alone are held up, so the device writes down the profile with 17 coins.
    line->where = "set-avatar-data";
    earnCoin();
    {
        // The eighteenth coin cannot be written, and the file on the device stays at 17 while the
        // game knows 18.
        const FullDisk full;
        PuxMain::AddCoin(1);
        Duvazuz::SaveAssetNow();
    }
    line->fault = Fault::None;
    // The waiting save now goes up with 18. At the next start the older file on the device must
    // not win over it.
    run->watch(5);
    ASSERT_THAT(storedProfile(), HasSubstr("[coin 1800]"));
    EXPECT_EQ(coinsAtNextStart(), 18);
}

TEST_F(Mishap, AServerThatLostTheProfileGetsItBackFromTheDevice) {
    restartGame();
    // Takes the profile and leaves the account, so the sign-in still works and finds nothing to
    // load.
    accounts::Database(files::dataFolder() / "accounts.db").runScript("DELETE FROM profiles");
    EXPECT_EQ(coinsAtNextStart(), 16);
    EXPECT_EQ(PuxMain::GetLesson(), 5);
}

struct StoredFile {
    std::string name;
    /// What damage to it may cost of the work that the server has not seen.
    bool holdsTheSave = false, holdsTheEvents = false, holdsTheRecording = false;
};

// An entry without a flag may cost nothing, as with "preferences.json". Damage to "passphrase" or
// "device-id" may cost all three kinds of work. The recording's name takes the learner's number to
// be 1.
const StoredFile kStoredFiles[] = {
    {"savedlogine.txt"},
    {"savedblobe.txt", true},
    {"savedrefblobe.txt"},
    {"savedeventse.txt", false, true},
    {"uploadlist.txt"},
    {"recording/1_lesson5_q1.wav", false, false, true},
    {"preferences.json"},
    {"passphrase", true, true, true},
    {"device-id", true, true, true},
};

/// The bytes cut to nothing, cut in the middle, and replaced by noise.
std::vector<std::string> damagedForms(const std::string& bytes) {
    // The seed is fixed, so the noise is the same in each run. It is as long as the original, and
    // callers pick a form by its index, 0 to 2.
    std::mt19937 random(1);
    std::string noise = bytes;
    for (char& byte : noise) byte = static_cast<char>(random());
    return {"", bytes.substr(0, bytes.size() / 2), noise};
}

class DamagedFile : public Mishap, public WithParamInterface<StoredFile> {};

TEST_P(DamagedFile, CostsNoMoreThanItHeld) {
    const auto file = files::dataFolder() / GetParam().name;
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        // The same learner goes through all three forms. Clearing the server's events and
        // recordings makes the counts below those of this round alone.
        accounts::Database(files::dataFolder() / "accounts.db").runScript("DELETE FROM recordings; DELETE FROM events");
        // Read afresh each time, since a round that keeps its coin raises it: 16 at first, then
        // 17.
        const int saved = PlayerData::Get("coin").toInt();
        // With the line down, the coin, its event and the recording exist on the device alone when
        // the file is damaged.
        line->fault = Fault::Down;
        earnCoin();
        keepRecording();
        // A running game could write the file again and undo the damage.
        run->quitGame();
        files::write(file, damagedForms(files::read(file).value())[form]);
        files::setDataFolder(files::dataFolder() / "."); // so that the key is made afresh, as in a new process

        line->fault = Fault::None;
        // Losing the save costs the one new coin at most; what the server already had must come
        // back.
        EXPECT_EQ(coinsAtNextStart(), GetParam().holdsTheSave ? saved : saved + 1);
        EXPECT_EQ(PuxMain::GetLesson(), 5);
        EXPECT_TRUE(GetParam().holdsTheEvents || coinEvents() == 1);
        EXPECT_TRUE(GetParam().holdsTheRecording || hasRecording());
    }
}

INSTANTIATE_TEST_SUITE_P(, DamagedFile, ValuesIn(kStoredFiles), [](const auto& file) {
    // Test names may not hold dots, slashes or dashes. Cutting at the first of them gives
    // "recording" or "device", and a new entry needs a beginning that no other has.
    return file.param.name.substr(0, file.param.name.find_first_of("./-"));
});

struct DamagedModel {
    std::string scene, model;
    int lesson = 1;
    int form = 0; ///< of `damagedForms`
};

// GoogleTest finds this by its name and argument type and uses it to describe a failing case.
void PrintTo(const DamagedModel& damaged, std::ostream* out) {
    *out << damaged.model << " in " << damaged.scene << ", form " << damaged.form;
}

class DamagedSet : public TestWithParam<DamagedModel> {};

TEST_P(DamagedSet, LeavesItsSceneForTheBoard) {
    const auto& [scene, model, lesson, form] = GetParam();
    const std::string file = model + ".glb";
    // Made before the run, so that the game loads the damaged model, and destroyed after it.
    const test::DamagedContent content(file, damagedForms(files::read(files::contentFolder() / file).value())[form]);
    autoplay::Run run({.lesson = lesson, .scene = scene});
    ASSERT_TRUE(run.playUntilScene(scene, 600));
    // The scene must not trap the player: within a minute the game has to be back at the board.
    EXPECT_TRUE(run.playUntilScene("ActivityBoard", 60));
    EXPECT_THAT(run.report().errors, Contains(HasSubstr(fmt::format("\"{}\" could not be set up", scene))));
}

INSTANTIATE_TEST_SUITE_P(
    , DamagedSet,
    Values(DamagedModel{"assessment", "pool/set", 2, 0}, DamagedModel{"assessment", "pool/set", 2, 1},
           DamagedModel{"assessment", "pool/set", 2, 2}, DamagedModel{"Rewardroom", "rewards/room", 3, 2},
           DamagedModel{"Paint", "letters/art_room", 1, 2}),
    [](const auto& damaged) { return fmt::format("{}_{}", damaged.param.scene, damaged.param.form); });

TEST(DamagedTable, StopsTheGameAtItsStartAndIsNamed) {
    const test::TemporaryFolder data;
    const auto noise = [](const std::string& bytes) { return damagedForms(bytes)[2]; };
    const auto cut = [](const std::string& bytes) { return damagedForms(bytes)[1]; };
    const auto empty = [](const std::string&) { return std::string(); };
    const std::pair<std::string, std::function<std::string(const std::string&)>> cases[] = {
        {"dataset.txt", empty},
        {"multiletters.txt", noise},
        {"wordlist.txt", cut},
        {"tables/test_sections.txt", empty}};
    for (const auto& [file, damage] : cases) {
        const test::DamagedContent content(file, damage(files::read(files::contentFolder() / file).value()));
        // Starts the real program as a process of its own. `timeout` stops a game that keeps
        // running and returns a status other than 1, which fails the check below. Errors are sent
        // to the standard output, the only stream that `popen` reads.
        const std::string command = fmt::format("BLORVY_CONTENT='{}' timeout 30 '{}' --data '{}' 2>&1",
                                                content.path().string(), GAME_PROGRAM, data.path().string());
        FILE* game = popen(command.c_str(), "r");
        std::string output;
        // Reads to the end before `pclose`, so the game cannot block on a full pipe.
        for (char buffer[4096]; std::fgets(buffer, sizeof buffer, game);) output += buffer;
        const int status = pclose(game);
        EXPECT_EQ(WEXITSTATUS(status), 1) << file;
        EXPECT_THAT(output, HasSubstr(fmt::format("The content file {}/{} is missing, damaged or empty",
                                                  content.path().string(), file)));
    }
}

/// A placed learner whose profile the server has, with none of the run's complaints taken for faults.
class BrokenCourse : public SignIn {
protected:
    void TearDown() override { run.reset(); }
};

TEST_F(BrokenCourse, AProfileReadWithoutATableIsNeverSaved) {
    begin({.lesson = 5});
    ASSERT_TRUE(signIn());
    run->watch(8);
    const std::string stored = run->store().blob(run->learnerId());
    run->quitGame();
    const test::DamagedContent content("dataset.txt", "");
    // The game restarts within this process, and tables loaded earlier would hide the damage.
    Curriculum::unloadContent();
    restartGame();
    // Whether the sign-in succeeds is left open; the test is about what gets saved afterwards.
    signIn();
    PuxMain::AddCoin(1);
    Duvazuz::SaveAssetNow();
    run->watch(30);
    // Neither the server's copy nor the one on the device may change, although a coin was added
    // and a save was asked for.
    EXPECT_EQ(run->store().blob(run->learnerId()), stored);
    EXPECT_EQ(server::readBlobFile(server::kSavedBlobFile).value().blob, stored);
    EXPECT_THAT(run->report().errors, Contains(HasSubstr("Progress is not saved")));
}

TEST(DamagedAccounts, AreReportedAndLeftAsTheyAre) {
    const test::TemporaryFolder folder;
    const auto file = folder.path() / "accounts.db";
    // The store is a temporary and closes at the end of this statement, before its file is read
    // and overwritten.
    accounts::AccountStore(folder.path()).addAccount(kEmail, kPassword);
    for (const std::string& damaged : damagedForms(files::read(file).value())) {
        files::write(file, damaged);
        EXPECT_THAT([&] { accounts::AccountStore{folder.path()}; },
                    ThrowsMessage<std::runtime_error>(HasSubstr("accounts.db")));
        // The refusal must leave the file as it was. Even one cut to nothing is not taken for a
        // new store and filled.
        EXPECT_TRUE(files::read(file) == damaged);
    }
}

} // namespace
} // namespace blorvy::autoplay
