/*
 * Runs the game in one process, beside an account server of its own, and plays it through a
 * simulated child. The Session constructor puts up the hooks, the account and the server before it
 * starts the game, because each builds on what came before. runUntil then makes the steps itself:
 * it asks a player, moves the hands, waits for the outside work, steps and looks at the outcome.
 * runAlong follows a loop that the caller owns in much the same way. Clips and log lines arrive
 * through callbacks meanwhile and feed the same report, and an entry in its stalls ends either
 * loop.
 */
#include "autoplay/frame/run.h"

#include "accounts/account_server.h"
#include "app/game.h"
#include "autoplay/frame/learner_setup.h"
#include "autoplay/frame/listening.h"
#include "autoplay/frame/own_language.h"
#include "autoplay/frame/transcript.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/microphone.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "profile/pux_main.h"
#include "server/content_loader.h"
#include "server/events.h"
#include "server/session.h"
#include "support/folders.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <ctime>
#include <set>
#include <thread>

namespace blorvy::autoplay {
namespace {

using Clock = std::chrono::steady_clock;

// Measured in Time::real(). Both a new progress mark and a new scene start the count again, and
// watchProgress triples the limit for two long scenes.
constexpr double kStallSeconds = 600;
// Catches a run that wanders from scene to scene: each new scene resets the clock of
// kStallSeconds, so that limit alone would not stop it.
constexpr int kMostScenesWithoutProgress = 60;
const std::string kLoader = "LoaderScene";

/// Adds to `seconds` the processor time that this thread spends while it lives.
class ThreadClock {
public:
    // The clock keeps a reference and adds to it in its destructor, so `seconds` must outlive it.
    explicit ThreadClock(double& seconds) : mSeconds(seconds), mStart(now()) {}
    ThreadClock(const ThreadClock&) = delete;
    ~ThreadClock() { mSeconds += now() - mStart; }

private:
    // Processor time of this thread alone: sleeping and the work of other threads do not count.
    static double now() {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    }
    double& mSeconds;
    double mStart;
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Hears the child: a hum with a few harmonics while it speaks, and a quiet room otherwise.
class ChildMicrophone final : public microphone::Device {
public:
    explicit ChildMicrophone(const Child& child) : mChild(child) {}

