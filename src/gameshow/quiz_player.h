#pragma once

#include "gameshow/progress.h"
#include "gameshow/question.h"
#include "gameshow/quiz_story.h"

namespace blorvy {

class GameShow;

/// Plays one quiz story: sets each page string up, carries out its commands, asks the questions and keeps the scene's
/// progress record. The mark-up is described in docs/quizzes.md.
class QuizPlayer {
public:
    static constexpr int GOODANSWERPOINTS = 10, kMostTiles = 5;

    /// The child chose the story from the carousel, so finishing it is no step of the course.
    static inline bool startedFromRewardBoard = false;

    /// `resumed` is a record for which `canResume` holds.
    QuizPlayer(GameShow& main, std::shared_ptr<const QuizStory> quizStory, std::optional<SGSProgress> resumed);
    /// Whether the story has the place that the record names.
    static bool canResume(const QuizStory& story, const SGSProgress& record);

    /// Once a step.
    void player();
    /// Leaves the intro for the story, or a story page for the next.
    void OnSkip();
    /// Gives the story up where it is: nothing more is played.
    void stop();
    /// Repeats the question while its answer is awaited.
    void hostClicked();

    // What the board shows, and the taps that it passes on.

    std::shared_ptr<std::vector<QWord>> words = std::make_shared<std::vector<QWord>>();
    std::optional<Question> currentQuestion;
    std::vector<AnswerBoard> answerTables;
    void ClickedOnWord(QWord& word);
    /// The board was hit by that contestant.
    void onMouseClick(AnswerBoard& board, int contestant);
    bool awaitsAnswer() const { return qstate == QState::WaitAnswer; }

    std::vector<std::string> questions; ///< what the course asks of this learner, by rising page: "9", "12_a"
    int playstate = SGSProgress::kNotStarted;

private:
    enum class State { Init, Play, Click, End, Over };
    enum class QState {
        None,
        Init,
        Question,
        ListAnswers,
        ListAnswers2,
        WaitAnswer,
        GoodAnswer,
        GoodAnswer2,
        WrongAnswer,
        WrongAnswer2,
        End
    };
    /// How a step of the page play ended.
    enum class Outcome { Waiting, Next, Jumped, Background };
    enum class Sound { Talk, Effect, Repeat, Timer, Answer };
    static constexpr int talkNoone = -1, talkHost = 0, talkNarrator = 1, talkPuxes = 2, talkAudience = 3;

    struct PagePicture {
        std::string name;
        TexturePtr texture;
        Rect rect; ///< in board space
    };
    using Fields = std::vector<std::string>;

    // quiz_player.cpp
    void beginPage();
    void play();
    void finish();
    void resume(const SGSProgress& record);
    Outcome playPage(char until = 0);
    std::optional<Outcome> playTag(const std::string& segment);
    void playTalkLine(const std::string& argument);
    void playActor(const std::string& segment);
    bool jumpTo(const std::string& mark);
    void payCoinAward();

    // page_setup.cpp
    void initPage();
    /// False when the rest of the page is not to be set up.
    bool applySetting(const std::string& segment);
    bool enterStoryState(const std::string& name, int storyState);
    bool enterQuestionPage(int number);
    void saveProgress(int storyState, int number);
    size_t addQuestion(size_t firstSegment);
    void loadPicture(const std::string& name);
    void addPiece(const Fields& setting);
    void requestHighlight(const Fields& setting);
    const PagePicture* findPicture(const std::string& name) const;
    static std::string GetQImgPath(const std::string& name);
    static std::pair<int, std::string> talkerAndClip(const std::string& argument);

    // quiz_words.cpp
    void addWord(const std::string& segment);
    void beginWordTaps();
    void awaitWordTaps();
    void UpdateQWords();
    void bounceSpokenWords();
    void sweepHeads(int row);

    // quiz_sounds.cpp
    void playSound(const std::string& clip, Sound type);
    void say(int who, const std::string& clip);
    void stopSound(const std::string& clip);
    void stopSounds();
    void UpdateSounds();
    void updateReader(std::string wanted = "");
    void updatePuxes(const std::string& wanted);
    void moveMouths();

    // quiz_questions.cpp
    void startQuestion();
    Outcome processQuestion();
    void listNextTile();
    void listRegions();
    void startTimer();
    void waitAnswer();
    void repeatQuestion();
    void answerForFriend();
    void celebrate();
    void console();
    void stopTimer();
    void hideBoards();
    void stopQuestion();
    void gotContent(bool correct);

    GameShow& qmain;
    std::shared_ptr<const QuizStory> story;
    bool CLICKMODE; ///< English is new to the learner, who taps some words before each page is read
    State state = State::Init, laststate = State::Over; ///< the last one that was logged
    float elapsedTime = 0;                              ///< stands still while the game is paused

    size_t page = 0, cmd = 0; ///< the page string, and its next segment
    Fields pagetext;
    int pageindex = 0; ///< the number of the story page
    float waittimer = 0;
    std::string jumpto;
    std::vector<PagePicture> imagerects; ///< in the order of their loading
    std::map<std::string, std::vector<Rect>> highlightrects;

    int crow = 0, lastRow = -1;
    std::string csfx; ///< the clip of the words that follow
    std::array<std::string, 12> hlsounds;
    int currenthighlight = -1, highlighted = 0;
    float iap_base = 0;

    int talker = talkNoone, talkerpux = -1;
    std::string playedsfx;   ///< the line in progress; talk lines and actor commands wait for it
    std::string playedsound; ///< the talk clip in progress; the whole page play waits for it
    float starttime = 0;
    std::string hoststate = "idle";
    std::optional<float> applauseTime;

    size_t questionCounter = 0;
    std::vector<Question> pageQuestions;
    QState qstate = QState::None, lastqstate = QState::None; ///< the last one that was logged
    std::string questiontimer, exclusivesound, currentanswer;
    std::optional<Question::Answer> goodanswer;
    int goodanswers = 0, warnindex = 0, answerpux = -1, aianswerpux = -1;
};

} // namespace blorvy
