#pragma once

#include "engine/audio.h"
#include "engine/node.h"
#include "foundation/wrnd.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace blorvy {

class ScoreBoard;
class TextureChange;

/// The voice of every game. Games queue speech and board changes here, and the coach works through them in order, one a
/// step and each only when the clip before it has ended. Make one with `addGameHud` or `addCoach` (hud.h).
///
/// On a figure it also plays "idle" and "talk0" to "talk2", moves the mouth, and repeats its prompt when tapped.
class Coach final : public Component {
public:
    using Name = const std::string&;
    enum class Activity { Init, IdleInit, Idle, TalkInit, Talk, DrawGirlInit, DrawGirl };

    static constexpr std::array PraiseList{5,  6,  7,  8,  45, 46, 47, 48, 50, 51, 52, 53, 54, 55,
                                           56, 57, 58, 59, 60, 61, 62, 63, 65, 66, 67, 68, 69};

    /// The scene's coach; absent in a scene without one.
    static inline Handle<Coach> The;
    /// Whether there is a coach and it is talking.
    static bool isBusy() { return The && The->IsTalking(); }

    Activity State = Activity::Init;
    WRnd PraiseRnd;

    // Speech. The clip is folder + name; the folder is "sfx/coach/" unless given, and is localised unless told not to.

    void Say(Name say, bool localize = true);
    void Say(Name say, Name path, bool localize = true) { Say(say, path, localize, true); }
    void Say(Name say, const char* path) { Say(say, std::string(path)); }
    /// Without `dotalk` the figure stays idle.
    void Say(Name say, Name path, bool needToTranslate, bool dotalk);
    /// With `localize`, from the coach folder of the learner's own language.
    void SayVocab(Name say, bool localize);
    /// 2345 is said as 2000, 300, 45; 0 is not said.
    void SayNumber(int num, bool needToTranslate = true);
    /// The number and "coin" or "coins", unless the coach is talking.
    void SayCoinNumber(int num);
    /// These two need no coach: they speak on the `SoundManager`'s queue, unless that is busy.
    static void SayNumberOfCoins(int num);
    static void SayStaticNumber(int num);
    /// Says a remark that does not belong to the speech queued, such as "Time is up!", as soon as the sentence under
    /// way is whole: never between "The first sound in ant is" and its sound. It goes before what is queued after,
    /// and a stop lets it finish. One that `endsRound`, as "Time is up!" does, takes with it the clips queued before
    /// it, which belong to the round that is over: no question starts after it.
    void SayAtSentenceEnd(Name say, bool endsRound = false);
    /// The clip said last does not end its sentence, whose rest is handed over after it: the round engine queues "The
    /// first sound in", "ant" and "is" one at a time. A remark waits for the rest, or for a second at most.
    void GoesOn();
    /// The remark that waits for the end of a sentence is no longer true, as "Time is up!" once a new game has begun.
    void DropRemark() {
        mRemark.clear();
        mRemarkEndsRound = false;
    }
    /// One of `PraiseList`, not the last one again.
    void Praise();
    void InitPraiseList();

    // Queued behind the speech. Those for the score board do nothing without one.

    /// Of the clips that follow.
    void Volume(float volume);
    /// Dropped when `owner` is gone. It may stop the coach or queue more.
    void AddCallback(Object& owner, std::function<void()> callback);
    /// Holds the queue; `IsTalking` is false while a delay with nothing behind it runs.
    void AddDelay(float time);
    /// A prompt command for the round engine, without its "@".
    void QuestEvent(Name command);
    void Movie(Name movie);
    /// "FloatingLetter.flashletter" gives that component of the node `onMessage` with the name "flashletter".
    void Message(Node& target, Name message);
    /// `ScoreBoard::StartScaffoldingWelding`.
    void Welding(bool enableSkip = true);
    /// `ScoreBoard::SetText` with all letters shown.
    void Text(Name text, float fadeIn, float sustain, float fadeOut);
    /// Chinks, and sets the board's score.
    void Score(int score);
    /// An arrow points at the clock.
    void ShowClock();
    /// The clock's time pulses.
    void FlashClock();
    /// The clock flashes "2:30" (phase 1), or runs out to "0:00" (phase 2).
    void ShowTimeOnClock(int phase);
    void StartProgressDemo();
    void EndProgressDemo();

