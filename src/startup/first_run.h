#pragma once

#include "engine/component.h"

namespace blorvy {

/// The first scene. On the first run it copies the listed files of the content's "public/" folder into the data
/// folder; then, and at once on every later run, it opens the start screen.
class LoadNewScene final : public Component {
public:
    void start() override;
    void update() override;
    void onGui() override;

private:
    std::vector<std::string> paths;
    std::size_t handled = 0;
    int maxerrors = 100; ///< shared by all files
};

} // namespace blorvy
