#pragma once

#include <optional>
#include <string>
#include <vector>

/// What scenes tell each other and the layers beneath them. A scene's class derives from its struct, so the scene
/// writes `Pool::IsAssessment` and lower code `PoolFlags::IsAssessment`. All of it returns to these values when the
/// learner signs out, except where a struct says otherwise.
namespace blorvy {

/// Which flow the pool scene ("assessment") runs. Set before the scene opens; the scene clears them when it ends.
struct PoolFlags {
    static inline bool IsAssessment = false; ///< any test
    static inline bool IsBucket = false;     ///< a skill bucket's game
    static inline bool IsBtS = false;        ///< the back-to-school test
    static inline bool IsEoY = false;        ///< the end-of-year test
    static inline bool IsLevelCheck = false;
    static inline bool IsPreLevelCheck = false;
    static inline bool IsLessonCheck = false; ///< the letter check of lessons 1 and 2
    static inline bool IsVocabExam = false;
    static inline bool isWarmupMode = false; ///< rounds that do not count; the countdown stands still
};

/// Where in the course the next hero reward falls.
struct HeroModeData {
    int lesson = 0;
    int mode = 0;
    int half = 0; ///< 0 for the first half of the book, 1 for the second
    bool show = false;

    std::string ToString() const;
};

struct ActivityBoardFlags {
    static inline int boardType = 0;                ///< 0 activities, 1 rewards, 2 story selection
    static inline bool askLogout = false;           ///< the log-out question is up
    static inline bool confirmLeave = false;        ///< the leave-the-reward-board question is up
    static inline double rewardTime = 0;            ///< seconds: 0 none, negative granted but not yet counting
    static inline bool rewardTimeHintSaid = false;  ///< the welcome was said for this grant
    static inline bool rewardTimeElapsed = false;   ///< the grant has run out; reward scenes return to the board
    static inline bool countRewardTime = true;      ///< false while a log-out question is open
    static inline bool shouldAddRewardTime = false; ///< grant time when the board next starts
    static inline bool mIsSayRewardTimeUp = true;   ///< the coach announces the end of the time
    static inline bool NeedTransition = false;      ///< time ran out in story mode away from the board
    static inline bool HFWenabled = false;          ///< sight-word practice is on offer
    static inline bool isPandPBucket = false;       ///< the tester's bucket window has been opened
    static inline bool mShopEnabled = false;
    static inline bool mRewRoomEnabled = false;
    static inline std::string lettersToPaint; ///< one character each
    static inline std::vector<std::string> rewarded;
    static inline std::optional<HeroModeData> heromode;
};

struct StorySelectionFlags {
    static inline bool storySelect = false; ///< the cover carousel is shown
};

struct RewardRoomFlags {
    static inline bool isLessoncheck = false;       ///< the book is read as the lesson check
    static inline bool playMovieEnabled = false;    ///< a tap may start the story's film or the reading
    static inline bool cameFromRewardBoard = false; ///< the visit ends with the reward time
    static inline bool playDVDAfterReading = false;
    static inline bool bookIsPlaying = false; ///< the book reads or the film plays
    static inline int mMovieVersion = 0;      ///< 1 when the level award sent the learner here
};

/// The letter paint and pump overlay, `IA`.
struct IAFlags {
    static inline bool mWorking = false;

    /// True while the overlay or a teaching exercise runs, or the score board welds. Games hold their rounds meanwhile.
    static bool IsWorking();
};

/// The teaching engine, `IA2`.
struct IA2Flags {
    static inline bool mWorking = false;
    static inline std::string
        alternateTeachingVideos; ///< blank-separated entries to play once in place of the lesson's
};

/// The player of teaching pages, `Teaching`.
struct TeachingFlags {
    static inline bool working = false;    ///< a page or a film is showing
    static inline bool IsAutoStart = true; ///< the pool clears it while it runs
};

struct VocabModeFlags {
    static inline bool isPlaying = false;     ///< the warm-up or the word pop runs
    static inline bool IsRewardBoard = false; ///< it runs on reward time
};

/// The bump-and-bounce game.
struct MotionManagerFlags {
    static inline bool isWarmupMode = false; ///< the countdown stands still
};

/// The round engine.
struct QuestManagerFlags {
    static inline bool mManagerEventPlay = false; ///< a prompt command is in progress
    static inline bool WarmupMode = false;        ///< the countdown stands still
};

/// Orders for the next scene change. They outlast a sign-out, which is itself one; the loader clears them.
struct LoaderSceneFlags {
    static inline std::string mTargetScene;
    static inline bool skipBundleAndVideo = false; ///< select the current lesson's content again
    static inline bool skipVideo = false;          ///< take the short way through loading
    static inline bool exited = false;             ///< the last game was left through the pause board
};

/// What the start screen is to say when it opens. Outlasts a sign-out; the start screen clears it.
struct LoginFlags {
    static inline std::string message;
    static inline bool cameFromAssessment = false; ///< the learner has just passed the last test
    static inline bool lessonNotSupported = false;
};

struct GameShowFlags {
    static inline int selectedStory = 5; ///< 2 to 16
};

struct RecordingFlags {
    static inline bool showOnAir = false; ///< the studio is recording
};

/// The next sight-word practice.
struct HFWtaskObject {
    std::string gmode; ///< "hfwdance", "hfwblimp" or "hfwdancewrong"
    std::string type;  ///< "word" for the dance tasks
    std::vector<std::string> danceWords;
    std::vector<std::string> danceSongs; ///< the song of each word, or ""
    int wordcount = 0;                   ///< how many targets still need the blimp
};

struct DanceStudioFlags {
    static inline std::optional<HFWtaskObject> HFWtask; ///< none for free dancing
    static inline std::vector<std::string> HFWsongs;
    static inline std::vector<std::string> HFWwords; ///< the word of each song
    static inline std::string remediationsong;       ///< the word to practise in the next song, or ""
};

/// Runs at the end of `Lifetime::Learner`.
void resetLearnerFlags();

} // namespace blorvy
