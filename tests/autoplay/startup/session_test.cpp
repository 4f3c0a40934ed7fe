/*
 * Plays whole sign-in sessions through the game's screens and checks what reaches the account
 * store, the device's files and the log. Scenarios interfere by stopping the server, forging
 * replies on a tapped line or editing saved files, then restart the game and sign in again. A coin
 * travels two ways, as a number in the profile and as an event, so many scenarios check both for
 * loss and for double counting. Time passes only as a scenario watches the run, so the order of
 * stopping, restarting, tapping and signing in decides which copy the game meets.
 */
#include "autoplay/startup/sign_in_fixture.h"
#include "curriculum/curriculum.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/offline_copy.h"
#include "support/log_capture.h"

namespace blorvy::autoplay {
namespace {

using namespace testing;

// Given to a tapped line as its forged answer, this stands for a server that replies but declines
// the request.
const std::string kRefusal = R"({"status":1,"description":"Internal Error","messageCode":"0"})";

// The profile text holds coins in hundredths: 16 coins read "[coin 1600]", and one more makes
// "[coin 1700]", while PlayerData::Get("coin") gives the plain 16 or 17.
class Session : public SignIn {
protected:
    /// A placed learner whose profile, with its 16 coins, is on the server.
    void beginPlaying(int lesson = 5) {
        // The second learner gives the start screen a choice, and must exist before the sign-in
        // that fetches the list. A failed ASSERT in this helper leaves only the helper, so the
        // scenario itself would run on.
        begin({.lesson = lesson});
        run->store().addLearner(kEmail, {.name = "Tom"});
        ASSERT_TRUE(signIn());
        run->watch(8);
        ASSERT_THAT(storedProfile(), HasSubstr("[coin 1600]"));
    }
    // The balance and the report are separate calls: the first shows up in the stored profile, the
    // second in coinEvents(). Both are needed for a scenario that compares the two.
    void earnCoin() {
        PuxMain::AddCoin(1);
        Duvazuz::SendReport(QZevent::EVENT_EARNEDCOINS, "1");
    }
    // Leaves one unsent coin on the device and the game freshly restarted, with nobody signed in.
    // The server stays stopped, so the caller must either tap a line, which answers from the store
    // by itself, or call startServer().
    void earnCoinOffline() {
        run->stopServer();
        restartGame();
        ASSERT_TRUE(signIn());
        ASSERT_FALSE(Duvazuz::isOnline);
        earnCoin();
        restartGame();
    }
    long coinEvents() {
        const auto events = run->events();
        return std::count_if(events.begin(), events.end(),
                             [](const auto& event) { return event.type == "PUX_EARNED_COINS"; });
    }
};

TEST_F(Session, OfflineOnlyTheLastLearnerPlaysAndTheWorkGoesUpLater) {
    beginPlaying();
    run->stopServer();
    restartGame();
    EXPECT_TRUE(see("You can login and use the last pux."));
    run->shot("offline");
    // Held in an optional so that capturing can end before the next capture begins further down.
    std::optional<test::LogCapture> logged(std::in_place);
    submit("wrong");
    EXPECT_TRUE(see("Login failed!"));
    EXPECT_THAT(logged->infos, Contains("savedlogine.txt has no login data for this sign-in"));
    logged.reset();
    // The password is right this time, so the learners are shown, but Tom was not the last to play
    // here: his card is crossed out and has no start button.
    submit();
    tap("Tom");
    EXPECT_TRUE(child().picture("ui/card_wrong"));
    EXPECT_FALSE(child().button("start"));
    run->shot("barred");
    ASSERT_TRUE(signIn());
    EXPECT_TRUE(see("DISCONNECTED"));
    earnCoin();

    logged.emplace();
    restartGame();
    // The run's server is still stopped. The tapped line carries its own account service on the
    // same store, so to the game the connection is back.
    TappedLine& line = tapLine();
    EXPECT_TRUE(see("Synchronizing with server."));
    run->watch(1.5f);
    run->shot("upload");
    ASSERT_TRUE(signIn());
    EXPECT_THAT(logged->infos, IsSupersetOf({"Sending EVENT_POST_OFFLINE_DATA...", "offlineDataSyncing cleared"}));
    logged.reset();
    // sentTo() returns copies, so this list stays as it is while the game goes on sending.
    const auto uploads = line.sentTo("upload-offline-data");
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_THAT(uploads[0].request.body, EndsWith(R"("isAvatarDataChanged":1})"));
    EXPECT_THAT(uploads[0].request.headers, Contains(Pair("Qzofflinesync", "1")));
    EXPECT_THAT(storedProfile(), HasSubstr("[coin 1700]"));
    // The coin was reported offline and sent up later, and must still count once, not once for
    // each attempt.
    EXPECT_EQ(coinEvents(), 1);
}

TEST_F(Session, OfflineWorkOutlastsRefusedUploadsAndASiblingsTurn) {
    beginPlaying();
    earnCoinOffline();
    // The refusal stays in force to the end of the scenario. The coin that finally arrives must
    // therefore have travelled by other requests than the offline upload.
    tapLine().answer("upload-offline-data", kRefusal);
    Run::learnerName = "Tom";
    ASSERT_TRUE(signIn());
    run->watch(8);
    // Tom has his own 16 coins and lesson 0. A 17 or a lesson 5 here would mean that the sibling's
    // offline work had leaked into his session.
    EXPECT_EQ(PlayerData::Get("coin").toInt(), 16);
    EXPECT_EQ(PuxMain::GetLesson(), 0);

    Duvazuz::SendNormalLogOut(false);
    Run::learnerName = "Sam";
    ASSERT_TRUE(run->watchUntil([] { return scene::name() == "StartScreen"; }));
    ASSERT_TRUE(signIn());
    run->watch(8);
    EXPECT_THAT(storedProfile(), HasSubstr("[coin 1700]"));
    EXPECT_EQ(coinEvents(), 1);
}

TEST_F(Session, AnUploadThatIsCancelledAsksAloudWhetherToThrowThePlayAway) {
    beginPlaying();
    earnCoinOffline();
    // A held request never finishes, so the synchronizing screen stays up long enough to be
    // cancelled. Other requests are still answered, which the later sign-in needs.
    tapLine().holdBack = "upload-offline-data";
    ASSERT_TRUE(see("Synchronizing with server."));
    tap("cancel");
    ASSERT_TRUE(see("Are you sure?\nWhat was played without a connection will be lost."));
    EXPECT_TRUE(run->watchUntil([&] { return std::ranges::count(run->clips(), "sfx/discard_offline_play") > 0; }, 20))
        << "the question is said as well as shown";
    tap("yes");
    EXPECT_FALSE(server::offlineDataExists());
    ASSERT_TRUE(signIn());
    // Throwing the play away goes back to the 16 coins on the server; the seventeenth, earned
    // offline, is gone.
    EXPECT_THAT(storedProfile(), HasSubstr("[coin 1600]"));
    EXPECT_THAT(run->report().heard, Not(Contains(HasSubstr("never said"))));
}

TEST_F(Session, AStaleDevicesOfflineWorkDoesNotReplaceNewerWorkFromAnother) {
    beginPlaying();
    earnCoinOffline();
    run->quitGame();
    // This device keeps its offline work to itself while another plays online on the same copy.
    const auto folder = files::dataFolder();
    std::map<std::string, std::string> thisDevice;
    for (const std::string& name : {server::kSavedBlobFile, server::kEventsFile, server::kReferenceBlobFile})
        thisDevice[name] = files::read(folder / name).value();
    // Without its events, and with the reference copy in place of the saved one, the folder looks
    // like that of a device with no offline work. The swap is made while no game runs.
    server::deleteFile(server::kEventsFile);
    files::write(folder / server::kSavedBlobFile, thisDevice[server::kReferenceBlobFile]);
    run->startServer();
    restartGame();
    ASSERT_TRUE(signIn());
    for (int coin = 0; coin < 3; ++coin) earnCoin();
    run->watch(8);
    ASSERT_THAT(storedProfile(), HasSubstr("[coin 1900]"));

    run->quitGame();
    // The first device returns with 17 coins over a reference of 16, while the server has moved on
    // to 19.
    for (const auto& [name, bytes] : thisDevice) files::write(folder / name, bytes);
    restartGame();
    TappedLine& line = tapLine();
    ASSERT_TRUE(signIn());
    ASSERT_EQ(line.sentTo("upload-offline-data").size(), 1);
    // The reference copy goes up along with the work, which shows from which state the offline
    // play started.
    EXPECT_THAT(line.sentTo("upload-offline-data")[0].request.body, HasSubstr("refAvatarData"));
    EXPECT_EQ(PlayerData::Get("coin").toInt(), 19);
    run->watch(8);
    EXPECT_THAT(storedProfile(), HasSubstr("[coin 1900]"));
    // Three coins were earned online and one offline. The stale profile loses to the newer one, so
    // the balance stays 19, but the offline event is still recorded: 3 + 1 = 4.
    EXPECT_EQ(coinEvents(), 4);
}

TEST_F(Session, AnExpiredSessionIsRenewedWithoutDisturbingTheGame) {
    beginPlaying();
    const int visit = scene::visit();
    TappedLine& line = tapLine(); // a server that has never heard of our token
    earnCoin();
    run->watch(30);
    // The first request is turned down with status 27. One new login must follow, after which the
    // coin and its event arrive once, with the scene never reopened.
    EXPECT_THAT(line.sent.at(0).reply, HasSubstr(R"("status":27)"));
    EXPECT_EQ(line.sentTo("/login").size(), 1);
    EXPECT_THAT(storedProfile(), HasSubstr("[coin 1700]"));
    EXPECT_EQ(coinEvents(), 1);
    EXPECT_EQ(scene::visit(), visit);
}

TEST_F(Session, AnOfflineSessionGoesOnlineWhenTheServerReturns) {
    beginPlaying();
    run->stopServer();
    restartGame();
    ASSERT_TRUE(signIn());
    const int visit = scene::visit();
    earnCoin();
    run->startServer();
    // Nothing restarts or signs in here: the game has to notice by itself, within these 90
    // seconds, that the server is back.
    run->watch(90);
    EXPECT_TRUE(Duvazuz::isOnline);
    EXPECT_THAT(storedProfile(), HasSubstr("[coin 1700]"));
    EXPECT_EQ(scene::visit(), visit);
}

TEST_F(Session, ARefusedPasswordDoesNotOpenTheOfflineCopy) {
    beginPlaying();
    // The game still submits the old password, the one with which the device's copy was made. A
    // server that answers with a refusal must not be treated like one that is out of reach.
    run->store().setPassword(kEmail, "changed");
    restartGame();
    submit();
    EXPECT_TRUE(see("Login failed!\nPassword is invalid"));
    // Waits the full five seconds, since a start button could also turn up late.
    EXPECT_FALSE(run->watchUntil([&] { return child().button("start").has_value(); }, 5));
}

TEST_F(Session, AFailedOrHostileFetchLeavesTheCopiesAlone) {
    beginPlaying();
    restartGame();
    TappedLine& line = tapLine();
    const std::string saved = server::readBlobFile(server::kSavedBlobFile).value().blob;
    // A blob that is damaged on its way is not among these: the device's own copy stands in for it.
    std::optional<test::LogCapture> logged(std::in_place);
    // In turn: a refusal with no profile, a profile that is a number instead of text, and a
    // well-packed blob whose content is no usable profile.
    for (const std::string& reply : {std::string(R"({"status":1,"messageCode":"0","avatarData":""})"),
                                     std::string(R"({"status":0,"messageCode":"0","avatarData":5})"),
                                     R"({"status":0,"avatarData":")" + wire::packBlob("[[version 1]]") + R"("})"}) {
        line.answer("get-avatar-data", reply);
        submit();
        tap("start");
        EXPECT_TRUE(see("Login failed!")) << reply;
    }
    EXPECT_THAT(logged->errors, Contains(EndsWith("Avatar Data Error")));
    logged.reset();
    // This replaces the forged profile reply, as a line holds one forgery at a time. Decoded, the
    // token contains a line break, which an HTTP header value cannot hold.
    line.answer("/login", R"({"status":0,"token":"a\r\nX: 1","childAccounts":[{"avatarId":1,"puxName":"Sam"}]})");
    submit();
    EXPECT_TRUE(see("Invalid Token"));
    // Compared with the copy read before the first bad reply: none of them may change the file,
    // nor cause a save to the server.
    EXPECT_EQ(server::readBlobFile(server::kSavedBlobFile).value().blob, saved);
    EXPECT_TRUE(line.sentTo("set-avatar-data").empty());
}

/// One digit of the stream changed so that it still inflates, and only the coins differ.
std::string withCoinsGarbled(const std::string& blob) {
    const std::string text = wire::Inflate(blob).value();
    // The tag "[coin " is six characters long, so this points at the first digit of 1600.
    const std::size_t coins = text.find("[coin 1600]") + 6;
    for (std::size_t at = 16; at < blob.size(); ++at) {
        for (const char digit : std::string_view("0123456789abcdef")) {
            std::string changed = blob;
            changed[at] = digit;
            const auto garbled = wire::Inflate(changed);
            // Trying a digit that is already there changes nothing and is rejected because the
            // coins still read 1600. Equal length and equal text on both sides leave the four coin
            // digits as the only difference, so damage like this cannot be noticed by inflating
            // alone.
            if (garbled && garbled->size() == text.size() && garbled->compare(coins, 4, "1600") != 0 &&
                garbled->substr(0, coins) == text.substr(0, coins) &&
                garbled->substr(coins + 4) == text.substr(coins + 4))
                return changed;
        }
    }
    ADD_FAILURE() << "no digit changes only the coins";
    return blob;
}

TEST_F(Session, ADamagedProfileIsNeverTakenNorSavedBackAsWhole) {
    beginPlaying();
    const std::string good = run->store().blob(run->learnerId()), damaged = withCoinsGarbled(good);
    const auto damageOnServer = [&] {
        accounts::Database(files::dataFolder() / "accounts.db")
            .run("UPDATE profiles SET blob = ? WHERE learner = ?", damaged, run->learnerId());
    };

    // The server's copy, garbled or cut: the device's stands in for it, and mends it.
    for (const std::string& reply : {damaged, std::string("00ff")}) {
        restartGame();
        tapLine().answer("get-avatar-data", R"({"status":0,"avatarData":")" + reply + R"("})");
        ASSERT_TRUE(signIn()) << reply;
        EXPECT_EQ(PlayerData::Get("coin").toInt(), 16);
    }
    // Drops the tapped line, so that the game talks to the run's own server again and meets the
    // blob damaged in its database.
    http::setClient(nullptr);
    restartGame();
    damageOnServer();
    ASSERT_TRUE(signIn());
    EXPECT_EQ(PlayerData::Get("coin").toInt(), 16);
    run->watch(8);
    // The game has saved the device's whole copy back over the damaged one.
    EXPECT_TRUE(wire::isIntactBlob(run->store().blob(run->learnerId())));
    EXPECT_THAT(storedProfile(), HasSubstr("[coin 1600]"));

    // The offline copy: the reference copy stands in for it.
    run->stopServer();
    run->quitGame();
    server::writeBlobFile(server::kSavedBlobFile, {run->learnerId(), withCoinsGarbled(good), "1"});
    restartGame();
    ASSERT_TRUE(signIn());
    EXPECT_FALSE(Duvazuz::isOnline);
    EXPECT_EQ(PlayerData::Get("coin").toInt(), 16);

    // No whole copy anywhere: refused, and nothing is saved over it.
    run->startServer();
    run->quitGame();
    server::DeleteOfflineData();
    damageOnServer();
    restartGame();
    submit();
    tap("start");
    EXPECT_TRUE(see("Login failed!"));
    run->watch(8);
    // The stored bytes must be exactly the damaged ones: a refused sign-in may not write an empty
    // or fresh profile in their place.
    EXPECT_EQ(run->store().blob(run->learnerId()), damaged);
}

TEST_F(Session, AnOldSaveIsNotResentOverANewerOneAndGarbageCannotHoldUpALogout) {
    begin({.lesson = 5});
    // Tapped before the sign-in, so this line's service issues the token itself and no renewal
    // adds requests to the counts below.
    TappedLine& line = tapLine();
    ASSERT_TRUE(signIn());
    run->watch(8);
    line.sent.clear();
    line.answer("set-avatar-data", kRefusal);
    earnCoin();
    Duvazuz::SaveAssetNow();
    ASSERT_TRUE(run->watchUntil([&] { return !line.sentTo("set-avatar-data").empty(); }));
    line.forge = nullptr;
    earnCoin();
    Duvazuz::SaveAssetNow();
    run->watch(45);
    // One is the refused save with 17 coins, the other the save with 18. A third would be the old
    // save sent again.
    EXPECT_EQ(line.sentTo("set-avatar-data").size(), 2); // and none while nothing changes
    EXPECT_THAT(storedProfile(), HasSubstr("[coin 1800]"));

    line.sent.clear();
    // Every path contains a slash, so all requests now get this reply. The logout tries the save
    // three times, then gives up and also lifts the pause.
    line.answer("/", "{not JSON");
    earnCoin();
    Common::togglePause();
    Duvazuz::SendNormalLogOut(true);
    EXPECT_TRUE(run->watchUntil([] { return scene::name() == "StartScreen"; }, 20));
    EXPECT_EQ(line.sentTo("set-avatar-data").size(), 3);
    EXPECT_FALSE(Common::IsPaused());
}

TEST_F(Session, AServerMessageEndsTheSessionAndStaysOnTheScreen) {
    beginPlaying();
    tapLine().answer("set-avatar-data", R"({"status":8,"messageCode":"5","messageDescription":"Closed for lunch"})");
    earnCoin();
    ASSERT_TRUE(seeButton("login"));
    EXPECT_TRUE(child().text("Closed for lunch"));
    EXPECT_FALSE(Duvazuz::loginOK);
}

TEST_F(Session, AServerMessageWithTheProfileStartsNobody) {
    beginPlaying();
    restartGame();
    // The status reports success, yet the message alone must stop the start, and the empty profile
    // must not replace the saved lesson 5.
    tapLine().answer("get-avatar-data", R"({"status":0,"avatarData":"","userMessage":"Closed for lunch"})");
    submit();
    tap("start");
    EXPECT_TRUE(see("Closed for lunch"));
    EXPECT_FALSE(Duvazuz::loginOK);
    EXPECT_THAT(wire::Inflate(server::readBlobFile(server::kSavedBlobFile).value().blob),
                Optional(HasSubstr("[lessonLevel 5]")));
}

TEST_F(Session, ALogoutReachesASlowServerAndShowsTheLearnersDespiteAnEarlierHiccup) {
    begin({.lesson = 5});
    TappedLine& line = tapLine();
    ASSERT_TRUE(signIn());
    run->watch(8);
    // An empty reply counts as no response. It is the earlier hiccup, and the game gets time to
    // recover before the logout.
    line.answer("set-avatar-data", "");
    earnCoin();
    ASSERT_TRUE(run->watchUntil([] { return text::contains(Duvazuz::lastError, "No response"); }));
    line.forge = nullptr;
    run->watch(8);

    Duvazuz::SendNormalLogOut(false);
    ASSERT_TRUE(run->watchUntil([] { return !Duvazuz::loginOK; }));
    ASSERT_THAT(line.sent.back().request.body, HasSubstr("PUX_LOGOUT"));
    const std::weak_ptr<http::Transfer> logout = line.sent.back().transfer;
    // The line had marked the reply as finished; taking that back makes the server look slow. The
    // learners must appear meanwhile, and the game must keep its hold on the transfer, since
    // letting go would cancel the logout.
    logout.lock()->done = false;
    EXPECT_TRUE(seeButton("start"));
    EXPECT_FALSE(logout.expired());
}

TEST_F(Session, OnlyMoreThanAMinuteInTheBackgroundSignsOut) {
    beginPlaying();
    // The two stays lie on either side of 60 seconds. The short one comes first because it leaves
    // the learner signed in for the long one.
    for (const auto& [seconds, staysSignedIn] : {std::pair(55, true), std::pair(65, false)}) {
        const test::LogCapture logged;
        DevicePrefs::setInt("ApplicationPause", 1);
        engine::setApplicationPaused(true);
        run->watch(seconds);
        DevicePrefs::setInt("ApplicationPause", 0);
        engine::setApplicationPaused(false);
        run->watch(12);
        EXPECT_EQ(Duvazuz::loginOK, staysSignedIn) << seconds;
        EXPECT_EQ(std::ranges::count(logged.infos, "SendNormalLogOut()"), staysSignedIn ? 0 : 1) << seconds;
        EXPECT_THAT(logged.infos, Contains("Saving asset here...")) << seconds;
    }
}

TEST_F(Session, ATeachersLessonIsTakenUpOnce) {
    beginPlaying();
    run->store().setLesson(run->learnerId(), 12);
    restartGame();
    ASSERT_TRUE(signIn());
    EXPECT_TRUE(see("LESSON 12"));
    EXPECT_THAT(server::readSavedLogin().value().reply, HasSubstr(R"("changedLesson":0)"));
    // The mode saved here is the witness: if the next sign-in applied the teacher's lesson again,
    // this choice would be at risk.
    PuxMain::SaveLessonMode(12, Curriculum::eSentenceBuilding);
    run->watch(8);
    restartGame();
    ASSERT_TRUE(signIn());
    EXPECT_EQ(PuxMain::GetLesson(), 12);
    EXPECT_EQ(PuxMain::GetModeI(), Curriculum::eSentenceBuilding);
}

TEST_F(Session, ATeachersLessonHoldsAlreadyAtTheFirstSignIn) {
    begin();
    // Set before the learner has ever signed in, so there is no earlier profile on the device to
    // compare with.
    run->store().setLesson(run->learnerId(), 12);
    ASSERT_TRUE(signIn());
    EXPECT_EQ(firstScene, "ActivityBoard");
    EXPECT_EQ(PuxMain::GetLesson(), 12);
    run->watch(25);
    restartGame();
    ASSERT_TRUE(signIn());
    EXPECT_EQ(firstScene, "ActivityBoard");
    EXPECT_EQ(PuxMain::GetLesson(), 12);
}

TEST_F(Session, LessonsAdvanceUntilTheLastEndsPlay) {
    beginPlaying(67);
    for (const int next : {68, 69}) {
        Duvazuz::ChangeLessonLearned();
        // Reads the scene the game wanted and puts the empty one in its place, so the lesson's
        // film never opens.
        EXPECT_EQ(std::exchange(LoaderSceneFlags::mTargetScene, "Quiet"), "movie_lesson_intro");
        EXPECT_EQ(std::tuple(PuxMain::GetLesson(), Curriculum::bookHalf, PuxMain::GetModeI()), std::tuple(next, 2, 6));
    }
    // Lesson 69 is the last. The profile then stores 70, which is how a later sign-in knows that
    // play is over.
    Duvazuz::ChangeLessonLearned();
    ASSERT_TRUE(see("Lessons over 69"));
    run->shot("finished");
    EXPECT_THAT(storedProfile(), HasSubstr("[lessonLevel 70]"));
    tap("ok");
    submit();
    tap("start");
    EXPECT_TRUE(see("Lessons over 69"));
    tap("ok");
    EXPECT_TRUE(seeButton("Tom"));
}

TEST_F(Session, IdlenessPausesAndThenSignsOut) {
    beginPlaying();
    // A touch starts the idle time afresh. There is no pause after 295 seconds but one by 305, and
    // the sign-out falls between 595 and 605.
    child().tap({320, 480});
    const test::LogCapture logged;
    run->watch(295);
    EXPECT_FALSE(Common::IsPaused());
    run->watch(10);
    EXPECT_TRUE(Common::IsPaused());
    EXPECT_EQ(std::ranges::count(logged.infos, "AFK -> PAUSE"), 1);
    PuxMain::SaveLessonMode(5, Curriculum::eSentenceBuilding); // or the run would call it a stall
    run->watch(290);
    EXPECT_TRUE(Duvazuz::loginOK);
    EXPECT_TRUE(run->watchUntil([] { return scene::name() == "StartScreen"; }, 10));
    const auto events = run->store().events(run->learnerId());
    EXPECT_THAT(events,
                IsSupersetOf({Field(&accounts::Event::type, "PUX_ONLINE"), Field(&accounts::Event::type, "PUX_IDLE"),
                              Field(&accounts::Event::type, "PUX_LOGOUT")}));
}

TEST_F(Session, TheBackKeyPausesAGameAndResumesIt) {
    beginPlaying();
    for (const bool paused : {true, false}) {
        child().pressKey(blorvy::Key::Back);
        run->watch(0.1f);
        EXPECT_EQ(Common::IsPaused(), paused);
    }
    // The word is spoken on pausing only; a count of 2 would mean that resuming said it too.
    EXPECT_EQ(std::count(run->clips().begin(), run->clips().end(), "sfx/coach/coachwords/cwords_pause"), 1);
}

TEST_F(Session, EventsAndRecordingsReachTheServer) {
    beginPlaying();
    PuxMain::SaveLessonMode(5, Curriculum::eWordBuilding);
    Curriculum::bookHalf = 2;
    PuxMain::Module = "blimpgame";
    Duvazuz::SendReport(QZevent::EVENT_GOTCONTENT, "don't know", "1", "o");
    Duvazuz::SendReport(QZevent::EVENT_SPENTCOINS, "25", "42");
    const std::string strangers = "99_lesson5_q1", own = std::to_string(run->learnerId()) + "_lesson5_q2";
    // The stranger's recording goes first, so it must not hold up the learner's own behind it. The
    // own one is stored without the learner's number in front.
    for (const std::string& name : {strangers, own}) {
        Duvazuz::storeRecording(name, "RIFF");
        Duvazuz::UploadFile(name);
    }
    run->watch(10);

    std::vector<std::string> details;
    for (const auto& event : run->events()) details.push_back(event.details);
    // Content is made fit for a key: "don't know" becomes DON-T_KNOW, and the phoneme is
    // capitalised. The 2 in MODE_B2 follows the book half set above.
    EXPECT_THAT(details,
                IsSupersetOf({R"({"mode":{"level":"LEVEL_3","lesson":"LESSON_5","mode":"LESSON_5_MODE_B2"},)"
                              R"("contentAttempt":{"content":"LESSON_5_MODE_B2_CONTENT_DON-T_KNOW","success":"1"},)"
                              R"("module":"MODULE_MODULE_blimpgame","phoneme":"O"})",
                              R"({"shop":1,"item":"ITEM_42","coins":25})"}));
    EXPECT_EQ(run->store().recording(run->learnerId(), "lesson5_q2"), "RIFF");
}

} // namespace
} // namespace blorvy::autoplay
