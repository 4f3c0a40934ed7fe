#pragma once

#include "engine/node.h"
#include "flow/flags.h"

#include <memory>
#include <string>
#include <vector>

namespace blorvy {

class GreenButton;
namespace teaching {
class Exercise;
}

/// The teaching engine: plays a lesson's teaching entries one after another, each as an exercise at the puppet's board
/// or, when there is none for it, as a full-screen movie. It covers the screen while it works, and needs a `Coach` in
/// the scene for its voice.
///
///     IA2::alternateTeachingVideos = "05_initialsounds/Interactive_B.swf";   // or the lesson's own entries
///     node.add<IA2>().StartInteractive();
///     ... wait while IAFlags::IsWorking()
class IA2 final : public Component, public IA2Flags {
public:
    using Name = const std::string&;
    enum class State { None, Set, Play, PlayMp4, AfterMp4, Stop, End, Over };

    /// One teaching entry: "07_cvc/Interactive_A1.swf" has the folder "07_CVC", the postfix "A1" and the movie
    /// "07_cvc_interactive_a1.mp4". An entry without "/" has no folder.
    struct Entry {
        std::string written, folder, postfix, movie;
    };

    static constexpr int kGuiDepth = 5;
    /// The letter that the initial and final sound exercises show beside their pictures.
    static inline std::string letterTeaching;
    /// How many entries of the run are still to play.
    static inline int teachingMovieIndex = 0;

    IA2();
    ~IA2() override;

    /// Starts a run. False when there is nothing to play; `mWorking` then clears by itself within two steps.
    bool StartInteractive();
    /// Ends the whole run.
    void SkipInteractives();
    static void SetFistOrLastLetter(Name letter) { letterTeaching = letter; }

    /// The entries of the next run. Uses up `alternateTeachingVideos`.
    static std::vector<Entry> GetInteractiveName();
    /// The dialog library and the exercise type of a list; "" and "99" for an unknown one.
    static std::string FindLib(Name listName);
    static std::string FindType(Name listName);
    /// Whether the movie may play in that mode of a lesson.
    static bool IsPlayable(Name movie, Name mode);
    static int GetMovieParams(Name movie);

    State state() const { return mState; }
    /// The exercise on the board, or null.
    const teaching::Exercise* exercise() const { return mExercise.get(); }

    void onCreate() override;
    void update() override;
    void onGui() override;
    void onMessage(const Message& message) override;
    void onDestroy() override;

private:
    bool StartInteractive(Name aName, Name aNamePostFix);
    void startEntry();
    void playMovie();
    void CleanUp();
    void showSkipButton(bool show);
    const Entry& currentEntry() const;

    State mState = State::None;
    std::vector<Entry> interactives;
    std::unique_ptr<teaching::Exercise> mExercise;
    Handle<GreenButton> green_button;
    float delay = 0;
};

} // namespace blorvy
