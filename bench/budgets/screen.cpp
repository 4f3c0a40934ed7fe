#include "screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <thread>
#include <unordered_set>

namespace blorvy::bench {
namespace {

constexpr size_t kColoursOfAScene = 64;

/// The window whose _NET_WM_PID is the process, below `parent`.
Window windowOf(Display* display, Window parent, pid_t process) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, parent, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left,
                               &data) == Success &&
            data) {
            const bool mine =
                count == 1 && format == 32 && *reinterpret_cast<unsigned long*>(data) == unsigned(process);
            XFree(data);
            if (mine) return parent;
        }
    }
    Window root = 0, above = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &above, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = windowOf(display, children[i], process);
    if (children) XFree(children);
    return found;
}

/// Distinct colours among every third pixel of every third row, up to `enough`.
size_t coloursShown(Display* display, Window window, size_t enough) {
    XWindowAttributes shape{};
    if (!XGetWindowAttributes(display, window, &shape) || shape.map_state != IsViewable) return 0;
    XImage* image = XGetImage(display, window, 0, 0, shape.width, shape.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    std::unordered_set<unsigned long> colours;
    for (int y = 0; y < image->height && colours.size() < enough; y += 3)
        for (int x = 0; x < image->width; x += 3) colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size();
}

} // namespace

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::optional<double> secondsUntilWindowShowsAScene(pid_t process, double started, double patience) {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) return std::nullopt;
    // A window that goes away while it is read is no error of the bench.
    const auto ignore = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::optional<double> seconds;
    Window window = 0;
    while (!seconds && now() - started < patience) {
        if (!window) window = windowOf(display.get(), DefaultRootWindow(display.get()), process);
        if (window && coloursShown(display.get(), window, kColoursOfAScene) >= kColoursOfAScene)
            seconds = now() - started;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    XSetErrorHandler(ignore);
    return seconds;
}

} // namespace blorvy::bench
