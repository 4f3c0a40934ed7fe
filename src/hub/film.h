#pragma once

#include "engine/node.h"

#include <map>

namespace blorvy {

class Film;
class GreenButton;

/// One moment of a film. `who` is a member of its cast, "camera", or a node of its set.
struct Cue {
    int frame = 0; ///< at 30 a second
    std::string who = {};
    std::string say = {};    ///< a clip's path: queued behind earlier speech, with the mouth of `who` moving
    std::string sound = {};  ///< the same at once, beside whatever else sounds
    std::string effect = {}; ///< at once, cutting the effect before it
    std::string act = {};    ///< a clip of `who`, which idles afterwards; a loop lasts until the next act or arrival
    std::string to = {};     ///< a node whose position, turn and size `who` takes on, and which it then follows
    float seconds = 0;       ///< of that move; 0 is a cut
    float hop = 0;           ///< the height of its arc
    std::optional<bool> visible = {};
    std::function<void(Film&)> call = {};
};

struct FilmScript {
    /// Who, and on which node of the set: "pux" and "dog" (the learner's), "coach", "bot", "book" and "dvd" (the
    /// lesson's), or the path of any model. The "camera" is always there.
    using Cast = std::vector<std::pair<std::string, std::string>>;

    std::string set; ///< a model; its clip "ambient", if it has one, loops
    Cast cast = {};
    float seconds = 0;
    std::vector<Cue> cues = {};
    std::string next = "ActivityBoard";
    std::function<void()> atEnd = {}; ///< once, before `next` opens, also after a skip
    /// Teaching pages that follow the film, shown by the scene's teaching player on the set's canvas "kivetito_2" and
    /// its corners "poolplanelefttop" and "poolplanerightbottom": the arrow skips to them, and the film ends with them.
    std::function<std::vector<std::string>()> pages = {};
    Cue toPages = {}; ///< done, whatever its frame, on the way to the pages, which show once its `seconds` are over
    float speed = 1;  ///< of the frames; moves keep their seconds
    bool stopsMusic = true;
    bool arrowOpensBoard = false; ///< in place of ending the film
    bool hasPauseButton = false;
    bool isResumePoint = false; ///< see `SetCurAnimScene`
    bool wearsBackpack = false;
    bool showsNames = false;

    FilmScript& add(std::vector<Cue> more);
};

/// Plays a short scene with the cast on a set, from a table of cues, with a green arrow that skips it. The scene needs
/// nothing else but, first, its `CurriculumHolder`; it gets a main camera and a `Coach`. Derive from it for a film that
/// does more, or whose cues are only known as it goes.
///
///     scene::spawn<Film>(FilmScript{.set = "films/yard", .cast = {{"camera", "wide"}, {"coach", "coach_pos"}},
///                                   .seconds = 3, .cues = {{10, "coach", "sfx/movies/hello"}}});
class Film : public Component {
public:
    explicit Film(FilmScript script) : mScript(std::move(script)) {}

    /// A member of the cast, or else a node of the set. A miss throws.
    Node& actor(const std::string& who) const;
    /// Does it now, whatever its frame.
    void perform(const Cue& cue);
    /// The mouth of `who` moves whenever that clip is said, by the film or by `Coach::The`, whose other lines are the
    /// coach's.
    void giveLine(const std::string& who, const std::string& path);
    GreenButton& arrow() const { return *gButton; }

    /// Ends all speech and opens the next scene; only the first call counts.
    void MovieOver();
    bool isOver() const { return mIsOver; }
    bool isShowingPages() const { return mShowsPages; }

    void onCreate() override;
    void update() override;
    void onMessage(const Message& message) override;

protected:
    /// After the last frame and the end of the queued speech, once: the pages, or else the end.
    virtual void onLastFrame() { showPages(); }
    /// Skips to the pages, and past them.
    virtual void GreenButtonClicked() { mShowsPages ? MovieOver() : showPages(); }
    /// Drops the cues still to come and the queued speech; `onLastFrame` does not follow.
    void stopCues();
    /// In place of the rest of the film, its pages, after which it ends; without any, it ends now.
    void showPages();

    FilmScript mScript;

private:
    void bringOn(const std::string& who, const std::string& mark);
    void place(const Cue& cue);
    void stage(const Cue& cue);
    void beginPages();
    bool isSpeaking(const std::string& who) const;

    Handle<Node> mSet, mChild;
    Handle<GreenButton> gButton;
    std::map<std::string, Handle<Node>> mCast;
    std::map<std::string, std::string> mSpeakerOf; ///< by a clip's lower-cased name
    std::map<std::string, float> mTalksUntil;
    std::vector<std::string> mPages;
    float mPagesFrom = 0;
    bool mCuesEnded = false, mIsOver = false, mShowsPages = false, mPagesBegun = false;
};

/// Makes its scene the one that the learner's next sign-in reopens, and reports it as watched or skipped when it ends.
/// The start screen reopens only the films that `flow/resumable_films.h` lists.
class SetCurAnimScene final : public Component {
public:
    void start() override;
    void onDestroy() override;
};

/// The present lesson's covers, for the models "films/book" and "films/dvd" and any other with the materials "cover"
/// and, for the learner's name, "name". A film puts them on its own "book" and "dvd".
void putOnBookCover(Node& book);
void putOnDvdCover(Node& dvd);

/// What the graduation tells the film that follows it, "movie_RewardRoomGetDVD". Cleared when the learner signs out.
struct AwardFilmFlags {
    static inline bool afterGraduation = false;
};

} // namespace blorvy