    bool isPresent() override { return true; }
    bool open() override { return true; }
    void close() override {}
    bool read(AudioClip::Samples& samples) override {
        // Each call adds a sixtieth of a second of sound.
        for (int i = 0; i < microphone::kRate / 60; ++i) {
            // The phase follows from the samples already there, so the wave runs on smoothly from
            // call to call. Wrapping it each second keeps the float small and leaves no jump, as
            // 250 whole waves fit into a second.
            const float phase = 2 * kPi * 250 * (samples.size() % microphone::kRate) / microphone::kRate;
            const float voice = std::sin(phase) + 0.5f * std::sin(2 * phase) + 0.3f * std::sin(3 * phase);
            // The three harmonics add up to less than 1.8, so the loudest sample stays below 16200
            // and fits in 16 bits.
            samples.push_back(static_cast<std::int16_t>(voice * (mChild.isSpeaking() ? 9000 : 20)));
        }
        return true;
    }

private:
    const Child& mChild;
};

/// The words of a question over the dimmed screen, with its answers to tap; "" while there is none.
std::string questionOnScreen(const gui::Frame& frame) {
    const auto offers = [&](std::string_view name) {
        return std::ranges::any_of(
            frame.buttons, [&](const gui::ButtonItem& button) { return button.name == name && !button.covered; });
    };
    // An answer under something else cannot be tapped, so it does not count. A lone "yes" is no
    // question, but a lone "ok" is.
    if (!(offers("yes") && offers("no")) && !offers("ok")) return "";
    static const Color kVeil = Color::hex(0x1B1738, 0.7f);
    const auto veil = std::ranges::find_if(frame.items, [](const gui::Item& item) {
        return item.color == kVeil && item.screenRect().width >= kScreenWidth;
    });
    // The question's words are the first after the veil: captions and labels in front of it come and go.
    const auto words = std::find_if(veil, frame.items.end(), [](const gui::Item& item) { return !item.text.empty(); });
    return veil == frame.items.end() ? "" : words == frame.items.end() ? "(a question)" : words->text;
}

Options completed(Options options) {
    const auto* entry = Plays::find(options.scene);
    if (!entry) return options;
    // Must come before the lesson is filled in, as it asks whether the caller gave one. With an
    // entry of lesson 13 and mode 7, no lesson and no mode become 13 and 7, and lesson 20 alone
    // also gets mode 7, but lesson 2 alone keeps mode 0.
    if (options.mode == 0 && (options.lesson == 0 || options.lesson > 2)) options.mode = entry->mode;
    if (options.lesson == 0) options.lesson = entry->lesson;
    if (options.language.empty()) options.language = entry->language;
    return options;
}

} // namespace

class Run::Session {
public:
    explicit Session(Options given)
        : options(completed(std::move(given))), child(options.accuracy, options.seed), mTranscript(options.transcript) {
        // The flag is set before anything else can fail, so a second Session in the process is
        // refused even if the first one threw.
        static bool used = false;
        if (std::exchange(used, true))
            throw std::runtime_error("One run to a process: use ctest, or --gtest_filter with a single scenario.");
        if (!assets::findText("boot"))
            throw std::runtime_error("There is no baked content. Build the target \"content\".");
        // Writing to a connection that the other side has closed then returns an error instead of
        // ending the process.
        std::signal(SIGPIPE, SIG_IGN);
        // Set before the game starts, so that it finds the learner's language as the computer's
        // own. Any other language leaves the environment as it is.
        if (options.language == "es" || options.language == "ko")
            setenv("LC_ALL", options.language == "es" ? "es_MX.UTF-8" : "ko_KR.UTF-8", 1);
        // Must precede openAccount, which opens the store in this folder.
        files::setDataFolder(options.data.empty() ? mFreshData.emplace().path() : std::filesystem::path(options.data));
        // Without a folder for shots there is no display, and shot() and picture() then have
        // nothing to do.
        if (!options.shots.empty()) {
            std::filesystem::create_directories(options.shots);
            mDisplay.emplace(Display::Kind::OffScreen);
            mDisplay->holdKeptVerdicts();
        }
        // Comes first of these, so that errors and clips from the start of the game are already
        // caught.
        listen();
        openAccount();
        startServer();
        Random::seed(options.seed);
        if (options.microphone) microphone::setDevice(std::make_unique<ChildMicrophone>(child));
        startGame();
        if (!options.scene.empty() && !scene::exists(options.scene)) {
            const std::string known = text::join(scene::names(), ", ");
            // The destructor does not run when a constructor throws, so the callbacks that hold
            // `this` have to be taken down here.
            stop();
            throw std::runtime_error(fmt::format("There is no scene \"{}\". The scenes are: {}", options.scene, known));
        }
    }

    ~Session() { stop(); }

    void startServer() {
        server.emplace(*store, accounts::ServerOptions{.port = mPort});
        // The port is kept, so a server that is stopped and started again asks for the same one,
        // and the address given to the running game still holds.
        mPort = server->port();
        // With a server named in the options the game talks to that one, though the local one runs
        // as well.
        mUrl = options.server.empty() ? server->url() : options.server;
    }

    void quitGame() { mGame.reset(); }

