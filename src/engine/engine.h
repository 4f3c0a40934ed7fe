#pragma once

#include <functional>

/// The main loop's step. It needs no window, GPU or sound device, so a test can add scenes and step them.
namespace blorvy::engine {

void step();
/// As many steps as make that time.
void stepFor(float seconds);

void requestQuit();
bool isQuitRequested();
void setApplicationPaused(bool paused);

/// Tells the components that the program ends, destroys every object and stores the preferences. Clocks and input are
/// as new afterwards and the list of scenes stays, so the engine can be used again.
void shutDown();

/// Work that goes on outside the steps, such as a web page. It is pumped once a step for as long as it lives.
class OutsideWork {
public:
    OutsideWork();
    OutsideWork(const OutsideWork&) = delete;
    virtual ~OutsideWork();

    virtual void pump() = 0;
    /// True while an answer is expected that no further step would bring.
    virtual bool isBusy() const = 0;
};

/// Pumps requests and outside work without a step, and tells whether any is still under way. Whoever steps faster than
/// real time waits on this.
bool pumpOutside();

} // namespace blorvy::engine
