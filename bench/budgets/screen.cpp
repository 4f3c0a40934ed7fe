/*
 * Looks at X windows from outside the programs that own them, taps and closes them, and starts an
 * Xvfb server of its own where one is wanted. The functions share no state: each opens its own
 * connection to a display and closes it on return. Those that take a process first search the
 * window tree for the window that names it, then read its pixels or send it an event. Pictures are
 * compared by taking samples before and after and passing both to `shareChanged`. Times come from
 * one monotonic clock, so a start passed in has to be a value of `now()`.
 */
#include "screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

extern char** environ;

namespace blorvy::bench {
namespace {

// A frame of one or two flat colours stays far below this, while shaded artwork passes it within a
// few rows.
constexpr size_t kColoursOfAScene = 64;

/// The window whose _NET_WM_PID is the process, below `parent`.
Window windowOf(Display* display, Window parent, pid_t process) {
    // With True the atom is looked up and not made: None means that no client has ever named it,
    // so no window can carry it.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, parent, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left,
                               &data) == Success &&
            data) {
            // Xlib hands over items of format 32 as longs, even where a long has 64 bits, hence
            // the read through unsigned long.
            const bool mine =
                count == 1 && format == 32 && *reinterpret_cast<unsigned long*>(data) == unsigned(process);
            XFree(data);
            if (mine) return parent;
        }
    }
    // Not this window, so its children are searched depth first until one matches; 0 means that
    // none below it does.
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
    // XGetImage fails on a window that is not viewable, so an unmapped one counts as showing no
    // colours.
    if (!XGetWindowAttributes(display, window, &shape) || shape.map_state != IsViewable) return 0;
    XImage* image = XGetImage(display, window, 0, 0, shape.width, shape.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    std::unordered_set<unsigned long> colours;
    // `enough` is tested once a row, so the count may pass it by what the last row adds; compare
    // it with >=, not ==.
    for (int y = 0; y < image->height && colours.size() < enough; y += 3)
        for (int x = 0; x < image->width; x += 3) colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size();
}

using DisplayPtr = std::unique_ptr<Display, int (*)(Display*)>;

// No name means the display that DISPLAY names. The pointer is null when the connection fails, and
// then nothing is closed.
DisplayPtr openDisplay(const char* name = nullptr) {
    return {XOpenDisplay(name), XCloseDisplay};
}

} // namespace

std::vector<unsigned long> samplePixels(pid_t process) {
    const DisplayPtr display = openDisplay();
    if (!display) return {};
    // Xlib's own handler ends the process on an error, such as a window destroyed between being
    // found and being read. The handler holds for the whole process, so the previous one is put
    // back below.
    const auto ignore = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::vector<unsigned long> samples;
    XWindowAttributes shape{};
    const Window window = windowOf(display.get(), DefaultRootWindow(display.get()), process);
    if (window && XGetWindowAttributes(display.get(), window, &shape) && shape.map_state == IsViewable)
        if (XImage* image = XGetImage(display.get(), window, 0, 0, shape.width, shape.height, AllPlanes, ZPixmap)) {
            // Row by row, so that equal indices in two samples are the same place: 640 x 960 gives
            // 80 x 120 = 9600 samples.
            for (int y = 0; y < image->height; y += 8)
                for (int x = 0; x < image->width; x += 8) samples.push_back(XGetPixel(image, x, y));
            XDestroyImage(image);
        }
    XSetErrorHandler(ignore);
    return samples;
}

std::optional<unsigned long> colourAt(const std::string& name, int x, int y) {
    const DisplayPtr display = openDisplay(name.c_str());
    if (!display) return std::nullopt;
    // Read from the root window, so the coordinates are the screen's and no process needs to be
    // known.
    XImage* image = XGetImage(display.get(), DefaultRootWindow(display.get()), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const unsigned long colour = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return colour;
}

double shareChanged(const std::vector<unsigned long>& before, const std::vector<unsigned long>& after) {
    // This also keeps the division below from a zero count. Otherwise 3840 differing samples of
    // 9600 give 0.4.
    if (before.empty() || before.size() != after.size()) return 1;
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    return static_cast<double>(changed) / static_cast<double>(before.size());
}

bool click() {
    const DisplayPtr display = openDisplay();
    if (!display) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display.get(), &event, &error, &major, &minor)) return false;
    // The last argument is a delay in milliseconds; CurrentTime is 0, so both events happen at
    // once.
    XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
    XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
    // Waits until the server has processed both events; a flush would only send them.
    XSync(display.get(), False);
    return true;
}

bool askToClose(pid_t process) {
    const DisplayPtr display = openDisplay();
    if (!display) return false;
    const Window window = windowOf(display.get(), DefaultRootWindow(display.get()), process);
    if (!window) return false;
    // The message of the WM_PROTOCOLS convention: the program may answer it in its own time, so
    // true says that it was asked, not that it has closed.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), window, False, NoEventMask, &event);
    XFlush(display.get());
    return true;
}

// Returns once the server has reported its display number. Since the functions here connect and
// disconnect each time, -noreset keeps the server from resetting when its last client leaves.
Screen::Screen(const std::string& size) {
    int pipe[2];
    if (::pipe(pipe) != 0) throw std::runtime_error("no pipe for a screen of its own");
    // It writes the number of its display into the pipe once it takes connections.
    std::vector<std::string> command{
        "Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset"};
    // These point into the strings of `command`, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy of the write end. With this one left open, the read below would
    // never see the end of the pipe if Xvfb died without a number.
    close(pipe[1]);
    std::string number;
    char got = 0;
    while (!failed && read(pipe[0], &got, 1) == 1 && got != '\n') number += got;
    close(pipe[0]);
    if (failed || number.empty()) {
        // The destructor does not run for a constructor that throws, so the child is ended and
        // reaped here.
        if (!failed) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        throw std::runtime_error("No screen could be made: Xvfb did not start.");
    }
    name = ":" + number;
}

Screen::~Screen() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::optional<double> secondsUntilWindowShowsAScene(pid_t process, double started, double patience, const char* name) {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(name), XCloseDisplay);
    if (!display) return std::nullopt;
    // A window that goes away while it is read is no error of the bench.
    const auto ignore = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::optional<double> seconds;
    Window window = 0;
    // The time is taken after the pixels are read, so it includes that reading and up to about 2
    // ms of sleep.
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
