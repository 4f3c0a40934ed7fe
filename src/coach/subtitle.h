#pragma once

#include "engine/component.h"
#include "engine/math.h"

#include <string>
#include <string_view>

namespace blorvy {

/// The captions of voice clips, stacked near the bottom of the screen while the learner has them switched on. The coach
/// and the sound players caption what they play; only code with an `AudioSource` of its own calls `SetText`.
class Subtitle final : public Component {
public:
    /// A game sets it so that captions do not spell out its letters and words. Cleared when the scene ends.
    static inline bool inGame = false;
    /// How much of the bottom of the screen the captions leave to a scene's buttons. Cleared when the scene ends.
    static inline float clearance = 0;

    /// What must stay readable under the captions (a title, letter tiles, the sentence being built): they move up, or
    /// to the top, to keep clear of it. Holds for this step and the next, so a scene gives it from each GUI pass.
    /// Text and buttons that stand still behind the captions, on the screen or in the world, are kept clear of without
    /// being given; a scene gives what the captions cannot find, such as words printed on its models.
    static void keepClear(Rect rect);
    /// The node's meshes as the main camera sees them, and a little room around them.
    static void keepClear(const Node& node);
    /// Where the captions on show stand; empty when none show.
    static Rect area();

    /// Shows the caption of the clip at that path for its length, at least 3 s, plus reading time. A clip that follows
    /// the one before without a pause, while that one's sentence is open, joins its line without a dash of its own.
    static void SetText(const std::string& sound, float seconds = 5);
    static void HideSubtitles();
    /// Reads the captions of `LocaleSettings::SUBTITLE_LANGUAGE` on the next step.
    static void ReLoad();
    /// "- " and the clip's caption, or "" when it has none.
    static std::string Translate(const std::string& sound);
    /// The name under which the captions know a clip of another folder: its file name, but a letter's sound and its
    /// name share one ("c_a"), and a book's word may have the name of a sound that says nothing ("click"), so a sound
    /// and a word of a words folder keep their folder. In lower case.
    static std::string keyOf(std::string_view path);
    /// The captions on show, oldest first, padded with blank lines to four.
    static std::string GetLines();

    void onCreate() override;
    void update() override;
    void onGui() override;
    void onDestroy() override;
};

} // namespace blorvy