    /// At once: reports the coins, adds them to the purse and pulses the board's counter.
    static void Coin(int coins);
    static void SendCoinsReport(int coins);

    // Stopping.

    /// Cuts the clip and empties the queue.
    void Stop();
    /// Only takes the queued clips of that path out.
    void Stop(Name sfx);
    /// Only cuts the clip; the queue goes on.
    void StopTalking();
    /// Like `Stop`, but the clip fades over an eighth of a second.
    void FadeOut();
    /// Only empties the queue.
    void Clear();
    /// Makes the clip follow the game's pause.
    void TogglePause();

    // The prompt to repeat: what is said between `RecordStart` and `RecordStop`.

    void RecordStart();
    void RecordStop() { mRecording = false; }
    /// Starts or stops.
    void Record() { mRecording ? RecordStop() : RecordStart(); }
    void ClearRecordingBuffer();
    /// Queues the recorded prompt again; with `stop`, also the stops and fades that were part of it.
    void Repeat(bool stop = true);

    // Questions.

    /// A clip plays, anything is queued, or a remark waits for the end of a sentence that has ended.
    bool IsTalking() const {
        return mSource.isPlaying() || !MediaBuffer.empty() || (!mRemark.empty() && !mMidSentence && !boardSpells());
    }
    /// The last clip began a sentence that its letter, sound or word has still to finish.
    bool IsMidSentence() const { return mMidSentence; }
    void Mark() { BufferMarker = BufferedCount; }
    /// Everything said before `Mark` has ended.
    bool IsMarkPassed() const;
    /// How far the clip has played, 0 to 1.
    float GetPlaybackPosition() const;
    float GetCurrentAudioLength() const { return CurrentAudioClipLength; }
    /// The path of the clip that is playing, or "".
    std::string GetCurrentSfx() const;
    /// For a full path: 0 while queued, how far it has played, or 1.
    float GetPos(Name sfx) const;
    /// 20 times the voice's level over `refval`, held to the range; 0 when silent.
    float GetDecibel(float min, float max, float refval) const;
    const AudioSource& audioSource() const { return mSource; }

    void onCreate() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    int order() const override { return -20; }

private:
    /// A clip to say, or else something to do.
    struct MediaEvent {
        std::string path;
        std::function<void()> action;
        bool goesOn = false; ///< the clip's sentence goes on with what is queued later
        bool welds = false;  ///< the board spells a word out and says it, the end of the sentence before
    };
    struct RecordedCall {
        std::function<void()> replay;
        bool stops = false;
    };

    void queue(std::function<void()> action);
    void queueForBoard(std::function<void(ScoreBoard&)> action);
    void record(std::function<void()> replay, bool stops = false);
    void beginTalking();
    void repeatWhenTapped();
    void animateFigure();
    void moveMouth(bool talking);
    void takeEvent();
    /// Whether the board spells a word out, or is to once what is queued before it has been said: the end of a hint's
    /// sentence, as "Find the word" and a pause, that a remark waits for.
    bool boardSpells() const;
    void playClip(Name path, bool goesOn = false);
    void startSource(const ClipPtr& clip);
    void fade();
    /// Whether the first clip queued begins in lower case, and so goes on with the sentence under way.
    bool nextGoesOnWithTheSentence() const;

    std::deque<MediaEvent> MediaBuffer;
    std::vector<RecordedCall> RecordingBuffer;
    bool mRecording = false;
    AudioSource mSource;
    float CurrentVolume = 1, CurrentAudioClipLength = 0;
    std::string currentSfx;
    std::string mRemark; ///< the path of the one that `SayAtSentenceEnd` holds back
    bool mMidSentence = false, mSayingRemark = false, mRemarkEndsRound = false;
    float mQuietSeconds = 0;
    int BufferedCount = 0, ProcessedCount = 0, BufferMarker = 0;
    std::optional<float> mDelayLeft, mFadeLeft;
    Handle<Animation> mAnimation;
    Handle<TextureChange> mMouth;
};

} // namespace blorvy
