#pragma once

#include "buckets/debug_window_bucket.h"
#include "coach/hud.h"
#include "engine/gui.h"
#include "flow/flags.h"
#include "flow/hook.h"
#include "hub/board/activities.h"
#include "hub/board/alphabet_row.h"
#include "hub/board/lesson_strip.h"

namespace blorvy {

/// The story game show's carousel, which lies over the board.
struct BoardHooks {
    static inline Hook<void(Node& board)> addStorySelection; ///< gives the board's node its `StorySelection`
    static inline Hook<void()> startStorySelection;          ///< `StorySelection::StartStorySelection`
    static inline Hook<void()> stopStorySelection;           ///< `StorySelection::Stop`
};

/// The hub of every lesson, scene "ActivityBoard": offers the activities of the present mode, the rewards while reward
/// time lasts, or the present game of a skill bucket.
class activityboard final : public Component, public ActivityBoardFlags {
public:
    /// Values of `boardType`.
    static constexpr int kActivities = 0, kRewards = 1, kStorySelection = 2;
    /// The seconds of a grant in lessons 1 and 2, and in the later ones.
    static constexpr float REWARD_TIME_BONUS_1 = 240, REWARD_TIME_BONUS_2 = 150;

    static inline std::optional<HFWtaskObject> HFWtask;
    static inline std::string StoryMode; ///< "normal" for the story bot, "blimp" while sight words come first

    /// Always to its first page.
    static void SwitchToBoard(int board);
    static void RefreshHFW();
    /// Also fills `lettersToPaint`.
    static bool AreThereLettersToPaint();

    /// Replaces what is left by a full grant, which starts to count when the board next opens.
    static void AddRewardTime();
    static void UpdateRewardTime(float elapsed);
    /// "2:05" for 125.7 seconds.
    static std::string clockText(double seconds);

    void onCreate() override;
    void start() override;
    void update() override;
    void onGui() override;
    void onDestroy() override;

private:
    static constexpr int kDepth = 10, kFiguresDepth = 11, kBackdropDepth = 12, kQuestionDepth = 5;

    // activity_board.cpp
    void spawnFigures();
    void welcome();
    void giveIdleHints();
    void choose(const hub::Activity& activity);
    static void open(const std::string& target);

    // board/rewards.cpp
    static void finishStory();
    static void startRewardClock();
    static void CheckSuperHeroTime(bool cheat);
    static void ResetSuperHero();

    // board/screen.cpp
    void UpdatePages();
    /// With the panel and the sign on it.
    void drawBackdrop();
    void drawTopBar();
    void drawTopBarAnew();
    void drawBoardSwitch();
    void drawButtons();
    void drawPageArrows();
    void DrawLogoutQuestion();
    void DrawLoggingout();
    static void DrawConfirm();
    static void leaveRewardBoard();

    // board/tester_controls.cpp
    bool mayStep() const { return mIsCheatMode || isAllDone; }
    void drawTesterButtons();
    void DrawBucketLessonChanger();
    void drawModePanel();
    static void SayMode();

    static inline int page = 0;
    static inline float pageOffset = 0;
    static inline double lastTime = 0; ///< the reward time when it was last saved

    enum class Hint { None, First, Repeating };

    hub::LessonPlace mPlace;
    hub::LessonStrip mStrip;
    hub::AlphabetRow mAlphabetRow;
    bool isAllDone = false, mIsCheatMode = false, loggingout = false;
    double loggingoutTimeLimit = 0;
    Hint mHintMode = Hint::First;
    float mHintTimer = 0;
    int UsedButtonRectNum = 0;
    size_t bucketNum = 0;
    std::string mLevelToGo;
    std::optional<DebugWindowBucket> mPandPDebugWindow;
    Handle<PauseOverlay> mPause;
    Handle<Node> mCoachPlace, mDogPlace, mPuxPlace;
    struct Backdrop {
        TexturePtr tile, header;
        bool hasSign = false;
        std::string title;
        ui::Icon icon{};
        int content = 0;
    };
    gui::Kept mBackdrop;
    Backdrop mBackdropShown;         ///< what `mBackdrop` shows
    std::vector<hub::Offer> mOffers; ///< of this step, in a buffer kept from step to step
    struct TopBar {
        int board = 0;
        bool hasRewards = false, asks = false, cheats = false, hasOptions = false, paused = false;
        std::string clock, lessons;
        int content = 0;
        bool operator==(const TopBar&) const = default;
    };
    gui::Kept mTopBarDrawn;
    TopBar mTopBarShown; ///< what `mTopBarDrawn` shows
    struct {
        std::vector<hub::Offer> offers;
        std::vector<TexturePtr> pictures; ///< of the offers, as are the captions, once they are looked up
        std::vector<std::string> captions;
        std::vector<char> looked;
        std::string language;
        int content = 0;
        float offset = 0;
    } mButtonsShown; ///< what `mButtonsDrawn` shows
    gui::Kept mButtonsDrawn;
    gui::Kept mArrowsDrawn;
    std::pair<int, int> mArrowsShown{-1, 0}; ///< the page and the content that `mArrowsDrawn` shows
};

} // namespace blorvy