    void startGame() {
        // The old game is gone before its successor is built, so two never stand side by side.
        mGame.reset();
        // The game's clocks start again, and the time of day goes on.
        const double start = std::max(std::floor(Time::wallClock()), mLastWallClock + 1);
        // The time of day must not run backwards over a restart. If the last step was at 1000.7
        // and the clock still says so, the new game starts at 1001.7, not at the rounded 1000.
        Time::setWallClock([start] { return start + Time::real(); });
        mGame.emplace(mUrl);
        listening.restart();
        // Time::real() begins again with the game. An old value of 900 would put the next stall
        // off until 1500 seconds.
        mLastProgress = 0;
        // Connected again for a game that was quit before its first sign-in, since the learner has
        // yet to be prepared or taken to the scene.
        if (!mPrepared || !mSceneOpened) prepareAtSignIn();
        // Wraps whatever the hook holds by now, the one from prepareAtSignIn included, so the
        // check runs after the learner has been led on.
        SessionHooks::loadSceneOnLogin.connect([this, usualWay = SessionHooks::loadSceneOnLogin] {
            usualWay();
            checkNothingWasLost();
        });
    }

    // Returns true once `done` holds, and false when the time is up or a stall is on record.
    // `done` is asked first, so a condition met by the very last step still counts.
    bool runUntil(const Condition& done, float maxSeconds, bool withPlayers,
                  const std::function<void(double)>& afterStep) {
        // The limit is counted in steps, 60 to a second, so 2 seconds are 120 steps however long
        // the machine takes over them.
        const long lastStep = report.steps + static_cast<long>(maxSeconds * 60);
        while (!done()) {
            if (report.steps >= lastStep || !report.stalls.empty()) return false;
            if (withPlayers && !child.isBusy()) askPlayer();
            child.move();
            holdClock();
            // Taken after holdClock, so that waiting for the server is not counted as time of the
            // step.
            const auto start = Clock::now();
            step();
            if (afterStep) afterStep(secondsSince(start));
            takeShots();
            watchProgress();
            // Done last, between two steps, because it may replace the game. Mere watching leaves
            // the game running.
            if (withPlayers) restartNowAndThen();
        }
        return true;
    }

    /// Each step is made by `loop`, and followed as `runUntil` follows its own, from a pump of the outside work at the
    /// step's start: once a step, however often the loop pumps between steps. Real time passes while an answer is owed.
    bool runAlong(const Condition& done, const std::function<void()>& loop,
                  const std::function<void(double)>& afterStep) {
        struct Follower final : engine::OutsideWork {
            std::function<void()> each;
            void pump() override { each(); }
            // Following the loop owes no answer to anyone, so it must not hold the game's clock.
            bool isBusy() const override { return false; }
        } follower;
        std::optional<long> followed; // the step count at the last pump followed
        bool finished = false;
        follower.each = [&] {
            // Further pumps within one step end here, and so does every pump after the goal. The
            // quit requested below is therefore not noted as a stall by noteStep.
            if (finished || followed == Time::stepCount()) return;
            const ThreadClock clock(childSeconds);
            // The first pump has no finished step behind it. Each later one first deals with the
            // step made since the last, then prepares the next.
            if (followed) {
                noteStep();
                // The loop makes the step, so its duration is not known here and 0 is passed.
                if (afterStep) afterStep(0);
                takeShots();
                watchProgress();
            }
            followed = Time::stepCount();
            if (done() || !report.stalls.empty()) {
                finished = true;
                engine::requestQuit();
                return;
            }
            if (!child.isBusy()) askPlayer();
            child.move();
        };
        loop();
        // False also when the loop ends by itself before `done` held.
        return finished && report.stalls.empty();
    }

    /// The processor time of the thread that steps spent in following the steps of a loop that makes them: the
    /// players, the child's gestures and the run's own watching, which a family's game does not do.
    double childSeconds = 0;

    std::optional<Image> picture() {
        if (!mDisplay) return std::nullopt;
        return mDisplay->capture();
    }

