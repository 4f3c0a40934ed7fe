#pragma once

#include "autoplay/frame/run.h"
#include "coach/hud.h"
#include "curriculum/curriculum_holder.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "teaching/interactive.h"
#include "teaching/teaching.h"

#include <cstdlib>

namespace blorvy::autoplay {

/// With BLORVY_SHOTS set to a folder, the scenario leaves its pictures and its transcript there.
inline Options withPictures(Options options) {
    if (const char* folder = std::getenv("BLORVY_SHOTS")) {
        options.shots = folder;
        options.transcript = options.shots + ".txt";
    }
    return options;
}

/// Signs in and opens a bare scene with a coach, a page player and a teaching engine, which it gives.
inline IA2& openStage(Run& run) {
    run.playUntilScene("ActivityBoard");
    scene::add("stage", [] {
        scene::spawn<CurriculumHolder>();
        addGameHud({.scoreBoard = false});
        Node& camera = Camera::createMain({0, 0, -10}, {0, 0, 0}).node();
        camera.add<Teaching>();
        camera.add<IA2>();
    });
    scene::load("stage");
    run.watch(0.1f);
    return *scene::findComponent<IA2>();
}

inline void startPages(const Teaching::Names& ids, int half = 1) {
    Teaching::StartMovies(ids, nullptr, half);
    Teaching::Play();
}

/// The details of the "watched" reports so far.
inline std::vector<std::string> watched(Run& run) {
    constexpr float kReportInterval = 21;
    run.watch(kReportInterval);
    std::vector<std::string> details;
    for (const auto& event : run.events())
        if (event.type == "PUX_WATCHED_VIDEO" && event.details.find("TeachingLesson") != std::string::npos)
            details.push_back(event.details);
    return details;
}

} // namespace blorvy::autoplay
