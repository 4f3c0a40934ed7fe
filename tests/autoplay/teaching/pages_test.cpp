/*
 * Plays the teaching pages, which a separate browser process shows inside the game, and checks
 * that each ends, is reported and hands control back. Most tests open a plain stage, start pages
 * by id and play until a shared working flag falls; what was said and watched is then compared.
 * Others look at the browser from outside, through the process table, to see when it starts and
 * ends, what it loads and how it is scheduled. The rest cover story videos, full-screen movies and
 * pages that have no driver.
 */
#include "autoplay/teaching/stage.h"
#include "buckets/bucket_data.h"
#include "coach/subtitle.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/full_screen.h"
#include "engine/text.h"
#include "engine/web_view.h"
#include "profile/pux_main.h"
#include "teaching/level_names.h"
#include "teaching/movies.h"
#include "teaching/story_video.h"
#include "teaching/web/html_movie_player.h"
#include "teaching/web/page_driver.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <set>
#include <thread>

namespace blorvy::autoplay {
namespace {

using namespace testing;

// Falls when the whole list of pages has ended, not after each page, and also when the web process
// is lost.
bool pagesAreOver() {
    return !Teaching::working;
}

// Works on a copy, so the run's own record of clips stays whole for later checks. The order of the
// clips is kept.
std::vector<std::string> clipsWith(Run& run, const std::string& part) {
    std::vector<std::string> found = run.clips();
    std::erase_if(found, [&](const std::string& path) { return !text::contains(path, part); });
    return found;
}

// Finds a process by its parent and the beginning of its name. A stat line such as "812
// (blorvy-web) S 640" gives the id, the name in brackets, the state and the parent's id. Matching
// only the beginning matters because Linux cuts names to 15 characters, so "WebKitNetworkProcess"
// is listed as "WebKitNetworkPr". Entries without a readable stat file yield no fields and are
// passed over.
std::optional<int> childOf(int parent, const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto fields = text::words(files::read(entry.path() / "stat").value_or(""));
        if (fields.size() > 3 && fields[1].starts_with("(" + name) && text::toInt(fields[3]) == parent)
            return text::toInt(fields[0]);
    }
    return {};
}

/// The one that this program's own browser has started.
std::optional<int> webProcess() {
    const auto browser = childOf(getpid(), "blorvy-web");
    return browser ? childOf(*browser, "WebKitWebProc") : std::nullopt;
}

TEST(Pages, TheLessonIntroPlaysItsTwoSegmentsThroughAPause) {
    autoplay::Run run(withPictures({.lesson = 32, .scene = "movie_lesson_intro"}));
    ASSERT_TRUE(run.enterScene());
    // Entering the scene must not start a web process yet.
    EXPECT_FALSE(webProcess());
    ASSERT_TRUE(run.playUntil([&] { return run.child().lastHeard("page_listen"); }, 200));

    run.child().pressKey(Key::Back);
    run.watch(0.5f);
    // Counted half a second after the key, so that a clip begun at that moment is not taken for
    // one played during the pause. Ten seconds later the number must be the same.
    const size_t clips = run.clips().size();
    run.watch(10);
    EXPECT_FALSE(run.child().picture(WebView::kPictureName));
    EXPECT_EQ(run.clips().size(), clips);

    ASSERT_TRUE(run.child().tapButton("play"));
    run.watch(0.5f);
    ASSERT_TRUE(run.playUntilScene("ActivityBoard"));
    // Matches a report that names the page and marks it as completed, with or without a space
    // after the colon.
    const auto seen = [](const char* id) { return AllOf(HasSubstr(id), ContainsRegex(R"(Completed": ?"1")")); };
    EXPECT_THAT(watched(run), ElementsAre(seen("11_bd/teaching^sh^noskip"), seen("11_bd/interactive^sh^noskip")));
    // The second goes on from the first's explanation of /sh/, rather than give it again.
    EXPECT_EQ(clipsWith(run, "page_listen").size(), 1u);
    // The board opens no page: after a while the browser is ended, and its memory given back.
    EXPECT_TRUE(childOf(getpid(), "blorvy-web"));
    run.watch(35);
    EXPECT_FALSE(childOf(getpid(), "blorvy-web"));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

/// A display of the test's own, which it fills itself: one shared by many games at once, as ./check's is by its tests,
/// admits no more connections while it is busy.
class FullDisplay {
public:
    FullDisplay() {
        int number[2];
        if (pipe(number) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server gets the pipe's writing end as descriptor 3, the one that "-displayfd 3"
        // names. It then picks a free display by itself and writes the number there, so tests
        // running side by side do not compete for one.
        posix_spawn_file_actions_adddup2(&actions, number[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // Kept as it is when its last client goes, rather than started afresh under the next one to connect.
        const char* arguments[] = {"Xvfb",     "-displayfd", "3", "-nolisten",  "tcp",
                                   "-noreset", "-screen",    "0", "640x480x24", nullptr};
        if (posix_spawnp(&mServer, "Xvfb", &actions, nullptr, const_cast<char**>(arguments), environ) != 0)
            throw std::runtime_error("no Xvfb");
        posix_spawn_file_actions_destroy(&actions);
        // Without this the pipe would keep a writer in this process, and the read below would wait
        // for ever if the server ended before writing its number.
        close(number[1]);
        char read[16] = {};
        // Kept open for as long as the server runs, which may write its number again and ends if it cannot.
        mNumber = number[0];
        if (::read(mNumber, read, sizeof read - 1) <= 0) throw std::runtime_error("Xvfb did not start");
        mUsual = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        // The number arrives with a line break, which is cut off: "99" and a line break become
        // ":99". This must be set before the connections are opened, since they take the display
        // from the environment.
        setenv("DISPLAY", (":" + std::string(read, std::strcspn(read, "\n"))).c_str(), 1);

        mX11 = dlopen("libX11.so.6", RTLD_NOW);
        // Given null, XOpenDisplay uses DISPLAY, and it returns null once the server admits no
        // more clients. That refusal ends the loop and leaves the display full.
        const auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(mX11, "XOpenDisplay"));
        while (void* connection = open(nullptr)) mHeld.push_back(connection);
    }
    FullDisplay(const FullDisplay&) = delete;
    // The connections are closed while the server still runs, because Xlib by default ends the
    // whole program when it loses its server. Waiting for the child afterwards removes it from the
    // process table.
    ~FullDisplay() {
        release();
        setenv("DISPLAY", mUsual.c_str(), 1);
        kill(mServer, SIGTERM);
        waitpid(mServer, nullptr, 0);
        close(mNumber);
    }

    size_t held() const { return mHeld.size(); }
    void release() {
        const auto close = reinterpret_cast<int (*)(void*)>(dlsym(mX11, "XCloseDisplay"));
        // The list is emptied before anything is closed, so the call from the destructor finds
        // nothing left after a test has already released the connections.
        for (void* connection : std::exchange(mHeld, {})) close(connection);
    }

private:
    pid_t mServer = 0;
    int mNumber = -1;
    std::string mUsual;
    void* mX11 = nullptr;
    std::vector<void*> mHeld;
};

TEST(Pages, ABrowserWaitsUntilAFullDisplayAdmitsIt) {
    FullDisplay display;
    // Makes sure that the display took a fair number of clients before refusing, and did not
    // simply fail to answer.
    ASSERT_GT(display.held(), 100u);
    autoplay::Run run(withPictures({.lesson = 32, .scene = "movie_lesson_intro"}));
    ASSERT_TRUE(run.enterScene());
    // Frees the display from another thread, in real time, while this one is busy playing and the
    // browser is trying to connect.
    std::thread releasing([&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        display.release();
    });
    EXPECT_TRUE(run.playUntil([&] { return run.child().lastHeard("page_listen"); }, 200));
    // Must come before the display goes out of scope, as the thread uses it, and a thread that is
    // destroyed unjoined ends the program. For that reason the check above is an EXPECT, which
    // does not leave the test.
    releasing.join();
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Pages, ARightAnswerIsNotEchoedAfterTheQuestionHasJustSaidIt) {
    // "Tap the one that says /ae/", and the child taps it: "That's right!", not "/ae/" once more.
    autoplay::Run run(withPictures({.lesson = 3, .scene = "movie_trans_from_phoneme"}));
    ASSERT_TRUE(run.play());
    const std::vector<std::string>& clips = run.clips();
    int questions = 0;
    // Stops one short of the end, so that the clip after a question, the sound it asks for, always
    // exists.
    for (auto asked = clips.begin(); asked + 1 < clips.end(); ++asked) {
        if (!text::contains(*asked, "page_find")) continue;
        ++questions;
        const auto cue = asked + 1;
        const auto praised =
            std::find_if(cue, clips.end(), [](const std::string& clip) { return text::contains(clip, "praise"); });
        // Counts the sound between the question and the next praise. In "page_find", "ae",
        // "praise" it is said once, by the question, and the count is 0; a second "ae" before the
        // praise would make it 1.
        EXPECT_EQ(std::count(cue + 1, praised, *cue), 0) << *asked << " " << *cue << " is said twice";
    }
    // Without enough questions the loop would pass with nothing checked.
    EXPECT_GE(questions, 3);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Pages, AKoreanLearnerReadsTheTeachingInKorean) {
    autoplay::Run run({.scene = "Teaching", .language = "ko"});
    std::set<std::string> captions;
    // Captions come and go, so they are collected after each step; the set keeps one copy of each.
    run.afterStep = [&](double) { captions.insert(Subtitle::GetLines()); };
    ASSERT_TRUE(run.play());
    // The rule that the page explains, and the words between a pair, are captioned in Korean.
    const auto isHangul = [](const std::string& lines) {
        // Looks at the first byte of three-byte UTF-8 characters. Hangul syllables begin with 0xEA
        // to 0xED, so a caption with U+AC00, stored as EA B0 80, matches, while Latin letters and
        // the common Chinese characters, which begin with 0xE4 to 0xE9, do not.
        return std::ranges::any_of(lines, [](char byte) { return (byte & 0xF0) == 0xE0 && (byte & 0x0F) >= 0xA; });
    };
    EXPECT_TRUE(std::ranges::any_of(captions, isHangul));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Pages, EveryTeachingIdEnds) {
    autoplay::Run run({.lesson = 5, .scene = "ActivityBoard", .accuracy = 0.8f});
    openStage(run);
    BucketData::init();
    // Gathers the entries from three places: the lessons' own lists, the games in the buckets and
    // the level names. The same page may come from several of them.
    Teaching::Names entries;
    for (const auto& [number, lesson] : DataSet::DataSets)
        entries.insert(entries.end(), lesson.TeachingLessons.begin(), lesson.TeachingLessons.end());
    for (const auto& [id, bucket] : BucketData::Buckets)
        for (const BucketGameObject& game : bucket.games) entries.push_back(game.moviePath());
    // Keeps what stands before ">"; a name without that sign is taken whole.
    for (const std::string& option : LevelNames::names()) entries.push_back(option.substr(0, option.find('>')));

    std::set<std::string> played;
    for (const std::string& id : Teaching::GetMovieNames(entries)) {
        // Plays each page once. Ids that differ only in "^" and "_" count as the same, so
        // "11_bd/teaching^sh" and "11_bd/teaching_sh" are played a single time.
        if (!played.insert(text::replace(id, "^", "_")).second) continue;
        const size_t heard = run.child().heard().size();
        startPages({id});
        ASSERT_TRUE(run.playUntil(pagesAreOver, 150)) << id;
        EXPECT_GT(run.child().heard().size(), heard + 10) << id;
        // A child who only watches pages makes no progress, which the run would take for a stall.
        PuxMain::SetBucketDataSet(static_cast<int>(played.size()));
    }
    // Guards against sources that come back nearly empty, with which the loop would pass almost
    // unused.
    EXPECT_GT(played.size(), 290u);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Pages, AKilledWebProcessOrAnUnknownIdReleasesTheCallerUnreported) {
    autoplay::Run run({.lesson = 5, .scene = "ActivityBoard"});
    openStage(run);
    startPages({"11_bd/teaching^ch"});
    // The page must be speaking before the kill, so that there is a web process and it is in the
    // middle of its work.
    ASSERT_TRUE(run.playUntil([&] { return run.child().lastHeard("page_listen"); }, 60));
    ASSERT_TRUE(webProcess());
    kill(*webProcess(), SIGKILL);
    // Nobody is left to say that the page has ended, so the game must notice the loss itself, and
    // do so within ten seconds.
    ASSERT_TRUE(run.playUntil(pagesAreOver, 10));

    // The first id names no page, and its quote and bracket would close a string and a call if
    // they were read as script. It must be reported as missing, and the page after it must still
    // play and be the only one watched.
    startPages({"99_nothing/teaching\");//", "13_cvee/interactive"});
    ASSERT_TRUE(run.playUntil(pagesAreOver, 150));
    EXPECT_THAT(watched(run), ElementsAre(HasSubstr("13_cvee/interactive")));
    EXPECT_THAT(run.report().errors, Contains(HasSubstr("failed: Error: there is no segments/99_nothing")));
    EXPECT_THAT(run.report().errors, Contains(HasSubstr("The lesson page")).Times(2));
}

TEST(Pages, TheBrowsersProcessesLoadNeitherTheGraphicsDriverNorVoicesRunScriptsWithoutCompilingThemAndYieldToTheGame) {
    autoplay::Run run({.lesson = 5, .scene = "ActivityBoard"});
    openStage(run);
    startPages({"11_bd/teaching^ch"});
    ASSERT_TRUE(run.playUntil([&] { return run.child().lastHeard("page_listen"); }, 60));
    const auto browser = childOf(getpid(), "blorvy-web");
    ASSERT_TRUE(browser && webProcess());
    const auto network = childOf(*browser, "WebKitNetwork");
    ASSERT_TRUE(network);
    // Pages are painted by the processor; the web engine links a speech synthesizer and its voices, which pages never
    // use.
    for (const int process : {*browser, *network, *webProcess()}) {
        const std::string maps = files::read(fmt::format("/proc/{}/maps", process)).value_or("");
        const std::string name = files::read(fmt::format("/proc/{}/comm", process)).value_or("");
        EXPECT_FALSE(text::contains(maps, "_dri.so")) << name << " has loaded the graphics driver";
        EXPECT_FALSE(text::contains(maps, "/libflite")) << name << " has loaded the speech voices";
        // Behind the game, so that a page that loads or spins on a lock does not take the cores that its frames wait
        // for.
        for (const auto& task : std::filesystem::directory_iterator(fmt::format("/proc/{}/task", process))) {
            // On Linux each thread has its own niceness and policy, and both calls accept a
            // thread's id, so every thread is looked at rather than the process as a whole.
            const int id = text::toInt(task.path().filename().string()).value();
            // getpriority may return -1 as a proper niceness, so only errno tells a failure, and
            // it has to be cleared beforehand.
            errno = 0;
            const int niceness = getpriority(PRIO_PROCESS, id), policy = sched_getscheduler(id);
            if (errno != 0) continue; // the thread has ended meanwhile
            const std::string thread = text::trim(files::read(task.path() / "comm").value_or(""));
            // A game that is itself as far behind as any process may be leaves no place behind it.
            const int game = getpriority(PRIO_PROCESS, 0);
            // A higher niceness means a lower claim on the processor, and 19 is the highest there
            // is. With the game at 0, a thread at 1 passes and one at 0 does not.
            EXPECT_TRUE(niceness > game || niceness == 19) << name << "'s thread " << thread << " is not behind";
            // Linux may add the reset-on-fork flag to the policy it returns, so the flag is masked
            // out before the comparison.
            EXPECT_THAT(policy & ~SCHED_RESET_ON_FORK, AnyOf(SCHED_OTHER, SCHED_BATCH, SCHED_IDLE))
                << name << "'s thread " << thread << " is real-time";
        }
    }
    // Holds the variables the process was started with, parted by null characters, so a whole
    // entry can be compared.
    const auto environment = files::read(fmt::format("/proc/{}/environ", *webProcess())).value_or("");
    EXPECT_TRUE(std::ranges::count(text::split(environment, '\0'), "JSC_useJIT=0")) << "scripts are compiled";
    EXPECT_TRUE(run.playUntil(pagesAreOver, 150));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Pages, AStoryVideoReadsItsHalfAndCanBePlayedAgain) {
    autoplay::Run run(withPictures({.lesson = 5, .scene = "ActivityBoard", .shotEvery = 3}));
    Node& dvd = openStage(run).node();
    // With 2 as the part, the clips heard are the story's 1 and then 6 to 9, without 2 to 5.
    startPages({Teaching::GetStoryName()}, 2);
    ASSERT_TRUE(run.playUntil(pagesAreOver, 100));
    const std::string clip = "viru/dip/words/dt_dip_";
    EXPECT_THAT(clipsWith(run, "viru/"), ElementsAre(clip + "1", clip + "6", clip + "7", clip + "8", clip + "9"));
    run.watch(0.1f);
    EXPECT_FALSE(run.child().picture(WebView::kPictureName));

    dvd.add<playMP4>().mMovieName = "abclower";
    // The player is still switched off at this point, so the click must start nothing. Once the
    // flag is set, the same click plays the movie.
    dvd.send("GetClicked", 0);
    EXPECT_FALSE(Teaching::working) << "the first video has switched the player off";
    RewardRoomFlags::playMovieEnabled = true;
    dvd.send("GetClicked", 0);
    ASSERT_TRUE(run.playUntil(pagesAreOver, 150));
    EXPECT_THAT(clipsWith(run, "viru/abclower"), SizeIs(27));
    EXPECT_EQ(scene::name(), "stage");
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Pages, TheSceneStandsStillForAFullScreenMovie) {
    autoplay::Run run(withPictures({.lesson = 5, .scene = "ActivityBoard", .language = "es"}));
    bool timerFired = false;
    // A timer in the scene's own time, which shows whether the scene moves while a movie covers
    // it.
    openStage(run).after(1, [&] { timerFired = true; });
    AB::PlayMovieSafe("no_such_movie.mp4");
    // A movie that does not exist must not take the screen, or nothing would ever give it back.
    EXPECT_FALSE(fullScreen::isTaken());

    AB::PlayMovieSafe("08_cvce_teaching_a.mp4");
    // Asked for while the first is still playing, so it has to wait its turn. Unlike the first, it
    // can be ended by a tap.
    AB::PlayMovieSafe("gift.mp4", true);
    run.watch(2);
    run.child().tap({320, 480});
    ASSERT_TRUE(run.watchUntil([&] { return run.child().lastHeard("viru/gift"); }));
    EXPECT_THAT(run.clips(), Contains("sfx_es/page_done")) << "a tap does not end the first";
    // Well over a second has passed by now, so the timer would have fired had the scene gone on.
    EXPECT_FALSE(timerFired);
    run.watch(6);
    run.child().tap({320, 480});
    // Slightly more than the timer's one second, counted from the tap that ends the second movie.
    run.watch(1.2f);
    EXPECT_TRUE(timerFired);
    EXPECT_EQ(Time::scale(), 1);
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Pages, ABucketsPageEndsItsGame) {
    autoplay::Run run(withPictures({.lesson = 5, .scene = "Teaching", .accuracy = 0.5f}));
    ASSERT_TRUE(run.play());
    EXPECT_THAT(watched(run), ElementsAre(HasSubstr("39_antonyms/interactive^noskip")));
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

TEST(Pages, ThoseWithoutADriverLoadAndStayOnTheLocalServer) {
    autoplay::Run run(withPictures({.lesson = 5, .scene = "ActivityBoard"}));
    openStage(run);
    using Player = HtmlMoviePlayer;
    // The four ways to open a page without a driver, brought to one form so that the same checks
    // run on each. The "&" in the first one's text shows that such a sign does not keep the page
    // from loading.
    const std::function<void(Player::MyDelegate)> pages[] = {
        [](auto loaded) { Player::PlayHtml("11_bd/teaching^th", "a&b", loaded); },
        [](auto loaded) { Player::PlayOutlineHtml(true, 40, 0, loaded); },
        [](auto loaded) { Player::PlayShowtimeHtml(12, "wave", loaded); },
        [](auto loaded) { Player::PlayPicturewalkHtml(12, loaded); }};
    for (const auto& play : pages) {
        bool loaded = false;
        play([&] { loaded = true; });
        ASSERT_TRUE(run.watchUntil([&] { return loaded; }, 1));
        // Tries to send the page to another address. The button found below belongs to the page
        // that was opened, so finding it shows that the page stayed where it was.
        Player::SendCommand("location = 'http://127.0.0.1:9/elsewhere';");
        run.watch(1);
        Player::SendCommand("");
        run.watch(0.1f);
        run.shot("page");
        EXPECT_TRUE(run.child().button("page:next"));
        // Ends this page before the next pass opens another in its place.
        Player::DestroyrHtml();
        run.watch(0.1f);
    }
    EXPECT_THAT(run.report().faults(), IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