    void shot(const std::string& label) {
        if (!mDisplay) return;
        // The names sort in the order of play: in the third scene, Blimp, after 12.34 seconds, the
        // label "stall" gives "003-Blimp-012.3-stall.png".
        const auto file = fmt::format("{}/{:03}-{}-{:05.1f}{}{}.png", options.shots, report.scenes.size(),
                                      scene::name(), Time::real() - mSceneStart, label.empty() ? "" : "-", label);
        if (!mDisplay->capture().savePng(file)) log::error("Cannot write {}", file);
    }

    // Declared first because members below it, such as the child, the listening and the restart
    // whim, are initialized from it.
    const Options options;
    Child child;
    Report report;
    Listening listening =
        options.checks ? Listening(Listening::bakedOpposites(), Listening::bakedParts(), Listening::bakedCaptions())
                       : Listening({}, {}, {});
    OwnLanguage ownLanguage{options.checks ? OwnLanguage::baked() : OwnLanguage::Tables{}};
    std::vector<std::string> clips;
    std::optional<test::TemporaryFolder> mFreshData;
    // Declared before the server that is built on it, so the server is destroyed first.
    std::optional<accounts::AccountStore> store;
    std::optional<accounts::AccountServer> server;
    int learnerId = 0;
    /// The visit in which the options' scene opened; 0 before that.
    int targetVisit = 0;
    const Clock::time_point began = Clock::now();

private:
    void stop() {
        mPlayer.reset();
        mOverlayPlayer.reset();
        mGame.reset();
        // The callbacks hold `this` and the microphone holds the child, so they must go before the
        // Session does. They go after the game, so that what it logs while closing is still noted.
        audio::setListener(nullptr);
        audio::setCutListener(nullptr);
        microphone::setDevice(nullptr);
        log::setSink(nullptr);
    }

    void listen() {
        log::setSink([this, verbose = std::getenv("BLORVY_VERBOSE")](log::Level level, std::string_view line) {
            // The same error at every step is one error.
            const size_t stamp = line.starts_with("<color") ? line.find(": ") : line.npos;
            // Cuts a coloured prefix that may differ each time: "<color=red>12.5: Bad clip"
            // becomes "Bad clip", which is then found among the errors already seen.
            const std::string error(stamp == line.npos ? line : line.substr(stamp + 2));
            const bool isNew = level == log::Level::Error && mErrorsSeen.insert(error).second;
            if (isNew && !error.starts_with("Loading failed")) report.errors.push_back(scene::name() + ": " + error);
            if (verbose) fmt::print(stderr, "{:8.2f} {}\n", Time::real(), error);
        });
        audio::setListener([this](const AudioSource& source) {
            // A clip can start before noteStep has seen the new scene. Without this call it would
            // be booked to the scene before.
            noticeScene();
            const std::string path = text::lower(source.clip()->path());
            // The end is reckoned from what is left and the pitch: a clip of 6 seconds that stands
            // at 2 and plays at pitch 2 ends in 2 seconds. The floor of 0.1 keeps a pitch of zero
            // from dividing by zero.
            const Heard clip{path, mTranscript.wordsOf(path), Time::real(),
                             Time::real() + (source.length() - source.time()) / std::max(source.pitch, 0.1f)};
            // A run through the lessons can go on very long, so its list stops growing at 50000
            // clips.
            if (options.untilLesson == 0 || clips.size() < 50000) clips.push_back(path);
            mTranscript.add(clip);
            if (options.checks) {
                listening.add(clip, child.lastTouch(), &source);
                ownLanguage.hear(path, mLanguage, Time::real());
            }
            child.hear(clip, &source);
        });
        audio::setCutListener([this](const AudioSource& source) {
            // A paused clip may go on later, so it is told apart from one that was cut off.
            if (source.isPaused())
                listening.pause(&source);
            else
                listening.cut(&source, Time::real());
        });
    }

