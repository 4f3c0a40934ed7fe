#pragma once

#include "engine/gui.h"
#include "engine/inner/gl_objects.h"
#include "engine/inner/render_pass.h"
#include "engine/inner/scaler.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace blorvy {

/// Judges from the times of frames drawn with smoothed edges whether smoothing fits in the budget of a frame at 60 a
/// second.
class SmoothingBudget {
public:
    /// False from the second frame over the budget among eight in a row, and ever after.
    bool allows(double seconds);

private:
    unsigned mRecent = 0; ///< a bit for each of the last frames, set when it was over
    bool mAllows = true;
};

/// Judges from the frames that draw most of the world, each by what it would take with the computer to itself and by
/// the clock, whether the world's share of the window's pixels is to be smaller, and which, or the next larger one
/// would fit in the budget of a frame at 60 a second. What moves it one way is far from what moves it back, so that it
/// does not go to and fro.
class ShareBudget {
public:
    /// Of `shares`, largest first, where the world is drawn at `shares[now]` or a little over it, the share to draw it
    /// at from the frame that took `seconds` with the computer to itself and `wall` on the clock, or none where it is
    /// to stay. From the second frame over the budget among 32 in a row, the largest smaller share with which the
    /// lesser of the two would take less than the aimed share of the budget, a third of its time taken as the pixels',
    /// so that a heavy part of a scene comes to a share that fits at once rather than a step at a time, with two frames
    /// over at each; where none would, the least. So too from the fourth frame among 32 that takes more than those
    /// aimed share, over or not, with the lesser of the last two such: a part of a scene that stays just under the
    /// budget has a hundredth of its frames over it on the clock. Once the slowest of 300 in a row, with what the clock
    /// adds to the middle one of them, would take less than the aimed share of the budget with the next larger share's
    /// pixels, all of its time counted as theirs, that share: the clock also holds what the frame's thread and the
    /// driver's threads leave idle, as while the window system copies the frame, and the middle frame leaves out the
    /// few that other programs kept from the cores. A frame that changes the share starts anew.
    std::optional<float> judge(double seconds, double wall, std::span<const float> shares, size_t now);
    void restart() { *this = {}; }

private:
    std::uint32_t mRecent = 0; ///< a bit for each of the last frames, set when it was over
    std::uint32_t mNear = 0;   ///< and set when it took more than the aimed share of the budget
    double mOver = 0;          ///< what the last of them over took
    double mNearest = 0;       ///< what the last of them over the aimed share took
    double mSlowest = 0;
    std::vector<double> mOnClock; ///< what the clock added to each frame counted
};

/// Of a drawing that took `wall` seconds on the clock, `processor` seconds of all the process's threads and `own` of
/// the thread that drew it, about how long it would take with the computer to itself, where a software driver draws
/// with threads that can take `cores` cores at once. What else runs makes the wall time longer and the processor time
/// hardly: the drawing thread's own time, then the rest spread over the cores, unless the clock said less.
double secondsWithComputerToItself(double wall, double processor, double own, int cores);

/// A blended mesh that lies on a flat opaque one of its pass, as glints on water: the same triangles, a little nearer
/// the eye. It is drawn in the same fill as the one under it, its picture looked up beside that one's, where the eye
/// sees it over each pixel, and blended over it as the driver would blend it, rather than have the driver fill the same
/// pixels a second time.
struct MeshLayer {
    const MeshItem *under = nullptr, *over = nullptr;
    /// What takes a corner of the mesh under it, as it lies in its mesh, to the coordinates of the upper one's picture
    /// at the point that the eye sees over it, with that one's offset and scale.
    std::array<Vec4, 2> overRows;
    Vec4 overTint; ///< premultiplied
};

/// Draws what the last step left, with the current OpenGL context.
class Renderer {
public:
    Renderer();
    Renderer(const Renderer&) = delete;
    ~Renderer();

    /// Where the logical screen lies in a window of that size.
    static Rect letterbox(int width, int height);

