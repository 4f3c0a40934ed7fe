/*
 * Keeps the timed events of a stage's animation clips and hands out their texts when they fall
 * due. After load has filled the list from the table, CheckAnimEvents compares it with the running
 * clip, and an event is returned only once. readCommand splits an event text into its parts.
 */
#include "games/rescue_dance/rescue/stage_script.h"

#include "curriculum/tables.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/text.h"

#include <algorithm>
#include <utility>

namespace blorvy::rescue {

std::optional<StageCommand> readCommand(const std::string& event) {
    const std::vector<std::string> words = text::words(event);
    // "bee anim fly" gives all three parts, "bee hide" leaves the clip empty, and "bee anim" is
    // refused.
    const bool namesClip = words.size() > 1 && (words[1] == "anim" || words[1] == "anim_queued");
    if (words.size() < 2 || (namesClip && words.size() < 3)) {
        log::warning("A stage command lacks a part: \"{}\"", event);
        return std::nullopt;
    }
    return StageCommand{words[0], words[1], namesClip ? words[2] : ""};
}

void StageScript::load(const std::string& stageType) {
    for (const TableRow& row : readTable("rescue_scripts")) {
        if (row[0] != stageType) continue;
        // Cells from the third on hold a frame and an event: "12 bee hide" means "bee hide" at
        // frame 12. A cell without a blank is kept whole as the event, and a frame that cannot be
        // read becomes 0, which AddAnimEvent raises to 1.
        for (size_t i = 2; i < row.size(); ++i) {
            const size_t blank = row[i].find(' ');
            AddAnimEvent(row[1], text::toInt(row[i].substr(0, blank)).value_or(0), row[i].substr(blank + 1));
        }
    }
}

void StageScript::AddAnimEvent(std::string anim, int frame, std::string event) {
    animEvents.push_back({std::move(anim), frames::toSeconds(std::max(frame, 1)), std::move(event)});
}

std::vector<std::string> StageScript::CheckAnimEvents(const Animation& stage, float elapsed) {
    constexpr float kCheckPeriod = 0.05f, kRounding = 1e-4f;
    checkTime += elapsed;
    // Three frames of a sixtieth may add up to just under 0.05; without the slack the check would
    // slip to a fourth.
    if (checkTime < kCheckPeriod - kRounding) return {};
    checkTime = 0;

    // During a cross-fade the later clip wins.
    std::string curAnim;
    float curTime = 0;
    for (const char* clip : {"intro", "idle", "rescue1", "rescue2", "rescue3"}) {
        const AnimationState* state = stage.find(clip);
        if (!state || !state->enabled || state->time <= 0) continue;
        curAnim = clip;
        curTime = state->time;
    }
    const std::string before = std::exchange(lastAnim, curAnim);
    const bool rescueEnded = before != curAnim && before.starts_with("rescue");

    std::vector<std::string> due;
    for (AnimEvent& entry : animEvents) {
        // When a rescue clip gives way to another, all its events still open are delivered
        // together, so none is lost.
        const bool isDue = rescueEnded ? entry.anim == before : entry.anim == curAnim && entry.time <= curTime;
        if (entry.fired || !isDue) continue;
        entry.fired = true;
        due.push_back(entry.event);
        // Otherwise one event goes out per check, so two at the same frame come in list order,
        // about 0.05 seconds apart.
        if (!rescueEnded) break;
    }
    return due;
}

} // namespace blorvy::rescue
