#pragma once

#include "engine/component.h"

#include <optional>

namespace blorvy {

class IA2;
class Teaching;

struct Workbook {
    /// Whether the activity board offers the workbook, which is the scene "Workbook".
    static bool IsEnabled();
};

/// Runs the workbook scene: the lesson's pages or, after the last lower-case letters, one of six steps that pair pages
/// with a teaching run.
class WorkbookMain final : public Component {
public:
    WorkbookMain(Teaching& pagePlayer, IA2& engine);

    /// Those of the letters that still have pages to do.
    static std::string ValidLetters(std::string letters);

    void start() override;
    void update() override;

private:
    enum class State { StartPages, WaitEnd, StartInteractive, PlayInteractive, End, Left };

    void startPages();
    void followPages();
    void startInteractive();
    void leave();

    Handle<Teaching> teaching;
    Handle<IA2> interactive;
    State state = State::StartPages;
    std::string workbookLetters;
    std::optional<size_t> sequenceIndex;
};

} // namespace blorvy