    void drawFrame(int width, int height);
    /// Draws the frame only if it would show something else than the last one drawn, and says whether it did. Where
    /// nothing but the places of things has changed for a second, as while figures breathe, they move at a lower rate.
    bool drawChanges(int width, int height);
    /// Has the next `drawChanges` draw, as when the window was uncovered.
    void forgetShown() { mShown.reset(); }
    /// Has the next `drawChanges` look at what there is to draw, as after an input, even on a still screen, and puts
    /// off the resting rate.
    void lookSoon();
    /// Whether for a second nothing but the places of things has changed and no input is held, so that what moves is
    /// drawn only at a lower rate.
    bool isStill() const;
    /// Whether the screen rests: still, and for `kRestingSteps` nothing but places has changed, nothing but music has
    /// been heard and nothing has been touched.
    bool rests() const;
    /// In how many steps a still screen's next look at what there is to draw falls due, where nothing but music
    /// sounds.
    long stepsToLook() const;
    Image readTarget(Texture& target);
    /// The window's pixels as the last frame left them, top row first.
    Image readScreen();
    long triangleCount() const { return mTriangles; }
    /// The parts of the window that the last frame drew anew, in its pixels from the top left. A frame that follows
    /// another redraws only where the two differ, and leaves the rest as it was.
    const std::vector<Rect>& redrawn() const { return mRedrawn; }
    /// Where in the window, from its lower left, the last frame drew the world behind the GUI: only what opaque
    /// pictures across the screen do not hide.
    Rect worldDrawn() const { return mWorldDrawn; }

    /// Whether each frame is drawn into a picture of its own and copied into the window, whose buffer may lose its
    /// pixels at each swap; else it is drawn straight into the window's buffer, which must keep them.
    bool keepsPicture = false;
    void keepPicture(bool keeps);
    /// Until the window's buffer has lost the pixels of a frame, the frames may come to be drawn straight into it.
    bool windowMayKeepPixels = true;
    /// Leaves a mark in the window's lowest left pixel, a shade apart from the last ones, just before the swap.
    void markFrame();
    /// After the swap, whether the window's buffer still holds the frame with its mark.
    bool showsMark();

    /// Draws the next few of the sets of all the kinds of things that frames draw, into no pixel, so that the graphics
    /// driver makes its code for each now, as while a loader shows, rather than in the frames of a scene. Says whether
    /// any are left. It draws one after another for `kPreparingPerStep`, and ends with the set that spends that.
    bool prepareDrawing(int width, int height);
    static constexpr auto kPreparingPerStep = std::chrono::milliseconds(4);
    /// With smoothed edges, after so many sets the driver is made to give back what it holds of their drawings.
    static constexpr size_t kSetsBetweenGivingBack = 32;
    /// How many of those sets have been drawn so far, and with the one being drawn.
    size_t setsPrepared() const { return mPrepared; }

