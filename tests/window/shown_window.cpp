/*
 * Reads and paints the game's window through a second X connection. The constructor takes the
 * window's id from SDL and its size from X; pixels and paint then work on that id and size. A
 * later resize is not followed.
 */
#include "shown_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
// Last: its names would clash with others.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace blorvy::test {

// The connection and the context are owned here, while the window belongs to SDL and is not
// destroyed.
struct ShownWindow::Parts {
    ::Display* connection = nullptr;
    ::Window window = 0;
    GC context = nullptr;
    int width = 0, height = 0;
};

ShownWindow::ShownWindow() : mParts(std::make_unique<Parts>()) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) || info.subsystem != SDL_SYSWM_X11)
        throw std::runtime_error("The game's window is not an X window.");
    mParts->connection = XOpenDisplay(nullptr);
    if (!mParts->connection) throw std::runtime_error("Cannot reach the X display.");
    mParts->window = info.info.x11.window;
    mParts->context = XCreateGC(mParts->connection, mParts->window, 0, nullptr);
    XWindowAttributes attributes;
    XGetWindowAttributes(mParts->connection, mParts->window, &attributes);
    mParts->width = attributes.width;
    mParts->height = attributes.height;
}

ShownWindow::~ShownWindow() {
    // The context is freed through the connection, so this comes before closing it.
    XFreeGC(mParts->connection, mParts->context);
    XCloseDisplay(mParts->connection);
}

Image ShownWindow::pixels() {
    XImage* shown =
        XGetImage(mParts->connection, mParts->window, 0, 0, mParts->width, mParts->height, AllPlanes, ZPixmap);
    if (!shown) throw std::runtime_error("Cannot read the window.");
    // The divisor is the mask's lowest bit: for 0xFF0000 it is 0x010000, which brings red down to
    // 0-255.
    const auto channel = [](unsigned long value, unsigned long mask) {
        return std::uint8_t((value & mask) / (mask & ~(mask << 1)));
    };
    Image image(mParts->width, mParts->height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned long value = XGetPixel(shown, x, y);
            image.set(x, y,
                      {channel(value, shown->red_mask), channel(value, shown->green_mask),
                       channel(value, shown->blue_mask), 255});
        }
    XDestroyImage(shown);
    return image;
}

void ShownWindow::paint(Pixel colour) {
    XSetForeground(mParts->connection, mParts->context, colour.r << 16 | colour.g << 8 | colour.b);
    XFillRectangle(mParts->connection, mParts->window, mParts->context, 0, 0, mParts->width, mParts->height);
    // Requests wait in a buffer until flushed; this sends them and waits until the server has
    // handled them.
    XSync(mParts->connection, False);
}

} // namespace blorvy::test
