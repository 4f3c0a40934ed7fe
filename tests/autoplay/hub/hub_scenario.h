#pragma once

#include "autoplay/frame/learner_setup.h"
#include "autoplay/frame/run.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "profile/prefs.h"

#include <gmock/gmock.h>
#include <utility>

namespace blorvy::autoplay {

/// Keeps the hero's visits from taking the board's place.
inline void withoutHero() {
    LocaleSettings::animalRescueEnabled = false;
}

/// The pictures that can be tapped on the page that shows.
inline std::vector<std::string> activities(Run& run) {
    std::vector<std::string> names;
    for (const auto& button : run.child().buttons())
        if (button.rect.width > 200 && button.rect.height > 150) names.push_back(button.name);
    return names;
}

inline bool open(Run& run, const std::string& name) {
    const int visit = scene::visit();
    Common::ChangeScene(name);
    const bool opened = run.watchUntil([&] { return scene::visit() != visit && scene::name() == name; });
    run.watch(0.1f);
    return opened;
}

inline void tap(Run& run, std::string_view button, float seconds = 0.1f) {
    EXPECT_TRUE(run.child().tapButton(button)) << button;
    run.watch(seconds);
}

/// Watches until the scene is left, and tells what the loader was asked for. The board opens in its place.
inline std::string nextScene(Run& run, float maxSeconds = 120) {
    if (!run.watchUntil(scene::isLoading, maxSeconds)) return "(stays)";
    const std::string target = std::exchange(LoaderSceneFlags::mTargetScene, "ActivityBoard");
    run.watchUntil([] { return scene::name() == "LoaderScene"; });
    // The loader may have opened it already.
    EXPECT_THAT(LoaderSceneFlags::mTargetScene, testing::AnyOf("ActivityBoard", "")) << "the scene was left twice";
    run.watchUntil([] { return scene::name() == "ActivityBoard"; });
    run.watch(0.1f);
    EXPECT_EQ(scene::name(), "ActivityBoard") << "the scene was left twice";
    return target;
}

} // namespace blorvy::autoplay