    /// Smoothing the edges of the world takes a software renderer about 70% longer. Hard edges are drawn straight into
    /// the window.
    bool smoothsEdges = true;
    void useEdges(bool smoothed);
    /// Draws a test set as heavy as the heaviest scenes, and keeps smoothed edges only if they leave room in the frame
    /// budget, at the window's full resolution or at a share of its pixels for the world.
    void judgeSmoothing(int width, int height);
    /// A software renderer shades each pixel of the world once for each layer over it, several times over with smoothed
    /// edges. Where the edges would not leave room in the frame budget at the window's full resolution, the world is
    /// drawn at this share of the window's pixels each way and scaled up behind the GUI, which keeps all of its own.
    /// Hard edges at the full resolution are drawn straight into the window.
    float worldScale = 1;
    void useWorldScale(float scale);
    /// With the edges as they are, draws the test set of `judgeSmoothing` as a frame draws the world, scaling up
    /// included, and keeps the largest share of the window's pixels for the world, down to `kLeastWorldScale`, with
    /// which it leaves room in the frame budget, and says whether one does; the least share where none does.
    bool judgeWorldScale(int width, int height);
    static constexpr float kLeastWorldScale = 0.4f;
    /// Whether the opaque meshes of the world behind the GUI that stay as they are from one frame to the next, with the
    /// sky behind them, are drawn once into a picture of their own with its depth, which the frames that follow copy
    /// and draw only the rest over. A software driver's time goes in filling the pixels of the large scenery, which
    /// seldom moves.
    bool keepsScenery = true;
    /// Whether the world keeps its scenery with hard edges at all the pixels, where it is otherwise drawn straight into
    /// the window: kept, it is drawn into a picture of its own, which the frame's thread waits for the driver to fill
    /// and then reads back and copies into the window. A software driver that fills with many threads spares less in
    /// the scenery's pixels than that costs the frame's thread.
    bool keepsSceneryAtAllPixels = true;
    /// From so many threads of a software driver, the display keeps no scenery with hard edges at all the pixels.
    static constexpr int kThreadsThatFillSceneryFaster = 8;
    /// Whether a picture of the GUI or a line of text whose edges are clear is filled only around what of it shows
    /// anything, where that spares many pixels. A software driver blends each pixel of a quad, clear or not.
    bool sparesClearEdges = true;
    /// Whether a picture of the GUI is looked up in its first level alone where none of its smaller copies would be
    /// taken, and pixel for pixel where the window's pixels lie on its own. A software driver works out at each pixel
    /// which copy to take, and filters between four of its pixels.
    bool looksUpAsDrawn = true;
    /// Whether, where the driver draws with the processor, the world's picture is scaled into the window by the game's
    /// own code over the cores, and copied in as memory, rather than drawn as a quad: the driver's sampling of a
    /// picture takes several times as long, pixel for pixel the same.
    bool scalesOnProcessor = true;
    /// Whether, where the world's picture is scaled so, its smoothed edges are drawn at twice its pixels each way with
    /// one sample each, four of which are averaged to each of its pixels before the scaling, rather than with four
    /// samples a pixel that the driver averages: a software driver takes longer over four samples of a pixel, its
    /// edges and depth worked out and stored for each, than over four pixels.
    bool supersamples = true;
    /// Whether a veil over the whole screen is drawn with what lies under it where that can be, rather than over it:
    /// a software driver fills each pixel of the window for it.
    bool foldsVeils = true;
    /// Where the driver draws with the processor, how many cores its threads can take at once; else nothing.
    std::optional<int> softwareCores() const;
    /// How many times kept scenery has been drawn.
    long sceneryDrawings() const { return mScenery.drawings; }
    /// What the kept scenery's picture holds of the driver's memory.
    long sceneryBytes() const { return mScenery.picture.bytes(); }
    /// What the world's own picture, with its depth, holds of the driver's memory.
    long worldBytes() const { return mWorld.bytesDrawnWith(); }
    /// How long the last frame took, with its steps. Smoothed edges are given up once they keep frames over the
    /// budget; a frame that read something new to draw says nothing of that.
    void noteFrameTime(double seconds);
    /// Where the driver draws with the processor, the share that the judging chose follows the frames that draw most
    /// of the world, unless it is held: a test set stands for the heaviest scenes only roughly, and a scene draws more
    /// or less than it. Each frame tells how long its drawing took: `wall` on the clock, `processor` of all the
    /// process's threads and `own` of the thread that drew it, so that what else runs does not shrink the world, and
    /// `waited` that the thread that drew it waited for a core, so that what else runs does not keep the world from
    /// growing either. Says whether the share changed.
    bool noteDrawing(double wall, double processor, double own, double waited = 0);
    bool holdsWorldScale = false;
    /// The shares that the world may be drawn at, largest first, with either edges. Below all the pixels the world is
    /// drawn into a picture of its own and scaled up into the window, where hard edges at all the pixels draw straight
    /// into the window; scaled by the game's own code, that costs a software driver's frames so little that each step
    /// down saves more than it.
    static constexpr std::array<float, 8> kWorldShares = {1, 0.85f, 0.75f, 0.65f, 0.55f, 0.5f, 0.45f, kLeastWorldScale};
    /// The share of a frame's budget that the world's share is chosen to fill, by the test set and by the frames, with
    /// the computer to itself. The rest is for what that reckoning leaves out: heavy parts of the films took 14-16 ms
    /// on the clock where it had them at 12.5-15, and cores whose speed changes from moment to moment ran the same work
    /// in half the time or twice it. Aimed at nine tenths, the films' 99th percentile with smoothed edges on 4 cores
    /// was 14.7 ms on average, three of 38 over the budget; at four fifths, 12.8, none over.
    static constexpr double kAimedShareOfBudget = 0.8;

private:
    /// Once nothing but places has changed for this many steps, what there is to draw is looked at every so many steps,
    /// and what moves is drawn at most as often, and half as often after the longer stillness.
    static constexpr long kStillSteps = 60, kStepsPerMove = 12, kLongStillSteps = 120;
    /// What has moved less than this many pixels of the window, twice as many after the longer stillness, waits for
    /// another look, and after the longer stillness for a second: what moves slowly is drawn less often, by steps no
    /// larger than those of what moves fast.
    static constexpr float kFarMove = 8;
    static constexpr long kLongSlowSteps = 60;
    /// Once for this many steps nothing but places has changed, nothing but music has sounded and nothing has been
    /// touched, the screen rests: what has moved less than `kRestingFarMove` pixels waits for two seconds, and what
    /// moves farther keeps the rate of the longer stillness.
    static constexpr long kRestingSteps = 420, kRestingSlowSteps = 120;
    static constexpr float kRestingFarMove = 4 * kFarMove;
    /// What shows another mesh or part in the same place counts as a move this far. While a clip sounds, as a voice,
    /// what there is to draw is looked at every so many steps, and a change in place is drawn as soon as it is seen,
    /// as a mouth that speaks.
    static constexpr float kInPlace = 1e6f;
    static constexpr long kStepsPerSpokenLook = 3;

