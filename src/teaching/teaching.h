#pragma once

#include "engine/node.h"
#include "flow/flags.h"

#include <functional>
#include <string>
#include <vector>

namespace blorvy {

class GameSelector;

/// Shows teaching segments and story videos as web pages over a scene. Put one into the scene (usually on the main
/// camera's node), then:
///
///     Teaching::StartMovies(Teaching::GetMovieNames(), nullptr, "kivetito_2", Curriculum::bookHalf);
///     Teaching::Play();
///     ... wait until Teaching::working is false, which is true from the start call on
///
/// The page covers the rectangle between the nodes "poolplanelefttop" and "poolplanerightbottom" as the main camera
/// sees them, and follows them; without these it is a 4:3 band across the middle of the screen. Pages are laid out for
/// 4:3 and want at least 560 units of width. They are drawn at `kGuiDepth`. The node named as the canvas is hidden, and
/// the main camera's node is sent "StartMovie" and "StopMovie". A page that fails releases its caller as well.
class Teaching final : public Component, public TeachingFlags {
public:
    using Name = const std::string&;
    using Names = std::vector<std::string>;
    using Action = std::function<void()>;

    /// Behind the pause button and the green arrow.
    static constexpr int kGuiDepth = 4;

    static inline std::string lessonName; ///< the current page or story video id
    static inline bool IsBucket = false, IsStart = true;
    static inline bool canStart = false;

    // The scene's settings; set them right after adding the component.
    bool RTmode = true, Poolmode = false, IsWorkbook = false;

    /// Plays the ids in order. The end action is never run: watch `working`. An id that holds neither "/teaching" nor
    /// "/interactive" is a story video, of which `bookHalf` chooses the half.
    static void StartMovies(const Names& movies, Action endF, Name canvasName, int bookHalf);
    static void StartMovies(Name movie, Action endF, Name canvasName, int bookHalf);
    static void StartMovies(const Names& movies, Action endF, int bookHalf);
    /// One teaching page, whose end action is run.
    static void StartLesson(Name lessN, Action endF);
    /// Lets the first page start.
    static void Play() { canStart = true; }
    static bool IsWorking() { return working; }

    /// The page ids of the current lesson, or of the given entries.
    static Names GetMovieNames();
    static Names GetMovieNames(const Names& entries);
    /// The id of the current lesson's story video.
    static std::string GetStoryName();
    static bool IsValidInThisMode(Name) { return true; }
    static void SetCanvas(Node* node);

    /// The first name, without ".mp3", that is a clip under "sfx/"; else the last.
    static std::string GetFileName(const Names& soundFiles);
    static bool SoundFileExists(Name fileName);

    /// Takes "e:completed" or "e:skipped" as the end of the current page.
    void TeachingEventHandler(Name data);
    void TeachingEventListener(const Names& values);
    void OnMovieEnds();
    /// The driver of this player's web view, which is made anew if a story video has closed it.
    GameSelector& driver();

    void onCreate() override;
    void start() override;
    void update() override;
    void onGui() override;
    void onDestroy() override;
    /// Before the scenes that watch `working`.
    int order() const override { return -10; }

private:
    void setUpBucket();
    void stepList();
    void stepBucket();
    void startNextId();
    bool pageIsOver();
    void endPage(bool report, bool completed);
    void hideCanvas();
    void WebVeiwSetScreenPos();
    void followMarkers();
    void tearDown();

    Handle<GameSelector> gameSelector;
    Handle<Node> display_lefttop, display_rightbottom;
    bool mFollowing = false, mPlaced = false;
    int mSettlingLeft = 0;
    std::optional<Rect> mMeasured;
};

} // namespace blorvy
