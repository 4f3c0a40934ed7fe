#pragma once

#include "accounts/account_store.h"
#include "autoplay/frame/player.h"

namespace blorvy::autoplay {

/// The account that the simulated child's parent signs in with.
inline const std::string kEmail = "parent@example.org", kPassword = "three little puxes";

struct Options {
    int lesson = 0; ///< 0: a new learner, or with `scene` the lesson that its player names
    int mode = 0;   ///< 0: the lesson's first, or the one that the scene's player names
    int half = 0;   ///< of the book; 0: the one in which the mode first comes
    int untilLesson = 0;
    std::string scene;
    float accuracy = 1;
    unsigned seed = 1;
    std::string language; ///< "en", "es" or "ko"; when empty, the one that the scene's player names, or else English
    std::string name = "Sam", gender = "F";
    bool recording = true, microphone = true;
    /// What is heard and shown is checked for what a teacher would correct and for texts in another language than the
    /// learner's. The bench, which measures the game's own memory and reads no such faults, goes without their tables
    /// (some 4 MB).
    bool checks = true;
    std::string server; ///< the address of a server on the same data folder, in place of the run's own
    std::string data, shots, transcript;
    float shotEvery = 0; ///< seconds; 0: often at a scene's start and ever more rarely after it
    /// The game is quit and started again at random moments, this many seconds of play apart on average. 0: never.
    float restartEvery = 0;
    /// More set-up of the learner, after the scene's own and before the scene opens.
    std::function<void()> prepare;
};

struct Report {
    bool finished = false;
    int lesson = 0;
    std::vector<std::string> scenes; ///< in order, without the loader
    std::vector<std::string> missing, errors, stalls;
    /// Sentences that a teacher would correct, one for each kind of fault in a scene.
    std::vector<std::string> heard;
    /// Texts in another language than the learner's, where theirs has them, one for each kind in a scene.
    std::vector<std::string> shown;
    long steps = 0;
    double wallSeconds = 0;

    /// The missing assets, errors and stalls; a scenario expects none. A scenario that drives the game itself may
    /// well be heard cutting its sentences.
    std::vector<std::string> faults() const;
    std::string toJson() const;
};

/// The real game and a real account server, with the simulated child in front of them. One to a process.
///
///     Run run({.lesson = 13, .scene = "Blimp"});
///     ASSERT_TRUE(run.enterScene());
///     ASSERT_TRUE(run.watchUntil([&] { return run.child().text("the").has_value(); }));
///     run.child().tap({320, 480});
///     EXPECT_TRUE(run.play());
///     EXPECT_THAT(run.report().faults(), IsEmpty());
///
/// (Inside a GoogleTest body write `autoplay::Run`: a test has a method of that name.)
class Run {
public:
    using Condition = std::function<bool()>;

    /// Throws `std::runtime_error` for options that cannot be played.
    explicit Run(Options options);
    ~Run();

    /// Plays until the options' scene is left or their lesson is reached. False on a stall.
    bool play();
    /// Plays until the options' scene is open.
    bool enterScene();
    /// False on a stall, or when that much game time has passed.
    bool playUntil(const Condition& done, float maxSeconds = 1e9f);
    bool playUntilScene(std::string_view name, float maxSeconds = 1e9f);
    /// Plays as `playUntil` does while `loop` makes the steps in its own time, as the window's does: the players act
    /// and the run follows at each step that it makes. Once `done`, the game is asked to quit, which ends such a loop.
    /// False on a stall, or where the loop ended before.
    bool playAlong(const Condition& done, const std::function<void()>& loop);
    /// The same with the players switched off: only gestures that the scenario queues are made.
    bool watchUntil(const Condition& done, float maxSeconds = 120);
    /// Makes the queued gestures, then lets that much time pass.
    void watch(float seconds = 0);

    /// Quits the game as a user would and starts it again. The learner is prepared only the first time.
    void restartGame();
    /// The first half of that; nothing may be played until the restart.
    void quitGame();
    void stopServer();
    /// On its old port.
    void startServer();

    Child& child();
    Report report() const;
    /// The processor time of the thread that made the steps of `playAlong`, so far, that the run took in following
    /// them, the players and the child among it: the game played by a child's hands does none of that.
    double childSeconds() const;
    /// The lower-cased paths of all clips of the run.
    const std::vector<std::string>& clips() const;
    /// The learning events that the game has reported and the server has stored; first has the game send them.
    std::vector<accounts::Event> events();
    accounts::AccountStore& store();
    int learnerId() const;
    /// Draws the present step, if the run takes pictures.
    void shot(const std::string& label);
    /// The present step as the window shows it, if the run takes pictures.
    std::optional<Image> picture();

    /// The learner whom the start screen's player picks.
    static inline std::string learnerName;
    /// Called after every step, with the seconds that it took.
    std::function<void(double)> afterStep;

private:
    class Session;
    std::unique_ptr<Session> mSession;
};

} // namespace blorvy::autoplay
