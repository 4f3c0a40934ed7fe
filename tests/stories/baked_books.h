/*
 * Base for story tests: it signs in a learner at lesson 3 and records the path of each clip that
 * starts.
 */
#pragma once

#include "curriculum/curriculum.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace blorvy::test {

/// A learner in the baked course, and an ear for the clips that start.
class BakedBooksTest : public EngineTest {
protected:
    BakedBooksTest() {
        audio::setListener([this](const AudioSource& source) { heard.push_back(source.clip()->path()); });
        goToLesson(3);
    }
    // The listener holds a pointer to this object, so it must be gone before the object is.
    ~BakedBooksTest() override { audio::setListener({}); }

    static void goToLesson(int lesson) {
        PlayerData::ClearAll();
        PlayerData::SetPuxID(7);
        PlayerData::loadedAssetVersion = PlayerData::QZ_PLAYER_ASSET_VERSION;
        // Set only for the login, which reads it, and cleared before the curriculum starts.
        PlayerData::changedLesson = lesson;
        PlayerData::SetDataOnLogin();
        PlayerData::changedLesson = 0;
        Curriculum::Start();
    }

    std::vector<std::string> heard;
};

} // namespace blorvy::test
