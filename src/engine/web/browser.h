#pragma once

#include "engine/texture.h"

#include <algorithm>
#include <span>

/// The browser, as the game and the browser program both see it. WebKit runs in that program, because its libraries
/// would take a third of the game's memory, stall the game while they load, and take it down with them.
namespace blorvy::web {

class Listener {
public:
    virtual void pageLoaded(std::string url) = 0;
    virtual void pageSent(std::string message) = 0;
    /// A question has been answered, with the page's buttons: a line of "left top width height name" for each, in
    /// fractions of the view.
    virtual void pageAnswered(std::string buttons) = 0;
    /// A notice has been taken.
    virtual void pageNoticed() = 0;
    virtual void pageFailed(std::string reason) = 0;

protected:
    ~Listener() = default;
};

enum class Pointer { Press, Move, Release };

/// One off-screen view. It belongs to the browser, which uses it again after `close`.
class Page {
public:
    /// From then on the page can go only to addresses of the same origin.
    virtual void load(const std::string& url) = 0;
    /// Runs the script, and answers once the page has done all that follows from it.
    virtual void ask(const std::string& script) = 0;
    virtual void notify(const std::string& script) = 0;
    virtual void point(Pointer action, Vec2 fraction) = 0;
    virtual void resize(int width, int height) = 0;
    /// A page that is not painted counts as hidden, and costs next to nothing.
    virtual void setPainted(bool painted) = 0;
    virtual bool hasNewPicture() const = 0;
    virtual void copyPicture(Image& image) = 0;
    /// Into memory that holds at least its rows one after another: its size, or 0 by 0 when it does not fit.
    virtual glm::ivec2 copyPicture(std::span<Pixel> memory) {
        Image image;
        copyPicture(image);
        if (image.pixels.size() > memory.size()) return {0, 0};
        std::ranges::copy(image.pixels, memory.begin());
        return {image.width, image.height};
    }
    /// Ends a web process that no longer answers.
    virtual void kill() = 0;
    /// The listener hears no more.
    virtual void close() = 0;

protected:
    ~Page() = default;
};

class Browser {
public:
    virtual Page& open(Listener& listener) = 0;
    /// Tells the listeners what has happened.
    virtual void pump() {}
    virtual ~Browser() = default;
};

/// In the game: the link to the browser program.
Browser& browser();
/// In the browser program; null when there is no display.
std::unique_ptr<Browser> startWebKit();

} // namespace blorvy::web
