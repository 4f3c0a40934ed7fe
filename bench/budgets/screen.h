#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

/// What a program's window shows, read from the X display's pixels.
namespace blorvy::bench {

/// The seconds from `started` until the window of the process first shows a picture of more than a few colours, as a
/// scene has and a blank or letterboxed frame has not. Absent when that has not happened within `patience` seconds.
/// On the display that DISPLAY names, or on `display`.
std::optional<double> secondsUntilWindowShowsAScene(pid_t process, double started, double patience,
                                                    const char* display = nullptr);

/// Every eighth pixel of every eighth row of the process's window, empty while it shows none.
std::vector<unsigned long> samplePixels(pid_t process);
/// The share of the samples that differ between two pictures of the same window; 1 where they cannot be compared.
double shareChanged(const std::vector<unsigned long>& before, const std::vector<unsigned long>& after);
/// Presses and releases the pointer's first button where it is, as a tap does, and returns once the display has both.
/// Says whether it could.
bool click();
/// Asks the process's window to close, as a window manager does when its close button is pressed. Says whether it
/// found the window.
bool askToClose(pid_t process);

/// A screen of its own, of `size` ("640x960") pixels, which no window manager arranges: a program that starts full
/// screen fills it. It ends with this.
class Screen {
public:
    explicit Screen(const std::string& size);
    Screen(const Screen&) = delete;
    ~Screen();

    std::string name; ///< as DISPLAY has it
    pid_t pid = 0;    ///< of its server
};

/// The colour of a pixel of the screen that `display` names, as 0xRRGGBB; absent where it cannot be read.
std::optional<unsigned long> colourAt(const std::string& display, int x, int y);

/// Seconds on the clock of `secondsUntilWindowShowsAScene`.
double now();

} // namespace blorvy::bench
