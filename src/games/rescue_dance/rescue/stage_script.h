#pragma once

#include <optional>
#include <string>
#include <vector>

namespace blorvy {
class Animation;
}

namespace blorvy::rescue {

/// A command that is due at a moment of one of the stage's clips.
struct AnimEvent {
    std::string anim;
    float time = 0;
    std::string event;
    bool fired = false;
};

/// A command of the script: who acts, the verb, and for "anim" and "anim_queued" the clip; "pux anim cheer".
struct StageCommand {
    std::string subject, verb, clip;
};
/// None, and a warning in the log, for a command that lacks its verb or, after "anim" or "anim_queued", its clip.
std::optional<StageCommand> readCommand(const std::string& event);

/// Follows the stage's clips and tells which commands have fallen due.
class StageScript {
public:
    /// Adds the cues of "tree", "sky", "river", "ice" or "ocean".
    void load(const std::string& stageType);
    void AddAnimEvent(std::string anim, int frame, std::string event);
    /// Call it every step. It gives one command every 0.05 s at most, but when a rescue clip has ended, all that are
    /// left of that clip, so that the triumph is never lost.
    std::vector<std::string> CheckAnimEvents(const Animation& stage, float elapsed);
    void ClearAnimEvents() { animEvents.clear(); }

private:
    std::vector<AnimEvent> animEvents;
    float checkTime = 0;
    std::string lastAnim;
};

} // namespace blorvy::rescue