    /// The light and the haze of a pass, the same for each of its meshes.
    struct PassLight {
        Vec4 depthRow;
        Vec3 sky, ground, haze;
        Vec2 hazeRange;
        std::array<Vec4, 4> lampPlaces;
        std::array<Vec3, 4> lampLights;
        int lampCount = 0; ///< up to the last that gives light

        bool operator==(const PassLight&) const = default;
    };
    struct MeshProgram {
        GLuint id = 0;
        GLint toClip, model, normals, depthRow, tintAt, uvTransformAt, sky, ground, lampPlaces, lampLights, lampCount,
            haze, hazeRange, overRows, overTint;
        /// As last set in the program, which keeps them.
        std::optional<PassLight> light;
        std::optional<Vec4> tint, uvTransform;
    };
    struct SpriteVertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
    };

    /// What a camera that draws to the screen sees.
    struct View {
        int depth;
        std::optional<int> overGuiDepth;
        RenderPass pass;

        bool operator==(const View&) const = default;
    };
    /// All that a frame shows, so that the next can be compared with it.
    struct Shown {
        int width = 0, height = 0;
        bool smoothed = false;
        std::vector<gui::Item> items;
        std::vector<View> behindGui, withinGui; ///< in the order of drawing
        /// While the driver is prepared: the opaque meshes of the world behind the GUI at even places (0) or at odd
        /// ones (1) are kept at once, and the others drawn over them.
        int keptInTurn = -1;

        bool operator==(const Shown&) const = default;
    };

    /// What opaque pictures of the GUI hide, and need not be drawn.
    struct Hidden {
        std::vector<bool> items;
        /// Of the logical screen, the part of the world behind the GUI that is not hidden.
        Rect worldSeen = kScreen;
        /// The last item that covers the whole screen: what is drawn before it is hidden.
        std::optional<size_t> screenBefore;
        /// Of the logical screen, where opaque pictures are drawn over all that comes before them.
        std::vector<Rect> covers;
        /// The item that draws each of them.
        std::vector<size_t> coveringItems;
    };

    /// `wanted` is how many pixels of the screen the whole picture covers.
    /// Drawn `flat`, as in the GUI, a large picture is handed over without the smaller copies that `wanted` does not
    /// take.
    gl::Picture& pictureOf(Texture& texture, Vec2 wanted = Vec2(1e9f), bool flat = false);
    Vec2 pixelsWanted(const gui::Item& item) const;
    static bool isFlat(const gui::Item& item);
    /// Of a picture, upright and unclipped, that has been drawn before and hides what lies under it wherever it is
    /// opaque, its picture on the GPU.
    gl::Picture* coverPicture(const gui::Item& item);
    Hidden hiddenByPictures(const std::vector<gui::Item>& items);
    /// Of each picture in `part` of the logical screen, the rectangle that covers over it leave, where they leave less
    /// than all of it; an empty one where they hide it there.
    std::vector<std::optional<Rect>> shownWithin(const std::vector<gui::Item>& items, const Hidden& hidden,
                                                 Rect part) const;
    std::vector<Shown> preparations(int width, int height);
    Vec2 pixelsCovered(const Mat4& toClip, const draw::Quad& quad) const;
    Shown collectShown(int width, int height) const;
    struct Moved {
        /// How far, in pixels of the window, what has moved most has moved, or at least the distance that matters
        /// where it has moved farther: `kInPlace` where a mesh of the world shows another mesh or part, infinite when
        /// more has changed than that.
        float pixels = 0;
        /// Whether a mesh of the world shows another colour or picture, as a mouth that speaks or a figure that
        /// blinks.
        bool inPlace = false;
    };
    /// Beyond `matters`, how far no longer matters.
    static Moved pixelsMoved(const Shown& before, const Shown& now, float matters);
    /// Of `before`, with the colours and pictures that its meshes of the world show in `now` where only those
    /// differ, and all else as in `before`: the frame that only a change in place draws.
    static Shown withChangesInPlace(const Shown& before, const Shown& now);
    /// Of `now`, with the cameras and meshes of the world that have moved by less than `kSubPixel` pixels of the window
    /// since `before` as in `before`: they are drawn where they were drawn until they have moved farther, rather than
    /// draw all that they cover anew for nothing that could be seen, as a camera that eases to its place ever closer
    /// or scenery that drifts by a twentieth of a pixel a frame.
    static Shown withSubPixelMovesKept(const Shown& before, Shown now);
    static constexpr float kSubPixel = 0.25f;
    /// Whether a picture that the frame shows has new pixels, or a camera's target would be drawn otherwise than it is.
    /// A target whose camera sees what it saw when it was last drawn is left as it is.
    static bool hasNewPictures(const Shown& shown);
    static bool hasNewPictures(const RenderPass& pass, int depth);
    static bool isNewPicture(Texture& texture, int depth);
    /// A part of the logical screen where something has changed, and the first item of the GUI drawn over what
    /// changed there.
    struct Change {
        Rect part;
        size_t under;
    };
    /// Where `now` differs from `before` on the logical screen, after `hasNewPictures(now)`; nothing when the whole
    /// window must be drawn.
    std::optional<std::vector<Change>> changedParts(const Shown& before, const Shown& now) const;
    /// What of the changes the opaque pictures drawn over each leave to be seen, in a few rectangles.
    std::vector<Rect> uncovered(const std::vector<Change>& changes, const Hidden& hidden) const;
    /// Where `now` differs from `before`, but for what opaque pictures drawn over it hide, in a few rectangles, and
    /// what they hide; nothing when the whole window must be drawn.
    std::optional<std::vector<Rect>> partsToDraw(const Shown& before, const Shown& now, std::optional<Hidden>& hidden);
    /// Where an item of the GUI may touch the screen.
    Rect partOf(const gui::Item& item) const;
    /// With `parts` of the logical screen, only they are drawn anew; with `hidden`, that is what its pictures hide.
    void draw(Shown shown, std::optional<std::vector<Rect>> parts = std::nullopt,
              std::optional<Hidden> hidden = std::nullopt);
    /// The fastest of three drawings of the test set of `judgeSmoothing` into the world's picture, at `scale` of the
    /// window's pixels each way, in seconds, after `warmUps` that are not timed. With a software driver each is what it
    /// would take with the computer to itself, so that other work at the time of the judging does not decide it.
    double fastestTestSet(int width, int height, float scale, int warmUps);
    /// Once a frame: whether the world behind the GUI, `pass`, drawn into a picture of that size, with the driver's
    /// samples where `smooth`, keeps its scenery, which is drawn anew where what it holds has changed and enough of the
    /// rest has stayed as it was in `before`.
    void keepScenery(const RenderPass& pass, const RenderPass* before, int width, int height, bool smooth, int inTurn);
    /// Gives back the memory of the kept scenery.
    void forgetScenery();
    /// Draws those meshes of the pass into the kept scenery, with the sky behind them.
    void drawScenery(const RenderPass& pass, std::vector<MeshItem> meshes, int width, int height, bool smooth);
    /// Where the world's picture, of `world` pixels, is opaque and the driver draws with the processor: copies it,
    /// scaled and dimmed so, into the part of the window drawn, and says whether it did. Drawn at `sampled` times as
    /// many pixels each way, each `sampled` by `sampled` of them are averaged to one of the world's first.
    bool copyWorldScaled(glm::ivec2 world, int sampled, Scaler::Dimming dimming = {});
    /// Whether the world's picture behind the GUI, opaque or not, is copied so; and how many of its pixels each way it
    /// is drawn at for each of the world's, 2 where it is supersampled.
    bool scalesWorld(bool opaque);
    int worldSampling(bool opaque);
    /// Gives back the memory of that copy.
    void forgetWorldScaled();
    void drawPendingPass(Texture& target);
    /// Has the thread of work ahead begin the pictures that the frame draws for the first time, made ahead, from the
    /// last to be drawn, while the drawing reads them from the first; they meet between.
    void hurryPicturesAhead(const Shown& shown, const Hidden& hidden);
    void drawPendingPasses(const std::vector<const RenderPass*>& passes);
    /// Into a picture of that size, each `sampled` by `sampled` of whose pixels are one of the world's.
    void drawPasses(gl::Picture& surface, int width, int height, const std::vector<const RenderPass*>& passes,
                    int sampled = 1);
    void drawPass(const RenderPass& pass);
    void drawMesh(const RenderPass& pass, const Mat4& toClip, const MeshItem& item);
    /// Has `drawMesh` leave out what lies beside `pixels` of a `surface` of that size, in the same pixels; all is drawn
    /// with none or an empty part.
    void limitMeshesTo(std::optional<Rect> pixels, Rect surface);
    /// Whether what lies in `box` of the clip space of the meshes now drawn into the window, or into the world's
    /// picture, lies wholly under `mCovering` in the part drawn.
    bool isCovered(Rect box) const;
    /// How many of the window's pixels beyond the edge of what is drawn the drawing may change: a pixel or two for
    /// what is smoothed or filtered along it, and where the world is scaled up from a share of the pixels, as far as
    /// a pixel of its picture reaches.
    float edgeMargin() const;
    /// Draws `mUnderOpaque` after a pass's opaque meshes, into the window.
    void drawUnderOpaque();
    /// A hazy program also mixes the haze of the pass into what lies in it; a layered one blends a picture over it.
    MeshProgram& meshProgram(bool textured, bool lit, bool hazy, bool layered = false);

    void beginScreen();
    /// The whole pixels of the window, from its lower left, that a rectangle of the logical screen holds.
    Rect wholePixelsOf(Rect rect) const;
    /// Whether opaque pictures of the logical screen cover all of `pixels` of the window, from its lower left.
    bool coversAll(const std::vector<Rect>& covers, Rect pixels) const;
    /// Clears `part` of the window, from its lower left, to the colour of the letterbox's bars, but for what the world
    /// will cover.
    void clearBars(Rect part, Rect covered);
    /// Into the picture that the window shows, over the letterbox.
    void bindScreen();
    /// Limits drawing to `pixels` of the window (from its lower left) and to the part that the frame draws anew.
    void scissor(Rect pixels);
    /// Takes the pictures that the pass would draw, and says whether its meshes are on the GPU already.
    bool prepare(const RenderPass& pass);
    /// What lies wholly under `covering` (as `mCovering`) is left out.
    /// The world's picture, where it is drawn as one, is drawn as if `veil` lay over it.
    void drawCameras(const std::vector<const View*>& views, bool opaque, bool hidden, std::vector<Rect> covering = {},
                     std::optional<Color> veil = std::nullopt);
    /// Only `within` the logical screen, where set.
    void drawGuiItem(const gui::Item& item, bool hidden, std::optional<Rect> within = std::nullopt);
    /// Looked up as `samplingOf` says, unless told.
    void addGuiQuad(gl::Picture& picture, const gui::Matrix& matrix, Rect rect, Rect uv, Color color,
                    std::optional<gl::Picture::Sampling> sampling = std::nullopt);
    /// How the part `uv` of a picture drawn at `rect` of the logical screen is to be looked up: in its first level
    /// where no smaller copy could be taken, and each pixel on its own where the window's pixels lie on the picture's.
    gl::Picture::Sampling samplingOf(const gl::Picture& picture, const gui::Matrix& matrix, Rect rect, Rect uv) const;
    void setClip(Rect clip);
    /// `clip` cut down to what `picture`, drawn at `rect` with the part `uv` of it, shows of anything, where that saves
    /// pixels; else `clip` itself.
    Rect shownClip(const gl::Picture& picture, const gui::Matrix& matrix, Rect rect, Rect uv, Rect clip) const;

    void beginSprites(const Mat4& toClip);
    void addSprite(gl::Picture& picture, const std::array<Vec3, 4>& corners, Rect uv, Color top, Color bottom,
                   gl::Picture::Sampling sampling = gl::Picture::Sampling::Smaller);
    /// With `program` instead of the sprites' own, which must take their vertices.
    void flushSprites(GLuint program = 0);

    /// Once meshes of this many triangles have been sent since the last hand-over, they are handed to the driver: a
    /// software renderer's threads then fill their pixels while the next are sent, rather than all after the last.
    static constexpr long kTrianglesPerHandOver = 8000;
    long mTrianglesHeld = 0;
    /// Of the part of a mesh being drawn, the runs of its indices that are, as their first and their count.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mRuns;

    /// The scenery that the frames keep.
    struct Scenery {
        gl::KeptPicture picture;
        /// What the picture holds: the pass drawn into it, with only the meshes kept.
        std::optional<RenderPass> pass;
        /// Of the frame being drawn, the pass whose scenery it copies, and which of its meshes that holds; none where
        /// it keeps none.
        const RenderPass* keptFor = nullptr;
        std::vector<bool> kept;
        /// What the copy goes into: the picture of the world and its pixels drawn in the frame, from the lower left.
        const gl::Picture* into = nullptr;
        Rect pixels;
        /// Whether the copy covers all those pixels, so that they need no clearing before it.
        bool copiedOver = false;
        /// When it was last drawn, and until when none is kept: a scenery that changes as often as it is drawn costs
        /// more than it saves.
        std::deque<long> drawnSteps;
        long restUntil = 0, keptStep = 0; ///< and when it was last kept
        /// How many frames in a row have seen the world from where the frame before saw it, in the same light.
        int stillFrames = 0;
        /// The meshes, with their parts, that have moved out of what it held, in the scene of that visit.
        std::set<std::pair<const Mesh*, size_t>> movers;
        int moversVisit = -1;
        /// Of each mesh of the world that the last frame drew behind the GUI, how many frames before it drew it just
        /// so.
        std::vector<int> stayed;
        long drawings = 0;
    } mScenery;

    MeshProgram mMeshPrograms[16];
    /// Those of the pass drawn now, found only while it is of the world behind the GUI, as the preparation draws them.
    std::vector<MeshLayer> mLayers;
    bool mLayersDrawnTogether = false;
    /// The flat program draws sprites whose picture is white, so that no pixel looks it up.
    GLuint mSpriteProgram = 0, mSkyProgram = 0, mFlatProgram = 0, mSpriteArray = 0, mSpriteBuffer = 0;
    GLint mSpriteToClip = 0, mFlatToClip = 0;
    std::vector<SpriteVertex> mSprites;
    gl::Picture* mSpritePicture = nullptr;
    bool mSpritesTile = false;
    gl::Picture::Sampling mSpritesSampling = gl::Picture::Sampling::Smaller;

    gl::Picture mWorld;
    /// The scaling of the world's picture on the processor: what it reads of it, averaged from its samples where it is
    /// supersampled, what it makes, and the picture that copies that into the window; and when it was last used.
    std::unique_ptr<Scaler> mScaler;
    /// a band being scaled, and the next
    std::vector<Pixel> mWorldRead[2], mWorldScaled[2], mWorldSamples[2];
    gl::Picture mWorldScaledUp;
    long mScaledStep = 0;
    gl::Picture mScreen; ///< what the window shows, kept so that a frame need only draw what has changed
    Rect mViewport, mClip;
    int mWindowWidth = 0, mWindowHeight = 0;
    std::optional<Rect> mPart;      ///< of the window, from its lower left, now drawn; all of it if none
    std::optional<Rect> mDrawnClip; ///< of the clip space of the meshes now drawn, what is drawn; all of it if none
    /// Of the window, in whole pixels from its lower left, where opaque pictures are drawn over the cameras now drawn
    /// into it: what lies wholly under them is left out.
    std::vector<Rect> mCovering;
    std::vector<Rect> mRedrawn;
    /// What lies under the camera drawn next, which is drawn after its opaque meshes where it draws straight into the
    /// window.
    std::function<void()> mUnderOpaque;
    Rect mWorldDrawn;
    Pixel mMark;
    bool mMarkKept = false;   ///< by the window's buffer across the last swap
    bool mCornerDrawn = true; ///< the pixel of the mark, since the last mark
    std::vector<Shown> mPreparations;
    size_t mPrepared = 0;
    int mPreparingSteps = 0;
    bool mPreparingSmoothed = false; ///< whether some of the sets being prepared smooth their edges
    std::chrono::steady_clock::time_point mPreparingSince;
    unsigned mMarks = 0;
    long mTriangles = 0;
    bool mSmoothed = false, mLoaded = false; ///< in the last frame
    bool mDrewScenery = false;               ///< that the frames after the last one keep
    bool mUpright = false;                   ///< while the world is drawn straight into the window
    SmoothingBudget mSmoothing;
    ShareBudget mShareBudget;
    /// Whether the last frame drew most of the world anew, without reading anything new to draw.
    bool mDrewWorldWidely = false;
    std::optional<std::optional<int>> mSoftwareCores; ///< once asked
    std::optional<Shown> mShown;                      ///< by the last frame drawn
    /// Of the last frame that drew all that had moved, and of the last change other than of places.
    long mDrawnStep = 0, mChangeStep = 0;
    /// When a clip other than music was last heard, or an input last came.
    long mHeardStep = 0;
    long mLookedStep = 0; ///< when what there is to draw was last compared with what was drawn, in which scene
    int mLookedVisit = 0;
};

} // namespace blorvy
