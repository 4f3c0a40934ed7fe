#include "autoplay/frame/run.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "support/folders.h"

#include <gmock/gmock.h>

namespace blorvy::autoplay {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(SimulatedChild, ReportsMissingAssetsErrorsAndAStall) {
    autoplay::Run run({.untilLesson = 1});
    run.watch(1);
    assets::texture("gfx/no_such_picture");
    log::error("a fault");
    log::error("a fault");
    EXPECT_FALSE(run.watchUntil([] { return false; }, 700)); // nobody signs in
    EXPECT_THAT(run.report().faults(),
                ElementsAre("missing gfx/no_such_picture", HasSubstr("a fault"), HasSubstr("without progress")));
}

TEST(SimulatedChild, GoesToItsSceneAlsoInADataFolderThatWasPlayedIn) {
    test::TemporaryFolder data;
    {
        accounts::AccountStore store(data.path());
        store.addAccount(kEmail, kPassword);
        store.addLearner(kEmail, {.name = "Sam", .gender = "F", .language = "en-US"});
    }
    autoplay::Run run({.scene = "PuxHome", .data = data.path().string()});
    ASSERT_TRUE(run.enterScene());
    EXPECT_THAT(run.report().scenes, testing::Contains("PuxHome"));
    EXPECT_LE(run.report().scenes.size(), 3u);
}

} // namespace
} // namespace blorvy::autoplay
