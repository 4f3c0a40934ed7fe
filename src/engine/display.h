#pragma once

#include "engine/texture.h"

namespace blorvy {

/// Where the last step is drawn: a resizable portrait window that also feeds the input, or a surface in memory that
/// needs no screen. There is one at a time.
class Display {
public:
    enum class Kind { Window, OffScreen };

    /// Throws `std::runtime_error` with a message for the user when it cannot be opened.
    explicit Display(Kind kind, int width = 640, int height = 960);
    ~Display();

    /// Draws the last step and waits until that is done, without showing it. As in the window, edges are drawn hard
    /// once smoothing them keeps frames over the budget.
    void draw();
    /// Draws the last step as the window does: only when it shows something that the last picture drawn did not. Says
    /// whether it drew.
    bool drawChanges();
    /// Draws the last step as the window's own loop does, only what changed, hands it to the window and waits until
    /// that is done. Says whether it drew.
    bool show();
    /// Draws the last step and returns its pixels.
    Image capture();
    /// The window's pixels as the frames drawn so far left them, without drawing.
    Image shownPicture();
    /// The parts of the window that the last frame drew anew, in its pixels from the top left. A frame drawn by
    /// `drawChanges` redraws only where it differs from the last one.
    std::vector<Rect> redrawn() const;
    /// Where in the window, in its pixels from the top left, the last frame drew the world behind the GUI: opaque
    /// pictures across the whole screen hide what lies under them.
    Rect worldDrawn() const;
    /// The pixels of a camera's target, with their transparency.
    Image capture(const TexturePtr& renderTarget);
    /// Triangles in the last picture.
    long triangleCount() const;
    /// How many times the frames have drawn the scenery that they keep anew.
    long sceneryDrawings() const;
    /// Whether the world's edges are smoothed now.
    bool smoothsEdges() const;

    /// Has the graphics driver make its code for all the ways of drawing that frames use, as the window does while
    /// its first screens show, so that no frame of a scene waits for that.
    void prepareDrawing();
    /// Draws each frame into a picture of its own and copies that into the window, as a window does until its buffer
    /// has shown that it keeps its pixels from one swap to the next.
    void keepPicture(bool keeps);
    /// Keeps smoothed edges only if a test set as heavy as the heaviest scenes leaves room for them in the frame
    /// budget, with the world at the window's full resolution or at a share of its pixels, as the window does after
    /// its first picture, and keeps those verdicts in the device's preferences.
    void judgeSmoothing();
    /// With the edges as they are, keeps the largest share of the window's pixels for the world with which a test
    /// set as heavy as the heaviest scenes leaves room in the frame budget, as a computer that keeps them would draw
    /// them, and keeps that verdict in the device's preferences. The GUI always keeps the full resolution. Where the
    /// driver draws with the processor, the frames drawn after it make the share smaller where most of them take
    /// longer than the budget, and larger again where a larger one would fit, and keep the verdict so.
    void judgeWorldScale();
    /// The share of the window's pixels each way at which the world is drawn.
    float worldScale() const;
    /// Draws the world at that share from now on, however long frames take, and keeps that verdict.
    void keepWorldScale(float share);
    /// Draws the edges so from now on, and keeps that verdict.
    void keepEdges(bool smoothed);
    /// The same, and `draw` keeps them however long frames take, as to measure frames drawn so.
    void holdEdges(bool smoothed);
    /// Draws with the edges and the world's share that the device's preferences keep, where they keep them, however
    /// long frames take, so that pictures show what a computer that came to those verdicts shows.
    void holdKeptVerdicts();
    /// What the window's loop has done so far: its turns, each of which makes a step or a few, how many of them drew a
    /// frame, and how many of those drew the whole window.
    struct Turns {
        long turns = 0, drawn = 0, whole = 0;
    };
    Turns turns() const;
    /// Steps, draws and sounds in real time until the window is closed or the game quits. The edges and the world's
    /// share of the pixels are as the kept verdicts have them; without them they are judged after the first picture.
    void run();

private:
    struct Parts;
    std::unique_ptr<Parts> mParts;
};

/// Shows a message in a window of its own, its lines broken to fit, with one button that closes it (as Return and
/// Escape do), and returns once it is closed. Says whether it could be shown, which it cannot without a display.
bool showMessage(const std::string& title, const std::string& message, const std::string& button);

} // namespace blorvy