    void openAccount() {
        store.emplace(files::dataFolder());
        learnerName = options.name;
        // A learner of a data folder that has been played in is played on as they are, but still taken to the scene.
        mPrepared = store->findAccount(kEmail).has_value();
        if (mPrepared) {
            learnerId = store->learnerNamed(kEmail, options.name).id;
            return;
        }
        store->addAccount(kEmail, kPassword);
        const std::string language = options.language == "es" ? "es-MX" : options.language == "ko" ? "ko-KR" : "en-US";
        learnerId = store->addLearner(
            kEmail,
            {.name = options.name, .gender = options.gender, .language = language, .recording = options.recording});
    }

    void prepareAtSignIn() {
        SessionHooks::loadSceneOnLogin.connect([this, usualWay = SessionHooks::loadSceneOnLogin] {
            // Only the first sign-in is led to the scene. Later ones, after a restart, go where
            // the game itself leads, which is what checkNothingWasLost looks at.
            if (std::exchange(mSceneOpened, true)) return usualWay();
            // Must come before the scene is changed, as the bundle below is chosen by the lesson
            // that this sets.
            if (!std::exchange(mPrepared, true)) prepareLearner();
            if (options.scene.empty() || scene::name() == options.scene) return usualWay();
            Duvazuz::EnableAFKCheck(true);
            AB::SetAssetBundle(PuxMain::GetLesson());
            Common::ChangeScene(options.scene);
        });
    }

    void prepareLearner() {
        // Lesson 0 leaves the learner where the account put them.
        if (options.lesson > 0) {
            placeInLesson(options.lesson);
            placeInMode(options.mode, options.half);
        }
        // The scene's own set-up runs first, so that of the options can build on it or override
        // it.
        if (const auto* entry = Plays::find(options.scene); entry && entry->prepare) entry->prepare();
        if (options.prepare) options.prepare();
    }

