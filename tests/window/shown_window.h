#pragma once

#include "engine/texture.h"

#include <memory>

namespace blorvy::test {

/// The game's window as the window system shows it, through a connection of its own, as another program would see
/// it. Made while the window's context is current.
class ShownWindow {
public:
    ShownWindow();
    ~ShownWindow();

    /// Top row first, opaque.
    Image pixels();
    /// Paints all of the window in one colour, as if something had been drawn over it, and waits until it has been.
    void paint(Pixel colour);

private:
    struct Parts;
    std::unique_ptr<Parts> mParts;
};

} // namespace blorvy::test
