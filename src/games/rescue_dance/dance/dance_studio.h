#pragma once

#include "flow/flags.h"
#include "games/rescue_dance/dance/disco_lights.h"
#include "games/rescue_dance/dance/dog_sing.h"
#include "games/rescue_dance/dance/lyric_board.h"
#include "games/rescue_dance/dance/playlist.h"

#include <optional>

namespace blorvy {

/// The disco in which the dog sings and the pux dances; it sits on the main camera. What the visit is for follows from
/// the bucket mode and from the flags that the calling scene has set.
class DanceStudio final : public Component, public DanceStudioFlags {
public:
    /// From here on the party is in the second room.
    static constexpr int kFirstLessonOnTheRoof = 40;
    static inline Handle<DanceStudio> The;

    /// For a sign-out: silences a running studio for good, and leaves the learner's progress alone.
    static void Stop();

    void start() override;
    void update() override;
    void onGui() override;
    void onMessage(const Message& message) override;
    void onDestroy() override;

private:
    enum class Use {
        Free,       ///< the child picks songs until the reward time is up
        SightWords, ///< each word is welded and then sung
        Bucket,     ///< the same for the one word of the bucket game
        Remediation ///< one song
    };
    enum class State { Idle, NextSong, Bubble, BubbleWait, StartDisco, Dance, Quitting, Over };

    void findCast();
    void SetCurSong();
    void advanceState();
    void weldWord();
    void OnWeldingEndCamera();
    void StartDisco();
    /// Ends the song and goes on with the visit.
    void StopDisco();
    void silence();
    void takeNextWord();
    void QuitButtonPushed();
    void leave();

    void answerTap();
    void FleaTapped();
    void fleaActs(std::string_view clip);
    /// They would get in the way of the words that are to be read.
    void showNameLabels(bool shown);
    void keepPuxDancing();
    void UpdateSoundGear();
    bool isTask(std::string_view gmode) const { return HFWtask && HFWtask->gmode == gmode; }

    void HiFiClicked();
    void setMenuShown(bool shown);
    void showTitle();
    void DrawMenu();
    bool isOverMenu(Vec2 position) const;
    void pointAtHiFi() const;

    Use mUse = Use::Free;
    State state = State::Idle;
    std::optional<State> prevstate; ///< the state logged last
    dance::Playlist mPlaylist;
    dance::LyricBoard mLyrics;
    bool musicIsPlaying = false, showMenu = false;
    std::string curSongName, curSongNum;

    Handle<Node> pux, dog, flea, radio, studio;
    Handle<dance::DogSing> dogSing;
    Handle<dance::DiscoLights> mLights;
    std::vector<Handle<Node>> soundGear;
    float soundGearTime = 15;
};

/// Builds the scene "DanceStudio".
void addDanceScenes();
void connectDanceStudio();

} // namespace blorvy
