#pragma once

#include "engine/mesh.h"

#include <GLES3/gl3.h>

#include <array>

/// Owners of OpenGL objects. Textures and meshes can outlive the display, so each knows whether its context is still
/// there.
namespace blorvy::gl {

class ContextBound {
public:
    ContextBound() = default;
    ContextBound(const ContextBound&) = delete;

    bool isUsable() const { return mContext == sContext; }
    static void contextEnded() { ++sContext; }

protected:
    /// What it holds from now on belongs to the context of now.
    void belongToContext() { mContext = sContext; }

private:
    static inline int sContext = 0;
    int mContext = sContext;
};

/// A baked picture made ready for the driver away from the main thread: premultiplied, with its smaller copies, so
/// that the step that first draws it only hands them over.
struct PreparedPicture {
    /// What is known of a copy that may be the first level.
    struct Head {
        bool shades = false, oneColour = false;
        std::array<glm::ivec4, 2> bands{};
        /// The first column and row and the end of those that hold a pixel that is not clear; none where not known.
        glm::ivec4 shown{0};
    };
    int width = 0, height = 0; ///< of the picture as read
    bool opaque = true;
    int firstLevel = 0;        ///< 1 when the largest copy made is already halved
    std::vector<Image> levels; ///< each half the one before, down to a pixel
    std::array<Head, 2> heads; ///< of `levels[0]` and `levels[1]`
    /// Of a picture of shades read ahead, each level's one channel, as the driver is given it; its `levels` then keep
    /// their sizes and no pixels.
    std::vector<std::vector<GLubyte>> shades;

    /// Halved as it is read when `halve`; null when the rows cannot be read.
    static std::unique_ptr<PreparedPicture> read(PngRows& rows, bool halve);
    /// Of pixels read whole, premultiplied; `firstLevel` 0. What is known of a picture that keeps changing is left out
    /// unless it is `still`.
    static PreparedPicture of(Image premultiplied, bool opaque, bool mipmaps, bool still);
};

/// Holds premultiplied colours, top row first. It can also be drawn into, with smoothed edges.
class Picture : public ContextBound {
public:
    Picture();
    ~Picture();