    /// Game time does not pass while the world outside owes an answer.
    static void holdClock() {
        const auto start = Clock::now();
        // After 60 seconds of real time the game steps on even without its answer, so a silent
        // server cannot hang the run.
        while (engine::pumpOutside() && secondsSince(start) < 60)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    void step() {
        engine::step();
        noteStep();
    }

    // The order matters: the scene is noticed first so that texts are booked to the right one, and
    // listenToQuestions settles the language that readScreen uses.
    void noteStep() {
        ++report.steps;
        // Kept for startGame, which sets the next game's clock later than this.
        mLastWallClock = Time::wallClock();
        noticeScene();
        listenToQuestions();
        if (options.checks) readScreen();
        // Asked only while signed in, so the last known lesson stays in the report after a
        // sign-out.
        if (Duvazuz::loginOK) report.lesson = PuxMain::GetLesson();
        // Lets a run with `untilLesson` up to 70 reach its goal when the game has no further
        // lesson to offer.
        if (LoginFlags::lessonNotSupported) report.lesson = 70;
        if (engine::isQuitRequested()) report.stalls.push_back("the game quit in " + scene::name());
    }

    /// Once a learner has signed in, what is said and shown is for that learner. Before and after, it is for the
    /// family, whose computer speaks the learner's language: the screens take it from the computer on a new device and
    /// from the last learner after that. A run without a language of its own takes the one that the screens speak, as
    /// for a teacher's class of learners of several. A question on the screen is said, to a child or to the grown-up
    /// who signs in.
    void listenToQuestions() {
        const std::string& shown = LocaleSettings::LANGUAGE;
        const bool isCaptionedInKorean = LocaleSettings::showSubtitles && LocaleSettings::SUBTITLE_LANGUAGE == "kr";
        // The game says "kr" where the run says "ko". Korean captions decide even over Spanish
        // screens.
        const std::string screens = shown == "kr" || isCaptionedInKorean ? "ko" : shown == "es" ? "es" : "en";
        const std::string learner = options.language.empty() ? "en" : options.language;
        // A run told "es" hears Spanish from the start. One told nothing follows the screens until
        // the sign-in, then takes the learner for one of English.
        mLanguage = Duvazuz::loginOK || !options.language.empty() ? learner : screens;
        listening.setLanguage(mLanguage);
        listening.showDialog(questionOnScreen(child.screen()), Time::real());
    }

    /// The texts on the screen and in the world, read in the language of the moment.
    void readScreen() {
        std::vector<std::string> texts;
        const auto read = [&](const std::string& words) {
            if (!words.empty()) texts.push_back(words);
        };
        // Text drawn into a texture is known by the texture's name: "text:Hello" is read as
        // "Hello". Other textures are pictures and give no text.
        constexpr std::string_view kPrinted = "text:";
        for (const auto& item : child.screen().items) {
            // An item that is fully transparent cannot be seen, so its words are not judged.
            if (item.color.a <= 0) continue;
            if (!item.texture)
                read(item.text);
            else if (item.texture->name().starts_with(kPrinted))
                read(item.texture->name().substr(kPrinted.size()));
        }
        for (const auto& quad : draw::recordedQuads())
            if (quad.texture->name().starts_with(kPrinted)) read(quad.texture->name().substr(kPrinted.size()));
        ownLanguage.look(texts, mLanguage, Time::real());
    }

    // Called by each step and each clip, but acts once a visit. It compares visit numbers, not
    // names, so the same scene opened again counts as new and gets a fresh player.
    void noticeScene() {
        if (mVisit == scene::visit()) return;
        mVisit = scene::visit();
        child.leaveScene();
        const auto* entry = Plays::find(scene::name());
        mPlayer = entry && entry->player ? entry->player() : nullptr;
        // An overlay that still shows in the new scene thereby gets a new player too.
        mOverlay = nullptr;
        mSceneStart = Time::real();
        mLabelsShot.clear();
        // The first shot comes after 0.6 seconds. Once more than two scenes are on record, the
        // loader gets no timed shots.
        mNextShot = scene::name() == kLoader && report.scenes.size() > 2 ? 1e9 : 0.6;
        // The loader has dropped the old player by now, but is not counted as a scene and does not
        // restart the progress clock.
        if (scene::name() == kLoader) return;

        report.scenes.push_back(scene::name());
        const std::string title = Duvazuz::loginOK ? fmt::format("{} (lesson {}, {})", scene::name(),
                                                                 PuxMain::GetLesson(), PuxMain::GetModeS())
                                                   : scene::name();
        mTranscript.beginScene(title);
        listening.beginScene(title, child.lastTouch());
        ownLanguage.beginScene(title);
        // Keeps the first opening only, since Run::play ends when the visit differs from this one.
        if (targetVisit == 0 && text::lower(scene::name()) == text::lower(options.scene)) targetVisit = mVisit;
        mLastProgress = Time::real();
        if (++mScenesWithoutProgress > kMostScenesWithoutProgress) stall("scene after scene without progress");
    }

    void askPlayer() {
        if (scene::isLoading()) return;
        const auto* overlay = PlaysOverlay::showing(child);
        // A new player is made when the overlay changes, and the old one is dropped when none
        // shows.
        if (overlay != mOverlay) mOverlayPlayer = overlay ? overlay->player() : nullptr;
        mOverlay = overlay;
        try {
            if (Player* player = overlay ? mOverlayPlayer.get() : mPlayer.get()) player->play(child);
        } catch (const std::exception& failure) {
            // Through the log sink this reaches the report, once for each message and not at every
            // step. The run goes on.
            log::error("The player failed: {}", failure.what());
        }
    }

    void takeShots() {
        for (const std::string& label : child.takeSnapshots())
            if (mLabelsShot.insert(label).second) shot(label);
        const double time = Time::real() - mSceneStart;
        if (!mDisplay || time < mNextShot) return;
        // Without a fixed interval the shots thin out the longer a scene lasts: at about 0.6, 2.8
        // and 5.8 seconds.
        mNextShot = options.shotEvery > 0 ? time + options.shotEvery : time * 1.35 + 2;
        shot("");
    }

    void watchProgress() {
        // Looks every 600 steps, that is every ten seconds of play.
        if (report.steps % 600 != 0) return;
        // All marks of the run are remembered, so going back and forth between two old ones is no
        // progress.
        if (Duvazuz::loginOK && mMarksSeen.insert(std::hash<std::string>()(progressMark())).second) {
            mLastProgress = Time::real();
            mScenesWithoutProgress = 0;
        }
        // The tests and the quiz show get on without changing the mark, for up to half an hour.
        const bool isLong = scene::name() == "assessment" || scene::name() == "GameShow";
        if (Time::real() - mLastProgress > kStallSeconds * (isLong ? 3 : 1)) stall("ten minutes without progress");
    }

    void restartNowAndThen() {
        if (options.restartEvery <= 0 || !Duvazuz::loginOK || Duvazuz::logoutReqListWait) return;
        // Some activities take minutes and start over, so the child stays ever longer while it does not get on.
        const double meanSeconds = options.restartEvery * std::exp2(mScenesWithoutProgress / 8.0);
        // Drawn at each step with a chance of step length over mean, which gives that mean on
        // average. The generator has the run's seed, apart from the game's own.
        if (!std::bernoulli_distribution(std::min(Time::kStep / meanSeconds, 1.0))(mRestartWhim)) return;
        log::info("The game is quit in {}", scene::name());
        // Must be read before startGame takes the old game down.
        mQuitAt = Standing::now();
        mQuitIn = scene::name();
        startGame();
    }

    void checkNothingWasLost() {
        // The exchange clears the mark, so each restart made by whim is compared once. Other
        // sign-ins have nothing to compare with.
        if (const auto before = std::exchange(mQuitAt, std::nullopt); before && !Standing::now().keeps(*before))
            log::error("Quit in {} at {}, and came back at {}", mQuitIn, before->toText(), Standing::now().toText());
    }

    void stall(const std::string& what) {
        report.stalls.push_back(fmt::format("{} in {}, lesson {}, mode {}; last heard: {}", what, scene::name(),
                                            report.lesson, PuxMain::GetModeI(),
                                            clips.empty() ? "nothing" : clips.back()));
        shot("stall");
    }

    Transcript mTranscript;
    std::optional<Display> mDisplay;
    std::optional<Game> mGame;
    int mPort = 0;
    std::string mUrl;
    // True from the outset for an account that already exists, which is why prepareLearner leaves
    // such a learner alone.
    bool mPrepared = false;
    /// Whether a sign-in has been led to the options' scene, or to where the game leads when there is none.
    bool mSceneOpened = false;
    double mLastWallClock = 0;
    std::set<std::string> mErrorsSeen;

    int mVisit = 0;
    std::unique_ptr<Player> mPlayer, mOverlayPlayer;
    const PlaysOverlay::Entry* mOverlay = nullptr;
    double mSceneStart = 0, mNextShot = 0;
    std::set<std::string> mLabelsShot;

    std::mt19937 mRestartWhim{options.seed};
    std::optional<Standing> mQuitAt;
    std::string mQuitIn;

    std::string mLanguage; ///< of what is said and shown now: "en", "es" or "ko"
    std::set<size_t> mMarksSeen;
    double mLastProgress = 0;
    int mScenesWithoutProgress = 0;
};

// What was heard or shown wrongly is not included; it stands in the report's own lists.
std::vector<std::string> Report::faults() const {
    std::vector<std::string> all;
    for (const std::string& path : missing) all.push_back("missing " + path);
    all.insert(all.end(), errors.begin(), errors.end());
    all.insert(all.end(), stalls.begin(), stalls.end());
    return all;
}

std::string Report::toJson() const {
    using Json = nlohmann::ordered_json;
    // Names and errors may hold bytes that are not UTF-8. They are replaced, where the default
    // handler would throw.
    return Json{{"finished", finished}, {"lesson", lesson},           {"scenes", scenes}, {"missing", missing},
                {"errors", errors},     {"stalls", stalls},           {"heard", heard},   {"shown", shown},
                {"steps", steps},       {"wall_seconds", wallSeconds}}
        .dump(2, ' ', false, Json::error_handler_t::replace);
}

Run::Run(Options options) : mSession(std::make_unique<Session>(std::move(options))) {}

// Defined here because destroying the unique_ptr needs the complete Session.
Run::~Run() = default;

// Ends at the wanted lesson if one is set, and otherwise when the options' scene has opened and
// been left again. A stall or the time limit gives false.
bool Run::play() {
    const Session& session = *mSession;
    return mSession->report.finished = playUntil([&] {
               if (session.options.untilLesson > 0) return session.report.lesson >= session.options.untilLesson;
               return session.targetVisit != 0 && scene::visit() != session.targetVisit;
           });
}

bool Run::enterScene() {
    return playUntil([this] { return mSession->targetVisit != 0; });
}

bool Run::playUntil(const Condition& done, float maxSeconds) {
    return mSession->runUntil(done, maxSeconds, true, afterStep);
}

bool Run::playAlong(const Condition& done, const std::function<void()>& loop) {
    return mSession->runAlong(done, loop, afterStep);
}

bool Run::playUntilScene(std::string_view name, float maxSeconds) {
    return playUntil([name] { return scene::name() == name; }, maxSeconds);
}

bool Run::watchUntil(const Condition& done, float maxSeconds) {
    return mSession->runUntil(done, maxSeconds, false, afterStep);
}

void Run::watch(float seconds) {
    // Lets a gesture under way come to its end first, so that the seconds are counted with the
    // hands at rest.
    watchUntil([this] { return !child().isBusy(); }, 1e9f);
    watchUntil([] { return false; }, seconds);
}

void Run::restartGame() {
    // Unlike the restarts made by whim, this records no standing, so the next sign-in compares
    // nothing.
    mSession->startGame();
}

void Run::quitGame() {
    mSession->quitGame();
}

void Run::stopServer() {
    // The store stays open, so it can still be read, and startServer can go on with the same
    // accounts.
    mSession->server.reset();
}

void Run::startServer() {
    mSession->startServer();
}

Child& Run::child() {
    return mSession->child;
}

double Run::childSeconds() const {
    return mSession->childSeconds;
}

Report Run::report() const {
    // Closes the listening before its faults are read below.
    mSession->listening.finish(mSession->child.lastTouch());
    Report report = mSession->report;
    report.missing = assets::missing();
    report.heard = mSession->listening.faults();
    const OwnLanguage& own = mSession->ownLanguage;
    report.heard.insert(report.heard.end(), own.heard().begin(), own.heard().end());
    report.shown = own.shown();
    report.wallSeconds = secondsSince(mSession->began);
    return report;
}

const std::vector<std::string>& Run::clips() const {
    return mSession->clips;
}

std::vector<accounts::Event> Run::events() {
    if (Duvazuz::loginOK) Duvazuz::SaveAssetNow();
    // Two seconds of steps give the save time to reach the store, and the second wait does so for
    // the batch. No player is asked meanwhile, so no new play is added.
    watchUntil([] { return false; }, 2);
    // A save takes the events along only when the profile has changed.
    if (Duvazuz::loginOK) server::SendBatchEvents();
    watchUntil([] { return false; }, 2);
    return store().events(learnerId());
}

accounts::AccountStore& Run::store() {
    return *mSession->store;
}

int Run::learnerId() const {
    return mSession->learnerId;
}

void Run::shot(const std::string& label) {
    mSession->shot(label);
}

std::optional<Image> Run::picture() {
    return mSession->picture();
}

} // namespace blorvy::autoplay
