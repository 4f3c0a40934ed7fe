#include "autoplay/startup/sign_in_fixture.h"
#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/display.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "startup/login.h"
#include "support/folders.h"
#include "support/log_capture.h"
#include "wire/crc32.h"
#include "wire/encoding.h"

#include <nlohmann/json.hpp>

#include <set>

namespace blorvy::autoplay {
namespace {

using namespace testing;

/// Everything in the data folder, and what the log says from now on.
class Traces {
public:
    Traces() {
        mUsualSink = log::setSink([this](log::Level level, std::string_view line) {
            mLog += line;
            mUsualSink(level, line);
        });
    }
    ~Traces() { log::setSink(mUsualSink); }

    bool hold(const std::string& secret) const {
        for (const auto& file : std::filesystem::recursive_directory_iterator(files::dataFolder()))
            if (file.is_regular_file() && !text::contains(file.path().string(), "accounts.db") &&
                text::contains(files::read(file.path()).value_or(""), secret))
                return true;
        return text::contains(mLog, secret);
    }

private:
    std::string mLog;
    log::Sink mUsualSink;
};

TEST_F(SignIn, ANewLearnerGetsAProfileAndTheIntro) {
    begin();
    TappedLine& line = tapLine();
    ASSERT_TRUE(signIn());
    run->watch(6);
    EXPECT_EQ(firstScene, "movie_gameintro");
    EXPECT_THAT(storedProfile(), AllOf(HasSubstr("[coin 1600]"), HasSubstr("[lessonLevel 0]"), HasSubstr("[sex 2]")));
    EXPECT_THAT(run->clips(), IsSupersetOf({"sfx/login_intro", "sfx/puxselection_intro", "sfx/startbutton_intro"}));
    EXPECT_TRUE(std::filesystem::exists(files::dataFolder() / "public/about-this-folder.txt"));

    std::erase_if(line.sent, [](const auto& sent) { return sent.path.ends_with("checkversion"); });
    ASSERT_GE(line.sent.size(), 4);
    EXPECT_THAT(line.sent[0].request.body,
                StartsWith(R"(json={"email":"parent@example.org","password":")" + wire::md5Hex(kPassword) +
                           R"(","content":"DORerirur1_1.5.312","deviceid":)"));
    EXPECT_THAT(line.sent[1].request.body, HasSubstr(R"("eventTypeToken":"PUX_LOGIN","deviceid":)"));
    EXPECT_EQ(line.sent[2].path, "/api/registration/get-avatar-data");
    const std::string cookie = "sessions=" + std::string(wire::firstToken(line.sent[0].reply).value());
    EXPECT_THAT(line.sent[2].request.headers,
                ElementsAre(Pair("User-Agent", "vez1.DORerirur1_1.5.312"), Pair("Build-Version", "DORerirur1_1.5.312"),
                            Pair("Cookie", cookie), Pair("Qzchecksum", wire::checksumHeader(line.sent[2].request.body)),
                            Pair("Content-Type", "application/x-www-form-urlencoded")));
    EXPECT_EQ(line.sent[3].path, "/api/registration/set-avatar-data");
    EXPECT_THAT(line.sent[3].request.headers, Not(Contains(testing::Key("Qzchecksum"))));
}

// The answers come at once: what is left is the game's own waiting, which a pump of the requests every half second
// made a second for each request, and two and a half for Start.
TEST_F(SignIn, LogInAndTheLearnersStartGoOnWithinHalfASecondOfTheTap) {
    begin();
    tapLine();
    long tapped = 0; // the step of the last gesture, the release of the tap
    run->afterStep = [&](double) {
        if (child().isBusy()) tapped = Time::stepCount() + 1;
    };
    const auto secondsSinceTap = [&] { return static_cast<float>(Time::stepCount() - tapped) * Time::kStep; };
    ASSERT_TRUE(seeButton("login"));
    run->watch(3); // as a parent types: until then the network is left to settle after the start, and nothing is sent
    typeSignIn(child(), kEmail, kPassword);
    ASSERT_TRUE(run->watchUntil([&] { return !child().isBusy() && child().button("start").has_value(); }, 20));
    EXPECT_LE(secondsSinceTap(), 0.5f) << "from Log in to the learner choice";
    ASSERT_TRUE(child().tapButton("start"));
    ASSERT_TRUE(run->watchUntil([&] { return !child().isBusy() && !firstScene.empty(); }, 20));
    EXPECT_LE(secondsSinceTap(), 0.5f) << "from Start to the loading of the first scene";
}

// With answers that come at once, what is left is the game's own: each request of the sign-in and of the learner's
// Start leaves in the step that led to it, the tap's or the one that read the answer before it. A request went out
// only at the next step, and an answer was read a step after it was seen, two steps more for each.
TEST_F(SignIn, EachRequestOfTheSignInAndTheLearnersStartLeavesInTheStepThatLedToIt) {
    begin();
    TappedLine& line = tapLine();
    ASSERT_TRUE(seeButton("login"));
    run->watch(3); // until the network has settled after the start
    long released = 0, choiceShown = 0, opened = 0;
    run->afterStep = [&](double) {
        if (input::released()) released = Time::stepCount();
        if (!choiceShown && child().button("start")) choiceShown = Time::stepCount();
        if (!opened && !firstScene.empty()) opened = Time::stepCount();
    };
    typeSignIn(child(), kEmail, kPassword);
    ASSERT_TRUE(run->watchUntil([&] { return !child().isBusy() && choiceShown > 0; }, 20));
    const long loggedIn = released;
    ASSERT_TRUE(child().tapButton("start"));
    ASSERT_TRUE(run->watchUntil([&] { return !child().isBusy() && opened > 0; }, 20));
    run->afterStep = nullptr;
    const auto sentAt = [&](std::string_view path) {
        const auto sent = line.sentTo(path);
        return sent.empty() ? -1 : sent.front().step;
    };
    const struct {
        const char* what;
        long step, ledFrom, steps;
    } links[] = {
        {"the sign-in, from Log in's tap", sentAt("registration/login"), loggedIn, 0},
        {"the learner choice, from the sign-in", choiceShown, sentAt("registration/login"), 1},
        {"the learner's start, from Start's tap", sentAt("logevent"), released, 0},
        {"the learner's data, from the start", sentAt("get-avatar-data"), sentAt("logevent"), 1},
        {"the first scene, from the learner's data", opened, sentAt("get-avatar-data"), 1},
    };
    for (const auto& link : links) EXPECT_EQ(link.step - link.ledFrom, link.steps) << link.what;
}

// Each hop of the children on the sign-in board, and of the chosen learner, has the window drawn: while the sign-in's
// request was on its way on a busy computer, that took half of the processor time that the answer had.
TEST_F(SignIn, TheChildrenStandWhileTheSignInAndTheLearnersStartWaitForTheirAnswers) {
    begin();
    TappedLine& line = tapLine();
    const auto pictures = [] {
        std::vector<Rect> places;
        for (const gui::Item& item : gui::recordedFrame().items)
            if (item.texture) places.push_back(item.screenRect());
        return places;
    };
    const auto stands = [&] {
        run->watch(0.1f); // from the step after the one that showed the wait
        const auto first = pictures();
        bool stood = true;
        for (int look = 0; look < 10; ++look) {
            run->watch(0.1f);
            stood = stood && pictures() == first;
        }
        return stood;
    };
    ASSERT_TRUE(seeButton("login"));
    run->watch(3); // until the network has settled after the start
    line.holdBack = "registration/login";
    typeSignIn(child(), kEmail, kPassword);
    ASSERT_TRUE(see("Please wait..."));
    EXPECT_TRUE(stands()) << "the sign-in";

    line.holdBack.clear();
    restartGame();
    submit();
    ASSERT_TRUE(seeButton("start"));
    line.holdBack = "logevent";
    child().tapButton("start");
    ASSERT_TRUE(see("Please wait..."));
    EXPECT_TRUE(stands()) << "the learner's start";
}

// The chosen learner hops and Start glows while the screen waits for a tap: drawn at every step, that took more than
// half of a core without a graphics card, where a hop drawn fifteen times a second looks the same to a child.
TEST_F(SignIn, TheLearnerChoiceDrawsItsHopAtAFewPlacesAFifteenthOfASecondApart) {
    begin();
    submit();
    ASSERT_TRUE(seeButton("start"));
    Display display(Display::Kind::OffScreen);
    run->watch(2);
    int drawn = 0;
    std::set<float> heights; // of the learner's picture, as drawn
    run->afterStep = [&](double) {
        if (!display.drawChanges()) return;
        ++drawn;
        for (const gui::Item& item : gui::recordedFrame().items)
            if (item.texture && text::contains(item.texture->name(), "startup/girl")) heights.insert(item.rect.y);
    };
    run->watch(2);
    run->afterStep = nullptr;
    EXPECT_LE(drawn, 2 * 15 + 2);
    EXPECT_GE(heights.size(), 8u) << "the hop";
}

TEST_F(SignIn, AWrongPasswordIsExplainedAndARememberedOneIsKeptSecret) {
    begin();
    {
        const Traces traces;
        tap("login");
        EXPECT_TRUE(see("Please type in your\npassword!"));
        submit("wrong");
        EXPECT_TRUE(see("Login failed!\nPassword is invalid"));
        run->shot("refused");
        tap("Remember me");
        submit(kPassword, "Parent@Example.org");
        ASSERT_TRUE(seeButton("start"));
        restartGame();
        EXPECT_TRUE(see("Parent@Example.org"));
        tap("login");
        EXPECT_TRUE(seeButton("start"));
        for (const std::string& secret : {kPassword, wire::md5Hex(kPassword)}) EXPECT_FALSE(traces.hold(secret));
    }
}

TEST_F(SignIn, ATeacherPicksAClassAndScrollsToALearnerWhoseLanguageTheScreenTakes) {
    begin();
    for (const char* name : {"Zoe", "ana", "Ben Ito", "Ben Oak", "Cleo", "Dev", "Maximiliano", "Fay", "Gus", "Hana"})
        run->store().addLearner(kEmail, {.name = name,
                                         .gender = text::contains("Zoe ana Cleo Fay Hana", name) ? "F" : "M",
                                         .language = name[0] == 'Z' ? "es-MX" : "en-US",
                                         .className = "Bees"});
    submit();
    ASSERT_TRUE(seeButton("No class"));
    run->shot("classes");
    tap("Bees");
    ASSERT_TRUE(see("Ben\nOak"));
    run->shot("class");
    EXPECT_LT(child().button("ana")->x, child().button("Ben")->x);
    EXPECT_FALSE(child().button("Zoe") || child().button("Sam"));
    child().drag({{320, 600}, {320, 500}}, 0.3f);
    run->watch(0.5f);
    if (child().tapButton("down")) run->watch(3);
    tap("Zoe");
    EXPECT_TRUE(see("¡Elige tu pux!"));
    run->shot("spanish");
    EXPECT_EQ(run->clips().back(), "sfx_es/startbutton_intro");
    tap("start");
    ASSERT_TRUE(run->watchUntil([] { return Duvazuz::loginOK; }));
    EXPECT_EQ(PuxMain::GetPuxName(), "Zoe");
}

// A grown-up who signs in while the welcome is said hears it out before the learners' screen speaks.
TEST_F(SignIn, TheScreenLetsItsOwnOpeningLinesEnd) {
    begin();
    submit();
    ASSERT_TRUE(run->watchUntil([&] { return child().lastHeard("puxselection_intro"); }, 30));
    const Heard *welcome = child().lastHeard("login_intro"), *choose = child().lastHeard("puxselection_intro");
    ASSERT_TRUE(welcome);
    EXPECT_GT(choose->start, welcome->end - 0.05);
}

// A new device speaks the computer's language; after a sign-in, the last learner's, whatever the computer's.
TEST_F(SignIn, BeforeSignInTheScreenSpeaksAsItDidToTheLastLearner) {
    begin({.language = "es"}); // on a computer set to Spanish
    EXPECT_TRUE(see("Si tienes una cuenta de BlorvyPuxes"));
    ASSERT_TRUE(signIn());
    EXPECT_THAT(run->clips(), Contains("sfx_es/login_intro"));
    // The game is quit, and a new start of it on a computer now set to English knows no language but what the
    // device kept.
    run->quitGame();
    LocaleSettings::LANGUAGE = "en";
    setenv("LC_ALL", "C.UTF-8", 1);
    const size_t heard = run->clips().size();
    restartGame();
    const auto greeted = [&] {
        return std::any_of(run->clips().begin() + heard, run->clips().end(),
                           [](const std::string& clip) { return clip.ends_with("login_intro"); });
    };
    ASSERT_TRUE(run->watchUntil(greeted, 20));
    EXPECT_THAT(std::vector(run->clips().begin() + heard, run->clips().end()), Contains("sfx_es/login_intro"));
    EXPECT_THAT(run->report().shown, IsEmpty());
}

// Korean is English speech with Korean captions before sign-in as after it, on a new device and on the next start.
TEST_F(SignIn, BeforeSignInALearnerOfKoreanReadsTheCaptionsInKorean) {
    begin({.language = "ko"}); // on a computer set to Korean
    EXPECT_TRUE(see("- 블로비 퍽스에 온 걸 환영해요!"));
    ASSERT_TRUE(signIn());
    run->quitGame();
    LocaleSettings::LANGUAGE = "en";
    LocaleSettings::showSubtitles = false;
    setenv("LC_ALL", "C.UTF-8", 1);
    restartGame();
    EXPECT_TRUE(see("- 블로비 퍽스에 온 걸 환영해요!"));
    EXPECT_TRUE(see("If you have a BlorvyPuxes account"));
    EXPECT_THAT(run->report().shown, IsEmpty());
    EXPECT_THAT(run->report().heard, IsEmpty());
}

// The learners' screen takes the language of the learner it has chosen: no frame of it is left in the one before.
TEST_F(SignIn, TheLearnersScreenIsInTheLanguageOfItsLearnerFromItsFirstFrame) {
    begin({.language = "es"});
    ASSERT_TRUE(signIn());
    EXPECT_THAT(run->clips(), Contains("sfx_es/puxselection_intro"));
    EXPECT_THAT(run->report().shown, IsEmpty());
}

TEST_F(SignIn, BeforeSignInTheConnectionShowsAtTheTopOfTheScreen) {
    test::TemporaryFolder pictures;
    begin({.shots = pictures.path().string()});
    ASSERT_TRUE(seeButton("login"));
    // Dark pixels of the centred mark, and of the word beside it, where the sky would show without them.
    const auto darkPixels = [&](float left, float width) {
        const std::optional<Image> screen = run->picture();
        if (!screen) return -1;
        const float scale = screen->width / kScreenWidth;
        int dark = 0;
        for (int y = int(3 * scale); y < int(19 * scale); ++y)
            for (int x = int(left * scale); x < int((left + width) * scale); ++x)
                if (const Pixel pixel = screen->at(x, y); pixel.r + pixel.g + pixel.b < 450) ++dark;
        return int(dark / (scale * scale));
    };
    constexpr float kMark = kScreenWidth / 2 - 8, kWord = kScreenWidth / 2 + 11;
    run->watch(1);
    EXPECT_GT(darkPixels(kMark, 16), 20);
    EXPECT_EQ(darkPixels(kWord, 120), 0);

    // The connection is lost, and the probes that the game sends to see whether it is back find it lost.
    run->stopServer();
    Common::internetCheckResult = false;
    run->watch(1);
    EXPECT_GT(darkPixels(kWord, 120), 100);
    run->startServer();
    Common::internetCheckResult = true;
}

TEST_F(SignIn, AServerOutOfReachIsToldByItsCauseAndTheNextTryReachesItAgain) {
    begin();
    TappedLine& line = tapLine();
    const std::pair<http::Failure, std::string> causes[] = {
        {http::Failure::NoAnswer, "No response from the server."},
        {http::Failure::Untrusted, "This computer does not trust the server's certificate."},
        {http::Failure::OtherName, "The server's certificate is made out to another name."},
    };
    // The sign-in finds the line cut, or the probe found it so before.
    for (const bool probed : {false, true}) {
        for (const auto& [failure, cause] : causes) {
            SCOPED_TRACE(cause + (probed ? " at the probe" : " at the sign-in"));
            line.cut = failure;
            Common::internetCheckResult = !probed;
            submit();
            EXPECT_TRUE(see("Login failed!\n" + cause));
        }
    }
    run->shot("certificate-for-another-name");
    line.cut = http::Failure::None;
    submit();
    EXPECT_TRUE(seeButton("start"));
    EXPECT_TRUE(Common::internetCheckResult);
}

TEST_F(SignIn, AnAccountWithoutChildrenIsToldSo) {
    begin();
    run->store().addAccount("alone@example.org", kPassword);
    submit(kPassword, "alone@example.org");
    ASSERT_TRUE(see("There is no childaccount"));
    run->shot("no-children");
    EXPECT_TRUE(run->watchUntil([&] { return std::ranges::count(run->clips(), "sfx/no_child_account") > 0; }, 20))
        << "the notice is said as well as shown";
    tap("ok");
    EXPECT_TRUE(signIn());
    EXPECT_THAT(run->report().heard, Not(Contains(HasSubstr("never said"))));
}

TEST_F(SignIn, ASchoolSignOnWithAnAgreementKeepsItsPassSecret) {
    begin();
    const Traces traces;
    TappedLine& line = tapLine();
    line.forge = [](const std::string& path) -> std::optional<std::string> {
        if (path == "/terms") return "Be kind to your pux.";
        if (!path.ends_with("/login")) return R"({"status":0,"messageCode":"0","avatarData":""})";
        return R"({"status":0,"messageCode":"0","token":"t","accountId":"1","eulaurl":"http%3A%2F%2Flocalhost%2Fterms",)"
               R"("childAccounts":[{"avatarId":"41","puxName":"Kim"}]})";
    };
    ASSERT_TRUE(startup::receiveSchoolSignOn("cleverlogin=pass-4711"));
    ASSERT_TRUE(see("Be kind to your pux."));
    run->shot("agreement");
    EXPECT_THAT(line.sentTo("/login").at(0).request.body, HasSubstr(R"("cleverlogin":"pass-4711")"));
    std::optional<test::LogCapture> logged(std::in_place);
    tap("accept");
    EXPECT_THAT(logged->infos, IsSupersetOf({"Accept!", "State = puxselect"}));
    logged.reset();
    tap("start");
    ASSERT_TRUE(run->watchUntil([] { return Duvazuz::loginOK; }));
    EXPECT_EQ(line.sentTo("accept-eula").at(0).request.body, R"(json={"avatarId":"41","accepted":"1"})");
    run->watch(5);

    // Without a connection the child's name opens the last session.
    http::setClient(nullptr);
    run->stopServer();
    restartGame();
    ASSERT_TRUE(see("Enter your pux's name"));
    tap("name");
    child().type("kimi");
    tap("login");
    EXPECT_TRUE(see("Wrong Pux name"));
    run->shot("school-offline");
    tap("name");
    child().pressKey(blorvy::Key::Backspace);
    child().pressKey(blorvy::Key::Enter);
    tap("start");
    EXPECT_TRUE(run->watchUntil([] { return Duvazuz::loginOK; }));
    EXPECT_FALSE(traces.hold("pass-4711"));
}

TEST_F(SignIn, TheFirstSceneFollowsWhereTheLearnerLeftOff) {
    begin({.lesson = 5});
    ASSERT_TRUE(signIn());
    struct Case {
        int introState;
        const char *key, *value, *scene;
        bool backToSchool = false, endOfYear = false;
    };
    const Case cases[] = {{10, "drilldown", "", "movie_select_dog"},
                          {20, "drilldown", "", "assessment"},
                          {30, "drilldown", "2", "ActivityBoard"},
                          {30, "drilldown", "0", "assessment", true},
                          {30, "eoystartlevel", "4", "assessment", false, true},
                          {30, "curanimscene", "movie_lesson_intro", "movie_lesson_intro"},
                          {30, "curanimscene", "no_such_film", "ActivityBoard"},
                          {30, "curanimscene", "movie_trans_sublesson", "ActivityBoard"}};
    for (const Case& each : cases) {
        Prefs::SetInt("introstate", each.introState);
        Prefs::SetString(each.key, each.value);
        SessionHooks::loadSceneOnLogin();
        EXPECT_EQ(std::tuple(firstScene, PoolFlags::IsBtS, PoolFlags::IsEoY),
                  std::tuple(each.scene, each.backToSchool, each.endOfYear))
            << each.key << " " << each.value;
        Prefs::SetString(each.key, "");
        PoolFlags::IsBtS = PoolFlags::IsEoY = false;
    }
}

/// A learner past the intro who has earned a, b and c, answered right three times each.
void earnLettersPastTheIntro() {
    Prefs::SetInt("introstate", 30);
    Curriculum::Start();
    for (const char* letter : {"a", "b", "c"})
        for (int answer = 0; answer < 3; ++answer) Curriculum::The->Increase(letter);
}

// Earned letters always carry the reward flag of word building with them; the award must still come back to a learner
// who left before it was over, or the letters could never be painted.
TEST_F(SignIn, AnAwardCutShortComesBackAtTheNextSignIn) {
    begin({.lesson = 2});
    ASSERT_TRUE(signIn());
    earnLettersPastTheIntro();
    Curriculum::The->Store();
    SessionHooks::loadSceneOnLogin();
    EXPECT_EQ(firstScene, "movie_award");

    Curriculum::The->SetRewarded();
    Curriculum::The->Store();
    SessionHooks::loadSceneOnLogin();
    EXPECT_EQ(firstScene, "ActivityBoard");
}

// Painting takes a letter's trophy away until the reward room gives it back; a learner who left before the room did
// must come back to it, or the letters can never be done.
TEST_F(SignIn, PaintedLettersWhoseTrophyWasCutShortLeadBackToTheRewardRoom) {
    begin({.lesson = 2});
    ASSERT_TRUE(signIn());
    earnLettersPastTheIntro();
    Curriculum::The->SetRewarded();
    for (const char* letter : {"a", "b"}) Curriculum::The->SetPainted(letter);
    Curriculum::The->Store();
    SessionHooks::loadSceneOnLogin();
    EXPECT_EQ(firstScene, "ActivityBoard") << "c is still to be painted";

    Curriculum::The->SetPainted("c");
    Curriculum::The->Store();
    SessionHooks::loadSceneOnLogin();
    EXPECT_EQ(firstScene, "Rewardroom");

    Curriculum::The->SetTrophied("lowercase");
    Curriculum::The->Store();
    SessionHooks::loadSceneOnLogin();
    EXPECT_EQ(firstScene, "ActivityBoard");
}

// The film of the whole alphabet comes once the last letters' checks are over: one who left in the middle of one
// goes on with it, capital letters or small. The capitals' level check is followed by that of the small letters.
class CheckOfLetters : public SignIn, public WithParamInterface<int> {};

TEST_P(CheckOfLetters, LeftInTheMiddleGoesOnWithTheCheck) {
    const int lesson = GetParam();
    begin({.lesson = lesson});
    ASSERT_TRUE(signIn());
    Prefs::SetInt("introstate", 30);
    PuxMain::SaveLessonMode(lesson, lesson);
    struct Case {
        bool levelChecked, preLevelChecked;
        const char* scene;
    };
    const char* afterTheCheck = lesson == 1 ? "ActivityBoard" : "movie_trans_from_lowercase_2";
    const Case cases[] = {
        {false, false, "ActivityBoard"}, {true, false, afterTheCheck}, {true, true, "movie_trans_from_lowercase_2"}};
    for (const Case& each : cases) {
        auto letters = Curriculum::GetAllCurriculumData(lesson, lesson);
        ASSERT_EQ(letters.size(), 26u);
        for (size_t at = 0; at < letters.size(); ++at) {
            CurriculumData& letter = letters[at];
            letter.SetPainted(true);
            letter.SetWorkBook(true);
            letter.SetLessonTest(true);
            letter.SetGameShow(true);
            letter.SetLevelTest(at < 24 || each.levelChecked);
            letter.SetPreLevelTest(at < 24 || each.preLevelChecked);
            letter.SetTransition(at < 24);
            letter.Save(PuxMain::GetMode(lesson));
        }
        Curriculum::Start();
        ASSERT_EQ(Curriculum::GetSublesson(), 8);
        ASSERT_EQ(Curriculum::GetSublessonModes().substr(0, 2), lesson == 1 ? "YZ" : "yz");
        SessionHooks::loadSceneOnLogin();
        EXPECT_EQ(firstScene, each.scene) << each.levelChecked << each.preLevelChecked;
    }
}

INSTANTIATE_TEST_SUITE_P(SignIn, CheckOfLetters, Values(1, 2));

} // namespace
} // namespace blorvy::autoplay