    /// Which smaller copies a picture is handed over with. One that keeps changing has none. One drawn flat, as in
    /// the GUI, has none while it is drawn so large that the driver takes its first level alone, where it is large
    /// enough for them to count: a series of frames drawn at their size, as a bubble's, held a third more than they
    /// showed. Drawn smaller, or in the world, it is handed over again with them.
    enum class Copies { None, All, AsDrawn };
    /// A large picture is halved when that still leaves it `wanted` pixels each way, as a baked one drawn in a small
    /// window.
    void upload(Image&& image, Copies copies, Vec2 wanted);
    /// The same without a copy where the pixels can go as they are, as a page's do at every change.
    void upload(const Image& image, Copies copies, Vec2 wanted);
    /// The same, and the picture is never whole in memory beside the driver's copy of it: halved as it is read, or,
    /// large and whole, handed over a band of rows at a time. False when the rows cannot be read, with the picture
    /// unchanged where it is not handed over in bands.
    bool upload(PngRows& rows, Copies copies, Vec2 wanted);
    /// The same with its levels made ahead. False, with the picture unchanged, when they are not of the size that
    /// `wanted` asks for.
    bool upload(const PreparedPicture& prepared, Copies copies, Vec2 wanted);
    static bool needsHalving(int width, int height, Vec2 wanted);
    /// A smaller copy is taken where more than half a level smaller, less the bias of the sprites' own program, is
    /// drawn; the driver may reckon the level of a turned picture from the larger of its sides, up to a root of two
    /// more. Drawn at this share of its first level or more, each way, it is looked up in that level alone.
    static constexpr float kLeastWholeShare = 1 / 1.2f;
    /// Whether a picture whose first level is `kept` pixels, drawn flat over `wanted`, is handed over without its
    /// smaller copies.
    static bool needsNoCopies(glm::ivec2 kept, Vec2 wanted);
    /// Whether it holds pixels, and enough of them, for a drawing over `wanted` pixels, flat where `flat`. Asking
    /// counts as using it in this frame.
    bool serves(Vec2 wanted, bool flat = false);
    /// Whether each of its pixels hides what lies under it.
    bool isOpaque() const { return mOpaque; }
    /// Of a picture whose edges or corners are clear, a band from top to bottom and one from side to side of what lies
    /// between them that show only opaque colours when it is drawn over that many pixels of the window, as parts of it
    /// from 0 to 1; empty where there is none.
    std::array<Rect, 2> opaqueBands(Vec2 pixels) const;
    /// Of a picture whose edges are clear, the part from 0 to 1 that holds all the pixels that show anything when it is
    /// drawn over that many pixels of the window: beyond it, each pixel drawn leaves what lies under it as it was.
    Rect shownPart(Vec2 pixels) const;
    /// Whether it is white all over and opaque, so that what is drawn with it keeps its own colours.
    bool isWhite() const { return mWhite; }
    /// Once a frame, at the step that draws it. While the pictures take more than their share of memory, those unused
    /// for longest give theirs up, and large ones unused for ten seconds give theirs up in any case.
    static void trim(long step);
    /// What the pictures that are not drawn into hold of the driver's memory, in bytes of their largest levels.
    static long bytesHeld();
    /// Has a driver that draws with the processor give back what it still holds of pictures given back. Such a driver
    /// takes buffers of its own for each drawing handed over, more of them where drawings come faster than its threads
    /// fill them, and what one drew into and from stays with it until it is taken again; the frames of a scene take
    /// only a few. After the preparation's sets it held 12-29 MB so, through all of a scene's frames: 8 drawings of a
    /// few pixels each handed over gave back next to none of it, 16 some, 32 most and 64 all that 128 did.
    static void letDriverGiveBack(int drawings = 64);
    /// What its buffers to be drawn into take of the driver's memory, in bytes.
    long bytesDrawnWith() const;
    /// A picture drawn into, or kept, that takes at least so many bytes has the driver give them back with so many
    /// drawings before it takes others, as the world's picture when its share of the window changes: the driver held
    /// the old one through the frame that drew the new one, and at times the two frames after, 5-19 MB more at each
    /// change with smoothed edges. After one such drawing it still held all of the old one, after 4 none (0.6-0.7 ms
    /// in all; 8 took 1.0-1.8).
    static constexpr long kLetGoFrom = 1 << 20;
    static constexpr int kLetGoDrawings = 4;
    /// How a picture is looked up where it is drawn. A software driver works out at each pixel which of the smaller
    /// copies to take, and filters between four of its pixels: where no smaller copy can be taken, it is looked up in
    /// the first alone, and where each pixel of the window takes one of the picture's at its centre, that pixel alone.
    enum class Sampling { Smaller, Whole, Exact };
    void bind(bool tiled, Sampling sampling = Sampling::Smaller);
    /// Of its first level, as drawn from.
    glm::ivec2 pixelSize() const { return {mWidth, mHeight}; }

    /// Only what the picture is drawn with takes memory: a buffer of smoothed colour when `smooth`, and one of depth
    /// when `deep`. Without either it is drawn straight into.
    void beginDrawing(int width, int height, bool smooth, bool deep);
    void endDrawing();
    /// After `endDrawing`. With `straight`, colours are no longer premultiplied; else they are as drawn.
    Image read(bool straight = true);
    /// After `endDrawing`, the pixels of `part` of it (its first column and row from its lower left, and their ends)
    /// as drawn, into `into`, in the order of its rows in memory.
    void readInto(glm::ivec4 part, Pixel* into);
    /// Holds pixels handed to it, `size` of them, to be copied into the window: in the window's order of
    /// channels where `takesWindowsOrder`, as the driver keeps them.
    void holdForWindow(glm::ivec2 size);
    /// Whether pixels handed to a picture held for the window come in the order blue, green, red, alpha, so that it
    /// is copied into the window as plain memory.
    static bool takesWindowsOrder();
    /// Takes `size` pixels into its texture at `at` (from its lower left), rows in the order of its memory. A picture
    /// drawn into takes them as it holds them, red first; one held for the window, in its order.
    void put(glm::ivec2 at, glm::ivec2 size, const Pixel* pixels);
    /// Gives back the memory of a picture drawn into or held, which the next drawing or holding takes anew.
    void release();
    /// Copies the picture drawn into the window's own buffer, at its lower left corner.
    void copyToWindow();
    /// Copies `pixels` of the picture drawn (from its lower left), the right way up, into the window's buffer, bound to
    /// be drawn into, with their lower left at `at`. The picture is drawn upside down, and the driver keeps the
    /// window's rows from the top, so that it copies them as they are.
    void copyUpright(Rect pixels, glm::ivec2 at);

private:
    friend class KeptPicture;

    static std::vector<Picture*>& all();
    static inline long sFrame = 0, sStep = 0;

    /// Premultiplied and halved if need be: the levels that `copies` asks for, in the least memory that draws the
    /// same.
    void keep(Image image, Copies copies, Vec2 wanted);
    /// Those of `prepared` from `level` on, or only that one where `copies` leaves out the rest.
    void keep(const PreparedPicture& prepared, size_t level, Copies copies, Vec2 wanted);
    /// Read whole, a picture of at least so many bytes is handed over a band of rows at a time, and its second copy
    /// made from them as they come: read whole and then handed over, it was held twice while it was, as the reward
    /// room's book's second page's picture was, 2.8 MB more in the frame that turned to it.
    static constexpr long kBandedFrom = 1 << 20;
    bool uploadInBands(PngRows& rows, Copies copies, Vec2 wanted);
    /// Its first level as it is, premultiplied and halved if need be.
    void store(const Image& image, bool mipmaps);
    /// Of the texture bound, where they differ from what it has.
    void setFilters(GLint min, GLint mag);
    /// Gives back the buffers that it was drawn with, and has the driver let go of them, where they are large.
    void giveBackBeforeTakingAnew();
    bool isTarget() const { return mFramebuffers[1] != 0; }

    /// Of its first level, in its pixels: the first column and row and the end of the tallest and the widest bands of
    /// opaque ones.
    std::array<glm::ivec4, 2> mOpaqueBands{};
    /// Of its first level, in its pixels: the first column and row and the end of those that are not all clear.
    glm::ivec4 mShown{0};
    GLuint mTexture = 0;
    GLuint mFramebuffers[2] = {}, mRenderbuffers[2] = {}; ///< the smoothed one and the picture's own; colour, depth
    int mWidth = 0, mHeight = 0; ///< of the picture that it stands for, which may be kept smaller
    long mBytes = 0;             ///< of its largest level
    /// A texture of one level and this size can take new pixels in place.
    glm::ivec2 mStorage{0};
    bool mTiled = true, mHalved = false, mSmooth = false, mDeep = false, mOpaque = false, mWhite = false;
    bool mMipmapped = false;
    bool mWithoutCopies = false;                  ///< handed over so, as drawn, where it would have had them
    GLint mMinFilter = 0, mMagFilter = GL_LINEAR; ///< as last set
    bool mWindowsOrder = false;                   ///< held for the window, in its order of channels
    long mLastFrame = 0, mLastStep = 0;
};

/// A picture drawn with its depth that a `Picture` of the same size and smoothing, being drawn into, can take a copy of
/// at any time, as the parts of a frame that stay as they were.
class KeptPicture : public ContextBound {
public:
    KeptPicture() = default;
    ~KeptPicture();

    /// Whether the driver can copy such pictures, smoothed or not.
    static bool canCopy(bool smooth);
    /// Binds it to be drawn into, at that size, with a buffer of smoothed colour when `smooth`, and one of depth.
    void beginDrawing(int width, int height, bool smooth);
    void endDrawing();
    /// Copies `pixels` of it, from its lower left, into `into`, colour and depth, which is being drawn into at the same
    /// size and smoothing, and leaves that bound.
    void copyInto(const Picture& into, Rect pixels) const;
    bool fits(int width, int height, bool smooth) const {
        return mFramebuffer && isUsable() && width == mWidth && height == mHeight && smooth == mSmooth;
    }
    bool takesMemory() const { return mFramebuffer != 0; }
    /// Of the driver's memory, with four samples a pixel of colour and depth where smoothed.
    static long bytesFor(int width, int height, bool smooth) { return long(width) * height * (smooth ? 32 : 8); }
    long bytes() const { return takesMemory() ? bytesFor(mWidth, mHeight, mSmooth) : 0; }
    /// Gives back its memory.
    void clear();

private:
    GLuint mFramebuffer = 0, mColour = 0, mDepth = 0;
    int mWidth = 0, mHeight = 0;
    bool mSmooth = false;
};

class Geometry : public ContextBound {
public:
    explicit Geometry(const Mesh::Part& part);
    ~Geometry();

    void draw() const;
    /// Only `count` of its indices, from `first`.
    void draw(std::uint32_t first, std::uint32_t count) const;

private:
    GLuint mArray = 0, mBuffers[2] = {};
    GLsizei mIndexCount;
};

/// Throws `std::runtime_error` when the driver refuses it.
GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource);

} // namespace blorvy::gl
